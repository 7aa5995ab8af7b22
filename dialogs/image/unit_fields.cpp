/*
 * Translates between a dialog's controls and the unit numbers the size dialogs work with.
 * kListUnits ties a list row to its unit, and filling, reading and selecting a list all count on
 * that one row order. No state is kept here: selections and numbers are read from the controls at
 * the time of the call.
 */
#include "dialogs/image/unit_fields.h"

#include "canvas/main_window/win_sketch_window_controller.h"
#include "dialogs/image/size_units.h"
#include "platform/w32/w32.h"
#include "windows/dialog/win32_dialog.h"

namespace image_dialog_fields {

namespace {

constexpr int kWarningIcon = 2;

// List index to unit.
constexpr int kListUnits[] = {image_dialog_units::kPercent, 0, 1, 2, 3};

}  // namespace

void fillUnitCombo(ZnWin32Dialog& dialog, int id, bool lengths)
{
    // The rows must stay in the order of kListUnits; without lengths just percent and pixels are
    // added.
    const kyString::IString names[] = {image_dialog_units::localized(u"percent"), u"pixels", u"inches", u"cm", u"mm"};
    const int count = lengths ? 5 : 2;
    for (int i = 0; i < count; ++i)
        w32::SendMessageW(dialog.item(id), w32::CB_ADDSTRING, 0, reinterpret_cast<w32::LPARAM>(names[i].c_str()));
}

int selectedUnit(ZnWin32Dialog& dialog, int id)
{
    const auto index = static_cast<int>(w32::SendMessageW(dialog.item(id), w32::CB_GETCURSEL, 0, 0));
    return index >= 0 && index < 5 ? kListUnits[index] : image_dialog_units::kPixels;
}

void selectUnit(ZnWin32Dialog& dialog, int id, int unit)
{
    // CB_SETCURSEL takes -1 as no selection. Unit 2 gives row 3, which selectedUnit turns back
    // into 2.
    int index = -1;
    if (unit == image_dialog_units::kPercent)
        index = 0;
    else if (unit >= 0 && unit <= 3)
        index = unit + 1;
    w32::SendMessageW(dialog.item(id), w32::CB_SETCURSEL, static_cast<w32::WPARAM>(index), 0);
}

float fieldValue(ZnWin32Dialog& dialog, int id, float fallback)
{
    float value = 0.0f;
    return dialog.getItemFloat(id, value) ? value : fallback;
}

void showFieldError(ZnWin32Dialog& dialog, int id, const kyString::IString& title, const kyString::IString& message)
{
    if (!showEditBalloonTip(dialog.hwnd(), id, title.c_str(), message.c_str(), kWarningIcon)) {
        image_dialog_units::showWarningBox(title, message);
    }
    // The final 1 says that a control's handle is passed; unlike SetFocus, this message also keeps
    // the dialog's default button in step.
    w32::SendMessageW(dialog.hwnd(), w32::WM_NEXTDLGCTL, reinterpret_cast<w32::WPARAM>(dialog.item(id)), 1);
}

w32::HWND ownerWindow(ZnSketchWindowController* owner)
{
    auto* controller = dynamic_cast<ZnWinSketchWindowController*>(owner);
    if (!controller || !controller->window())
        return nullptr;
    return controller->window()->handle();
}

}  // namespace image_dialog_fields
