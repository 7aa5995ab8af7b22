#pragma once

// What a pane benchmark stands on: the image codecs, the resource manager
// over this program, the Win32 toolkit, and a visible main frame of the
// given size that the toolkit's fake main window is attached to.

#include "fileformats/bridge_images/gdiplus_session.h"
#include "panes/framework/pane_manager.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "ui/win32/win_factory.h"
#include "ui/win32/win_fake_window.h"

#include "foundation/core/reference_count.h"

namespace qmbench {

inline ky::RefPtr<kyUI::WinFactory> toolkitOverMainFrame(const char16_t* frameClass, int width, int height)
{
    gdiplusAcquire();
    static_cast<kyWinResourceManager*>(kyResourceManager::createInstance())
        ->setProgramModule(w32::GetModuleHandleW(nullptr));
    ky::RefPtr<kyUI::WinFactory> factory = new kyUI::WinFactory;
    createFakeMainWindow();
    w32::WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &w32::DefWindowProcW;
    wc.hInstance = w32::GetModuleHandleW(nullptr);
    wc.lpszClassName = frameClass;
    w32::RegisterClassExW(&wc);
    const w32::HWND frame =
        w32::CreateWindowExW(0, wc.lpszClassName, u"main", w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 50, 50, width,
                             height, nullptr, nullptr, wc.hInstance, nullptr);
    factory->fakeMainWindow()->attachToHandle(frame);
    return factory;
}

}  // namespace qmbench
