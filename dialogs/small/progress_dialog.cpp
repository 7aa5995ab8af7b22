/*
 * Shows a modal progress window that polls a task instead of being told about changes.
 * runProgressDialog makes the controller, publishes it as the current one, attaches the source and
 * blocks in the modal loop. A timer drives the rest: each tick moves the bar, updates the Cancel
 * button, runs queued main-thread work and ends the window once the source is done. Cancelling
 * with a source only passes on a request, so the window stays until the task reports that it is
 * done.
 */
#include "dialogs/small/progress_dialog.h"

#include "foundation/threads/idle_tasks.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <memory>

namespace {

const int kTemplate = 5900;
const int kBar = 5910;

}  // namespace

ZnProgressController*& ZnProgressController::currentSlot()
{
    static ZnProgressController* controller = nullptr;
    return controller;
}

ZnProgressController* ZnProgressController::current() { return currentSlot(); }

void ZnProgressController::cancel()
{
    // Without a source no tick would ever see a finished task, so the window has to be closed
    // directly.
    if (source)
        source->requestCancel();
    else
        close();
}

bool ZnProgressController::isCancelRequested() const { return source && source->isCancelRequested(); }
float ZnProgressController::progress() const { return source ? source->progress() : 0.0f; }
bool ZnProgressController::isDone() const { return source && source->isDone(); }
bool ZnProgressController::canCancel() const { return source && source->canCancel(); }
kyString::IString ZnProgressController::title() const { return source ? source->title() : kyString::IString(); }

int ZnWin32ProgressDialog::onInitDialog()
{
    // The message packs both limits into 16-bit halves, which 0 and 1000 fit.
    w32::SendDlgItemMessageW(m_hwnd, kBar, w32::PBM_SETRANGE, 0, w32::MAKELPARAM(0, kBarRange));
    // With no callback the timer arrives as a window message, which is what leads to onTimer.
    w32::SetTimer(m_hwnd, kTimer, kTimerMilliseconds, nullptr);
    // Mirrors the button's state so that onTimer disables it once and not at every tick.
    m_cancelDisabled = !m_controller.canCancel();
    enableItem(w32::IDCANCEL, !m_cancelDisabled);
    setTitle(kyResourceManager::createInstance()->localizedString(m_controller.title()).c_str());
    return 1;
}

int ZnWin32ProgressDialog::onTimer(w32::WPARAM timerId)
{
    if (timerId != kTimer)
        return 0;
    // After a cancel request the bar stays where it was.
    if (!m_controller.isCancelRequested())
        m_controller.setProgress(m_controller.progress());
    // Goes one way: a task that becomes cancellable again does not get the button back.
    if (!m_cancelDisabled && !m_controller.canCancel()) {
        enableItem(w32::IDCANCEL, false);
        m_cancelDisabled = true;
    }
    // Work queued for the main thread goes on while this loop runs.
    kyUtil::IdleTasks::instance().runNext();
    // Tested after the idle task, so a task that finishes during it closes the window in the same
    // tick.
    if (m_controller.isDone()) {
        w32::KillTimer(m_hwnd, kTimer);
        m_controller.close();
    }
    return 1;
}

int ZnWin32ProgressDialog::onCommand(int, int controlId)
{
    if (controlId != w32::IDCANCEL)
        return 0;
    m_controller.cancel();
    return 1;
}

int ZnWin32ProgressDialog::onClose() { return onCommand(0, w32::IDCANCEL); }

bool ZnWinProgressController::run(w32::HWND owner)
{
    if (!owner || !w32::IsWindow(owner))
        return false;
    // close ends the dialog with 0, so a normal run answers false here.
    return m_dialog.runModal(w32::MAKEINTRESOURCEW(kTemplate), owner) != 0;
}

void ZnWinProgressController::close()
{
    // A disabled control cannot take the focus, so Cancel is enabled before SetFocus.
    enableCancel(true);
    w32::SetFocus(m_dialog.item(w32::IDCANCEL));
    w32::EndDialog(m_dialog.hwnd(), 0);
}

void ZnWinProgressController::enableCancel(bool enable) { m_dialog.enableItem(w32::IDCANCEL, enable); }

void ZnWinProgressController::setProgress(float fraction)
{
    // The fraction is scaled to the bar's 0 to 1000 and cut to a whole step: 0.4567 becomes 456.
    w32::SendDlgItemMessageW(m_dialog.hwnd(), kBar, w32::PBM_SETPOS,
                             static_cast<w32::WPARAM>(static_cast<int>(fraction * ZnWin32ProgressDialog::kBarRange)),
                             0);
}

bool runProgressDialog(w32::HWND owner, ZnProgressSource* source)
{
    auto controller = std::make_unique<ZnWinProgressController>();
    ZnProgressController::currentSlot() = controller.get();
    // Set before run, because onInitDialog already asks the source for its title and whether it
    // can be cancelled.
    controller->source = source;
    const bool shown = controller->run(owner);
    // Cleared before the controller is destroyed on return, so current never names a dead object.
    ZnProgressController::currentSlot() = nullptr;
    return shown;
}
