#pragma once
// ZnNotificationPane: the fixed 636 x 656 pane that shows the stored
// announcement's page: a drop shadow on four sides, a title bar (the pane
// is dragged by it) with the close button, and the embedded browser below
// it, which shows the page as a link that opens the user's browser (the
// page itself never runs inside the program).
#include "panes/framework/pane.h"

namespace kyUI {
class WebBrowser;
}

class ZnNotificationPane : public ZnPane {
public:
    static constexpr int kWidth = 636;
    static constexpr int kHeight = 656;

    ZnNotificationPane();
    ~ZnNotificationPane() override;

    void beforeCreate() override;
    void onShown() override;
    bool scaleFactorChanged(kyUI::Window* window, float factor) override;
    bool isDragHandle(kyUI::WindowLayoutItem* item) override { return isTitleItem(item); }
    bool defaultPosition(kyUI::Point& point) override;
    // The title bar is a layout with a picture of its own.
    bool afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout) override;

    bool isTitleItem(kyUI::WindowLayoutItem* item) const;
    // 636 x 656 centred on the main window's frame (at the origin without
    // one); true.
    bool defaultFrame(kyUI::Rectangle& frame) const;
    static kyUI::Rectangle centredOn(const kyUI::Rectangle& mainFrame);

    kyUI::WebBrowser* browser() const { return m_browser.get(); }
    kyUI::WindowLayoutItem* item(const char* name) const;

private:
    void navigate();

    ky::RefPtr<kyUI::WindowLayout> m_root;
    ky::RefPtr<kyUI::WindowLayoutItem> m_leftShadow;
    ky::RefPtr<kyUI::WindowLayoutItem> m_rightShadow;
    ky::RefPtr<kyUI::WindowLayout> m_middle;
    ky::RefPtr<kyUI::WindowLayoutItem> m_topShadow;
    ky::RefPtr<kyUI::WindowLayoutItem> m_bottomShadow;
    ky::RefPtr<kyUI::WindowLayout> m_background;
    ky::RefPtr<kyUI::WindowLayout> m_title;
    ky::RefPtr<kyUI::WindowLayoutItem> m_browserContainer;
    ky::RefPtr<kyUI::WebBrowser> m_browser;
};
