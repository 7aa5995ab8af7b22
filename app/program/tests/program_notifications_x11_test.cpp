// The announcements in the running program on a private Xvfb, against a
// loopback stand-in for the service (feed_server.py): a stored announcement
// whose window covers today is shown at start-up as its page's link; the
// feed's newer announcement is downloaded and unpacked meanwhile; Help >
// Quillmarch News shows the pane again. Skipped without Xvfb and xdotool.
#include "app/program/tests/program_process.h"
#include "gallery/notifications/tests/feed_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/running_program_x11.h"

using namespace x11_session;

namespace {

class ProgramNotificationsX11 : public RunningProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        const std::string served = env.root() + "/served";
        std::system(("mkdir -p '" + served + "'").c_str());
        m_server = std::make_unique<feed_test::FeedServer>(served);
        ASSERT_TRUE(m_server->running());
        ASSERT_TRUE(feed_test::writeZip(served + "/news_2014.zip",
                                        {{"news_2014.html", "<p>news</p>"}, {"news_2014_hd.html", "<p>hd</p>"}}));
        m_server->serve("feed-v2.xml",
                        "<feed><notification><id>12</id><type>news</type>"
                        "<begintime>2014-01-01 00:00:00</begintime><endtime>2030-12-31 23:59:59"
                        "</endtime><zipUrl>" +
                            m_server->origin() + "/files/news_2014.zip</zipUrl></notification></feed>");
        ::setenv("QMP_NOTIFICATION_HOST", m_server->origin().c_str(), 1);
        m_stored = env.root() + "/stored/news.html";
        writePreferences(env,
                         "<int name=\"Notification Id\" value=\"5\" default=\"-1\"/>\n"
                         "<string name=\"Notification Begin Time\" value=\"2014-01-01 00:00:00\" default=\"\"/>\n"
                         "<string name=\"Notification End Time\" value=\"2030-12-31 23:59:59\" default=\"\"/>\n"
                         "<string name=\"Notification Link\" value=\"" +
                             m_stored + "\" default=\"\"/>\n");
        m_notificationFolder = env.applicationFolder() + "/Notification";
    }
    void TearDown() override
    {
        RunningProgramX11::TearDown();
        m_server.reset();
        ::unsetenv("QMP_NOTIFICATION_HOST");
    }

    // The pane's title bar: rows of a 608-pixel run of its grey. Its
    // top-left corner, or x -1.
    struct Place {
        int x = -1, y = -1;
    };
    Place titleBar() const
    {
        const int width = 1280, height = 1024;
        const ScreenPart screen = readScreen(m_display, 0, 0, width, height);
        for (int y = 0; y < height; ++y) {
            int run = 0;
            for (int x = 0; x <= width; ++x) {
                const std::uint32_t p = x < width ? screen.at(x, y) : 0;
                const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                if (x < width && r == g && g == b && r >= 205 && r <= 240) {
                    ++run;
                    continue;
                }
                if (run >= 560 && run <= 608)
                    return Place{x - run, y};
                run = 0;
            }
        }
        return Place{};
    }
    // Pixels of the link colour in the browser area below the title.
    int linkPixels(const Place& title) const
    {
        const ScreenPart area = readScreen(m_display, title.x, title.y + 20, 608, 60);
        int count = 0;
        for (std::uint32_t p : area.pixels) {
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            count += r < 90 && g < 90 && b > 180;
        }
        return count;
    }
    void closePane(const Place& title)
    {
        ASSERT_EQ(xdotool({"mousemove", std::to_string(title.x + 588 + 6), std::to_string(title.y + 10)}), 0);
        ASSERT_EQ(xdotool({"click", "1"}), 0);
        ASSERT_TRUE(eventually([&] { return titleBar().x < 0; })) << output();
    }

    std::unique_ptr<feed_test::FeedServer> m_server;
    std::string m_stored;
    std::string m_notificationFolder;
};

TEST_F(ProgramNotificationsX11, TheStoredAnnouncementIsShownAtStartUpAndTheNewOneIsFetched)
{
    Place title;
    ASSERT_TRUE(eventually([&] { return (title = titleBar()).x >= 0; })) << output();
    // The page's link may be drawn a moment after the pane's frame.
    EXPECT_TRUE(eventually([&] { return linkPixels(title) > 20; })) << "the stored page's link never showed";
    // The feed is asked only once the start-up pane is closed.
    EXPECT_EQ(m_server->requests().find("GET /api/v2/"), std::string::npos);
    closePane(title);

    const std::string page = m_notificationFolder + "/12/news_2014.html";
    ASSERT_TRUE(eventually([&] { return feed_test::readFile(page) == "<p>news</p>"; })) << m_server->requests();
    EXPECT_NE(m_server->requests().find("&app_id=QUILLMARCH_RV_WIN&language_id=en-US&format=xml"), std::string::npos);

    // Help > Quillmarch News: the pane again.
    ASSERT_EQ(xdotool({"key", "alt+h"}), 0);
    ASSERT_TRUE(eventually([&] { return shownPopup(m_display).x >= 0; })) << output();
    ASSERT_EQ(xdotool({"key", "n"}), 0);
    ASSERT_TRUE(eventually([&] { return (title = titleBar()).x >= 0; })) << output();
    EXPECT_TRUE(eventually([&] { return linkPixels(title) > 20; })) << "the page's link never showed again";
    closePane(title);
    quit();
    const std::string preferences = feed_test::readFile(m_env.applicationFolder() + "/userPreferences.xml");
    EXPECT_NE(preferences.find("name=\"Notification Id\" value=\"12\""), std::string::npos) << preferences;
    EXPECT_NE(preferences.find("name=\"Notification Last Id\" value=\"5\""), std::string::npos);
}

class ProgramBlockedNotificationsX11 : public ProgramNotificationsX11 {
protected:
    void SetUp() override
    {
        ::setenv("QMP_BLOCK_NOTIFICATION", "", 1);
        ProgramNotificationsX11::SetUp();
    }
    void TearDown() override
    {
        ProgramNotificationsX11::TearDown();
        ::unsetenv("QMP_BLOCK_NOTIFICATION");
    }
};

TEST_F(ProgramBlockedNotificationsX11, NothingIsShownOrAsked)
{
    // The program ends at once on Ctrl+Q, having asked nothing: no check
    // began (the last shown id was never written) and the stored
    // announcement was not shown.
    quit();
    EXPECT_EQ("", m_server->requests());
    const std::string preferences = feed_test::readFile(m_env.applicationFolder() + "/userPreferences.xml");
    EXPECT_EQ(preferences.find("name=\"Notification Last Id\" value=\"5\""), std::string::npos) << preferences;
    EXPECT_NE(preferences.find("name=\"Notification Id\" value=\"5\""), std::string::npos) << preferences;
}

}  // namespace
