/*
 * Decides when to look for a newer version, runs the check and turns its answer into stored
 * preferences and notices. In the background, startCheck() starts a task whose finished signal
 * leads through onTaskFinished() to applyCheckResult(), and notifyIfPending() reads what was
 * stored. A manual check goes through checkNow(), which lets the observer's dialog drive the task
 * and then hands the outcome to reportManualCheck(). Both paths share m_checkTask, which holds one
 * task at a time.
 */
#include "app/update/auto_update.h"

#include "app/shell/shell_text.h"
#include "app/update/update_check_task.h"
#include "app/update/update_monitor.h"
#include "foundation/threads/idle_tasks.h"
#include "services/preferences/user_preference.h"
#include "services/shell/message_box.h"
#include "services/shell/web.h"

#include <memory>
#include <thread>

namespace {

const char16_t kProductName[] = u"Quillmarch Brisk";
const char kProductKey[] = "quillmarchbrisk";
const int kDaysBetweenChecks = 7;

// Runs the idle tasks that are waiting, so finished notices arrive.
void deliverNotices()
{
    // The limit of 16 passes ends the loop even when idle tasks keep queuing new ones.
    kyUtil::IdleTasks& idle = kyUtil::IdleTasks::instance();
    for (int pass = 0; pass < 16 && idle.hasTasks(); ++pass)
        idle.runNext();
}

// The worker thread's end; the HTTP time-outs bound it.
void waitUntilDone(ZnUpdateCheckTask* task)
{
    // Blocks the calling thread, yielding between looks at the task; a null task returns at once.
    while (task && !task->isDone())
        std::this_thread::yield();
}

// The base class has a protected constructor, so instance() needs a derived type to create.
class WinAutoUpdate : public ZnAutoUpdate {};

// Returns a reference to the pointer so that setObserver() can assign through it; it is null until
// then.
ZnAutoUpdateObserver*& installedObserver()
{
    static ZnAutoUpdateObserver* observer = nullptr;
    return observer;
}

}  // namespace

const ZnProductRecord* productRecord(const ZnProductRecords& records)
{
    auto found = records.find(kProductKey);
    return found == records.end() ? nullptr : &found->second;
}

bool parseVersion(const kyString::IString& text, ZnVersion& version)
{
    std::string all = text.asUTF8();
    std::size_t start = 0;
    // After the last part, start becomes size + 1 and ends the loop. "6.2.5.0000" gives 6, 2, 5, 0
    // and "6..2" gives 6, 2. Numbers are appended, so the caller passes an empty version, and
    // after a false result it may hold the parts read before the bad character.
    while (start <= all.size()) {
        std::size_t end = all.find('.', start);
        if (end == std::string::npos)
            end = all.size();
        std::string part = all.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        unsigned long number = 0;
        for (char c : part) {
            if (c < '0' || c > '9')
                return false;
            number = number * 10 + static_cast<unsigned long>(c - '0');
        }
        version.push_back(number);
    }
    return !version.empty();
}

bool compareVersions(const ZnVersion& a, const ZnVersion& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i >= b.size()) {
            if (a[i] > 0)
                return true;
            continue;
        }
        if (a[i] > b[i])
            return true;
        if (a[i] < b[i])
            return false;
    }
    return false;
}

std::function<kyDate()>& ZnAutoUpdate::now()
{
    // Handed out by reference, so assigning to the result replaces the clock for every later call.
    static std::function<kyDate()> clock = [] { return kyDate::now(); };
    return clock;
}

const ZnVersion& ZnAutoUpdate::runningVersion()
{
    static const ZnVersion version = [] {
        ZnVersion parsed;
        parseVersion(u"6.2.5.0000", parsed);
        return parsed;
    }();
    return version;
}

void ZnAutoUpdate::setObserver(ZnAutoUpdateObserver* observer) { installedObserver() = observer; }

ZnAutoUpdateObserver* ZnAutoUpdate::observer() { return installedObserver(); }

