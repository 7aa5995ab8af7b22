// The revision notice: parsing, the state it leaves in updateCheck.xml, the
// check schedule on a date of the test's own, and the interactive check
// with the user's answers.
#include "app/update/update_monitor.h"
#include "app/testing/private_environment.h"
#include "platform/os/launcher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(RevisionNotice, LinesKeysAndValues)
{
    auto values = parseRevisionNotice(
        "# comment = x\r\nrevision = 12\n\nUrl=http://a/b?c=d=e \r= lost\nEMPTY=  \n"
        "noequals\nREVISION=13\n");
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"REVISION", "13"}, {"URL", "http://a/b?c=d=e"}}));
}

// A monitor whose notice comes from the test and whose questions are
// answered by it.
class ScriptedMonitor : public ZnWinUpdateMonitor {
public:
    bool downloadNotice(const kyString::IString&, std::string& text) override
    {
        text = notice;
        return reachable;
    }
    void reportNoConnection() override { log.push_back("no connection"); }
    void reportNoNotice() override { log.push_back("no notice"); }
    bool askOpenNewRevision() override
    {
        log.push_back("new revision?");
        return takeMeThere;
    }
    bool askOpenLatestAgain() override
    {
        log.push_back("again?");
        return takeMeThere;
    }

    std::string notice;
    bool reachable = true;
    bool takeMeThere = false;
    std::vector<std::string> log;
};

class UpdateMonitor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZnUpdateMonitor::now() = [this] { return today; };
        w32::launcher::replaceRunner([this](const std::vector<std::string>& argv, std::string*) {
            opened.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override
    {
        w32::launcher::replaceRunner(nullptr);
        ZnUpdateMonitor::now() = [] { return kyDate::now(); };
    }

    PrivateEnvironment env;
    kyDate today{2026, 3, 10};
    std::vector<std::string> opened;
};

TEST_F(UpdateMonitor, NewerRevisionsReplaceTheStateAndRevisionZeroClearsIt)
{
    ScriptedMonitor monitor;
    monitor.processNotice("REVISION=7\nURL=http://site/7\n");
    EXPECT_EQ(monitor.latestRevision(), 7u);
    EXPECT_TRUE(monitor.isNewRevisionAvailable());
    monitor.processNotice("REVISION=5\nURL=http://site/5\n");
    monitor.processNotice("REVISION=9\n");
    EXPECT_EQ(monitor.latestRevision(), 7u);
    EXPECT_EQ(std::string(monitor.latestUrl().asUTF8()), "http://site/7");

    monitor.markOpened();
    EXPECT_FALSE(monitor.isNewRevisionAvailable());
    // Kept in the application folder for the next run.
    {
        ScriptedMonitor next;
        EXPECT_EQ(next.latestRevisionOpened(), 7u);
        EXPECT_EQ(std::string(next.latestUrl().asUTF8()), "http://site/7");
    }
    monitor.processNotice("revision = 0\n");
    EXPECT_EQ(monitor.latestRevision(), 0u);
    EXPECT_TRUE(monitor.latestUrl().isEmpty());
    EXPECT_EQ(monitor.latestRevisionOpened(), 0u);
}

TEST_F(UpdateMonitor, NextCheckFifteenDaysAfterSuccessOneAfterFailure)
{
    ScriptedMonitor monitor;
    EXPECT_TRUE(monitor.isCheckDue());
    monitor.scheduleNextCheck(true);
    EXPECT_EQ(monitor.nextCheckDate(), kyDate(2026, 3, 25));
    EXPECT_FALSE(monitor.isCheckDue());
    monitor.scheduleNextCheck(false);
    EXPECT_EQ(monitor.nextCheckDate(), kyDate(2026, 3, 11));
    today = kyDate(2026, 3, 11);
    EXPECT_TRUE(monitor.isCheckDue());
}

TEST_F(UpdateMonitor, TakeMeThereOpensThePageLaterAnnouncesItAgain)
{
    ScriptedMonitor monitor;
    monitor.notice = "REVISION=3\nURL=http://site/3\n";
    EXPECT_TRUE(monitor.checkNow());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(monitor.latestRevision(), 0u);

    monitor.takeMeThere = true;
    EXPECT_TRUE(monitor.checkNow());
    EXPECT_EQ(opened, (std::vector<std::string>{"http://site/3"}));
    EXPECT_EQ(monitor.latestRevisionOpened(), 3u);

    EXPECT_TRUE(monitor.checkNow());
    EXPECT_EQ(monitor.log, (std::vector<std::string>{"new revision?", "new revision?", "again?"}));
}

TEST_F(UpdateMonitor, NoNoticeAndNoConnection)
{
    ScriptedMonitor monitor;
    monitor.notice = "# nothing published\n";
    EXPECT_TRUE(monitor.checkNow());
    monitor.reachable = false;
    EXPECT_FALSE(monitor.checkNow());
    EXPECT_EQ(monitor.log, (std::vector<std::string>{"no notice", "no connection"}));
}

TEST_F(UpdateMonitor, OnlyWebAddressesReachTheBrowser)
{
    ScriptedMonitor monitor;
    monitor.takeMeThere = true;
    for (const char* notice : {"REVISION=4\nURL=file:///etc/passwd\n", "REVISION=5\nURL=/usr/bin/xterm\n"}) {
        monitor.notice = notice;
        monitor.checkNow();
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(monitor.latestRevisionOpened(), 0u);
    EXPECT_TRUE(isWebAddress(u"HTTPS://site/x"));
    EXPECT_FALSE(isWebAddress(u"ftp://site/x"));
}

TEST_F(UpdateMonitor, UnreachableServerIsAFailedDownload)
{
    ScriptedMonitor monitor;
    std::string text = "stale";
    EXPECT_FALSE(monitor.ZnUpdateMonitor::downloadNotice(u"http://127.0.0.1:1/notice.txt", text));
    EXPECT_TRUE(text.empty());
}

}  // namespace
