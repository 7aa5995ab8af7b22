#include "ui/win32/win_fake_window.h"

#include "platform/w32/w32.h"
#include "ui/win32/win_coordinates.h"
#include "ui/win32/win_factory.h"
#include "ui/win32/win_window.h"
#include "ui/window.h"

namespace kyUI {

namespace {

// Values the window layer does not name yet.
constexpr w32::UINT kMovingMessage = 0x0216;
constexpr int kMenuHeightMetric = 15;

WinFakeMainWindow*& currentFakeMainWindow()
{
    static WinFakeMainWindow* current = nullptr;
    return current;
}

}  // namespace

WinFakeMainWindow::WinFakeMainWindow() { currentFakeMainWindow() = this; }

WinFakeMainWindow::~WinFakeMainWindow()
{
    if (currentFakeMainWindow() == this)
        currentFakeMainWindow() = nullptr;
    restoreProcedure();
    m_windows.clear();
    m_mainWindow.reset();
}

WinFakeMainWindow* WinFakeMainWindow::current() { return currentFakeMainWindow(); }

bool WinFakeMainWindow::isLive() const { return m_handle && w32::IsWindow(m_handle); }

Window* WinFakeMainWindow::mainWindow() const { return m_mainWindow.get(); }

void WinFakeMainWindow::attachMainWindow(FakeMainWindow* window)
{
    m_mainWindow = window;
    if (window)
        window->attachImpl(this);
}

void WinFakeMainWindow::attachToHandle(w32::HWND handle)
{
    // A second attach first gives the earlier frame its own procedure back,
    // so the replacement never ends up calling itself.
    restoreProcedure();
    m_handle = handle;
    const auto previous = reinterpret_cast<w32::WNDPROC>(
        w32::SetWindowLongPtrW(handle, w32::GWLP_WNDPROC, reinterpret_cast<w32::LONG_PTR>(&mainProcedure)));
    m_previous = previous == &mainProcedure ? nullptr : previous;
    m_subclassed = true;
    if (!m_mainWindow)
        return;
    m_mainWindow->captionHeight = w32::GetSystemMetrics(kMenuHeightMetric) + w32::GetSystemMetrics(w32::SM_CYFRAME) +
                                  w32::GetSystemMetrics(w32::SM_CYCAPTION);
    m_mainWindow->frameWidth = w32::GetSystemMetrics(w32::SM_CXFRAME);
    m_mainWindow->frameHeight = w32::GetSystemMetrics(w32::SM_CYFRAME);
    m_mainWindow->createImpl();
    m_mainWindow->show();
    syncFrame(false);
}

void WinFakeMainWindow::restoreProcedure()
{
    if (!m_subclassed)
        return;
    m_subclassed = false;
    if (m_handle && w32::IsWindow(m_handle) &&
        reinterpret_cast<w32::WNDPROC>(w32::GetWindowLongPtrW(m_handle, w32::GWLP_WNDPROC)) == &mainProcedure)
        w32::SetWindowLongPtrW(m_handle, w32::GWLP_WNDPROC, reinterpret_cast<w32::LONG_PTR>(m_previous));
}

void WinFakeMainWindow::registerWindow(w32::HWND handle, WinWindow* window) { m_windows[handle] = window; }
void WinFakeMainWindow::unregisterWindow(w32::HWND handle) { m_windows.erase(handle); }

void WinFakeMainWindow::beginModal(w32::HWND handle)
{
    m_modalStack.push_back(handle);
    for (const auto& entry : m_windows)
        w32::EnableWindow(entry.first, 0);
    w32::EnableWindow(handle, 1);
    if (m_handle)
        w32::EnableWindow(m_handle, 0);
}

void WinFakeMainWindow::endModal()
{
    if (m_modalStack.empty())
        return;
    m_modalStack.pop_back();
    if (!m_modalStack.empty()) {
        w32::EnableWindow(m_modalStack.back(), 1);
        return;
    }
    for (const auto& entry : m_windows)
        w32::EnableWindow(entry.first, 1);
    if (m_handle)
        w32::EnableWindow(m_handle, 1);
}

void WinFakeMainWindow::setFrame(const Rectangle& frame)
{
    if (!isLive())
        return;
    const w32::RECT wanted = toRect(flipScreenRect(m_handle, frame));
    w32::RECT now{};
    w32::GetWindowRect(m_handle, &now);
    if (wanted.left == now.left && wanted.top == now.top && wanted.right - wanted.left == now.right - now.left &&
        wanted.bottom - wanted.top == now.bottom - now.top)
        return;
    w32::SetWindowPos(m_handle, nullptr, wanted.left, wanted.top, wanted.right - wanted.left,
                      wanted.bottom - wanted.top, w32::SWP_NOZORDER | w32::SWP_SHOWWINDOW);
}

void WinFakeMainWindow::flipY(Point& point)
{
    if (isLive())
        point = flipScreenPoint(m_handle, point);
}

void WinFakeMainWindow::workAreaFrame(Rectangle& frame) { frame = fromRect(workAreaRect(m_handle)); }

void WinFakeMainWindow::workAreaSize(int& width, int& height) { kyUI::workAreaSize(m_handle, width, height); }

void WinFakeMainWindow::syncFrame(bool sized)
{
    if (!m_mainWindow || !m_handle)
        return;
    w32::RECT r{};
    w32::GetWindowRect(m_handle, &r);
    int W = 0, H = 0;
    kyUI::workAreaSize(m_handle, W, H);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A minimised window lies far outside the screen.
    if (r.left < -w || r.left > w + W || r.top < -h || r.bottom > h + H)
        return;
    if (m_syncing)
        return;
    m_syncing = true;
    const Rectangle updated = flipScreenRect(m_handle, fromRect(r));
    if (sized)
        m_mainWindow->frameChanging(m_mainWindow->frame(), updated);
    m_mainWindow->setFrame(updated);
    m_syncing = false;
}

w32::LRESULT WinFakeMainWindow::mainProcedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    WinFakeMainWindow* self = current();
    if (!self || !self->m_subclassed || hwnd != self->m_handle)
        return w32::DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handleMainMessage(hwnd, message, wParam, lParam);
}

