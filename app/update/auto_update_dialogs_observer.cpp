/*
 * Connects the automatic update to its dialogs and message boxes. For a manual check it wraps the
 * update in a port through which the progress dialog starts, watches and ends the check; the
 * notice's answer goes straight back to the update. Both dialogs take the installed shell host's
 * main window.
 */
#include "app/update/auto_update_dialogs_observer.h"

#include "app/shell/shell_host.h"
#include "app/shell/shell_text.h"
#include "dialogs/update/auto_update_dialogs.h"
#include "services/shell/message_box.h"

namespace {

// The update's check task as the progress dialog drives it.
class AutoUpdateCheck : public ZnUpdateCheckPort {
public:
    explicit AutoUpdateCheck(ZnAutoUpdate& update) : m_update(update) {}
    void startCheck() override { m_update.startCheck(); }
    bool isAnswered() override { return m_update.isTaskAnswered(); }
    bool isFinished() override { return m_update.isTaskFinished(); }
    // cancel() and fail() set the state that checkNow() reads after the dialog: a cancelled check
    // reports nothing, a failed one reports the failure.
    void cancel() override { m_update.setTaskState(ZnAutoUpdate::TaskCancelled); }
    void fail() override { m_update.setTaskState(ZnAutoUpdate::TaskFailed); }
    void waitForTask() override { m_update.waitForCheckTask(); }

private:
    ZnAutoUpdate& m_update;
};

}  // namespace

void ZnAutoUpdateDialogs::runCheckProgress(ZnAutoUpdate& update)
{
    // The port lives on this stack frame, so the dialog must be finished with it when the call
    // returns.
    AutoUpdateCheck check(update);
    runAutoUpdateProgress(&check, ZnShellHost::installed().mainWindow);
}

bool ZnAutoUpdateDialogs::askToDownload(const kyString::IString& text)
{
    return runAutoUpdateNotice(text, ZnShellHost::installed().mainWindow);
}

void ZnAutoUpdateDialogs::reportUpToDate()
{
    showMessageBox(shellText(u"You are up to date!"),
                   shellText(u"You are currently running the newest version of Quillmarch!"), 0, 0, kyAnswerOK,
                   kyString::IString());
}

void ZnAutoUpdateDialogs::reportFailure()
{
    showMessageBox(shellText(u"Failed to check updates!"),
                   shellText(u"Can't connect to the update server currently. Please try again later."), 0, 0,
                   kyAnswerOK, kyString::IString());
}
