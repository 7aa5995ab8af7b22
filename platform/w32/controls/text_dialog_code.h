#pragma once
// What the edit controls answer WM_GETDLGCODE: characters, arrows and the
// selection are theirs; Return too in a multi-line control that wants it.
// Tab and Escape stay the dialog's (they move the focus and cancel).
#include "platform/w32/controls/dialog_controls.h"
#include "platform/w32/controls/edit.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/input/message_queue.h"

namespace w32::detail {

inline LRESULT textControlDialogCode(DWORD style, LPARAM message)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    const auto* msg = reinterpret_cast<const MSG*>(message);
    if ((style & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN) && msg &&
        msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
        code |= DLGC_WANTALLKEYS;
    return code;
}

}  // namespace w32::detail
