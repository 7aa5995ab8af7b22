// Downloads of announcements through scripted tasks, unpacking of archives
// that Python's zipfile built, and the stored time window.
#include "gallery/notifications/notification_download_controller.h"
#include "gallery/notifications/notification_info.h"
#include "gallery/notifications/notification_locations.h"
#include "gallery/notifications/tests/feed_test_support.h"
#include "services/preferences/user_preference.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

using namespace feed_test;

namespace {

// Any failure of stat counts as absent, and a symbolic link is followed to its target.
bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Fixture around the download controller, a singleton that outlives each test, with scripted tasks
// in place of real transfers. Tests either call download() directly or let feedNames() start one
// through a check.
struct Download : ::testing::Test {
    std::string folder = privateFolder();
    ScriptedTasks tasks;
    ZnNotificationDownloadController& downloads = ZnNotificationDownloadController::instance();

    Download() { setNotificationPreferencesFolder(kyString::IString(folder.c_str(), kyString::UTF8Encoding)); }
    ~Download() override
    {
        // Runs while tasks is still alive, since members are destroyed after this body; a task
        // left waiting needs its lock and its wake-up. The folder goes last.
        downloads.cancel();
        removeFolder(folder);
    }
    // The feed named this announcement (through a check of a feed server).
    void feedNames(int id, const std::string& zipUrl)
    {
        // A folder of its own keeps the server's port file and log apart from the files the
        // downloads write.
        const std::string served = folder + "/served";
        ::mkdir(served.c_str(), 0700);
        FeedServer server(served);
        // A failure here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(server.running());
        ::setenv("QMP_NOTIFICATION_HOST", server.origin().c_str(), 1);
        server.serve("feed-v2.xml", "<feed><notification><id>" + std::to_string(id) +
                                        "</id><type>news</type><begintime>2014-01-01 00:00:00</begintime>"
                                        "<endtime>2030-12-31 23:59:59</endtime><zipUrl>" +
                                        zipUrl + "</zipUrl></notification></feed>");
        ZnNotificationInfo::instance().checkForNew();
        // The server stops when this function returns, so the check has to be over by then.
        ZnNotificationInfo::instance().waitForCheck();
    }
};

TEST_F(Download, TheSameAddressIsFetchedOnceAndANewOneCancelsTheTaskBeforeIt)
{
    downloads.download(u"", 3);
    EXPECT_TRUE(tasks.started.empty());
    downloads.download(u"http://x.test/a.zip", 3);
    // The first task is still waiting for its scripted end, so this repeat must not start a second
    // one.
    downloads.download(u"http://x.test/a.zip", 3);
    ASSERT_EQ(1u, tasks.started.size());
    downloads.download(u"http://x.test/b.zip", 4);
    // The cancelled task reports from its own thread, so its state can be read only after this
    // wait.
    ASSERT_TRUE(tasks.waitForReports(1));
    EXPECT_EQ(ZnNotificationDownloadTask::kCancelled, tasks.reported[0]);
    ASSERT_EQ(2u, tasks.started.size());
    EXPECT_EQ("http://x.test/b.zip -> " + folder + "/Notification/_4", tasks.started[1]);
    EXPECT_EQ(4, downloads.id());
    // The cancelled task stored nothing.
    EXPECT_EQ(-1, ZnNotificationInfo::instance().notificationId());
}

TEST_F(Download, ACompletedArchiveIsUnpackedAndRecorded)
{
    // Named before the download starts, because the completing task copies this file to its
    // target.
    tasks.archive = folder + "/news.zip";
    ASSERT_TRUE(writeZip(tasks.archive, {{"news_2014.html", "<p>news</p>"}, {"news_2014_hd.html", "<p>hd</p>"}}));
    feedNames(12, "http://x.test/files/news_2014.zip");
    ASSERT_EQ(1u, tasks.started.size());
    tasks.finish(ZnNotificationDownloadTask::kCompleted);
    // The report comes after the controller's callback, so unpacking and recording are finished
    // once this returns.
    ASSERT_TRUE(tasks.waitForReports(1));
    ZnNotificationInfo& info = ZnNotificationInfo::instance();
    EXPECT_EQ(12, info.notificationId());
    // The page takes its name from the zip address: news_2014.zip gives news_2014.html in the
    // folder of id 12.
    EXPECT_EQ(folder + "/Notification/12/news_2014.html", std::string(info.pagePath().asUTF8()));
    EXPECT_EQ("<p>news</p>", readFile(folder + "/Notification/12/news_2014.html"));
    EXPECT_EQ(
        "2030-12-31 23:59:59",
        std::string(kyUserPreferenceString::registerOrGet(u"Notification End Time", kyString::IString())->asUTF8()));
}

TEST_F(Download, ArchivesThatReachOutsideTheirFolderAreRefused)
{
    // From Notification/30, "../escaped.html" would land in Notification itself. The absolute name
    // could land under the test folder or at the real root, so both places are looked at.
    const struct {
        const char* entry;
        const char* outside;  // where the entry would land
    } cases[] = {{"../escaped.html", "/Notification/escaped.html"}, {"/tmp-escaped.html", "/tmp-escaped.html"}};
    // Each round uses a new id and address, page30.zip and then page31.zip, so that neither
    // repeats one already seen.
    int id = 30;
    for (const auto& c : cases) {
        tasks.archive = folder + "/bad.zip";
        // The harmless page.html shows that one bad entry refuses the whole archive: no id is
        // recorded although the page itself is fine.
        ASSERT_TRUE(writeZip(tasks.archive, {{"page.html", "fine"}, {c.entry, "escaped"}}));
        // Without this, the second round's wait would be satisfied by the first round's report.
        tasks.reported.clear();
        feedNames(id, "http://x.test/page" + std::to_string(id) + ".zip");
        tasks.finish(ZnNotificationDownloadTask::kCompleted);
        ASSERT_TRUE(tasks.waitForReports(1));
        EXPECT_EQ(-1, ZnNotificationInfo::instance().notificationId()) << c.entry;
        EXPECT_FALSE(exists(folder + c.outside)) << c.entry;
        EXPECT_FALSE(exists(std::string("/tmp-escaped.html")));
        ++id;
    }
}

TEST_F(Download, AFailedTransferStoresNothing)
{
    feedNames(40, "http://x.test/a.zip");
    // A failed task copies nothing to its target, so there is no archive to unpack.
    tasks.finish(ZnNotificationDownloadTask::kFailed);
    ASSERT_TRUE(tasks.waitForReports(1));
    EXPECT_EQ(-1, ZnNotificationInfo::instance().notificationId());
}

TEST(StoredAnnouncement, ItIsCurrentWithinItsWindowAndBecomesTheLastShown)
{
    *kyUserPreferenceInt::registerOrGet(u"Notification Id", -1) = 5;
    *kyUserPreferenceString::registerOrGet(u"Notification Begin Time", kyString::IString()) = u"2014-01-01 00:00:00";
    *kyUserPreferenceString::registerOrGet(u"Notification End Time", kyString::IString()) = u"2030-12-31 23:59:59";
    ZnNotificationInfo& info = ZnNotificationInfo::instance();
    // The window's first day counts as inside; the day before it and the day after its end do not.
    struct Case {
        int year, month, day;
        bool current;
    } cases[] = {{2020, 6, 1, true}, {2014, 1, 1, true}, {2013, 12, 31, false}, {2031, 1, 1, false}};
    for (const Case& c : cases) {
        // The fixed clock frees the result from the day the test runs. c is captured by value
        // because the singleton keeps the function beyond this pass of the loop.
        info.setClock([c] { return kyDate(c.year, c.month, c.day); });
        EXPECT_EQ(c.current, info.isCurrent()) << c.year;
    }
    *kyUserPreferenceInt::registerOrGet(u"Notification Id", -1) = -1;
    info.setClock([] { return kyDate(2020, 6, 1); });
    // The date is inside the window, so the id of -1 alone makes the answer false.
    EXPECT_FALSE(info.isCurrent());
    *kyUserPreferenceInt::registerOrGet(u"Notification Id", -1) = 5;
    ::setenv("QMP_NOTIFICATION_HOST", "http://127.0.0.1:1", 1);
    // No feed is served here, so the last id of 5 must come from the stored announcement and not
    // from an answer.
    info.checkForNew();
    info.waitForCheck();
    EXPECT_EQ(5, *kyUserPreferenceInt::registerOrGet(u"Notification Last Id", -1));
}

}  // namespace
