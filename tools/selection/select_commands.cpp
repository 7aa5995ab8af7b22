// ZnSelect's editing commands on the selection.
#include "canvas/document/canvas_operations.h"
#include "paintcore/manager/paint_manager.h"
#include "services/shell/wait_cursor.h"
#include "tools/selection/select_tool.h"

using paintcore::PaintManager;

namespace {
constexpr int kCurrent = -2;
}

void ZnSelect::selectAll()
{
    kyWaitCursor wait;
    openGroup("SelectAll");
    if (hasSelection())
        commitFloating();
    PaintManager& paint = PaintManager::Instance();
    paint.ResetLassoPath();
    count = 0;
    int x = 0, y = 0, w = 0, h = 0;
    paint.GetCanvasSize(&x, &y, &w, &h, kCurrent);
    originX = float(x);
    originY = float(y);
    box = ilTile(x, y, 0, w, h, 1);
    appendPoint(float(x), float(y + h));
    appendPoint(float(x + w), float(y + h));
    appendPoint(float(x + w), float(y));
    appendPoint(float(x), float(y));
    // The hint is the canvas centre; the test point lies outside it.
    enterFloatingMode(float(x + w / 2), float(y + h / 2), float(x - 100), float(y - 100), true);
    closeGroup();
    refreshSelectionArea(false);
}

void ZnSelect::clear()
{
    if (!currentLayerEditable())
        return;
    kyWaitCursor wait;
    openGroup("Clear");
    PaintManager& paint = PaintManager::Instance();
    // With the selection layer active the paint core clears only the
    // selected area.
    paint.ClearLayer(kCurrent);
    if (hasSelection()) {
        commitFloating();
        reset();
    }
    redrawAll();
    closeGroup();
}

void ZnSelect::cropToSelection()
{
    ilTile selected;
    if (!selectionBox(&selected))
        return;
    kyWaitCursor wait;
    keepSelection = false;
    openGroup("Crop");
    if (transformMode)
        commitFloating();
    else
        endSelection();
    int x = 0, y = 0, w = 0, h = 0;
    PaintManager::Instance().GetCanvasSize(&x, &y, &w, &h, kCurrent);
    performCrop(ilTile(x, y, 0, w, h, 1), ilTile(selected.x, selected.y, 0, selected.nx, selected.ny, 1), false, group);
    reset();
    closeGroup();
}