w32::LRESULT WinFakeMainWindow::handleMainMessage(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam,
                                                  w32::LPARAM lParam)
{
    const w32::WNDPROC previous = m_previous;
    const auto callPrevious = [&]() {
        return previous ? w32::CallWindowProcW(previous, hwnd, message, wParam, lParam)
                        : w32::DefWindowProcW(hwnd, message, wParam, lParam);
    };
    bool sized = false;
    switch (message) {
    case w32::WM_DESTROY:
        callPrevious();
        // The frame gets its own procedure back while it still exists.
        restoreProcedure();
        WinFactory::instance()->releaseFakeMainWindow();
        return 0;
    case w32::WM_SIZE:
        if (m_mainWindow) {
            m_mainWindow->setMode(wParam == w32::SIZE_MINIMIZED, 1);
            sized = true;
        }
        [[fallthrough]];
    case w32::WM_MOVE: {
        callPrevious();
        const std::map<w32::HWND, WinWindow*> windows = m_windows;
        for (const auto& entry : windows)
            entry.second->onMainWindowMoved(hwnd, w32::GET_X_LPARAM(lParam), w32::GET_Y_LPARAM(lParam), sized);
        syncFrame(sized);
        return 0;
    }
    case w32::WM_ENABLE:
        for (const auto& entry : m_windows)
            w32::EnableWindow(entry.first, wParam ? 1 : 0);
        return callPrevious();
    case kMovingMessage: {
        bool all = true;
        const std::map<w32::HWND, WinWindow*> windows = m_windows;
        for (const auto& entry : windows)
            all = entry.second->onMainWindowMoving(hwnd, reinterpret_cast<const w32::RECT*>(lParam)) && all;
        if (all)
            callPrevious();
        return 0;
    }
    default:
        return callPrevious();
    }
}

}  // namespace kyUI