ZnAutoUpdate::ZnAutoUpdate()
{
    // The members point at the registered preferences, so reading or assigning through them works
    // on the stored value itself. The 2012 default makes a check due when none has been recorded
    // yet.
    m_notified = kyUserPreferenceBool::registerOrGet(u"AutoUpdateNotified", false);
    m_lastCheckDay = kyUserPreferenceDate::registerOrGet(u"AutoUpdateLastCheckDay", kyDate(2012, 1, 1));
    m_newerVersion = kyUserPreferenceString::registerOrGet(u"AutoUpdateNewerVersion", kyString::IString());
    m_newerVersionDisplay =
        kyUserPreferenceString::registerOrGet(u"AutoUpdateNewerVersionDisplay", kyString::IString());
    m_downloadPageURL = kyUserPreferenceString::registerOrGet(u"AutoUpdateDownloadPageURL", kyString::IString());
}

// The task's finished signal is bound to this object, so the task has to end and be disconnected
// before the object goes.
ZnAutoUpdate::~ZnAutoUpdate() { stopTasks(); }

ZnAutoUpdate& ZnAutoUpdate::instance()
{
    static ZnAutoUpdate* update = new WinAutoUpdate;
    return *update;
}

bool ZnAutoUpdate::isCheckDue(const kyDate& lastCheckDay) const
{
    const kyDate today = now()();
    kyDate due = lastCheckDay;
    due.addDays(kDaysBetweenChecks);
    // The comparison is strict: exactly seven days after the last check, none is due yet. A last
    // check day in the future, as after the system clock was set back, counts as due; otherwise
    // checks would pause until that day came round.
    return today > due || lastCheckDay > today;
}

bool ZnAutoUpdate::isNewer(const kyString::IString& versionText) const
{
    ZnVersion version;
    // Text that does not parse is not newer, so the empty default of the stored version never
    // raises a notice.
    return parseVersion(versionText, version) && compareVersions(version, runningVersion());
}

void ZnAutoUpdate::notifyIfPending()
{
    // A version already announced is announced again once a check is due, as long as it is still
    // newer than the running one.
    if ((isCheckDue(*m_lastCheckDay) || !*m_notified) && isNewer(*m_newerVersion))
        showNotice(*m_newerVersionDisplay);
}

void ZnAutoUpdate::checkIfDue()
{
    if (isCheckDue(*m_lastCheckDay))
        startCheck();
}

void ZnAutoUpdate::startCheck()
{
    // Ends and releases the previous task first; m_checkTask is overwritten next, and its
    // reference would be lost.
    stopTasks();
    m_checkTask = new ZnUpdateCheckTask(m_manual, kProductKey);
    // This reference keeps the task readable after it has finished, until stopTasks() releases it.
    // The signal is connected before the start so that a quick finish is not missed.
    m_checkTask->retain();
    m_checkTask->finished.connect(kyRTB::bind(this, &ZnAutoUpdate::onTaskFinished));
    m_checkTask->start();
}

void ZnAutoUpdate::stopTasks()
{
    if (!m_checkTask)
        return;
    // The order matters: cancel so the worker can end early, wait until it has, cut the signal so
    // it cannot call back here, and only then give up the reference.
    m_checkTask->cancel();
    waitUntilDone(m_checkTask);
    m_checkTask->finished.disconnectAll();
    m_checkTask->release();
    m_checkTask = nullptr;
}

void ZnAutoUpdate::onCheckAnswered(const ZnProductRecords& records) { applyCheckResult(records); }

// The worker's answer arrives here on the user-interface thread: the
// preferences are written where they are read.
void ZnAutoUpdate::onTaskFinished(kyThread::AsyncTask* task)
{
    auto* check = static_cast<ZnUpdateCheckTask*>(task);
    // A cancelled, failed or unparsed check changes no preference, so the last check day stays and
    // the check remains due.
    if (check->state() == ZnUpdateCheckTask::Answered && check->isParsed())
        onCheckAnswered(check->records());
}

void ZnAutoUpdate::handleCheckResult()
{
    if (m_checkTask && m_checkTask->isDone())
        onTaskFinished(m_checkTask);
    notifyIfPending();
}

