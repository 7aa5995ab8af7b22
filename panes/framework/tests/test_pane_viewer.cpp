// A program for the pane tests on a real X server: a main window in one
// plain colour, made as the painting program makes its frame (the hidden
// toolkit main window attached to it), with the developer test pane shown
// over it. It prints the main window's client area in native screen
// coordinates, then every event line of the test pane, and ends when the
// main window is closed.

#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "panes/framework/pane_manager.h"
#include "panes/framework/test_pane.h"
#include "platform/w32/w32.h"
#include "platform/x11/backend_choice.h"
#include "services/resources/resource_manager.h"
#include "ui/position_algorithms.h"
#include "ui/win32/win_coordinates.h"
#include "ui/win32/win_factory.h"
#include "ui/win32/win_fake_window.h"

#include <cstdio>

namespace {

// The main window's colour, which the pane's rounded corners show.
constexpr w32::COLORREF kMainColour = w32::RGB(200, 80, 60);

w32::LRESULT mainProcedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    switch (message) {
    case w32::WM_PAINT: {
        w32::PAINTSTRUCT paint{};
        const w32::HDC dc = w32::BeginPaint(hwnd, &paint);
        w32::RECT client{};
        w32::GetClientRect(hwnd, &client);
        const w32::HBRUSH brush = w32::CreateSolidBrush(kMainColour);
        w32::FillRect(dc, &client, brush);
        w32::DeleteObject(brush);
        w32::EndPaint(hwnd, &paint);
        return 0;
    }
    case w32::WM_DESTROY:
        w32::PostQuitMessage(0);
        return 0;
    default:
        return w32::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

w32::HWND makeMainWindow()
{
    w32::WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &mainProcedure;
    wc.hInstance = w32::GetModuleHandleW(nullptr);
    wc.lpszClassName = u"QuillmarchPaneTestMain";
    w32::RegisterClassExW(&wc);
    return w32::CreateWindowExW(0, wc.lpszClassName, u"Pane test main", w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 50,
                                50, 1000, 800, nullptr, nullptr, wc.hInstance, nullptr);
}

}  // namespace

int main()
{
    PCoreMemStartup();
    w32::installBackendForEnvironment();
    gdiplusAcquire();
    static_cast<kyWinResourceManager*>(kyResourceManager::createInstance())
        ->setProgramModule(w32::GetModuleHandleW(nullptr));
    ky::RefPtr<kyUI::WinFactory> factory(new kyUI::WinFactory);

    // The start-up step: the toolkit's main window, then the frame it follows.
    createFakeMainWindow();
    const w32::HWND frame = makeMainWindow();
    factory->fakeMainWindow()->attachToHandle(frame);
    w32::UpdateWindow(frame);

    kyUI::Rectangle client;
    if (kyUI::mainWindowLimits(client)) {
        const w32::RECT r = kyUI::toRect(kyUI::flipScreenRect(frame, client));
        std::printf("client %d %d %d %d\n", int(r.left), int(r.top), int(r.right), int(r.bottom));
    }
    ZnTestPaneController::instance().showPane();
    std::printf("ready\n");
    std::fflush(stdout);

    w32::MSG message{};
    while (w32::GetMessageW(&message, nullptr, 0, 0) > 0) {
        w32::TranslateMessage(&message);
        w32::DispatchMessageW(&message);
    }
    ZnPaneMgr::instance().destroyPanes();
    releaseFakeMainWindow();
    factory->releaseFakeMainWindow();
    factory.reset();
    gdiplusRelease();
    return 0;
}
