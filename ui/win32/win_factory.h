#pragma once
// The toolkit factory of this platform: panels get a WinPanelWindow, timers
// a WinTimer, cursors a WinCursor, and the application's main window the
// WinFakeMainWindow.

#include "ui/factory.h"

namespace kyUI {

class WinFakeMainWindow;

class WinFactory : public Factory {
public:
    WinFactory() : Factory(true) {}

    // Throws std::bad_cast when the installed factory is of another kind.
    static WinFactory* instance();

    WinFakeMainWindow* fakeMainWindow();
    // Empties the cursor cache, then deletes the fake main window.
    void releaseFakeMainWindow();

    void setMainWindow(FakeMainWindow* window) override;
    Window* mainWindow() override;
    ToolkitPanelWindowImpl* createPanelWindowImpl(PanelWindow* window) override;
    ToolkitTimerImpl* createTimerImpl(Timer* timer) override;
    ToolkitCursorImpl* createCursorImpl(Cursor* cursor) override;
    ToolkitImpl* createEditBoxImpl(EditBox* editBox) override;
    ToolkitImpl* createWebBrowserImpl(WebBrowser* browser) override;

private:
    WinFakeMainWindow* m_fakeMainWindow = nullptr;
};

}  // namespace kyUI
