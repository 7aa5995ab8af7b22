// Versions, the check schedule, the update description, the rules that
// keep or replace a stored result, and manual checks with their progress
// dialog against a description served on 127.0.0.1 by the test.
#include "app/update/auto_update.h"
#include "app/testing/private_environment.h"
#include "app/update/auto_update_dialogs_observer.h"
#include "app/update/update_check_task.h"
#include "dialogs/update/auto_update_dialogs.h"
#include "foundation/core/program_clock.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

// Missing parts count as zero, so 6.2.5.0000 equals the running 6.2.5 while 6.2.5.0001 is newer.
// Empty parts are skipped, which makes ..6..3 read as 6.3. A letter, as in 6.3b, spoils the whole
// text, and such a version is never newer.
TEST(Versions, ParseAndCompareWithTheRunningVersion)
{
    ZnAutoUpdate& update = ZnAutoUpdate::instance();
    struct {
        const char16_t* text;
        bool newer;
    } cases[] = {{u"6.2.5.0001", true}, {u"6.2.5", false}, {u"6.2.5.0000", false}, {u"6.3b", false},
                 {u"6.2", false},       {u"6.3", true},    {u"..6..3", true},      {u"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(update.isNewer(c.text), c.newer) << utf8(c.text);
    ZnVersion version;
    EXPECT_FALSE(parseVersion(u"6.x.1", version));
    // A failed parse leaves the parts read before the error in the version, so callers must go by
    // the returned bool and not by the contents.
    EXPECT_EQ(version, (ZnVersion{6}));
}

class AutoUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is a replaceable function shared by all ZnAutoUpdate objects. It reads the
        // fixture's day at each call through this, so TearDown must replace it before the fixture
        // is destroyed.
        ZnAutoUpdate::now() = [this] { return today; };
    }
    void TearDown() override
    {
        ZnAutoUpdate::now() = [] { return kyDate::now(); };
    }

    PrivateEnvironment env;
    kyDate today{2026, 12, 17};
};

// Logs the notices and messages instead of showing them.
class LoggedAutoUpdate : public ZnAutoUpdate {
public:
    std::vector<std::string> log;
    // What askToDownload answers; false declines the download.
    bool download = false;

protected:
    bool askToDownload(const kyString::IString& text) override
    {
        log.push_back(text.asUTF8());
        return download;
    }
    void reportUpToDate() override { log.push_back("up to date"); }
    void reportFailure() override { log.push_back("failed"); }
};

TEST_F(AutoUpdateTest, ChecksAreDueAfterAWeekOrWhenTheLastOneLiesAhead)
{
    LoggedAutoUpdate update;
    EXPECT_TRUE(update.isCheckDue(update.lastCheckDay()));  // first start: 2012-01-01
    // Against the fixture's 17 December, the 9th is eight days back and due, while the 12th is
    // five days back and not. A last check dated 1 January 2027 lies ahead and counts as due, so a
    // clock once set wrong cannot hold up checks until that day.
    EXPECT_TRUE(update.isCheckDue(kyDate(2026, 12, 9)));
    EXPECT_FALSE(update.isCheckDue(kyDate(2026, 12, 12)));
    EXPECT_TRUE(update.isCheckDue(kyDate(2027, 1, 1)));
    // Nothing stored yet: no notice at start-up.
    update.notifyIfPending();
    EXPECT_TRUE(update.log.empty());
}

