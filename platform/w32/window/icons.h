#pragma once
// Icons and cursors: images with a transparency mask (or alpha) and, for
// cursors, a hot spot. Loaded from the module's resources (.ico and .cur
// data), from .cur files, made from bitmaps, or one of the system's own.

#include "platform/w32/core/resource_loader.h"
#include "platform/w32/gdi/gdi_types.h"

namespace w32 {

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

// The system's cursors and icons, loaded with a null module.
inline const LPCWSTR IDC_ARROW = MAKEINTRESOURCEW(32512);
inline const LPCWSTR IDC_IBEAM = MAKEINTRESOURCEW(32513);
inline const LPCWSTR IDC_WAIT = MAKEINTRESOURCEW(32514);
inline const LPCWSTR IDC_CROSS = MAKEINTRESOURCEW(32515);
inline const LPCWSTR IDC_UPARROW = MAKEINTRESOURCEW(32516);
inline const LPCWSTR IDC_SIZENWSE = MAKEINTRESOURCEW(32642);
inline const LPCWSTR IDC_SIZENESW = MAKEINTRESOURCEW(32643);
inline const LPCWSTR IDC_SIZEWE = MAKEINTRESOURCEW(32644);
inline const LPCWSTR IDC_SIZENS = MAKEINTRESOURCEW(32645);
inline const LPCWSTR IDC_SIZEALL = MAKEINTRESOURCEW(32646);
inline const LPCWSTR IDC_NO = MAKEINTRESOURCEW(32648);
inline const LPCWSTR IDC_HAND = MAKEINTRESOURCEW(32649);
inline const LPCWSTR IDC_APPSTARTING = MAKEINTRESOURCEW(32650);
inline const LPCWSTR IDC_HELP = MAKEINTRESOURCEW(32651);
inline const LPCWSTR IDI_APPLICATION = MAKEINTRESOURCEW(32512);
inline const LPCWSTR IDI_ERROR = MAKEINTRESOURCEW(32513);
inline const LPCWSTR IDI_HAND = IDI_ERROR;
inline const LPCWSTR IDI_QUESTION = MAKEINTRESOURCEW(32514);
inline const LPCWSTR IDI_WARNING = MAKEINTRESOURCEW(32515);
inline const LPCWSTR IDI_EXCLAMATION = IDI_WARNING;
inline const LPCWSTR IDI_INFORMATION = MAKEINTRESOURCEW(32516);
inline const LPCWSTR IDI_ASTERISK = IDI_INFORMATION;

// DrawIconEx.
constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_DEFAULTSIZE = 0x0008;

// Takes copies of the bitmaps: the caller still owns and deletes them. A
// 32-bit colour bitmap with any alpha gives per-pixel alpha, else the mask
// (white: transparent) decides. Without a colour bitmap the mask is twice as
// high: the AND mask above the XOR image.
HICON CreateIconIndirect(const ICONINFO* info);
// Images loaded from resources or the system are shared: destroying one
// answers TRUE and leaves it alive.
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
HICON CopyIcon(HICON icon);
// Fills in new bitmaps that the caller deletes: a 32-bit colour bitmap
// (straight alpha) and a mask, white where the image is transparent.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
// Width and height 0 draw at the image's size; a brush fills the rectangle
// first. DI_NORMAL blends, DI_IMAGE copies the colours, DI_MASK the mask.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH background, UINT flags);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

// A null module means the system's images (IDC_*, IDI_*); any other module
// is searched for cursor or icon data by name. Each name loads once.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// A .cur or .ico file (UTF-8 path; '\' is a separator); the caller destroys it.
HCURSOR LoadCursorFromFileW(LPCWSTR path);

}  // namespace w32
