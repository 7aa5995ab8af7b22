// Damage and update locks: every change is first recorded as a box of canvas
// pixels and only then pushed to the view, either composed here into the
// view image or left to the host's own paint.

#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/layer_images.h"

#include <atomic>

namespace paintcore {

namespace {

std::atomic<bool> g_dirtyBoxKept{true};

// A damage box at most this large is composed in one, without bands.
constexpr int64_t kBandlessPixels = 16 * 16;
std::atomic<bool> g_smallDamageInOne{true};

// The painting clip that the canvas box's refresh sets.
const ilTile& PaintingClip(const PaintOps& ops) { return (ops.get_impl() ? *ops.get_impl() : ops).get_clip_box(); }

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
    ++damageRevision;
    damageBox = ilTile::unite(damageBox, box);
    damageBeyondStroke = ilTile::unite(damageBeyondStroke, box);
}

void LayerStack::ReplaceDamage(const ilTile& box)
{
    ++damageRevision;
    damageBox = box;
    damageBeyondStroke = box;
    strokeFold = StrokeFold();
}

void LayerStack::ComposeAgain(const ilTile& box)
{
    ++damageRevision;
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

bool LayerStack::SetDirtyBoxKept(bool on) { return g_dirtyBoxKept.exchange(on); }

bool LayerStack::SetSmallDamageInOne(bool on) { return g_smallDamageInOne.exchange(on); }

void LayerStack::KeepDirtyBoxKey()
{
    DirtyBoxKey& key = dirtyBoxKey;
    key.damageRevision = damageRevision;
    key.ops = currentOps.get();
    key.layer = currentLayer;
    if (currentOps && currentLayer) {
        key.strokeGeneration = currentOps->damage_generation();
        key.strokeRevision = currentOps->damage_revision();
        currentLayer->GetOffsetF(&key.offsetX, &key.offsetY);
        key.clip = PaintingClip(*currentOps.get());
    }
    key.viewImage = viewImage.get();
    if (viewImage)
        key.viewBox = ImageBox(viewImage.get());
    key.canvas = canvasBox;
    key.originX = canvasOriginX;
    key.originY = canvasOriginY;
    dirtyBoxKnown = true;
}

bool LayerStack::DirtyBoxStands()
{
    const DirtyBoxKey& key = dirtyBoxKey;
    if (!dirtyBoxKnown || !g_dirtyBoxKept.load(std::memory_order_relaxed) || key.damageRevision != damageRevision ||
        key.ops != currentOps.get() || key.layer != currentLayer || key.viewImage != viewImage.get() ||
        key.originX != canvasOriginX || key.originY != canvasOriginY || key.canvas != canvasBox)
        return false;
    if (currentOps && currentLayer) {
        if (key.strokeGeneration != currentOps->damage_generation() ||
            key.strokeRevision != currentOps->damage_revision() || key.clip != PaintingClip(*currentOps.get()))
            return false;
        float offsetX = 0.0f, offsetY = 0.0f;
        currentLayer->GetOffsetF(&offsetX, &offsetY);
        if (offsetX != key.offsetX || offsetY != key.offsetY)
            return false;
    }
    return !viewImage || ImageBox(viewImage.get()) == key.viewBox;
}

const ilTile& LayerStack::GetDirtyBox()
{
    // What a compose could not finish is damage again until it is composed.
    // Written only when it changes: a box written field by field and read
    // whole soon after stalls the read.
    const ilTile folded = ilTile::unite(damageBox, composeAgainBox);
    if (folded != damageBox)
        damageBox = folded;
    damageBeyondStroke = ilTile::unite(damageBeyondStroke, composeAgainBox);
    composeAgainBox = ilTile();
    GetCurrentPaintOps();
    if (DirtyBoxStands()) {
        // Worked out again, the box before clipping would be the stroke box
        // united with the clipped box.
        ilTile whole = currentOps && currentLayer ? ilTile::unite(strokeFold.box, damageBox) : damageBox;
        whole.z = 0;
        whole.nz = 1;
        lastDirtyBox = whole;
        return damageBox;
    }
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
    // An empty box may be empty in one axis only, with the others still
    // taking part in later unions; worked out again it can come out empty
    // in another way. Only a box with an extent in every axis stands.
    dirtyBoxKnown = false;
    if (!damageBox.empty())
        KeepDirtyBoxKey();
    return damageBox;
}

bool LayerStack::StrokeBandBoxes(const ilTile& damage, std::vector<ilTile>& rects)
{
    rects.clear();
    // A box of a dab or two: what its bands could leave out costs less to
    // compose than asking for them does.
    if (g_smallDamageInOne.load(std::memory_order_relaxed) && int64_t(damage.nx) * damage.ny <= kBandlessPixels)
        return false;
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
    ++damageRevision;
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