TEST(UpdateDescription, RecordsByLowerCaseProduct)
{
    // The description mixes the cases the reader must handle: a version outside the Update
    // element, names in differing letter case, a version without a product, and a product listed
    // twice with different capitals.
    const char* xml = R"(<?xml version="1.0"?>
<root><version product="Ignored" value="1"/>
<Update>
  <version product="QuillmarchBrisk" value="6" display="Six" comments="c">
    <WIN value="6.3" display="6.3 Win" comments="w">
      <downloadPageURL value="http://site/win"/><packageURL value="http://site/win.msi"/>
    </WIN>
    <mac value="6.4" display="6.4 Mac"><downloadPageURL value="http://site/mac"/></mac>
    <downloadpageurl value="http://site/all"/>
  </version>
  <version value="no product"/>
  <version product="quillmarchbrisk" value="7"><win value="7.0"/></version>
  <version product="Other" value="1"><win value="1.0"/></version>
</Update></root>)";
    ZnProductRecords records;
    ASSERT_TRUE(parseUpdateDescription(xml, records));
    // Only quillmarchbrisk and other remain: the record outside Update and the one without a
    // product are dropped, and the two spellings of the product share one lower-case key.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.count("ignored"), 0u);
    const ZnProductRecord* record = productRecord(records);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(utf8(record->win.value), "7.0");  // the later record replaced the first

    // Clearing the records destroys what the pointer above refers to, so the record has to be
    // looked up again after the second parse.
    records.clear();
    std::string first(xml);
    // Cuts out the replacing record so the first one can be examined. Both literals must match the
    // XML above letter for letter: if the search finds nothing, erase throws.
    first.erase(first.find("<version product=\"quillmarchbrisk\""),
                std::string("<version product=\"quillmarchbrisk\" value=\"7\"><win value=\"7.0\"/></version>").size());
    ASSERT_TRUE(parseUpdateDescription(first, records));
    record = productRecord(records);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(utf8(record->display), "Six");
    EXPECT_EQ(utf8(record->win.display), "6.3 Win");
    EXPECT_EQ(utf8(record->win.downloadPageURL), "http://site/win");
    EXPECT_EQ(utf8(record->win.packageURL), "http://site/win.msi");
    // A page address inside win or mac belongs to that platform's record, while the one directly
    // under version becomes the product's own.
    EXPECT_EQ(utf8(record->mac.downloadPageURL), "http://site/mac");
    EXPECT_EQ(utf8(record->downloadPageURL), "http://site/all");
}

// Stands in for a parsed description with a single Windows record. The key is in lower case, as
// the parser would write it, because the product is looked up that way.
ZnProductRecords publishing(const char16_t* version)
{
    ZnProductRecords records;
    ZnProductRecord& record = records["quillmarchbrisk"];
    record.product = u"QuillmarchBrisk";
    record.win.value = version;
    record.win.display = version;
    record.win.downloadPageURL = u"http://site/download";
    return records;
}

TEST(UpdateDescription, ReadOverHttpsUnlessATestServerIsNamed)
{
    ::unsetenv("CheckUpdates_Test");
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and nothing later in the address.
    EXPECT_EQ(utf8(ZnUpdateCheckTask::descriptionUrl()).rfind("https://", 0), 0u);
    ::setenv("CheckUpdates_Test", "http://127.0.0.1:8", 1);
    // The named server replaces only the front of the address. The folder and file after it are
    // the ones ManualCheck::publish writes, so the two must agree.
    EXPECT_EQ(utf8(ZnUpdateCheckTask::descriptionUrl()), "http://127.0.0.1:8/plenum_test/AutoUpdate.xml");
    ::unsetenv("CheckUpdates_Test");
}

TEST_F(AutoUpdateTest, NotifiedResultIsReplacedOnlyByALowerPublishedVersion)
{
    LoggedAutoUpdate update;
    update.applyCheckResult(publishing(u"6.3"));
    EXPECT_EQ(utf8(update.newerVersion()), "6.3");
    EXPECT_FALSE(update.notified());
    update.notifyIfPending();
    ASSERT_EQ(update.log.size(), 1u);
    EXPECT_EQ(update.log[0], "A newer version of Quillmarch Brisk 6.3 is available. Do you want to download it now?");
    EXPECT_TRUE(update.notified());

    // The user has already been told of 6.3, so a higher version changes neither the stored result
    // nor the notified mark.
    update.applyCheckResult(publishing(u"6.4"));
    EXPECT_EQ(utf8(update.newerVersion()), "6.3");
    EXPECT_TRUE(update.notified());
    // 6.2.9 is still above the running 6.2.5 but below the stored 6.3. It replaces the result and
    // clears the mark, so the user can be told again.
    update.applyCheckResult(publishing(u"6.2.9"));
    EXPECT_EQ(utf8(update.newerVersion()), "6.2.9");
    EXPECT_FALSE(update.notified());
    EXPECT_EQ(update.lastCheckDay(), today);
}

TEST_F(AutoUpdateTest, APostedAnswerAnnouncesANewerVersionOnce)
{
    LoggedAutoUpdate update;
    update.handleCheckResult();  // no check and nothing stored: nothing shown
    EXPECT_TRUE(update.log.empty());
    update.applyCheckResult(publishing(u"6.3"));
    update.handleCheckResult();
    // The first call has marked the result as notified, so this one must add nothing to the log.
    update.handleCheckResult();
    ASSERT_EQ(update.log.size(), 1u);
    EXPECT_EQ(update.log[0], "A newer version of Quillmarch Brisk 6.3 is available. Do you want to download it now?");
}

