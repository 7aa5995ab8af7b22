#include "app/program/tool_pane_place.h"

#include "panes/tool_pane/tool_pane_controller.h"
#include "platform/w32/w32.h"
#include "ui/win32/win_coordinates.h"
#include "windows/modeless/editor_controllers.h"

bool toolPanePlace(w32::HWND mainWindow, ZnToolPanePlace* place)
{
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
    place->paneY = float(pane.y());
    place->paneHeight = float(pane.height());
    place->mainY = float(main.y());
    place->mainHeight = float(main.height());
    return true;
}
