/*
 * Implements what the tools share: ending their connections, squaring a shape, redrawing previews,
 * reaching the tool UI and reading the time. Requests to the view go through hooks on the sketch
 * tool manager, which may be unset and are then skipped. The preview redraw keeps one remembered
 * box for all tools, so one tool's call also repaints what another covered last.
 */
#include "tools/core/tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "platform/w32/input/timers.h"
#include "tools/core/sketch_tool_manager.h"

#include <algorithm>
#include <cmath>

namespace {

// The box the tools' previews covered last; shared by every tool.
ilTile g_previousBox;
// Set by the first redraw and never cleared, so later calls go through the union even when a
// different tool makes them.
bool g_hasPreviousBox = false;

constexpr int kDirtyMargin = 3;

}  // namespace

kyTool::~kyTool()
{
    connections.disconnectAll();
    changed.disconnectAll();
}

void kyTool::notifyChanged() { changed.emit<kyTool*>(this); }

ZnTool::ZnTool(ZnSketchToolManager* manager) : kyTool(manager) {}

// The cast is unchecked; it relies on the constructor, which accepts only a sketch tool manager.
ZnSketchToolManager* ZnTool::managerAsSketchToolManager() const { return static_cast<ZnSketchToolManager*>(manager); }

void ZnTool::constrainToSquare(float& x, float& y) const
{
    const float dx = x - strokeOrigin[0];
    const float dy = y - strokeOrigin[1];
    const float d = std::fabs(dy) < std::fabs(dx) ? std::fabs(dx) : std::fabs(dy);
    x = strokeOrigin[0] > x ? strokeOrigin[0] - d : strokeOrigin[0] + d;
    y = strokeOrigin[1] > y ? strokeOrigin[1] - d : strokeOrigin[1] + d;
}

void ZnTool::redrawDirtyRect(const ilTile& box)
{
    if (!g_hasPreviousBox) {
        if (ZnSketchViewController* view = ZnSketchViewController::current())
            view->redraw();
        g_hasPreviousBox = true;
    } else {
        const int left = std::min(g_previousBox.x, box.x);
        const int top = std::min(g_previousBox.y, box.y);
        const int right = std::max(g_previousBox.x + g_previousBox.nx, box.x + box.nx);
        const int bottom = std::max(g_previousBox.y + g_previousBox.ny, box.y + box.ny);
        const ilTile grown(left - kDirtyMargin, top - kDirtyMargin, 0, right - left + 2 * kDirtyMargin,
                           bottom - top + 2 * kDirtyMargin, 1);
        ZnSketchToolManager* tools = managerAsSketchToolManager();
        if (tools && tools->redrawViewBox)
            tools->redrawViewBox(grown);
    }
    // The box is stored without its margin, so the 3 pixels do not add up from call to call.
    g_previousBox = box;
}

void ZnTool::setModeIndicatorText(const kyString::IString& name)
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    if (tools && tools->showModeIndicator && ZnSketchViewController::current())
        tools->showModeIndicator(name);
}

void ZnTool::highlightInToolUI(bool on)
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    if (tools && tools->highlightTool)
        tools->highlightTool(id(), on);
}

double ZnTool::currentTime()
{
    // 1234 ticks become 1 whole second plus 234 thousandths, 1.234.
    const unsigned ticks = w32::GetTickCount();
    return double(ticks / 1000) + double(ticks % 1000) * 0.001;
}
