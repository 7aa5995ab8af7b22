#include "ui/win32/win_factory.h"

#include "ui/win32/win_cursor.h"
#include "ui/win32/win_edit_box.h"
#include "ui/win32/win_fake_window.h"
#include "ui/win32/win_timer.h"
#include "ui/win32/win_web_browser.h"
#include "ui/win32/win_window.h"
#include "ui/window.h"

#include <typeinfo>

namespace kyUI {

WinFactory* WinFactory::instance() { return &dynamic_cast<WinFactory&>(*Factory::instance()); }

WinFakeMainWindow* WinFactory::fakeMainWindow()
{
    if (!m_fakeMainWindow)
        m_fakeMainWindow = new WinFakeMainWindow;
    return m_fakeMainWindow;
}

void WinFactory::releaseFakeMainWindow()
{
    releaseCursors();
    delete m_fakeMainWindow;
    m_fakeMainWindow = nullptr;
}

void WinFactory::setMainWindow(FakeMainWindow* window) { fakeMainWindow()->attachMainWindow(window); }

Window* WinFactory::mainWindow() { return m_fakeMainWindow ? m_fakeMainWindow->mainWindow() : nullptr; }

ToolkitPanelWindowImpl* WinFactory::createPanelWindowImpl(PanelWindow* window) { return new WinPanelWindow(window); }

ToolkitTimerImpl* WinFactory::createTimerImpl(Timer* timer) { return new WinTimer(timer); }

ToolkitCursorImpl* WinFactory::createCursorImpl(Cursor* cursor) { return new WinCursor(cursor); }

ToolkitImpl* WinFactory::createEditBoxImpl(EditBox* editBox) { return new WinEditBox(editBox); }

ToolkitImpl* WinFactory::createWebBrowserImpl(WebBrowser* browser) { return new WinWebBrowser(browser); }

}  // namespace kyUI
