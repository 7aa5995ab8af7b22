/*
 * Ties a shape's curves and parameters to the renderers that draw it. The setters record changes
 * in the parameters; Render turns a dirty state into mask redraws, runs either a warp renderer or
 * the fill and stroke renderers, and clears the changes once they have succeeded. Curves belong to
 * the shape and are copied and freed through the host's callbacks, while the parameters are
 * reference counted.
 */
#include "paintcore/stamps/shapes/shape.h"

#include "paintcore/host/paint_core_host.h"
#include "paintcore/stamps/shapes/shape_fill_renderer.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"
#include "paintcore/stamps/shapes/shape_owner.h"
#include "paintcore/stamps/shapes/shape_stroke_renderer.h"
#include "paintcore/stamps/shapes/shape_warp_renderer.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace paintcore {
namespace {

// The debug switch under which shapes describe themselves.
constexpr int kShapeDumpSwitch = 8214;

// Raised before use, so the first shape gets 1 and LastHandle answers 0 until then. Copying a
// shape keeps the source's handle and does not advance it.
int32_t handleCounter = 0;

void* CopyCurve(void* curve) { return curve ? PaintCoreHostCallbacks::current().curveCopy(curve, 0) : nullptr; }

// Nulls the caller's pointer, so freeing the same member again does nothing.
void FreeCurve(void*& curve)
{
    if (curve)
        PaintCoreHostCallbacks::current().curveFree(&curve);
    curve = nullptr;
}

}  // namespace

int Shape::LastHandle() { return handleCounter; }

Shape::Shape(ShapeOwner* layer, void* outline, void* path, ShapeImageParms* data)
    : handle(++handleCounter),
      fillOutline(outline),
      strokePath(path),
      initialPath(CopyCurve(path)),
      parms(data),
      owner(layer),
      fillRenderer(new ShapeFillRenderer()),
      strokeRenderer(new ShapeStrokeRenderer())
{
    RefResource(parms);
    std::snprintf(name, sizeof name, "Shape-%d", handle);
}

// The links are copied but the neighbours still point at the source, so putting the copy into a
// list is left to the caller. The Resource base starts afresh and takes nothing from the source.
Shape::Shape(const Shape& other)
    : Resource(),
      next(other.next),
      prev(other.prev),
      handle(other.handle),
      fillOutline(CopyCurve(other.fillOutline)),
      strokePath(CopyCurve(other.strokePath)),
      initialPath(CopyCurve(other.initialPath)),
      parms(other.parms ? new ShapeImageParms(*other.parms) : nullptr),
      active(other.active),
      owner(other.owner),
      fillRenderer(new ShapeFillRenderer(*other.fillRenderer)),
      strokeRenderer(new ShapeStrokeRenderer(*other.strokeRenderer))
{
    RefResource(parms);
    std::memcpy(name, other.name, sizeof name);
}

// The owner is not deleted and the list neighbours are not touched; unlinking is the caller's
// task.
Shape::~Shape()
{
    delete fillRenderer;
    delete strokeRenderer;
    FreeCurve(fillOutline);
    FreeCurve(strokePath);
    FreeCurve(initialPath);
    owner = nullptr;
    UnrefResource(parms);
}

void Shape::SetFillOutline(void* curve, bool mark)
{
    // Setting the curve already held must not free it; this lets a caller edit the curve in place
    // and pass it again just to mark the change.
    if (curve != fillOutline)
        FreeCurve(fillOutline);
    fillOutline = curve;
    if (mark && parms)
        parms->MarkChanged();
}

void Shape::SetStrokePath(void* curve, bool mark)
{
    // Filled once, by the first path that arrives while there is none; later paths leave it alone.
    // It is a copy because strokePath may be freed on the next call.
    if (!initialPath && curve)
        initialPath = CopyCurve(curve);
    if (curve != strokePath)
        FreeCurve(strokePath);
    strokePath = curve;
    if (mark && parms)
        parms->MarkChanged();
}