// Logs what the model asks the user through the observer.
class LoggingObserver : public ZnAutoUpdateObserver {
public:
    std::vector<std::string> log;
    ZnAutoUpdate* progressOf = nullptr;

    // Returns without starting a check, so checkNow comes back at once and leaves no task behind.
    void runCheckProgress(ZnAutoUpdate& update) override
    {
        progressOf = &update;
        log.push_back("progress");
    }
    bool askToDownload(const kyString::IString& text) override
    {
        log.push_back(text.asUTF8());
        return false;
    }
    void reportUpToDate() override { log.push_back("up to date"); }
    void reportFailure() override { log.push_back("failed"); }
};

// Overrides nothing, so its notices take the base class's way to the observer, which
// LoggedAutoUpdate cuts off.
class ObservedAutoUpdate : public ZnAutoUpdate {};

TEST_F(AutoUpdateTest, NoticesGoToTheInstalledObserverAndNowhereWithoutOne)
{
    LoggingObserver observer;
    ZnAutoUpdate::setObserver(&observer);
    ObservedAutoUpdate update;
    update.checkNow();  // the observer's progress run started no check
    // The three reports are a failed check, an answer equal to the running version and a newer
    // one; each must lead to its own single notice.
    update.reportManualCheck(false, true, ZnProductRecords());
    update.reportManualCheck(true, false, publishing(u"6.2.5"));
    update.reportManualCheck(true, false, publishing(u"6.3"));
    EXPECT_EQ(observer.progressOf, &update);
    EXPECT_EQ(observer.log, (std::vector<std::string>{"progress", "failed", "up to date",
                                                      "A newer version of Quillmarch Brisk 6.3 is available. Do you "
                                                      "want to download it now?"}));
    EXPECT_FALSE(update.isTaskFinished());

    // The observer is held as a plain pointer to a local object, so it must be taken out before
    // that object goes; here that also sets up the case without an observer.
    ZnAutoUpdate::setObserver(nullptr);
    observer.log.clear();
    update.checkNow();
    update.reportManualCheck(false, true, ZnProductRecords());
    update.showNotice(u"6.3");
    EXPECT_TRUE(observer.log.empty());
    EXPECT_TRUE(update.notified());
}

