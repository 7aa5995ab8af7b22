// ZnSelect's hit tests and outline queries: whether the pen is inside or
// near the selection, and the outline as the canvas draws it.
#include "canvas/controller/sketch_view_controller.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "tools/core/view_coordinates.h"
#include "tools/selection/select_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using paintcore::PaintManager;

namespace {

constexpr int kCurrent = -2;
// Reaches in image units at a scale of 1: each use divides them by nearZoneScale(), so at scale 2
// the radius of 64 becomes 32. The diagonal probes move both coordinates by up to 46, about 65
// along the slant, which keeps the probed star roughly round.
constexpr float kNearRadius = 64.0f, kNearDiagonal = 46.0f, kProbeStep = 2.0f, kMaxNeighbourhood = 512.0f;

// One value shared by all ZnSelect instances. The code divides by it, so it must not be zero.
float& nearZoneScale()
{
    static float scale = 1.0f;
    return scale;
}

ilTile canvasBox()
{
    ilTile box;
    PaintManager::Instance().GetCanvasBox(&box, kCurrent);
    return box;
}

// Channel 0 of the mask over a region, one byte per pixel. A region that
// cannot be read whole (its pages cannot be brought back) reads as not
// selected, as the mask's fill does, rather than as a mix with old bytes.
std::vector<uint8_t> maskRegion(ilImage* mask, const ilTile& region)
{
    const std::size_t channels = std::size_t(std::max(1, mask->getCsize()));
    const std::size_t pixels = std::size_t(region.nx) * std::size_t(region.ny);
    // Prefilled with 255, the value for not selected.
    std::vector<uint8_t> all(pixels * channels, 255);
    if (mask->readTile(region, all.data(), region) != 0)
        return std::vector<uint8_t>(pixels, 255);
    std::vector<uint8_t> first(pixels);
    // Channels are interleaved: with 4 channels, pixel 3 has its channel 0 at byte 12.
    for (std::size_t i = 0; i < pixels; ++i)
        first[i] = all[i * channels];
    return first;
}

}  // namespace

void ZnSelect::setNearZoneScale(float scale) { nearZoneScale() = scale; }

float ZnSelect::windowScale() { return nearZoneScale(); }

// Records the box and layer offset as they are at this call, so the box must already be the one
// the mask was filled for. The offset is zeroed first and so stays 0 without a layer stack.
void ZnSelect::setMaskImage(ilImage* image)
{
    maskImage = image;
    maskBox = box;
    maskOffsetX = maskOffsetY = 0;
    if (paintcore::LayerStack* stack = PaintManager::Instance().GetCurrentLayerStack())
        stack->GetSelectionLayerOffset(&maskOffsetX, &maskOffsetY);
}

// The last pixel's coordinate is the inclusive end: a box at x 10 with width 5 takes 10 to 14, and
// 14.5 is outside. An empty box contains nothing.
bool ZnSelect::boxContains(float x, float y) const
{
    return float(box.x) <= x && x <= float(box.x + box.nx - 1) && float(box.y) <= y && y <= float(box.y + box.ny - 1);
}

bool ZnSelect::grownBoxContains(float x, float y) const
{
    // The margin is cut to whole pixels: at scale 3, 64 / 3 gives 21.
    const int m = int(kNearRadius / nearZoneScale());
    return float(box.x - m) <= x && x <= float(box.x + m + box.nx - 1) && float(box.y - m) <= y &&
           y <= float(box.y + m + box.ny - 1);
}

// Takes an image point, in place, back to where it lay in the mask before the selection was
// transformed. The inverse matrix works with the canvas origin included, so the origin is added
// before it and removed after it.
void ZnSelect::maskPoint(float& x, float& y) const
{
    int originX = 0, originY = 0;
    PaintManager& paint = PaintManager::Instance();
    paint.GetCanvasOrigin(&originX, &originY, kCurrent);
    x += float(originX);
    y += float(originY);
    inverseTransform.transformPoint(&x, &y);
    x -= float(originX);
    y -= float(originY);
    // The selection layer's offset when the copy was taken: committing the
    // layer afterwards may move its own.
    x += float(maskOffsetX);
    y += float(maskOffsetY);
}

bool ZnSelect::containsPoint(float x, float y) const
{
    if (!maskImage.get())
        return boxContains(x, y);
    maskPoint(x, y);
    // Outside the box it was filled in is outside: beyond the pages it
    // filled, the mask may read as selected (after an earlier selection
    // was committed).
    if (x < float(maskBox.x) || y < float(maskBox.y) || x >= float(maskBox.x + maskBox.nx) ||
        y >= float(maskBox.y + maskBox.ny))
        return false;
    // Reads a single pixel. Values below 128 count as selected, so a failed read, which gives 255,
    // counts as outside.
    return maskRegion(maskImage.get(), ilTile(int(x), int(y), 0, 1, 1, 1))[0] < 128;
}

