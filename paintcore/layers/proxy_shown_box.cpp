#include "paintcore/layers/proxy_shown_box.h"

#include "paintcore/layers/layer.h"

namespace paintcore {

namespace {

ilTile Flat(ilTile box)
{
    box.z = 0;
    box.nz = 1;
    return box;
}

// Whether `outer` holds every pixel of `inner`; an empty `inner` is held.
bool Holds(const ilTile& outer, const ilTile& inner)
{
    return inner.nx <= 0 || inner.ny <= 0 || (outer.nx > 0 && outer.ny > 0 && Flat(outer).contains(Flat(inner)));
}

}  // namespace

ilTile ShownOnCanvas(Layer* layer)
{
    ilTile box;
    layer->GetBounds(&box, false);
    box.x += layer->GetOffsetX();
    box.y += layer->GetOffsetY();
    return Flat(box);
}

void ProxyShownBox::Composed(Layer* current, const ilTile& damage, const ilTile& canvas)
{
    if (!current)
        return;
    // A compose inside the box, short of all of it, leaves the box as it is:
    // the layer's bounds need not be asked for.
    if (current == layer && Holds(box, damage) && !Holds(damage, box))
        return;
    ilTile drawn = ilTile::intersect(Flat(damage), ShownOnCanvas(current));
    if (drawn.nx <= 0 || drawn.ny <= 0)
        drawn = ilTile();
    if (current != layer) {
        // Known only once the whole canvas was composed with this layer.
        layer = Holds(damage, canvas) ? current : nullptr;
        box = drawn;
        return;
    }
    box = Holds(damage, box) ? drawn : ilTile::unite(box, drawn);
}

bool ProxyShownBox::Where(const Layer* asked, ilTile* out) const
{
    if (!asked || asked != layer)
        return false;
    *out = box;
    return true;
}

}  // namespace paintcore
