/*
 * Lends a threaded task runner to the modal progress dialog through an adapter that forwards
 * progress, title and cancelling; the window is the registered progress UI from construction until
 * destruction or replacement.
 */
#include "app/program/task_progress_window.h"

#include "dialogs/small/progress_dialog.h"

namespace {

// What the window reads of the runner.
class RunnerProgress : public ZnProgressSource {
public:
    explicit RunnerProgress(ZnThreadedTaskRunner& runner) : m_runner(runner) {}
    float progress() override { return m_runner.fractionDone(); }
    bool isDone() override { return m_runner.isFinished(); }
    void requestCancel() override { m_runner.cancel(); }
    bool isCancelRequested() override { return m_runner.isCancelled(); }
    bool canCancel() override { return m_runner.isCancellable(); }
    kyString::IString title() override { return m_runner.message(); }

private:
    ZnThreadedTaskRunner& m_runner;
};

}  // namespace

ZnTaskProgressWindow::ZnTaskProgressWindow(w32::HWND owner) : m_owner(owner) { setThreadedTaskProgressUI(this); }

ZnTaskProgressWindow::~ZnTaskProgressWindow()
{
    // A window registered after this one keeps its place.
    if (threadedTaskProgressUI() == this)
        setThreadedTaskProgressUI(nullptr);
}

void ZnTaskProgressWindow::runModal(ZnThreadedTaskRunner& runner)
{
    // Borrows the runner and lives on the stack, so it is valid only during this call.
    RunnerProgress source(runner);
    runProgressDialog(m_owner, &source);
}