void Shape::SetParms(ShapeImageParms* data)
{
    bool differ = false;
    // The new reference is taken before the old one is released, so passing the parameters already
    // held cannot destroy them in between.
    RefResource(data);
    if (parms) {
        differ = parms->Differs(data);
        UnrefResource(parms);
    }
    parms = data;
    if (parms) {
        // Without earlier parameters there is nothing to compare, so `differ` stays false and
        // SetChanged alone is called.
        if (differ)
            parms->MarkChanged();
        parms->SetChanged();
    }
}

void Shape::SetName(const char* text)
{
    if (!text)
        return;
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
    std::strncpy(name, text, kNameSize - 1);
    name[kNameSize - 1] = '\0';
}

bool Shape::HasChanges() const { return parms && parms->HasChanges(); }

bool Shape::IsDirty() const { return parms && parms->IsDirty(); }

void Shape::MarkChanged()
{
    if (parms)
        parms->SetChanged();
}

void Shape::MarkDirty()
{
    // The names cross over: a dirty shape means MarkChanged on the parameters, while
    // Shape::MarkChanged calls their SetChanged.
    if (parms)
        parms->MarkChanged();
}

int Shape::Render(PaintOps* ops, bool force, bool clip)
{
    // An inactive shape answers 0 like a drawn one, but its changes are kept for when it becomes
    // active.
    if (!active)
        return 0;
    // HasChanges is not consulted: changes that do not make the parameters dirty leave the mask
    // flags as they are.
    if (force || IsDirty()) {
        fillRenderer->SetMaskDirty(true);
        strokeRenderer->SetMaskDirty(true);
    }
    if (!parms)
        return 0;
    // A clip request without an owner has no bounds to use and turns clipping off.
    if (clip && owner) {
        const ilTile bounds = owner->GetOwnerBounds();
        parms->SetClipBox(bounds.x, bounds.y, bounds.z, bounds.nx, bounds.ny, bounds.nz);
        parms->SetClipToBox(true);
    } else {
        parms->SetClipToBox(false);
    }
    int status = 0;
    if (parms->GetKind() == kShapeWarp) {
        ShapeWarpRenderer warp;
        status = warp.Render(ops, this);
    } else {
        ShapeRenderer* first = fillRenderer;
        ShapeRenderer* second = strokeRenderer;
        if (parms->IsStrokeFirst())
            std::swap(first, second);
        // The second renderer runs only if the first answered 0. Both are called without testing
        // whether fill or stroke is on, unlike in GetBounds.
        status = first->Render(ops, this);
        if (status == 0)
            status = second->Render(ops, this);
    }
    if (status != 0)
        return status;
    parms->ClearChanges();
    return 0;
}

bool Shape::GetBounds(ilTile* out)
{
    *out = ilTile();
    // `out` has been reset by now, so it holds a default tile whenever the answer is false.
    if (!parms)
        return false;
    if (parms->GetKind() == kShapeWarp) {
        ShapeWarpRenderer warp;
        warp.GetBounds(out, this);
        return true;
    }
    if (!parms->IsFillOn() && !parms->IsStrokeOn())
        return false;
    ilTile fill, stroke;
    if (parms->IsFillOn())
        fillRenderer->GetBounds(&fill, this);
    if (parms->IsStrokeOn())
        strokeRenderer->GetBounds(&stroke, this);
    if (parms->IsFillOn() && parms->IsStrokeOn())
        *out = ilTile::unite(fill, stroke);
    else
        *out = parms->IsFillOn() ? fill : stroke;
    // An inverted fill is given the owner's whole area on top of its own bounds; without an owner
    // just its own bounds count.
    if (parms->IsFillOn() && parms->IsInverted() && owner)
        *out = ilTile::unite(*out, owner->GetOwnerBounds());
    return true;
}

void Shape::Dump() const
{
    if (PaintCoreHostCallbacks::current().debugSwitch() != kShapeDumpSwitch)
        return;
    std::printf("\tShape[%p][%s] handle[%d] active[%d] next[%p] prev[%p]\n", static_cast<const void*>(this), name,
                handle, active ? 1 : 0, static_cast<void*>(next), static_cast<void*>(prev));
}

}  // namespace paintcore
