#pragma once
// Property sheets: pages made from dialog templates as children of one
// sheet with OK, Cancel and Apply. Pages hear of their activation, of
// leaving, of Apply (every page that was ever shown), of Cancel (which a
// page may refuse) and of Help through WM_NOTIFY, and answer with
// DWLP_MSGRESULT.

#include "platform/w32/controls/common_controls.h"
#include "platform/w32/dialogs/dialogs.h"

namespace w32 {

struct PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam;
};

constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200);
constexpr UINT PSN_KILLACTIVE = static_cast<UINT>(-201);
constexpr UINT PSN_APPLY = static_cast<UINT>(-202);
constexpr UINT PSN_RESET = static_cast<UINT>(-203);
constexpr UINT PSN_HELP = static_cast<UINT>(-205);
constexpr UINT PSN_QUERYCANCEL = static_cast<UINT>(-209);
constexpr LRESULT PSNRET_NOERROR = 0;
constexpr LRESULT PSNRET_INVALID = 1;
constexpr LRESULT PSNRET_INVALID_NOCHANGEPAGE = 2;

constexpr DWORD PSH_PROPSHEETPAGE = 0x00000008;
constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
constexpr DWORD PSH_USECALLBACK = 0x00000100;
constexpr DWORD PSP_DLGINDIRECT = 0x00000001;
constexpr DWORD PSP_USETITLE = 0x00000008;
constexpr DWORD PSP_HASHELP = 0x00000020;
constexpr int PSCB_INITIALIZED = 1;
constexpr int ID_APPLY_NOW = 0x3021;

constexpr UINT PSM_SETCURSEL = WM_USER + 101;
constexpr UINT PSM_CHANGED = WM_USER + 104;
constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;
constexpr UINT PSM_GETCURRENTPAGEHWND = WM_USER + 118;
constexpr UINT PSM_HWNDTOINDEX = WM_USER + 129;
constexpr UINT PSM_INDEXTOHWND = WM_USER + 130;
constexpr WPARAM PSBTN_OK = 3;
constexpr WPARAM PSBTN_APPLYNOW = 4;
constexpr WPARAM PSBTN_CANCEL = 5;
constexpr WPARAM PSBTN_HELP = 6;

using PFNPROPSHEETCALLBACK = int (*)(HWND, UINT, LPARAM);

struct PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCWSTR pszTemplate;  // with PSP_DLGINDIRECT, a DLGTEMPLATE in memory
    HICON hIcon;
    LPCWSTR pszTitle;
    DLGPROC pfnDlgProc;
    LPARAM lParam;
    void* pfnCallback;
    UINT* pcRefParent;
};

struct PROPSHEETHEADERW {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    HICON hIcon;
    LPCWSTR pszCaption;
    UINT nPages;
    UINT nStartPage;
    const PROPSHEETPAGEW* ppsp;
    PFNPROPSHEETCALLBACK pfnCallback;
};

// Runs the sheet: 1 after OK, 0 after Cancel, -1 when it cannot be made.
// A tab strip names the pages (PSP_USETITLE's title, else the template's
// caption); a click on a tab or Ctrl+Tab (Ctrl+Shift+Tab back) changes page.
// A command from a control that the program put on the sheet window goes on
// to the current page.
INT_PTR PropertySheetW(const PROPSHEETHEADERW* header);

namespace detail {
// The id of the sheet's tab strip.
constexpr int kSheetTabsId = 0x3020;
}  // namespace detail

}  // namespace w32
