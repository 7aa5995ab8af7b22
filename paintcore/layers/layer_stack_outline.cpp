// The animated selection outline and the services that read or place the
// selection layer. The outline runs only in outline mode 1, on a one-shot
// host timer that each tick re-arms.

#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"

#include <algorithm>
#include <vector>

namespace paintcore {

namespace {

constexpr int kOutlineIntervalMs = 100;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Without a paint manager no stroke can be running, so the answer is false.
bool StrokeActive()
{
    PaintManagerServices* manager = PaintManagerServices::current();
    return manager && manager->IsStrokeActive();
}

}  // namespace

void LayerStack::ScheduleOutlineRefresh()
{
    // A nonzero outlineTimer means that a tick is already pending, so callers may ask as often as
    // they like without stacking up timers.
    if (outlineMode != 1 || outlineTimer != 0 || !selectionLayer)
        return;
    // The host holds a bare pointer to this stack until the tick comes, so a pending timer must be
    // cancelled before the stack is destroyed.
    outlineTimer = PaintCoreHostCallbacks::current().startTimer(kOutlineIntervalMs, OnOutlineTick, this);
}

void LayerStack::CancelOutlineRefresh() { StopOutlineTimer(); }

void LayerStack::OnOutlineTick(void* context)
{
    LayerStack* stack = static_cast<LayerStack*>(context);
    if (!stack)
        return;
    // The fired timer is put away first, because ScheduleOutlineRefresh arms a new one only while
    // outlineTimer is 0.
    stack->CancelOutlineRefresh();
    PaintManagerServices* manager = PaintManagerServices::current();
    // A tick that may not draw still re-arms below, so the outline starts crawling again by itself
    // once the stroke ends or the stack becomes current.
    if (!StrokeActive() && manager && manager->IsCurrentStack(stack) &&
        !PaintCoreHostCallbacks::current().hostQuery13())
        stack->StepOutline();
    stack->ScheduleOutlineRefresh();
}

// Dashes of four black and four white pixels run diagonally along the
// outline and crawl by one pixel per step.
void LayerStack::StepOutline()
{
    if (outlineMode != 1 || StrokeActive())
        return;
    if (outlineBox.nx <= 0 || outlineBox.ny <= 0 || IsSelectionLayerCurrent())
        return;
    // The phase moves on even if there is no pattern or overlay to draw with yet.
    const int phase = outlinePhase--;
    if (!outlinePattern || !outlineOverlay)
        return;
    const ilTile area = ilTile::intersect(ImageBox(outlineOverlay.get()), outlineBox);
    if (area.empty())
        return;
    const ilTile plane(area.x, area.y, area.z, area.nx, area.ny, 1);
    std::vector<uint8_t> pattern(size_t(area.nx) * size_t(area.ny), 0);
    // Starts as all zero and is written back whole, so pixels off the outline are cleared and no
    // dashes of the previous step remain.
    std::vector<uint32_t> overlay(pattern.size(), 0);
    outlinePattern->readTile(plane, pattern.data(), plane);
    for (int r = 0; r < area.ny; ++r)
        for (int i = 0; i < area.nx; ++i) {
            const size_t at = size_t(r) * size_t(area.nx) + size_t(i);
            if (pattern[at] == 0)
                continue;
            const int x = area.x + i;
            // The low three bits give a cycle of eight, also for a negative phase. In row 0 with
            // phase 0, x 3 to 6 are white and x 7 to 10 black; with phase -1 the white run is x 4
            // to 7, one pixel to the right.
            overlay[at] = ((x + phase + r + 1) & 7) < 4 ? kOpaqueBlack : kOpaqueWhite;
        }
    outlineOverlay->writeTile(plane, overlay.data(), plane);
    PaintCoreHostCallbacks::current().viewRefreshComposite(view);
}

void LayerStack::CheckOutlineView()
{
    if (outlineMode != 1 || StrokeActive())
        return;
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    const ViewTransform shown(host.viewImage(view));
    // A refresh is asked for only while the host still shows the transform this stack holds.
    if (shown == viewTransform && outlineBox.nx > 0 && outlineBox.ny > 0 && !IsSelectionLayerCurrent())
        host.viewRefresh(view, 1);
}

// The box of the pixels below full value: the selection mask is 0 where
// selected.
void LayerStack::GetSelectionBounds(uint8_t* empty, int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    *empty = 1;
    *x = *y = *width = *height = 0;
    if (!selectionLayer)
        return;
    // Tightens the layer's box first, which keeps the pixel buffer read below small.
    selectionLayer->ShrinkWrap(false, false);
    ilTile bounds;
    selectionLayer->GetBounds(&bounds, false);
    if (bounds.nx <= 0 || bounds.ny <= 0)
        return;
    *empty = 0;
    ilImage* image = selectionLayer->GetColorImage();
    const ilTile plane(bounds.x, bounds.y, bounds.z, bounds.nx, bounds.ny, 1);
    const int channels = std::max(1, image->getCsize());
    std::vector<uint8_t> pixels(size_t(plane.nx) * size_t(plane.ny) * size_t(channels), 0);
    image->readTile(plane, pixels.data(), plane);
    // The mask is the single channel of a coverage image, else the alpha.
    const int maskChannel = channels == 1 ? 0 : channels - 1;
    // The minimums start past the end and the maximums at -1, so the first selected pixel sets all
    // four, and a negative maxX afterwards means that none was found. Columns 3 to 5 give a width
    // of 5 - 3 + 1 = 3.
    int minX = plane.nx, minY = plane.ny, maxX = -1, maxY = -1;
    for (int j = 0; j < plane.ny; ++j)
        for (int i = 0; i < plane.nx; ++i) {
            const size_t at = (size_t(j) * size_t(plane.nx) + size_t(i)) * size_t(channels);
            if (pixels[at + size_t(maskChannel)] == 255)
                continue;
            minX = std::min(minX, i);
            maxX = std::max(maxX, i);
            minY = std::min(minY, j);
            maxY = std::max(maxY, j);
        }
    // Here the layer had bounds but no pixel below 255: empty is already 0 while width and height
    // stay 0, so callers need to look at the size as well.
    if (maxX < 0)
        return;
    *x = bounds.x + minX + selectionLayer->GetOffsetX();
    *y = bounds.y + minY + selectionLayer->GetOffsetY();
    *width = maxX - minX + 1;
    *height = maxY - minY + 1;
}

// Copies in the layer's own coordinates, without its offset. 0 is returned for a finished copy and
// also when there was nothing to copy.
int LayerStack::CopySelectionImage(ilImage* target)
{
    if (!target || !selectionLayer)
        return 0;
    ilTile bounds;
    selectionLayer->GetBounds(&bounds, false);
    if (bounds.empty())
        return 0;
    return CopyBox(target, selectionLayer->GetColorImage(), bounds);
}

void LayerStack::SetSelectionLayerOffset(float x, float y, int32_t)
{
    if (!selectionLayer)
        return;
    // The whole record is replaced, so any scaling or rotation the selection layer had gives way
    // to a plain shift.
    LayerTransformRecord record;
    record.transform.setIdentity();
    record.x = x;
    record.y = y;
    selectionLayer->SetTransformRecord(record);
    RecordChangedLayer(selectionLayer);
    selectionChanged = 1;
}

}  // namespace paintcore