// A description served by Python's http.server on 127.0.0.1, on a port
// the system picks.
class LoopbackServer {
public:
    explicit LoopbackServer(const std::string& folder)
    {
        // The child prints its port into this pipe as its standard output. If the pipe cannot be
        // made, the port stays 0, which the test using the server checks for.
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(ends[1], 1);
            ::close(ends[0]);
            // One thread a connection: a connection the client keeps open
            // must not hold up its next request.
            const char* script =
                "import http.server, sys, functools\n"
                "h = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])\n"
                "s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), h)\n"
                "print(s.server_address[1], flush=True)\n"
                "s.serve_forever()\n";
            ::execl("/usr/bin/python3", "python3", "-c", script, folder.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ends[1]);
        // The whole line: closing the pipe before the newline has arrived
        // would end the server with a broken pipe.
        std::string line;
        // Starts as something other than a newline, so a server that ends without printing is not
        // taken for a complete line.
        char c = 0;
        // Stops at the newline, at 32 characters or when the child closes its end. The parent has
        // closed its own writing end, otherwise a child that failed to start would leave this read
        // waiting forever.
        while (line.size() < 32 && ::read(ends[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(ends[0]);
        // Without the newline the number may be cut short, such as 54 from 54321, so the port is
        // then left at 0.
        if (c == '\n')
            m_port = std::atoi(line.c_str());
    }
    ~LoopbackServer()
    {
        // The guard matters: kill with the initial -1 would signal every process this user may
        // signal. Waiting afterwards reaps the child.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    int port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

// The progress dialog of a manual check runs on the program clock; the
// check's task is published for the thread that moves the clock.
class DialogAutoUpdate : public LoggedAutoUpdate {
public:
    // Written by the thread running the dialog and read by the one moving the clock, hence atomic.
    std::atomic<ZnUpdateCheckTask*> started{nullptr};
    bool cancelAtStart = false;

    void startCheck() override
    {
        ZnAutoUpdate::startCheck();
        // Published only after the base class has created the task, so the clock's thread sees
        // either null or a complete object.
        started = m_checkTask;
        if (cancelAtStart) {
            auto* progress = static_cast<ZnWinAutoUpdateProgressController*>(ZnAutoUpdateProgressController::current());
            // Posted, not sent, so the dialog handles the cancel from its message loop after
            // startCheck has returned.
            w32::PostMessageW(progress->dialog().hwnd(), w32::WM_COMMAND, w32::IDCANCEL, 0);
        }
    }
    bool taskDone() const
    {
        ZnUpdateCheckTask* task = started.load();
        // Null means no check has started yet, which counts as not done.
        return task && task->isDone();
    }
};

// Moves the program clock 100 ms at a time while the scope lasts, whenever
// the condition holds.
class Ticking {
public:
    Ticking(kyOS::ScopedManualClock& clock, std::function<bool()> when)
        : m_thread([this, &clock, when] {
              // Each round moves the program clock by at most 100 ms and really sleeps about 1 ms,
              // so 40 program seconds take 400 rounds and well over a tenth of a second, during
              // which other threads can run.
              while (!m_done) {
                  if (when())
                      clock.advanceMilliseconds(100);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {}
    ~Ticking()
    {
        // Must precede the join, since the loop ends only when it sees this flag.
        m_done = true;
        m_thread.join();
    }

private:
    // Declared before the thread so that it is initialised before the loop first reads it.
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

class ManualCheck : public AutoUpdateTest {
protected:
    void SetUp() override
    {
        AutoUpdateTest::SetUp();
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        manager->setProgramModule(w32::GetModuleHandleW(nullptr));
        ZnAutoUpdate::setObserver(&dialogs);
    }
    void TearDown() override
    {
        ZnAutoUpdate::setObserver(nullptr);
        AutoUpdateTest::TearDown();
    }
    // May be called again within a test: mkdir then fails harmlessly on the existing folders and
    // the file is overwritten.
    void publish(const char* version)
    {
        std::string folder = env.root() + "/site/plenum_test";
        ::mkdir((env.root() + "/site").c_str(), 0700);
        ::mkdir(folder.c_str(), 0700);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a check can request it.
        std::ofstream(folder + "/AutoUpdate.xml")
            << "<update><version product=\"QuillmarchBrisk\"><win value=\"" << version << "\" display=\"" << version
            << " (Windows)\"><downloadPageURL value=\"http://site/get\"/></win></version></update>";
    }
    // A manual check whose clock moves only while the task waits to retry
    // or once it has ended, so the 40 s never pass during a read.
    void checkOnceAnswered(DialogAutoUpdate& update)
    {
        // Cleared before the ticking thread starts, or taskDone would ask the task of the previous
        // check.
        update.started = nullptr;
        // A sleeper on the clock is a task waiting to retry. During a read there is none, so the
        // clock stands still however slowly the server answers.
        Ticking ticking(clock, [this, &update] { return update.taskDone() || clock.clock().sleeperCount() > 0; });
        update.checkNow();
    }

    kyOS::ScopedManualClock clock;
    ZnAutoUpdateDialogs dialogs;
};

TEST_F(ManualCheck, UpToDateAndNewerAgainstTheLoopbackServerAfterFourSeconds)
{
    publish("6.2.5");
    LoopbackServer server(env.root() + "/site");
    ASSERT_GT(server.port(), 0);
    ::setenv("CheckUpdates_Test", server.address().c_str(), 1);
    DialogAutoUpdate update;
    checkOnceAnswered(update);
    EXPECT_EQ(update.log, (std::vector<std::string>{"up to date"}));
    EXPECT_TRUE(update.notified());
    // Answered at once, the dialog still stays more than 4 whole seconds.
    EXPECT_GE(kyOS::clockNow(), 5000 * kyOS::nanosecondsPerMillisecond);

    // The same object checks again: the earlier result, although marked as notified, must not keep
    // the newer version from being stored and announced.
    publish("6.2.5.0001");
    update.log.clear();
    checkOnceAnswered(update);
    // The question shows the display text, with its (Windows) suffix, while newerVersion below
    // keeps the bare value used for comparing.
    EXPECT_EQ(update.log, (std::vector<std::string>{"A newer version of Quillmarch Brisk 6.2.5.0001 (Windows) is "
                                                    "available. Do you want to download it now?"}));
    EXPECT_EQ(utf8(update.newerVersion()), "6.2.5.0001");
    EXPECT_EQ(utf8(update.downloadPageURL()), "http://site/get");
    ::unsetenv("CheckUpdates_Test");
}

TEST_F(ManualCheck, NoServerFailsAfterFortySecondsOnTheProgramClock)
{
    ::setenv("CheckUpdates_Test", "http://127.0.0.1:1", 1);
    DialogAutoUpdate update;
    {
        // No answer is expected here, so the clock may run freely to the limit. The inner scope
        // joins the ticking thread before the results are read.
        Ticking ticking(clock, [] { return true; });
        update.checkNow();
    }
    EXPECT_EQ(update.log, (std::vector<std::string>{"failed"}));
    EXPECT_TRUE(update.isTaskFailed());
    EXPECT_GE(kyOS::clockNow(), 40 * kyOS::nanosecondsPerMillisecond * 1000);
    ::unsetenv("CheckUpdates_Test");
}

TEST_F(ManualCheck, CancelEndsTheDialogOnceTheTaskHasEndedAndReportsNothing)
{
    ::setenv("CheckUpdates_Test", "http://127.0.0.1:1", 1);
    DialogAutoUpdate update;
    update.cancelAtStart = true;
    {
        Ticking ticking(clock, [] { return true; });
        update.checkNow();
    }
    EXPECT_TRUE(update.log.empty());
    // A cancelled task is finished but neither failed nor answered; this is how it differs from
    // the outcomes that are reported to the user.
    EXPECT_TRUE(update.isTaskFinished());
    EXPECT_FALSE(update.isTaskFailed());
    EXPECT_FALSE(update.isTaskAnswered());
    ::unsetenv("CheckUpdates_Test");
}

// A check whose read hangs: it sees a cancel or a failure only when the
// test lets its read end, two seconds on the program clock after the
// request. Waiting on it before then would hold the dialog's messages.
class HangingCheck : public ZnUpdateCheckPort {
public:
    // Shared between the dialog's thread and the ticking thread, which sets finished.
    std::atomic<bool> told{false}, finished{false};
    std::atomic<int> failures{0};
    bool waitedBeforeTheEnd = false;
    bool cancelAtStart = false;

    void startCheck() override
    {
        // Without a cancel nothing is done here, so the dialog runs on until its own time limit
        // makes it call fail.
        if (!cancelAtStart)
            return;
        auto* progress = static_cast<ZnWinAutoUpdateProgressController*>(ZnAutoUpdateProgressController::current());
        w32::PostMessageW(progress->dialog().hwnd(), w32::WM_COMMAND, w32::IDCANCEL, 0);
    }
    bool isAnswered() override { return false; }
    bool isFinished() override { return finished; }
    void cancel() override { tell(); }
    void fail() override
    {
        ++failures;
        tell();
    }
    // Only records a call that came too early and never blocks, so the test can finish and report
    // it. Once set, the flag stays set.
    void waitForTask() override { waitedBeforeTheEnd = waitedBeforeTheEnd || !finished; }

    void tell()
    {
        // Only the first cancel or failure sets the time; later calls do not push back the end of
        // the read.
        if (!told.exchange(true))
            toldAt = kyOS::clockNow();
    }
    std::atomic<kyOS::ClockNanoseconds> toldAt{0};
};

TEST_F(ManualCheck, AHangingReadKeepsTheDialogTakingItsMessagesUntilTheTaskEnds)
{
    for (bool cancel : {false, true}) {
        HangingCheck check;
        check.cancelAtStart = cancel;
        {
            // The condition doubles as a hook on the ticking thread: it ends the read two program
            // seconds after the check was told, and always returns true so the clock keeps moving.
            Ticking ticking(clock, [&check] {
                const kyOS::ClockNanoseconds twoSeconds = 2000 * kyOS::nanosecondsPerMillisecond;
                if (check.told && kyOS::clockNow() >= check.toldAt + twoSeconds)
                    check.finished = true;
                return true;
            });
            runAutoUpdateProgress(&check, nullptr);
        }
        EXPECT_TRUE(check.finished) << "cancel " << cancel;
        EXPECT_FALSE(check.waitedBeforeTheEnd) << "cancel " << cancel;
        // A cancel must not be turned into a failure, and reaching the time limit must call fail
        // exactly once, even though the dialog stays open for two more seconds.
        EXPECT_EQ(check.failures, cancel ? 0 : 1) << "cancel " << cancel;
    }
}

}  // namespace
