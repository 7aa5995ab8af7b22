#pragma once
// The layer's own dialogs (message boxes, property sheets, the common
// dialogs) are described in code: a modal frame in the dialog font, centred
// on its owner, and controls placed in dialog units.

#include "platform/w32/controls/buttons.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/dialogs/dialog_template.h"
#include "platform/w32/dialogs/dialogs.h"
#include "platform/w32/window/windows.h"

#include <string>

namespace w32::detail {

inline DialogTemplate modalDialogFrame(std::u16string caption, RECT units)
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    t.caption = std::move(caption);
    t.hasFont = true;
    t.fontName = u"MS Shell Dlg";
    t.units = units;
    return t;
}

inline DialogItemTemplate dialogItem(const char16_t* className, int id, DWORD style, RECT units,
                                     const char16_t* text = u"")
{
    DialogItemTemplate item;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.units = units;
    item.id = static_cast<WORD>(id);
    item.className = className;
    item.text = text;
    return item;
}

inline DialogItemTemplate dialogButton(int id, const char16_t* text, RECT units, bool isDefault = false)
{
    return dialogItem(u"BUTTON", id, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), units, text);
}

inline std::u16string dialogItemText(HWND dialog, int id)
{
    const HWND item = GetDlgItem(dialog, id);
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(item, &text[0], static_cast<int>(text.size()))));
    return text;
}

}  // namespace w32::detail
