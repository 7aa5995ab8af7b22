#include "paintcore/layers/layer_images.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/smart/smart_image.h"
#include "tools/core/tool_ids.h"
#include "tools/core/view_coordinates.h"
#include "tools/selection/select_tool.h"

#include "tools/selection/select_actions.h"

#include <algorithm>

using paintcore::PaintManager;

namespace {

// The last raw point accepted, shared by all lasso input: a pen at rest
// repeats it and adds nothing.
struct RawPoint {
    float x = 0.0f, y = 0.0f;
};
RawPoint& lastRawPoint()
{
    static RawPoint point;
    return point;
}

}  // namespace

int ZnLassoSelect::id() const { return kLassoToolId; }

kyString::IString ZnLassoSelect::modeIndicatorImage() const { return kyString::IString(u"modeIndicator_lasso.png"); }

ZnSelectActionBase* ZnLassoSelect::createAction() { return new ZnLassoAction(true); }

void ZnLassoSelect::extendSelection(float viewX, float viewY)
{
    float px = viewX, py = viewY;
    viewToImage(px, py);
    clampToCanvas(px, py);
    RawPoint& last = lastRawPoint();
    if (count > 0 && px == last.x && py == last.y)
        return;
    if (count > kLassoCapacity - 1)
        return;
    last = RawPoint{px, py};
    int smoothed = 0;
    const float* path = PaintManager::Instance().GetLassoPath(px, py, &smoothed);
    for (int i = 0; path && i < smoothed && count < kLassoCapacity; ++i) {
        float x = path[2 * i], y = path[2 * i + 1];
        clampToCanvas(x, y);
        appendPoint(x, y);
    }
    // The box grows to the raw point, keeping its right and bottom edges.
    const int right = box.x + box.nx, bottom = box.y + box.ny;
    box.x = std::min(box.x, int(px));
    box.y = std::min(box.y, int(py));
    box.nx = right - box.x;
    box.ny = bottom - box.y;
    if (px > float(box.x + box.nx - 1))
        box.nx = int(px) - box.x + 1;
    if (py > float(box.y + box.ny - 1))
        box.ny = int(py) - box.y + 1;
}

int ZnLassoSelect::copyLiftedImage(ilImageRef& image, int* x, int* y)
{
    ilImageRef lifted(newTransparentImage());
    ilTile selected;
    if (selectionBox(&selected)) {
        PaintManager& paint = PaintManager::Instance();
        ilImageRef layer;
        // No region from a layer that exists: its copy failed, and lifting
        // nothing would clear the selected pixels for good.
        if (!paint.GetLayerRegionImage(layer, x, y, paint.GetLayerHandle(-2, -2), 0, 1, 0) &&
            paint.GetCurrentLayerImage(-2))
            return ilNoSource;
        const ilTile data = layer ? paintcore::ImageBox(layer.get()) : ilTile(0, 0, 0, 0, 0, 1);
        if (data.nx > 0 && data.ny > 0) {
            if (const int status = paintcore::CopyBox(lifted.get(), layer.get(), data))
                return status;
            box = ilTile(data.x + *x, data.y + *y, 0, data.nx, data.ny, 1);
            originX = float(box.x);
            originY = float(box.y);
        }
    }
    image = lifted;
    return 0;
}
