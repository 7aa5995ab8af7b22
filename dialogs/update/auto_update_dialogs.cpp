#include "dialogs/update/auto_update_dialogs.h"

#include "platform/w32/controls/progress.h"
#include "platform/w32/w32.h"

#include <cmath>

namespace {

const int kProgressTemplate = 6200;
const int kNoticeTemplate = 6300;
const int kProgressBar = 6210;
const int kNoticeText = 6313;
const w32::UINT_PTR kTickTimer = 1234;
const w32::UINT kTickMilliseconds = 100;
const int kLimitSeconds = 40;
const int kMinimumSeconds = 4;
const char16_t kTitle[] = u"Varnholt Quillmarch Brisk";

}  // namespace

ZnAutoUpdateProgressController*& ZnAutoUpdateProgressController::currentSlot()
{
    static ZnAutoUpdateProgressController* running = nullptr;
    return running;
}

ZnAutoUpdateProgressController* ZnAutoUpdateProgressController::current() { return currentSlot(); }

int ZnWin32AutoUpdateProgressDialog::barPosition(std::int64_t seconds)
{
    return static_cast<int>(kLimitSeconds * std::sqrt(static_cast<double>(seconds) / kLimitSeconds));
}

int ZnWin32AutoUpdateProgressDialog::onInitDialog()
{
    setTitle(kTitle);
    w32::SendMessageW(item(kProgressBar), w32::PBM_SETRANGE, 0, w32::MAKELPARAM(0, kLimitSeconds));
    w32::SetTimer(m_hwnd, kTickTimer, kTickMilliseconds, nullptr);
    m_start = kyOS::clockNow();
    if (m_update)
        m_update->startCheck();
    return 1;
}

int ZnWin32AutoUpdateProgressDialog::onCommand(int, int controlId)
{
    if (controlId != w32::IDCANCEL)
        return 0;
    m_cancelled = true;
    if (!m_update)
        m_controller.close();
    else
        m_update->cancel();
    return 1;
}

void ZnWin32AutoUpdateProgressDialog::stopTimer() { w32::KillTimer(m_hwnd, kTickTimer); }

int ZnWin32AutoUpdateProgressDialog::onTimer(w32::WPARAM timerId)
{
    if (timerId != kTickTimer)
        return 0;
    const std::int64_t elapsed = (kyOS::clockNow() - m_start) / (1000 * kyOS::nanosecondsPerMillisecond);
    w32::SendMessageW(item(kProgressBar), w32::PBM_SETPOS, static_cast<w32::WPARAM>(barPosition(elapsed)), 0);
    if (!m_update) {
        stopTimer();
        m_controller.close();
    } else if (elapsed > kMinimumSeconds && m_update->isAnswered()) {
        stopTimer();
        m_update->waitForTask();
        m_controller.close();
    } else {
        if (elapsed >= kLimitSeconds && !m_cancelled && !m_timedOut) {
            m_timedOut = true;
            m_update->fail();
        }
        // A read in progress may take as long as its time-outs allow: the
        // dialog keeps painting and taking its messages until the task
        // has seen the request and ended, rather than block on it.
        if ((m_cancelled || m_timedOut) && m_update->isFinished()) {
            stopTimer();
            m_controller.close();
        }
    }
    return 1;
}

void ZnWinAutoUpdateProgressController::run(w32::HWND parent)
{
    m_dialog.runModal(w32::MAKEINTRESOURCEW(kProgressTemplate), parent);
}

void ZnWinAutoUpdateProgressController::close() { w32::EndDialog(m_dialog.hwnd(), w32::IDOK); }

ZnAutoUpdateNotifyController*& ZnAutoUpdateNotifyController::currentSlot()
{
    static ZnAutoUpdateNotifyController* running = nullptr;
    return running;
}

ZnAutoUpdateNotifyController* ZnAutoUpdateNotifyController::current() { return currentSlot(); }

int ZnWin32AutoUpdateNotifyDialog::onInitDialog()
{
    setTitle(kTitle);
    setItemText(kNoticeText, m_controller.text().c_str());
    return 1;
}

int ZnWin32AutoUpdateNotifyDialog::onCommand(int, int controlId)
{
    if (controlId != w32::IDOK && controlId != w32::IDCANCEL)
        return 0;
    w32::EndDialog(m_hwnd, controlId);
    return 1;
}

int ZnWin32AutoUpdateNotifyDialog::onClose()
{
    w32::EndDialog(m_hwnd, w32::IDCANCEL);
    return 1;
}

bool ZnWinAutoUpdateNotifyController::run(w32::HWND parent)
{
    return m_dialog.runModal(w32::MAKEINTRESOURCEW(kNoticeTemplate), parent) == w32::IDOK;
}

void ZnWinAutoUpdateNotifyController::close() { w32::EndDialog(m_dialog.hwnd(), w32::IDCANCEL); }

void ZnAutoUpdateProgressController::runAsCurrent(w32::HWND parent)
{
    currentSlot() = this;
    run(parent);
    currentSlot() = nullptr;
}

bool ZnAutoUpdateNotifyController::runAsCurrent(w32::HWND parent)
{
    currentSlot() = this;
    const bool download = run(parent);
    currentSlot() = nullptr;
    return download;
}

void runAutoUpdateProgress(ZnUpdateCheckPort* update, w32::HWND parent)
{
    ZnWinAutoUpdateProgressController controller(update);
    controller.runAsCurrent(parent);
}

bool runAutoUpdateNotice(const kyString::IString& text, w32::HWND parent)
{
    ZnWinAutoUpdateNotifyController controller(text);
    return controller.runAsCurrent(parent);
}
