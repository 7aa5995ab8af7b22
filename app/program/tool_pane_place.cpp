/*
 * Measures the tool pane against the main window and moves the brush pad out from under the pane.
 * The toolkit's rows grow upwards and Win32's downwards, so the overlap is tested with everything
 * turned into Win32 screen pixels. The new place is then turned back into the pad's own upward
 * count.
 */
#include "app/program/tool_pane_place.h"

#include "panes/tool_pane/tool_pane_controller.h"
#include "platform/w32/w32.h"
#include "tools/pads/brush_resize_pad.h"
#include "ui/win32/win_coordinates.h"
#include "windows/modeless/editor_controllers.h"

bool toolPanePlace(w32::HWND mainWindow, ZnToolPanePlace* place)
{
    // Each failure returns before the first write, so the caller's place is filled completely or
    // not at all.
    if (!isPaneUIEnabled() || !mainWindow)
        return false;
    ZnToolPaneController& tools = ZnToolPaneController::instance();
    if (!tools.isPaneShown())
        return false;
    w32::RECT frame{};
    if (!w32::GetWindowRect(mainWindow, &frame))
        return false;
    const kyUI::Rectangle pane = tools.windowRect();
    const kyUI::Rectangle main = kyUI::flipScreenRect(mainWindow, kyUI::fromRect(frame));
    place->paneX = float(pane.x());
    place->paneWidth = float(pane.width());
    place->paneY = float(pane.y());
    place->paneHeight = float(pane.height());
    place->mainY = float(main.y());
    place->mainHeight = float(main.height());
    return true;
}

void keepBrushPadClearOfToolPane(w32::HWND mainWindow, w32::HWND canvasWindow)
{
    // Rows between the pane's lower edge and the pad.
    constexpr int kGap = 10;
    ZnToolPanePlace place;
    w32::RECT frame{}, canvas{};
    if (!toolPanePlace(mainWindow, &place) || !w32::GetWindowRect(mainWindow, &frame) ||
        !w32::GetClientRect(canvasWindow, &canvas))
        return;
    w32::POINT origin{0, 0};
    if (!w32::ClientToScreen(canvasWindow, &origin))
        return;
    // The toolkit counts rows upwards; the frame's top edge ties the two.
    const int flip = frame.top + int(place.mainY + place.mainHeight);
    // With frame.top 100, mainY 200 and mainHeight 700, flip is 1000; a pane at paneY 800, 80
    // high, then spans rows 120 to 200.
    const int paneTop = flip - int(place.paneY + place.paneHeight);
    const int paneBottom = flip - int(place.paneY);
    const int paneLeft = int(place.paneX), paneRight = int(place.paneX + place.paneWidth);
    // The pad's place counts rows upwards from the canvas's bottom edge.
    ZnBrushResizePad& pad = ZnBrushResizePad::instance();
    const int canvasBottom = origin.y + canvas.bottom;
    const int padTop = canvasBottom - (pad.y() + pad.height());
    const int padBottom = canvasBottom - pad.y();
    const int padLeft = origin.x + pad.x(), padRight = padLeft + pad.width();
    // Edges that merely touch do not count as overlap.
    if (padTop >= paneBottom || padBottom <= paneTop || padRight <= paneLeft || padLeft >= paneRight)
        return;
    // With canvasBottom 900, paneBottom 200 and a pad 60 high, y is 630, which puts the pad's top
    // at row 210.
    const int y = canvasBottom - (paneBottom + kGap) - pad.height();
    if (y < 0)
        return;
    pad.setPosition(pad.x(), y);
    pad.redraw();
}
