#pragma once
// Dialog templates as qm-rc writes them: the dialog's styles, rectangle in
// dialog units, caption and font, then each control's styles, rectangle,
// id, class (a standard class number or a name) and text.

#include "platform/w32/core/types.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace w32::detail {

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT units{};  // dialog units
    WORD id = 0;
    std::u16string className;
    std::u16string text;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT units{};
    std::u16string caption;
    bool hasFont = false;
    WORD pointSize = 8;
    std::u16string fontName;
    std::vector<DialogItemTemplate> items;
};

// False for a template that does not fit in `size` bytes or is not one.
bool readDialogTemplate(const void* bytes, std::size_t size, DialogTemplate* dialog);

// Makes a modeless dialog described in memory.
HWND createDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialog, HWND parent,
                              std::intptr_t (*procedure)(HWND, UINT, WPARAM, LPARAM), LPARAM initParam);
// Runs a dialog described in memory as DialogBoxIndirectParamW runs one from
// a template (dialogs the layer builds itself, such as message boxes). The
// filter sees each message first and answers true for one it handled (keys
// that mean something to the whole dialog, such as Ctrl+Tab in a sheet).
std::intptr_t runModalDialog(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                             std::intptr_t (*procedure)(HWND, UINT, WPARAM, LPARAM), LPARAM initParam,
                             const std::function<bool(HWND dialog, MSG& message)>& filter = {});

}  // namespace w32::detail
