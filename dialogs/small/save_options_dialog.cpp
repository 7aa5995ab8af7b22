/*
 * Asks for a JPEG quality from 0 to 100 through three linked controls: a number field, a list of
 * five steps and a slider. Whichever control changes, its value goes into quality, and showQuality
 * then clamps it and rewrites all three. The result reaches the image file manager only on OK. For
 * other formats the dialog is skipped and counts as accepted.
 */
#include "dialogs/small/save_options_dialog.h"

#include "dialogs/small/slider_scroll.h"
#include "fileformats/manager/image_file_manager.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <algorithm>

namespace {

const int kTemplate = 2700;
const int kQualityField = 1000;
const int kStepList = 1001;
const int kQualitySlider = 1002;
const kyString::IString kJpeg(u"JPEG");

}  // namespace

// Ordered from worst to best, because the index is the step and index times 25 is its quality:
// "Least" is 0 and "Best" is 100.
const char16_t* const ZnWin32SaveOptionsDialog::kQualitySteps[5] = {u"Least", u"Low", u"Medium", u"High", u"Best"};

// Rounds up to the next step: 0 gives 0, 1 to 25 give 1, 26 gives 2 and 76 to 100 give 4.
// Multiples of 25 map back to their own step, so a choice from the list stays selected.
int ZnWin32SaveOptionsDialog::stepFor(int value) { return value <= 0 ? 0 : (value - 1) / 25 + 1; }

bool ZnWin32SaveOptionsDialog::runOptions(w32::HWND parent)
{
    // Done before anything else, so a cancelled dialog or another format does not leave a quality
    // from an earlier save.
    kyWinImageFileManager::get().clearJpegQuality();
    if (formatName.compareNoCase(kJpeg) != 0)
        return true;
    return runModal(w32::MAKEINTRESOURCEW(kTemplate), parent) == w32::IDOK;
}

void ZnWin32SaveOptionsDialog::showQuality()
{
    // Keeps stepFor within the five list entries; a typed 250 is shown as 100.
    quality = std::clamp(quality, 0, 100);
    w32::SendDlgItemMessageW(m_hwnd, kStepList, w32::CB_SETCURSEL, static_cast<w32::WPARAM>(stepFor(quality)), 0);
    setSliderPos(kQualitySlider, quality);
    w32::SetDlgItemInt(m_hwnd, kQualityField, static_cast<w32::UINT>(quality), w32::TRUE);
}

void ZnWin32SaveOptionsDialog::takeTypedQuality()
{
    w32::BOOL read = w32::FALSE;
    const int typed = static_cast<int>(w32::GetDlgItemInt(m_hwnd, kQualityField, &read, w32::TRUE));
    // Text that is not a number leaves both quality and the field as they are.
    if (!read)
        return;
    quality = typed;
    showQuality();
}

int ZnWin32SaveOptionsDialog::onInitDialog()
{
    kyResourceManager* resources = kyResourceManager::createInstance();
    for (const char16_t* step : kQualitySteps) {
        const kyString::IString text = resources->localizedString(kyString::IString(step));
        w32::SendDlgItemMessageW(m_hwnd, kStepList, w32::CB_ADDSTRING, 0, reinterpret_cast<w32::LPARAM>(text.c_str()));
    }
    setSliderRange(kQualitySlider, 0, 100);
    // Runs after the list is filled, since a selection needs its entry to exist.
    showQuality();
    return 1;
}

int ZnWin32SaveOptionsDialog::onCommand(int notification, int controlId)
{
    switch (controlId) {
    case kStepList: {
        if (notification != w32::CBN_SELCHANGE)
            return 0;
        const auto selected = static_cast<int>(w32::SendDlgItemMessageW(m_hwnd, kStepList, w32::CB_GETCURSEL, 0, 0));
        // The list answers -1 when nothing is selected.
        if (selected >= 0) {
            quality = selected * 25;
            showQuality();
        }
        return 1;
    }
    case kQualityField:
        // The field is read when it loses the focus and not at each keystroke, because showQuality
        // rewrites its text and would disturb the typing.
        if (notification != w32::EN_KILLFOCUS)
            return 0;
        takeTypedQuality();
        return 1;
    case w32::IDOK:
        // A number typed without leaving the field counts.
        takeTypedQuality();
        // Whether or not the field could be read, quality is the last value shown and within 0 to
        // 100.
        kyWinImageFileManager::get().setJpegQuality(quality);
        w32::EndDialog(m_hwnd, w32::IDOK);
        return 1;
    case w32::IDCANCEL:
        w32::EndDialog(m_hwnd, w32::IDCANCEL);
        return 1;
    default:
        return 0;
    }
}

int ZnWin32SaveOptionsDialog::onHScroll(int code, int, w32::HWND)
{
    if (isSliderMove(code)) {
        quality = getSliderPos(kQualitySlider);
        showQuality();
        return 1;
    }
    return isSliderEnd(code) ? 1 : 0;
}

bool ZnWinSaveOptionController::run(const kyString::IString& formatName, w32::HWND parent)
{
    // An explicit parent wins over the stored owner. Without a live window the run stops here,
    // before runOptions clears the earlier quality.
    const w32::HWND window = parent ? parent : owner();
    if (!window || !w32::IsWindow(window))
        return false;
    m_dialog.formatName = formatName;
    return m_dialog.runOptions(window);
}

bool ZnWinSaveOptionController::isJpeg(const kyString::IString& formatName) const
{
    return formatName.compareNoCase(kJpeg) == 0;
}

ZnSaveOptionController* newSaveOptionController(w32::HWND owner, int* iosResolution)
{
    // Nothing here keeps the pointer, so the caller has to delete the controller.
    return new ZnWinSaveOptionController(owner, iosResolution);
}
