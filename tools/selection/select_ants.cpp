// ZnSelect's marching ants and the partial redraws after the outline
// changes.
#include "canvas/view/layer_stack_view.h"
#include "canvas/view/lsv_base.h"
#include "canvas/views/view_surface.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/manager/paint_manager.h"
#include "tools/core/current_stack_view.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/core/view_coordinates.h"
#include "tools/selection/select_tool.h"

#include <algorithm>

using paintcore::PaintManager;

namespace {

// The area the outline covered at the last refresh, shared by the
// selection tools.
struct EarlierArea {
    ilTile box;
    bool remembered = false;
};
EarlierArea& earlierArea()
{
    static EarlierArea area;
    return area;
}

void grow(ilTile& box, int by)
{
    box.x -= by;
    box.y -= by;
    box.nx += 2 * by;
    box.ny += 2 * by;
}

}  // namespace

void ZnSelect::startAntsTimer()
{
    if (antsTimerRunning)
        return;
    const int id = PaintCoreHostCallbacks::current().startTimer(kAntsIntervalMs, &ZnSelect::antsTick, this);
    if (id < 1)
        return;
    antsTimerId = id;
    antsTimerRunning = true;
}

void ZnSelect::stopAntsTimer()
{
    if (!antsTimerRunning)
        return;
    PaintCoreHostCallbacks::current().stopTimer(antsTimerId);
    antsTimerRunning = false;
}

void ZnSelect::antsTick(void* data)
{
    auto* tool = static_cast<ZnSelect*>(data);
    if (tool->isInteracting())
        return;
    const kyToolManager* manager = tool->manager;
    if (!manager || !(manager->isToolActive(kRectSelectToolId) || manager->isToolActive(kLassoToolId) ||
                      manager->isToolActive(kCropToolId)))
        return;
    ilTile b = tool->box;
    grow(b, 1);
    imageBoxToViewBox(b);
    int sx = 1, sy = 1;
    if (const paintcore::ViewTransform* vt = PaintManager::Instance().GetViewTransform(-2)) {
        sx = int(vt->scaleX);
        sy = int(vt->scaleY);
    }
    if (b.x > 0)
        b.x -= 2 * sx + 2;
    if (b.y > 0)
        b.y -= 2 * sy + 2;
    b.nx += 4 * sx + 4;
    b.ny += 4 * sy + 4;
    // The dashes move on by one step, and the box about the outline shows
    // them there.
    if (ZnLayerStackView* stackView = currentStackView())
        stackView->advanceMarchingAnts();
    if (ZnLSVBase* view = currentLayerStackView())
        view->invalidateBox(b, true);
}

void ZnSelect::refreshSelectionArea(bool throughStackView)
{
    if (!antsTimerRunning && hasSelection())
        startAntsTimer();
    const ilTile now = outlineBounds();
    EarlierArea& earlier = earlierArea();
    if (earlier.remembered) {
        const ilTile& e = earlier.box;
        const int left = std::min(e.x, now.x), bottom = std::min(e.y, now.y);
        const int right = std::max(e.x + e.nx, now.x + now.nx), top = std::max(e.y + e.ny, now.y + now.ny);
        ilTile area(left, bottom, 0, right - left, top - bottom, 1);
        grow(area, 3);
        imageBoxToViewBox(area);
        grow(area, 3);
        ZnLSVBase* view = currentLayerStackView();
        if (view)
            view->invalidateBox(area, throughStackView);
    } else {
        redrawAll();
        earlier.remembered = true;
    }
    earlier.box = now;
}
