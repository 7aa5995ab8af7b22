#pragma once
// ZnAutoUpdate: tells the user when the maker has published a newer version
// of the program. The update description is read on a worker thread; its
// result is applied on the user-interface thread, where the five
// preferences that keep it are read. A manual check reports its result; a
// background check's result is shown at the next start or on request.
// What the user sees goes through the installed observer.
#include "app/update/update_description.h"
#include "services/values/date.h"

#include <functional>
#include <vector>

class ZnUpdateCheckTask;

namespace kyThread {
class AsyncTask;
}

using ZnVersion = std::vector<unsigned long>;

// Dot-separated decimal numbers; empty parts are skipped. False on any
// other character or when no number was read.
bool parseVersion(const kyString::IString& text, ZnVersion& version);
// True when a is greater than b; missing places of b count as 0.
bool compareVersions(const ZnVersion& a, const ZnVersion& b);

class ZnAutoUpdate;

// What the automatic update shows the user. The program installs the
// update's dialogs; with no observer nothing is shown and a notice is
// answered "Not Now".
class ZnAutoUpdateObserver {
public:
    virtual ~ZnAutoUpdateObserver() = default;
    // Runs the progress of a manual check, which starts the check on the
    // update and ends with it.
    virtual void runCheckProgress(ZnAutoUpdate& update) = 0;
    // The notice of a newer version; true when the user chose to download.
    virtual bool askToDownload(const kyString::IString& text) = 0;
    // A manual check found nothing newer, or could not read the description.
    virtual void reportUpToDate() = 0;
    virtual void reportFailure() = 0;
};

class ZnAutoUpdate {
public:
    virtual ~ZnAutoUpdate();

    static ZnAutoUpdate& instance();

    virtual void startCheck();
    virtual void openDownloadPage();
    // The check task's answer, delivered on the user-interface thread.
    virtual void onCheckAnswered(const ZnProductRecords& records);
    virtual void applyCheckResult(const ZnProductRecords& records);

    // A manual check: the progress dialog runs until the description is
    // read or 40 s have passed on the program clock (and at least 4 s), then
    // the result is reported.
    void checkNow();
    // Start-up: the notice for a stored result, then a check when one is due.
    void notifyIfPending();
    void checkIfDue();
    // The result of a finished manual check (answered, failed or cancelled).
    void reportManualCheck(bool answered, bool failed, const ZnProductRecords& records);
    // The main window's handling of a posted answer: a finished check's
    // records are taken in, then a newer version not yet announced is.
    void handleCheckResult();
    void stopTasks();

    // The check task as the progress dialog sees it; each answers false or
    // does nothing when there is no task.
    enum TaskState { TaskAnswered = 0, TaskCancelled = 1, TaskFailed = 2 };
    bool hasProductRecord() const;
    bool isTaskFinished() const;
    bool isTaskAnswered() const;
    bool isTaskFailed() const;
    void setTaskState(TaskState state);
    void waitForCheckTask();

    bool isCheckDue(const kyDate& lastCheckDay) const;
    bool isNewer(const kyString::IString& versionText) const;
    // The notice dialog; marks the result as notified whatever the answer.
    void showNotice(const kyString::IString& displayVersion);

    bool notified() const { return *m_notified; }
    const kyDate& lastCheckDay() const { return *m_lastCheckDay; }
    const kyString::IString& newerVersion() const { return *m_newerVersion; }
    const kyString::IString& newerVersionDisplay() const { return *m_newerVersionDisplay; }
    const kyString::IString& downloadPageURL() const { return *m_downloadPageURL; }

    // The clock of the check days; tests put a date of their own.
    static std::function<kyDate()>& now();
    // The running version: "6.2.5.0000".
    static const ZnVersion& runningVersion();

    // The process-wide observer (not owned), or null.
    static void setObserver(ZnAutoUpdateObserver* observer);
    static ZnAutoUpdateObserver* observer();

protected:
    ZnAutoUpdate();
    // Each goes to the observer: the progress dialog, which starts the
    // check and ends with it, the notice (true when the user chose to
    // download) and the two results of a manual check.
    virtual void runProgressDialog();
    virtual bool askToDownload(const kyString::IString& text);
    virtual void reportUpToDate();
    virtual void reportFailure();

    void onTaskFinished(kyThread::AsyncTask* task);

    bool m_manual = false;
    ZnUpdateCheckTask* m_checkTask = nullptr;

private:
    bool* m_notified;
    kyDate* m_lastCheckDay;
    kyString::IString* m_newerVersion;
    kyString::IString* m_newerVersionDisplay;
    kyString::IString* m_downloadPageURL;
};

// The product's record ("QuillmarchBrisk"), or null.
const ZnProductRecord* productRecord(const ZnProductRecords& records);