void ZnAutoUpdate::checkNow()
{
    m_manual = true;
    runProgressDialog();
    // The observer's dialog is what starts the check. Without an observer there may be no task,
    // and nothing is reported.
    if (!m_checkTask)
        return;
    // The worker must be done before its state and records are read. Waiting notices run next, so
    // that what they store comes before the report's own writes and not after them. A cancelled
    // task is neither answered nor failed, and the report then stays silent.
    waitUntilDone(m_checkTask);
    deliverNotices();
    const ZnUpdateCheckTask::State state = m_checkTask->state();
    reportManualCheck(state == ZnUpdateCheckTask::Answered, state == ZnUpdateCheckTask::Failed, m_checkTask->records());
}

bool ZnAutoUpdate::hasProductRecord() const { return m_checkTask && m_checkTask->hasProductRecord(); }

bool ZnAutoUpdate::isTaskFinished() const { return m_checkTask && m_checkTask->isDone(); }

bool ZnAutoUpdate::isTaskAnswered() const { return m_checkTask && m_checkTask->state() == ZnUpdateCheckTask::Answered; }

bool ZnAutoUpdate::isTaskFailed() const { return m_checkTask && m_checkTask->state() == ZnUpdateCheckTask::Failed; }

void ZnAutoUpdate::setTaskState(TaskState state)
{
    if (m_checkTask)
        m_checkTask->setState(static_cast<ZnUpdateCheckTask::State>(state));
}

void ZnAutoUpdate::waitForCheckTask() { waitUntilDone(m_checkTask); }

// On the user-interface thread, where the preferences are read.
void ZnAutoUpdate::applyCheckResult(const ZnProductRecords& records)
{
    *m_lastCheckDay = now()();
    // The check day is already recorded at this point, so an answer without this product's record
    // still puts off the next check.
    const ZnProductRecord* record = productRecord(records);
    if (!record)
        return;
    ZnVersion stored, published;
    bool publishedParsed = false;
    if (*m_notified) {
        parseVersion(*m_newerVersion, stored);
        publishedParsed = parseVersion(record->win.value, published);
    }
    if (!*m_notified || (publishedParsed && compareVersions(stored, published))) {
        *m_notified = false;
        *m_newerVersion = record->win.value;
        *m_newerVersionDisplay = record->win.display;
        *m_downloadPageURL = record->win.downloadPageURL;
    }
}

void ZnAutoUpdate::reportManualCheck(bool answered, bool failed, const ZnProductRecords& records)
{
    // A failure leaves the last check day alone, so a background check that was due stays due.
    if (failed) {
        reportFailure();
        return;
    }
    const ZnProductRecord* record = productRecord(records);
    if (!answered || !record)
        return;
    *m_lastCheckDay = now()();
    *m_notified = true;
    if (isNewer(record->win.value)) {
        *m_newerVersion = record->win.value;
        *m_downloadPageURL = record->win.downloadPageURL;
        *m_newerVersionDisplay = record->win.display;
        // The download address is stored before this call, because accepting the notice opens the
        // page from that preference.
        showNotice(record->win.display);
    } else {
        reportUpToDate();
    }
}

void ZnAutoUpdate::showNotice(const kyString::IString& displayVersion)
{
    kyString::IString pattern = shellText(u"A newer version of %S %S is available. Do you want to download it now?");
    kyString::IString text;
    // The product name fills the first %S and the display version the second, so any text
    // shellText() returns has to keep that order.
    text.format(pattern.c_str(), kProductName, displayVersion.c_str());
    if (askToDownload(text))
        openDownloadPage();
    *m_notified = true;
}

void ZnAutoUpdate::openDownloadPage()
{
    // The address came from the web: only web pages go to the browser.
    if (!isWebAddress(*m_downloadPageURL))
        return;
    std::unique_ptr<kyWeb> web(kyWeb::create(*m_downloadPageURL));
    if (web)
        web->openInBrowser();
}

void ZnAutoUpdate::runProgressDialog()
{
    if (ZnAutoUpdateObserver* shown = observer())
        shown->runCheckProgress(*this);
}

bool ZnAutoUpdate::askToDownload(const kyString::IString& text)
{
    ZnAutoUpdateObserver* shown = observer();
    return shown && shown->askToDownload(text);
}

void ZnAutoUpdate::reportUpToDate()
{
    if (ZnAutoUpdateObserver* shown = observer())
        shown->reportUpToDate();
}

void ZnAutoUpdate::reportFailure()
{
    if (ZnAutoUpdateObserver* shown = observer())
        shown->reportFailure();
}
