/*
 * Runs a modal dialog that edits a loop count and a playback speed held in a controller.
 * runPlaybackDialog copies the caller's values into the controller, runs it as the current one and
 * copies them back; the dialog fills its controls from the controller and hands OK and Cancel back
 * to it. Both paths end in close, whose result becomes the return value of the modal run.
 */
#include "dialogs/shell/playback_dialog.h"

#include "platform/w32/w32.h"

#include <string>

namespace {

const int kTemplate = 101;
const int kSpeedSlider = 1000;
const int kLoopCountField = 1001;
const int kSpeedLabel = 1002;
const int kSlowest = 1;
const int kFastest = 10;

}  // namespace

// Returns a reference so that runAsCurrent can set and clear the one slot that current reads.
ZnActionsController*& ZnActionsController::currentSlot()
{
    static ZnActionsController* running = nullptr;
    return running;
}

ZnActionsController* ZnActionsController::current() { return currentSlot(); }

void ZnActionsController::accept(int count, float speed)
{
    // Only this path writes the two values, so after a cancel the controller still holds what it
    // was given.
    loopCount = count;
    playbackSpeed = speed;
    close(true);
}

void ZnWin32ActionsDialog::showSpeed(int speed)
{
    std::u16string text;
    // The text of an int is plain ASCII, so widening it character by character gives valid UTF-16.
    for (char c : std::to_string(speed))
        text += static_cast<char16_t>(c);
    setItemText(kSpeedLabel, text.c_str());
}

int ZnWin32ActionsDialog::onInitDialog()
{
    setItemUInt(kLoopCountField, static_cast<unsigned>(m_controller.loopCount));
    // The slider has whole steps, so a fraction is dropped: 2.7 is shown as 2.
    const int speed = static_cast<int>(m_controller.playbackSpeed);
    showSpeed(speed);
    setSliderRange(kSpeedSlider, kSlowest, kFastest);
    setSliderTicksFromMinimum(kSpeedSlider, kFastest);
    setSliderPos(kSpeedSlider, speed);
    return 1;
}

int ZnWin32ActionsDialog::onHScroll(int, int, w32::HWND)
{
    showSpeed(getSliderPos(kSpeedSlider));
    return 0;
}

int ZnWin32ActionsDialog::onCommand(int, int controlId)
{
    if (controlId == w32::IDOK) {
        m_controller.accept(getItemInt(kLoopCountField), static_cast<float>(getSliderPos(kSpeedSlider)));
        return 1;
    }
    if (controlId == w32::IDCANCEL) {
        m_controller.cancel();
        return 1;
    }
    return 0;
}

int ZnWin32ActionsDialog::onClose()
{
    m_controller.cancel();
    return 1;
}

bool ZnWinActionsController::run(w32::HWND parent)
{
    return m_dialog.runModal(w32::MAKEINTRESOURCEW(kTemplate), parent) == 1;
}

void ZnWinActionsController::close(bool accepted) { w32::EndDialog(m_dialog.hwnd(), accepted ? 1 : 0); }

bool ZnActionsController::runAsCurrent(w32::HWND parent)
{
    // run blocks until the dialog ends, so the slot has to be set before it and cleared after it.
    currentSlot() = this;
    bool accepted = run(parent);
    currentSlot() = nullptr;
    return accepted;
}

bool runPlaybackDialog(w32::HWND parent, int& loopCount, float& playbackSpeed)
{
    ZnWinActionsController controller;
    controller.loopCount = loopCount;
    controller.playbackSpeed = playbackSpeed;
    bool accepted = controller.runAsCurrent(parent);
    // Copied back on cancel too, which changes nothing because accept was not called.
    loopCount = controller.loopCount;
    playbackSpeed = controller.playbackSpeed;
    return accepted;
}
