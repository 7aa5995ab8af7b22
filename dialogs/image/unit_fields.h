#pragma once
// What the canvas size and image size dialogs share on this platform: the
// unit drop-down lists, the number fields written without counting as
// typing, the warning on a field, and the main window they run over.
#include "dialogs/image/size_units.h"
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"
#include "platform/w32/w32.h"
#include "windows/dialog/win32_dialog.h"

class ZnSketchWindowController;

namespace image_dialog_fields {

// "percent" (localized), "pixels", and with lengths also "inches", "cm",
// "mm"; list index 0 is percent (unit 4), 1..4 the units 0..3.
void fillUnitCombo(ZnWin32Dialog& dialog, int id, bool lengths);
// The selected unit; pixels for no or another selection.
int selectedUnit(ZnWin32Dialog& dialog, int id);
// Selects the unit's entry; a unit outside 0..4 clears the selection.
void selectUnit(ZnWin32Dialog& dialog, int id, int unit);
// The field's number in the user's format, or the fallback when none can
// be read.
float fieldValue(ZnWin32Dialog& dialog, int id, float fallback);
// A balloon tip with a warning on the field (a warning box where balloon
// tips are missing), then the focus on the field.
void showFieldError(ZnWin32Dialog& dialog, int id, const kyString::IString& title, const kyString::IString& message);

// The main window to run over: the frame of the platform's main window
// controller, else null.
w32::HWND ownerWindow(ZnSketchWindowController* owner);

// OK (closing only when the controller accepts the fields), Cancel and Help
// (id 9); false for any other id.
template <class Controller>
bool answerButton(ZnWin32Dialog& dialog, Controller* controller, int id)
{
    constexpr int kHelp = 9;
    if (id == w32::IDOK) {
        if (controller && controller->onOK())
            w32::EndDialog(dialog.hwnd(), w32::IDOK);
        return true;
    }
    if (id == w32::IDCANCEL) {
        if (controller)
            controller->onCancel();
        w32::EndDialog(dialog.hwnd(), w32::IDCANCEL);
        return true;
    }
    if (id == kHelp) {
        if (controller)
            controller->onHelp();
        return true;
    }
    return false;
}

// Writes a field in the unit's format with the controller's updating flag
// raised, so the change notice it causes is not taken for typing.
template <class Controller>
void writeField(ZnWin32Dialog& dialog, Controller* controller, int id, float value, int unit)
{
    const bool wasUpdating = controller && controller->updating;
    if (controller)
        controller->updating = true;
    dialog.setItemText(id, image_dialog_units::fieldText(value, unit).c_str());
    if (controller)
        controller->updating = wasUpdating;
}

}  // namespace image_dialog_fields
