#pragma once
// The colour editor's tests: the program's resources (the dialog's template,
// the editor's and the collapse bars' pictures), a parent window that hosts
// one control on a placeholder item and records the codes its controls
// send, and pen events in a window's y-up client coordinates.
#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "windows/records/pen_event.h"

#include <gtest/gtest.h>

#include <vector>

inline void useProgramResources()
{
    if (kyResourceManager::instance())
        return;
    // Pictures decode through the imaging library; held to the process end.
    gdiplusAcquire();
    auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    manager->setProgramModule(w32::GetModuleHandleW(nullptr));
}

// A pen event at client (x, t), t counted down from the top of a window
// `height` tall.
inline ZnPenEvent penAt(int x, int t, int height)
{
    return ZnPenEvent(float(x), float(height - t), 1.0f, 0, ZnPenEvent::kMouse, 1.0f);
}

// A popup with one static placeholder item at (10, 10); the codes of
// WM_APP + 10 that reach it are kept.
class ControlHost {
public:
    static constexpr int kItem = 1001;

    // Without an item size the host has no placeholder.
    ControlHost(int itemWidth, int itemHeight, bool withItem = true)
    {
        useProgramResources();
        spy.setHandler(
            [this](w32::HWND, w32::UINT message, w32::WPARAM, w32::LPARAM lParam) -> std::optional<w32::LRESULT> {
                if (message == w32::WM_APP + 10)
                    codes.push_back(int(lParam));
                return std::nullopt;
            });
        window = spy.create(w32::WS_POPUP | w32::WS_VISIBLE, 100, 100, itemWidth + 40, itemHeight + 40);
        if (withItem)
            w32::CreateWindowExW(0, u"STATIC", u"", w32::WS_CHILD | w32::WS_VISIBLE, 10, 10, itemWidth, itemHeight,
                                 window, reinterpret_cast<w32::HMENU>(kItem), nullptr, nullptr);
    }
    ~ControlHost() { w32::DestroyWindow(window); }
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    // The host's pixel at the item's (x, y), 0xRRGGBB.
    std::uint32_t shownAt(int x, int y)
    {
        w32test::runUntilIdle();
        const w32::PixelImage shown = w32test::windowImage(window);
        return shown.pixels[std::size_t(10 + y) * std::size_t(shown.width) + std::size_t(10 + x)] & 0xFFFFFF;
    }

    w32test::Spy spy;
    w32::HWND window = nullptr;
    std::vector<int> codes;
};
