#pragma once
// InitCommonControlsEx: the common control classes this layer has (trackbar
// and progress bar, beside the standard controls) are registered on demand.
// A program still asks for them at start-up, so that a dialog made before
// any other window finds them. Also the header of their WM_NOTIFY messages.

#include "platform/w32/core/types.h"

namespace w32 {

// What a WM_NOTIFY message's lParam points at first.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr DWORD ICC_HOTKEY_CLASS = 0x00000040;
constexpr DWORD ICC_ANIMATE_CLASS = 0x00000080;
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;

// False for a null record or a wrong size; otherwise registers the classes
// (once per process) and answers true.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* request);

}  // namespace w32
