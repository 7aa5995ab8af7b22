#pragma once
// The native side of a toolkit web browser: a link browser made in the
// panel's controls container, which records the addresses it is sent to.
// It goes with the toolkit control, or earlier with the container.

#include "platform/w32/core/types.h"
#include "ui/native_control.h"

namespace kyUI {

class LinkBrowser;

class WinWebBrowser : public ToolkitWebBrowserImpl {
public:
    explicit WinWebBrowser(WebBrowser* browser) : m_browser(browser) {}
    ~WinWebBrowser() override;

    void create() override;
    void show() override {}
    void hide() override {}
    void setFrame(const Rectangle&) override {}
    void refresh() override {}
    void redraw() override {}
    void navigate(const kyString::IString& url) override;

    // Null until made and once its window is gone.
    LinkBrowser* browser() const;
    bool hasBrowser() const { return browser() != nullptr; }
    w32::HWND hostWindow() const { return m_host; }

private:
    WebBrowser* m_browser;
    w32::HWND m_host = nullptr;
};

}  // namespace kyUI
