// The notification pane over the headless window layer: its place and
// layout, the page it shows (scale 1 and 2) and its close button ending the
// modal run.
#include "gallery/notifications/notification_pane.h"

#include "gallery/notifications/notification_pane_controller.h"
#include "panes/framework/tests/pane_fixture.h"
#include "services/preferences/user_preference.h"
#include "ui/layout.h"
#include "ui/native_control.h"
#include "ui/win32/link_browser.h"
#include "ui/win32/win_web_browser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Gives a std::string, so EXPECT_EQ against a char literal compares the text rather than two
// pointers.
std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

TEST(NotificationPagePath, AtDoubleScaleTheHighResolutionPageIsShown)
{
    // The suffix goes in front of the extension, or at the end when there is none, so an empty
    // path at double scale becomes just "_hd". The 2.0005 row pins that the scale is matched with
    // some tolerance, not by exact equality.
    struct Case {
        const char16_t* stored;
        float scale;
        const char* shown;
    } cases[] = {
        {u"/n/12/news.html", 2.0f, "/n/12/news_hd.html"},
        {u"/n/12/news.html", 1.0f, "/n/12/news.html"},
        {u"/n/12/news.html", 2.0005f, "/n/12/news_hd.html"},
        {u"/n/12/news", 2.0f, "/n/12/news_hd"},
        {u"", 2.0f, "_hd"},
        {u"", 1.0f, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, utf8(ZnNotificationPaneController::pagePathAt(c.stored, c.scale))) << c.scale;
}

TEST(NotificationPaneFrame, ThePaneIsCentredOnTheMainWindow)
{
    // The pane is 636 by 656, so its corner is at (1920 - 636) / 2 = 642 and (1080 - 656) / 2 =
    // 212.
    const kyUI::Rectangle f = ZnNotificationPane::centredOn(kyUI::Rectangle(0, 0, 1920, 1080));
    EXPECT_EQ(642, f.x());
    EXPECT_EQ(212, f.y());
    EXPECT_EQ(636, f.width());
    EXPECT_EQ(656, f.height());
}

struct NotificationPaneTest : panes_test::PaneTest {
    ZnNotificationPaneController& controller() { return ZnNotificationPaneController::instance(); }
    ZnNotificationPane* pane() { return controller().notificationPane(); }
    // The addresses the pane's browser was given.
    std::vector<std::u16string> addresses()
    {
        // The cast gives null for any other native browser, and the result is then an empty list.
        // The pane itself is not checked, so it must exist before this is called.
        auto* native = dynamic_cast<kyUI::WinWebBrowser*>(pane()->browser()->impl());
        kyUI::LinkBrowser* browser = native ? native->browser() : nullptr;
        return browser ? browser->addresses() : std::vector<std::u16string>();
    }
};

TEST_F(NotificationPaneTest, TheLayoutPlacesTheShadowsTitleAndBrowser)
{
    makeMainFrame(0, 0, 1920, 1080);
    controller().showPane();
    ASSERT_TRUE(pane()->hasLiveWindow());
    // Centred on the main window's frame as the toolkit sees it (the
    // headless screen's work area may trim it).
    const kyUI::Rectangle f = pane()->frame(), main = mainWindow()->frame();
    EXPECT_EQ(int(main.x() + (main.width() - 636) / 2), int(f.x()));
    EXPECT_EQ(int(main.y() + (main.height() - 656) / 2), int(f.y()));
    EXPECT_EQ(636, f.width());
    EXPECT_EQ(656, f.height());
    // The sizes have to add up: 14 + 608 + 14 = 636 across and 14 + 628 + 14 = 656 up. The
    // browser's 608 and the title's 20 fill the background's 628.
    struct Case {
        const char* name;
        int x, y, width, height;  // in the parent, y up
    } cases[] = {
        {"MyRoot", 0, 0, 636, 656},
        {"LeftShadow", 0, 0, 14, 656},
        {"MiddleRootArea", 14, 0, 608, 656},
        {"RightShadow", 622, 0, 14, 656},
        {"TopShadow", 0, 642, 608, 14},
        {"Background", 0, 14, 608, 628},
        {"BottomShadow", 0, 0, 608, 14},
        {"NotificationPane.Title", 0, 608, 608, 20},
        {"WebBrowserContainer", 0, 0, 608, 608},
    };
    for (const Case& c : cases) {
        kyUI::WindowLayoutItem* item = pane()->item(c.name);
        // A missing item ends the test here, before the null pointer is read below.
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(c.x, int(item->position().x)) << c.name;
        EXPECT_EQ(c.y, int(item->position().y)) << c.name;
        EXPECT_EQ(c.width, int(item->size().x)) << c.name;
        EXPECT_EQ(c.height, int(item->size().y)) << c.name;
    }
    // Relative to the title, which is 608 wide, so the button starts 20 short of its right edge.
    EXPECT_EQ(588, int(pane()->closeButton()->position().x));
    EXPECT_EQ(3, int(pane()->closeButton()->position().y));
    EXPECT_TRUE(pane()->isTitleItem(pane()->item("NotificationPane.Title")));
    EXPECT_FALSE(pane()->isTitleItem(pane()->item("Background")));
    pane()->close();
}

TEST_F(NotificationPaneTest, TheCloseButtonEndsTheModalRunWithZeroAfterThePageWasShown)
{
    makeMainFrame(0, 0, 1280, 1024);
    *kyUserPreferenceString::registerOrGet(u"Notification Link", kyString::IString()) = u"/n/12/news_2014.html";
    constexpr w32::UINT kClick = w32::WM_APP + 9;
    // This window only receives the posted message, which lets test code run while showModal holds
    // the thread.
    const w32::HWND driver = spy.create(0, 0, 0, 10, 10);
    std::vector<std::u16string> shown;
    spy.setHandler([&](w32::HWND, w32::UINT message, w32::WPARAM, w32::LPARAM) -> std::optional<w32::LRESULT> {
        if (message != kClick)
            return std::nullopt;
        // Read while the pane is still up, before the click below closes it.
        shown = addresses();
        // The close button: the title starts 14 + 608 up, the button 588 + 14 across.
        const double x = 14 + 588 + 6, y = 14 + 608 + 3 + 6;
        // The point is (608, 631) in the pane, 6 in from the button's corner both ways. The move
        // comes first, so the pointer is over the button when it is pressed.
        move(pane(), x, y);
        press(pane(), x, y);
        return 0;
    });
    // Posted, not sent: the message waits in the queue until the modal loop takes it. It must be
    // queued before showModal, which does not return until the pane is closed.
    w32::PostMessageW(driver, kClick, 0, 0);
    EXPECT_EQ(0, controller().showModal());
    // back() on an empty vector is undefined, so the test stops here if no address was recorded.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(u"/n/12/news_2014.html", shown.back());
    w32::DestroyWindow(driver);
}

}  // namespace
