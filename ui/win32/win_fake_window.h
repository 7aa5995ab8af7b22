#pragma once
// The native sides of toolkit windows that have no window of their own: the
// invisible fake window, and the fake main window, which takes over the
// application's main frame window as the owner of every panel, keeps the
// toolkit's main-window frame in step with it and brackets modal panels.

#include "foundation/core/reference_count.h"
#include "platform/w32/core/types.h"
#include "ui/toolkit_impl.h"
#include "ui/win32/win_toolkit_impl.h"

#include <map>
#include <vector>

namespace kyUI {

class FakeMainWindow;
class Window;
class WinWindow;

class WinFakeWindow : public WinToolkitImpl, public ToolkitWindowImpl {
public:
    w32::HWND windowHandle() override { return nullptr; }
    void create() override {}
    void show() override {}
    int runModal() override { return 0; }
    void endModal(int) override {}
    void hide() override {}
    void close() override {}
    void setMode(bool) override {}
    void setFrame(const Rectangle&) override {}
    void relayout() override {}
    void rebuildTooltips() override {}
    void invalidate(bool, const Rectangle*) override {}
    void flipY(Point&) override {}
    void workAreaFrame(Rectangle&) override {}
    void workAreaSize(int&, int&) override {}
    void update() override {}
};

class WinFakeMainWindow : public WinFakeWindow {
public:
    // Becomes the process's current fake main window.
    WinFakeMainWindow();
    ~WinFakeMainWindow() override;

    // Null once the main frame window has been destroyed.
    static WinFakeMainWindow* current();

    w32::HWND windowHandle() override { return m_handle; }
    void setFrame(const Rectangle& frame) override;
    void flipY(Point& point) override;
    void workAreaFrame(Rectangle& frame) override;
    void workAreaSize(int& width, int& height) override;

    void attachMainWindow(FakeMainWindow* window);
    // Takes over the frame window's procedure and syncs the toolkit frame.
    void attachToHandle(w32::HWND handle);
    Window* mainWindow() const;

    void registerWindow(w32::HWND handle, WinWindow* window);
    void unregisterWindow(w32::HWND handle);
    void beginModal(w32::HWND handle);
    void endModal();
    int modalDepth() const { return static_cast<int>(m_modalStack.size()); }

    void syncFrame(bool sized);

private:
    static w32::LRESULT mainProcedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    w32::LRESULT handleMainMessage(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    void restoreProcedure();
    bool isLive() const;

    ky::RefPtr<FakeMainWindow> m_mainWindow;
    w32::HWND m_handle = nullptr;
    w32::WNDPROC m_previous = nullptr;
    bool m_subclassed = false;
    std::map<w32::HWND, WinWindow*> m_windows;
    std::vector<w32::HWND> m_modalStack;
    bool m_syncing = false;
};

}  // namespace kyUI
