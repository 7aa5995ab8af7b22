#pragma once
// Tab strips ("SysTabControl32"): a row of labelled tabs along the top and
// the area below them where the parent shows the chosen tab's page. A click
// on another tab asks the parent first (TCN_SELCHANGING, which it may refuse
// by answering non-zero) and tells it after (TCN_SELCHANGE); TCM_SETCURSEL
// changes the choice without either notice.

#include "platform/w32/core/types.h"

namespace w32 {

inline constexpr const char16_t* WC_TABCONTROLW = u"SysTabControl32";

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_PARAM = 0x0008;

struct TCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

constexpr UINT TCM_GETITEMCOUNT = 0x1304;
constexpr UINT TCM_DELETEALLITEMS = 0x1309;
constexpr UINT TCM_GETITEMRECT = 0x130A;
constexpr UINT TCM_GETCURSEL = 0x130B;
constexpr UINT TCM_SETCURSEL = 0x130C;
constexpr UINT TCM_HITTEST = 0x130D;
// wParam FALSE: the page area inside a window rectangle (client coordinates
// of the control), changed in place.
constexpr UINT TCM_ADJUSTRECT = 0x1328;
constexpr UINT TCM_INSERTITEMW = 0x133E;

constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

}  // namespace w32
