#include "dialogs/preferences/page_controls.h"

#include "dialogs/image/size_units.h"
#include "services/shell/message_box.h"
#include "windows/dialog/property_sheet.h"
#include "windows/dialog/win32_dialog.h"

using namespace w32;

namespace pref_controls {

void setCheck(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }

bool isChecked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

bool hasControl(HWND page, int id) { return GetDlgItem(page, id) != nullptr; }

void checkOne(HWND page, int first, int last, int id) { CheckRadioButton(page, first, last, id); }

void fillList(HWND page, int id, const char16_t* const* texts, int count, int selected)
{
    SendDlgItemMessageW(page, id, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        const kyString::IString text = image_dialog_units::localized(texts[i]);
        SendDlgItemMessageW(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    selectListItem(page, id, selected);
}

void selectListItem(HWND page, int id, int index)
{
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int listSelection(HWND page, int id)
{
    const LRESULT selected = SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0);
    return selected == CB_ERR ? -1 : static_cast<int>(selected);
}

void showFieldError(HWND page, int id, const kyString::IString& title, const kyString::IString& message)
{
    const int warningIcon = 2;  // the balloon's own code
    if (!showEditBalloonTip(page, id, title.c_str(), message.c_str(), warningIcon))
        showMessageBox(title, message, 1, 0, kyAnswerOK, kyString::IString());
    SetFocus(GetDlgItem(page, id));
}

float readFloat(HWND page, int id)
{
    float value = 0.0f;
    if (!ZnWin32PreferencesSheet::getItemFloat(page, id, value))
        return 0.0f;
    return value;
}

}  // namespace pref_controls
