/*
 * Reaches the shapes of the stack's shape layers either by layer position or by shape id, and
 * carries edits through to the view. Lookups by position resolve the layer first and give null or
 * zero when it holds no shapes, while lookups by id walk the layers from the bottom up. Edits
 * change the owning layer first and then mark dirty boxes or the composites below and above the
 * current layer, so what is invalidated depends on where the edited layer lies relative to the
 * current one.
 */
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/shape_layer.h"

namespace paintcore {
namespace {

// Below this opacity a layer shows nothing and needs no refresh.
constexpr float kVisibleOpacity = 0.002f;

// False for layers of other kinds, and for hidden or nearly transparent shape layers even when
// they have a render pending.
bool NeedsRefresh(Layer* layer)
{
    ShapeLayer* shapes = ShapeLayer::IsShapeLayer(layer);
    return shapes && shapes->IsVisible() && shapes->GetOpacity() > kVisibleOpacity &&
           (shapes->GetRenderFlag() || shapes->NeedsRender());
}

}  // namespace

Shape* LayerStack::GetTopShape(int position) const
{
    ShapeLayer* layer = ShapeLayer::IsShapeLayer(FindLayer(position));
    return layer ? layer->GetTopShape() : nullptr;
}

Shape* LayerStack::GetBottomShape(int position) const
{
    ShapeLayer* layer = ShapeLayer::IsShapeLayer(FindLayer(position));
    return layer ? layer->GetBottomShape() : nullptr;
}

int LayerStack::GetShapeCount(int position) const
{
    ShapeLayer* layer = ShapeLayer::IsShapeLayer(FindLayer(position));
    return layer ? layer->GetShapeCount() : 0;
}

Shape* LayerStack::GetShapeAt(int index, int position) const
{
    ShapeLayer* layer = ShapeLayer::IsShapeLayer(FindLayer(position));
    return layer ? layer->GetShapeAt(index) : nullptr;
}

// The lowest layer holding the id wins.
Shape* LayerStack::FindShape(int id) const
{
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove())
        if (ShapeLayer* shapes = ShapeLayer::IsShapeLayer(layer))
            if (Shape* shape = shapes->FindShapeNodeById(id))
                return shape;
    return nullptr;
}

// Positions count from 1 at the bottom layer. The returned pointer is the caller's own position,
// found or not, so only an index of -1 tells a miss. After a miss among three layers count ends at
// 4 and position is 3; an empty stack gives 0.
int* LayerStack::LocateShape(int id, int* position, int* index) const
{
    int count = 1;
    *index = -1;
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove(), ++count) {
        ShapeLayer* shapes = ShapeLayer::IsShapeLayer(layer);
        *index = shapes ? shapes->IndexOfShapeId(id) : -1;
        if (*index != -1) {
            *position = count;
            return position;
        }
    }
    *position = count - 1;
    return position;
}

void LayerStack::SetShapeActive(int id, bool active, bool refresh)
{
    Shape* shape = FindShape(id);
    if (!shape || (shape->GetActive() != 0) == active)
        return;
    shape->SetActive(active);
    // Both forms of the owner's bounds are marked dirty, and without refresh they simply wait for
    // a later update.
    if (auto* owner = static_cast<ShapeLayer*>(shape->GetOwner())) {
        owner->MarkShapesChanged();
        ilTile box;
        owner->GetBounds(&box, false);
        AddDirtyBox(box);
        owner->GetBounds(&box, true);
        AddDirtyBox(box);
    }
    if (refresh)
        RefreshShapeLayers();
}

void LayerStack::RefreshShapeLayers()
{
    // While invalidation is deferred, both sides are marked without looking at the layers, and the
    // view is not updated here.
    if (deferredInvalidate) {
        Invalidate(true, true);
        return;
    }
    GetCurrentPaintOps();
    bool below = false, above = false;
    bool passedCurrent = false;
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove()) {
        // The current layer belongs to neither composite, so it only marks where the walk passes
        // from below to above. With no current layer, everything counts as below.
        if (layer == currentLayer) {
            passedCurrent = true;
            continue;
        }
        if (!NeedsRefresh(layer))
            continue;
        layer->SetModified(1);
        (passedCurrent ? above : below) = true;
    }
    if (below)
        InvalidateBelow();
    if (above)
        InvalidateAbove();
    UpdateView();
}

bool LayerStack::RemoveShape(Shape* shape, int position)
{
    ShapeLayer* layer = ShapeLayer::IsShapeLayer(FindLayer(position));
    return layer && layer->RemoveShape(shape);
}

int LayerStack::InsertShape(Shape* shape, int index, int position)
{
    ShapeLayer* layer = ShapeLayer::IsShapeLayer(FindLayer(position));
    if (!layer || !shape)
        return -1;
    // An id of -1 means nothing was inserted, so no change is announced.
    const int id = layer->InsertShapeAt(shape, index);
    if (id != -1)
        NotifyCurrentChanged(true);
    return id;
}

// Moves the shape at index a of the layer at position b to the place given by c in the layer at
// position d.
bool LayerStack::MoveShape(int a, int b, int c, int d, bool exactIndex)
{
    if (a == -1 || b == -1 || c == -1 || d == -1)
        return false;
    // Unless the index is exact, c is taken one lower: c = 3 gives 2.
    const int t = exactIndex ? c : c - 1;
    const int p = GetCurrentLayerPosition();
    bool moved = false;
    if (b == d) {
        ShapeLayer* layer = ShapeLayer::IsShapeLayer(FindLayer(b));
        Shape* shape = layer ? layer->GetShapeAt(a) : nullptr;
        // The target is looked up before the removal, while the indices still describe the old
        // order.
        Shape* target = layer ? layer->GetShapeAt(t) : nullptr;
        if (shape && shape != target) {
            // This reference keeps the shape alive between leaving its old place and entering the
            // new one.
            ResourceRef<Shape> held(shape);
            if (layer->RemoveShape(shape)) {
                layer->InsertShape(shape, target);
                ilTile box;
                layer->GetBounds(&box, true);
                AddDirtyBox(ilTile::intersect(box, canvasBox));
                if (b < p)
                    InvalidateBelow();
                else if (b > p)
                    InvalidateAbove();
                UpdateView();
                moved = true;
            }
        }
    } else {
        ShapeLayer* source = ShapeLayer::IsShapeLayer(FindLayer(b));
        ShapeLayer* destination = ShapeLayer::IsShapeLayer(FindLayer(d));
        Shape* shape = source && destination ? source->GetShapeAt(a) : nullptr;
        if (shape) {
            ResourceRef<Shape> held(shape);
            if (source->RemoveShape(shape)) {
                destination->InsertShapeAt(shape, t);
                // Either end of the move can touch either side: with the current layer at 2, a
                // move from 1 to 3 invalidates both.
                Invalidate(b < p || d<p, b> p || d > p);
                moved = true;
            }
        }
    }
    ClearCachedComposite();
    return moved;
}

}  // namespace paintcore