// Tests from narrow to wide: the pen itself, probes along the two axes and the diagonals, then the
// grown box, and last a scan of the mask around the pen. The scan finds small selected spots that
// fall between the probe lines.
bool ZnSelect::isNearSelection(float x, float y) const
{
    if (containsPoint(x, y))
        return true;
    const float u = 1.0f / nearZoneScale();
    float r = kNearRadius * u;
    const float step = kProbeStep * u, rd = kNearDiagonal * u;
    for (float t = -r; t < r; t += step)
        if (containsPoint(x + t, y))
            return true;
    for (float t = -r; t < r; t += step)
        if (containsPoint(x, y + t))
            return true;
    for (float t = -rd; t < rd; t += step)
        if (containsPoint(x + t, y + t) || containsPoint(x + t, y - t))
            return true;
    if (!grownBoxContains(x, y))
        return false;
    // Without a mask the box is the selection, so being inside the grown box is enough.
    if (!maskImage.get())
        return true;
    // Above a scale of 64 the radius is less than one image pixel, and the scan is skipped.
    if (r < 1.0f)
        return false;
    // Limits the memory and time of the scan when zoomed far out: scale 0.1 would give a radius of
    // 640.
    r = std::min(r, kMaxNeighbourhood);
    float x0 = x - r, y0 = y - r, x1 = x + r, y1 = y + r;
    maskPoint(x0, y0);
    maskPoint(x1, y1);
    // The inverse matrix may swap the corners, for instance after a half turn, so they are sorted
    // again before a size is taken.
    const int left = int(std::min(x0, x1)), bottom = int(std::min(y0, y1));
    const int width = int(std::max(x0, x1)) - left, height = int(std::max(y0, y1)) - bottom;
    if (width <= 0 || height <= 0)
        return false;
    const std::vector<uint8_t> bytes = maskRegion(maskImage.get(), ilTile(left, bottom, 0, width, height, 1));
    return std::any_of(bytes.begin(), bytes.end(), [](uint8_t v) { return v < 128; });
}

void ZnSelect::nudgeToCanvas(float& x, float& y)
{
    const ilTile c = canvasBox();
    // Moves a coordinate lying on the canvas edge just inside it. For origin 0 and extent 100,
    // values from -1 to 0 become 1 and values from 99 to 101 become 98.
    auto nudge = [](float& v, int origin, int extent) {
        if (float(origin - 1) <= v && v <= float(origin))
            v = float(origin + 1);
        else if (float(origin + extent - 1) <= v && v <= float(origin + extent + 1))
            v = float(origin + extent - 2);
    };
    nudge(x, c.x, c.nx);
    nudge(y, c.y, c.ny);
    ZnSketchViewController* view = ZnSketchViewController::current();
    // Flips y after the nudge, which compares with unflipped canvas edges. In a view 800 high, 98
    // becomes 702.
    y = float(view ? view->viewHeight() : 0) - y;
}

// On success the caller owns the new[] array of 2 * n floats, stored as x, y pairs. With fewer
// than two points it returns false and leaves both outputs untouched.
bool ZnSelect::outlinePoints(bool inView, float** out, int* n) const
{
    if (count < 2)
        return false;
    float* points = new float[std::size_t(count) * 2];
    for (int i = 0; i < count; ++i) {
        float x = pointBuffer[i].x, y = pointBuffer[i].y;
        if (inView)
            PaintManager::Instance().ImageToView(&x, &y, kCurrent);
        nudgeToCanvas(x, y);
        points[2 * i] = x;
        points[2 * i + 1] = y;
    }
    *out = points;
    *n = count;
    return true;
}

bool ZnSelect::outlineForCanvas(float** out, int* n) const { return outlinePoints(false, out, n); }

bool ZnSelect::outlineInView(float** out, int* n) const { return outlinePoints(true, out, n); }

bool ZnSelect::outlineViewBounds(ilTile* out) const
{
    if (count < 2)
        return false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < count; ++i) {
        float x = pointBuffer[i].x, y = pointBuffer[i].y;
        canvasOffsetToView(x, y);
        nudgeToCanvas(x, y);
        // The first point seeds the bounds, so the zeros above never take part.
        minX = i == 0 ? x : std::min(minX, x);
        maxX = i == 0 ? x : std::max(maxX, x);
        minY = i == 0 ? y : std::min(minY, y);
        maxY = i == 0 ? y : std::max(maxY, y);
    }
    ZnSketchViewController* view = ZnSketchViewController::current();
    // nudgeToCanvas has flipped y, so the box is flipped back: with height 800 and flipped y from
    // 200 to 300, it starts at 500 and is 100 high.
    const float height = float(view ? view->viewHeight() : 0);
    *out = ilTile(int(minX), int(height - maxY), 0, int(maxX - minX), int(maxY - minY), 1);
    return true;
}

ilTile ZnSelect::outlineBounds() const
{
    if (count <= 0)
        return ilTile(0, 0, 0, 0, 0, 1);
    float minX, minY, maxX, maxY;
    tools::pointBounds(pointBuffer, count, &minX, &minY, &maxX, &maxY);
    // Rounds to the nearest pixel and counts both ends: x from 10.4 to 14.6 becomes 10 to 15, a
    // width of 6. A single point therefore gives a 1 by 1 box.
    const int x = int(std::floor(minX + 0.5f)), y = int(std::floor(minY + 0.5f));
    return ilTile(x, y, 0, int(std::floor(maxX + 0.5f)) - x + 1, int(std::floor(maxY + 0.5f)) - y + 1, 1);
}
