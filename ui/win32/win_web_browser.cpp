#include "ui/win32/win_web_browser.h"

#include "platform/w32/w32.h"
#include "ui/win32/link_browser.h"
#include "ui/win32/win_coordinates.h"
#include "ui/win32/win_toolkit_impl.h"
#include "ui/window.h"

#include <string>

namespace kyUI {

WinWebBrowser::~WinWebBrowser()
{
    if (LinkBrowser* live = browser())
        w32::DestroyWindow(live->hwnd());
}

LinkBrowser* WinWebBrowser::browser() const { return LinkBrowser::fromWindow(m_host); }

void WinWebBrowser::create()
{
    if (!m_browser || browser())
        return;
    Window* window = m_browser->window();
    auto* native = window ? dynamic_cast<WinToolkitImpl*>(window->impl()) : nullptr;
    const w32::HWND parent = native ? native->nativeControlsParent() : nullptr;
    if (!parent)
        return;
    LinkBrowser* made = LinkBrowser::create(parent, toClientRect(parent, m_browser->frame()));
    m_host = made ? made->hwnd() : nullptr;
}

void WinWebBrowser::navigate(const kyString::IString& url)
{
    if (LinkBrowser* live = browser())
        live->navigate2(std::u16string(url.c_str(), url.length()));
}

}  // namespace kyUI
