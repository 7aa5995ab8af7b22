// Damage and update locks: every change is first recorded as a box of canvas
// pixels and only then pushed to the view, either composed here into the
// view image or left to the host's own paint.

#include "paintcore/layers/layer_stack.h"

namespace paintcore {

namespace {

void Grow(ilTile& box, int by)
{
    box.x -= by;
    box.y -= by;
    box.nx += 2 * by;
    box.ny += 2 * by;
}

}  // namespace

void LayerStack::AddDirtyBox(const ilTile& box)
{
    damageBox = ilTile::unite(damageBox, box);
    damageBeyondStroke = ilTile::unite(damageBeyondStroke, box);
}

void LayerStack::ReplaceDamage(const ilTile& box)
{
    damageBox = box;
    damageBeyondStroke = box;
    strokeFold = StrokeFold();
}

void LayerStack::ComposeAgain(const ilTile& box)
{
    composeAgainBox = ilTile::unite(composeAgainBox, box);
    ++composesLeftUnfinished;
}

void LayerStack::AddDamage(const ilTile& box) { AddDirtyBox(box); }

void LayerStack::AddDirtyBoxInView(const ilTile& box) { viewDamageBox = ilTile::unite(viewDamageBox, box); }

void LayerStack::SetDirtyBox(int x, int y, int z, int nx, int ny, int nz)
{
    ReplaceDamage(ilTile(x, y, z, nx, ny, nz));
}

// Strokes report the pixels they touched; the filters around a dab and the
// resampling of a zoomed-out view reach a little further.
void LayerStack::FlushPendingDamage()
{
    ilTile box = pendingDamage;
    if (box.nx > 0 && box.ny > 0) {
        Grow(box, 1);
        if (viewTransform.scaleX < 1.0f)
            Grow(box, int(0.5f / viewTransform.scaleX));
    }
    AddDirtyBox(box);
}

// The rectangle of the host's window that the damage covers; one pixel more
// on every side so that resampled edges are repainted too.
void LayerStack::GetDirtyBoxInView(ilTile* out)
{
    CanvasBoxToView(out, GetDirtyBox());
    if (out->nx > 0 && out->ny > 0)
        Grow(*out, 1);
}

const ilTile& LayerStack::GetDirtyBox()
{
    // What a compose could not finish is damage again until it is composed.
    damageBox = ilTile::unite(damageBox, composeAgainBox);
    damageBeyondStroke = ilTile::unite(damageBeyondStroke, composeAgainBox);
    composeAgainBox = ilTile();
    GetCurrentPaintOps();
    if (currentOps && currentLayer) {
        const ilTile earlier = damageBox;
        currentOps->keep_damage_bands();
        ilTile stroke;
        currentOps->get_damage_box(stroke, true, false, true);
        stroke.x += currentLayer->GetOffsetX();
        stroke.y += currentLayer->GetOffsetY();
        if (stroke.nx > 0 && stroke.ny > 0)
            Grow(stroke, 1);
        // A stroke box of other operations, or one since started again, or
        // read at another offset stays in the damage box as it was.
        const StrokeFold fold{currentOps->damage_generation(), currentLayer->GetOffsetX(), currentLayer->GetOffsetY(),
                              stroke};
        if (fold.generation != strokeFold.generation || fold.offsetX != strokeFold.offsetX ||
            fold.offsetY != strokeFold.offsetY)
            damageBeyondStroke = ilTile::unite(damageBeyondStroke, strokeFold.box);
        strokeFold = fold;
        damageBox = ilTile::unite(stroke, earlier);
    }
    damageBox.z = 0;
    damageBox.nz = 1;
    lastDirtyBox = damageBox;
    if (viewImage) {
        RefreshCanvasBox();
        damageBox = ilTile::intersect(damageBox, canvasBox);
    }
    return damageBox;
}

bool LayerStack::StrokeBandBoxes(const ilTile& damage, std::vector<ilTile>& rects)
{
    rects.clear();
    if (!currentOps || !currentLayer || (damageBeyondStroke.nx > 0 && damageBeyondStroke.ny > 0))
        return false;
    const int offsetX = currentLayer->GetOffsetX(), offsetY = currentLayer->GetOffsetY();
    if (currentOps->damage_generation() != strokeFold.generation || offsetX != strokeFold.offsetX ||
        offsetY != strokeFold.offsetY || !currentOps->get_damage_bands(strokeBands))
        return false;
    // Moved and grown as the stroke box is when it joins the damage.
    int64_t area = 0;
    for (ilTile band : strokeBands) {
        band.x += offsetX;
        band.y += offsetY;
        Grow(band, 1);
        const ilTile rect = ilTile::intersect(band, damage);
        if (rect.empty())
            continue;
        rects.push_back(rect);
        area += int64_t(rect.nx) * rect.ny;
    }
    // Bands that save little are slower than the box in one.
    if (area * 4 > int64_t(damage.nx) * damage.ny * 3) {
        rects.clear();
        return false;
    }
    return true;
}

int LayerStack::ResetPaintDamage()
{
    if (currentOps)
        currentOps->clear_dirty_box();
    damageBox = ilTile();
    damageBeyondStroke = ilTile();
    strokeFold = StrokeFold();
    viewDamageBox = ilTile();
    return 0;
}

void LayerStack::ClearDamage()
{
    ResetPaintDamage();
    fullRedraw = 0;
}

void LayerStack::RebuildComposites()
{
    if (--updateLockCount > 0)
        return;
    updateLockCount = 0;
    InvalidateBelow();
    InvalidateAbove();
    RefreshCanvasBox();
    AddDirtyBox(canvasBox);
}

void LayerStack::Invalidate(bool below, bool above)
{
    ++refreshCounts.invalidate;
    deferredInvalidate = 0;
    GetCurrentPaintOps();
    RefreshCanvasBox();
    AddDirtyBox(canvasBox);
    if (below)
        InvalidateBelow();
    if (above)
        InvalidateAbove();
    UpdateView();
}

void LayerStack::UpdateView()
{
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    if (!presentThroughHost) {
        ComposeIfNeeded();
        if (clearDamageAfterUpdate)
            ResetPaintDamage();
    } else if (view && !host.hostPresentsView()) {
        host.viewUpdate(view);
    }
}

void LayerStack::BeginViewStroke(int intervalMs)
{
    PaintCoreHostCallbacks::current().viewStartRepaintTimer(view, intervalMs);
}

void LayerStack::EndViewStroke() { PaintCoreHostCallbacks::current().viewStopRepaintTimer(view); }

bool LayerStack::NotifyViewStroke() { return PaintCoreHostCallbacks::current().viewQuery20(view); }

void LayerStack::SelectSelectionLayer()
{
    if (!selectionLayer || currentLayer == selectionLayer)
        return;
    if (inProxy)
        ExitProxy();
    currentLayer = selectionLayer;
    currentPosition = -1;
    GetCurrentPaintOps();
    InvalidateAbove();
    InvalidateBelow();
    NotifyCurrentChanged(1);
    RefreshCanvasBox();
    AddDirtyBox(canvasBox);
    UpdateView();
    PaintCoreHostCallbacks::current().stackChanged();
    ResetPaintDamage();
}

}  // namespace paintcore
