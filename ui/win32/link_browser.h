#pragma once
// The embedded web page as this platform has it: a child window that keeps
// every address it is sent to and shows the last one as a link; a click
// hands that address to the desktop's own browser.

#include "platform/w32/core/types.h"

#include <string>
#include <vector>

namespace kyUI {

class LinkBrowser {
public:
    // Null when the window cannot be made. The window owns the object.
    static LinkBrowser* create(w32::HWND parent, const w32::RECT& rect);
    // The browser of a live host window, else null.
    static LinkBrowser* fromWindow(w32::HWND hwnd);

    w32::HWND hwnd() const { return m_hwnd; }
    void navigate2(const std::u16string& address);
    const std::vector<std::u16string>& addresses() const { return m_addresses; }

private:
    LinkBrowser() = default;
    static w32::LRESULT procedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    void paint();

    w32::HWND m_hwnd = nullptr;
    std::vector<std::u16string> m_addresses;
};

}  // namespace kyUI
