// The check of the feed against a loopback stand-in for the service
// (feed_server.py): the request, the announcement it yields and whether its
// archive is asked for.
#include "gallery/notifications/notification_check_new_controller.h"
#include "gallery/notifications/notification_download_controller.h"
#include "gallery/notifications/notification_info.h"
#include "gallery/notifications/notification_locations.h"
#include "gallery/notifications/notification_query.h"
#include "gallery/notifications/tests/feed_test_support.h"
#include "services/preferences/user_preference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace feed_test;

namespace {

std::string feed(int id, const std::string& zipUrl)
{
    return "<?xml version=\"1.0\"?><notifications><notification><id>" + std::to_string(id) +
           "</id><type>news</type><begintime>2014-01-01 00:00:00</begintime><endtime>2030-12-31 23:59:59</endtime>"
           "<link>http://x.test/</link><zipUrl>" +
           zipUrl + "</zipUrl></notification></notifications>";
}

struct FeedCheck : ::testing::Test {
    std::string folder = privateFolder();
    FeedServer server{folder};
    ScriptedTasks tasks;

    FeedCheck()
    {
        setNotificationPreferencesFolder(kyString::IString(folder.c_str(), kyString::UTF8Encoding));
        ::setenv("QMP_NOTIFICATION_HOST", server.origin().c_str(), 1);
    }
    ~FeedCheck() override
    {
        ZnNotificationDownloadController::instance().cancel();
        removeFolder(folder);
    }
    // One check, to its end.
    void check()
    {
        ZnNotificationInfo& info = ZnNotificationInfo::instance();
        info.checkForNew();
        info.waitForCheck();
    }
};

TEST_F(FeedCheck, ANewAnnouncementsArchiveIsAskedForWithTheRequestThePartsName)
{
    ASSERT_TRUE(server.running());
    server.serve("feed-v2.xml", feed(12, server.origin() + "/files/news_2014.zip"));
    check();
    EXPECT_NE(server.requests().find("GET /api/v2/?op=GetNotifications&app_id=QUILLMARCH_RV_WIN&language_id=en-US"
                                     "&format=xml HTTP/1.1\n"),
              std::string::npos)
        << server.requests();
    ASSERT_EQ(1u, tasks.started.size());
    EXPECT_EQ(server.origin() + "/files/news_2014.zip -> " + folder + "/Notification/_12", tasks.started[0]);
    EXPECT_EQ(12, ZnNotificationInfo::instance().content().id);
}

TEST_F(FeedCheck, TheAnnouncementLastShownIsNotAskedForAgain)
{
    ASSERT_TRUE(server.running());
    *kyUserPreferenceInt::registerOrGet(u"Notification Id", -1) = 7;
    server.serve("feed-v2.xml", feed(7, server.origin() + "/files/news.zip"));
    check();
    EXPECT_EQ(7, ZnNotificationInfo::instance().lastId());
    EXPECT_EQ(7, *kyUserPreferenceInt::registerOrGet(u"Notification Last Id", -1));
    EXPECT_EQ(7, ZnNotificationInfo::instance().content().id);
    EXPECT_TRUE(tasks.started.empty());
}

TEST_F(FeedCheck, FailedAnswersChangeNothing)
{
    ASSERT_TRUE(server.running());
    // The service answers with an error page instead of a feed.
    *kyUserPreferenceInt::registerOrGet(u"Notification Id", -1) = 3;
    server.serve("feed-v2.xml", "<html><body>Server error</body></html>");
    check();
    // A body that is no feed parses to nothing; the id -1 would only fetch
    // an empty address, which is ignored.
    EXPECT_EQ(-1, ZnNotificationInfo::instance().content().id);
    EXPECT_TRUE(tasks.started.empty());
    EXPECT_EQ(3, ZnNotificationInfo::instance().notificationId());
}

// The program makes preferences on its main thread while the check runs:
// the check thread must not touch the preference map (ThreadSanitizer
// reported the two insertions before).
TEST_F(FeedCheck, PreferencesMadeWhileTheCheckRunsShareNothingWithIt)
{
    ASSERT_TRUE(server.running());
    server.serve("feed-v2.xml", feed(5, server.origin() + "/files/five.zip"));
    ZnNotificationInfo& info = ZnNotificationInfo::instance();
    info.checkForNew();
    for (int i = 0; i < 100; ++i) {
        const std::string name = "Made During The Check " + std::to_string(i);
        EXPECT_EQ(i, *kyUserPreferenceInt::registerOrGet(kyString::IString(name.c_str(), kyString::UTF8Encoding), i));
    }
    info.waitForCheck();
    EXPECT_EQ(5, info.content().id);
}

TEST(FeedTransfer, OnlyAWholeBodyIsParsed)
{
    const std::string folder = privateFolder();
    {
        FeedServer server(folder);
        ASSERT_TRUE(server.running());
        server.serve("feed.xml", feed(21, "http://x.test/files/a.zip"));
        // An error status still has a body, which parses to no announcement;
        // a body cut short is no answer at all.
        struct Case {
            const char* route;
            int id;
            int parses;
        } cases[] = {{"/files/feed.xml", 21, 1}, {"/chunked/feed.xml", 21, 1}, {"/cut/feed.xml", -1, 0},
                     {"/status/404", -1, 1},     {"/status/500", -1, 1},       {"/files/missing.xml", -1, 1}};
        for (const Case& c : cases) {
            ZnNotificationContentHandler handler;
            ZnNotificationCheckNewController checker(handler);
            int parsedCount = 0;
            struct Counter {
                int* count;
                void heard() { ++*count; }
            } counter{&parsedCount};
            checker.feedParsed().connect(kyRTB::bind(&counter, &Counter::heard));
            // The production host is the route (the service's own path
            // becomes a query the stand-in ignores).
            *notificationHosts().notificationProductionHost =
                kyString::IString((server.origin() + c.route + "?").c_str(), kyString::UTF8Encoding);
            checker.run(buildNotificationQuery());
            EXPECT_EQ(c.id, handler.content().id) << c.route;
            EXPECT_EQ(c.parses, parsedCount) << c.route;
        }
    }
    removeFolder(folder);
}

}  // namespace
