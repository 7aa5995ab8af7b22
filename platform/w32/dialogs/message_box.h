#pragma once
// Message boxes: a text, an icon and one of the standard button sets, run as
// a modal dialog. Enter answers the default button; Esc answers IDCANCEL
// when the set has Cancel (IDOK when OK is the only button) and is ignored
// otherwise. Help calls the box's callback or sends WM_HELP to the owner.

#include "platform/w32/core/types.h"

#include <functional>
#include <string>
#include <vector>

namespace w32 {

constexpr UINT WM_HELP = 0x0053;
constexpr int HELPINFO_WINDOW = 1;

struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    UINT_PTR dwContextId;
    POINT MousePos;
};
using MSGBOXCALLBACK = void (*)(HELPINFO*);

struct MSGBOXPARAMSW {
    UINT cbSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpszText;
    LPCWSTR lpszCaption;
    DWORD dwStyle;
    LPCWSTR lpszIcon;
    UINT_PTR dwContextHelpId;
    MSGBOXCALLBACK lpfnMsgBoxCallback;
    DWORD dwLanguageId;
};

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
int MessageBoxIndirectW(const MSGBOXPARAMSW* params);

constexpr UINT MB_USERICON = 0x00000080;

namespace detail {

// The id of the box's icon label (an SS_ICON static).
constexpr int kMessageBoxIconId = 20;

// What a message box asks, for tests that answer it without keys.
struct MessageBoxQuestion {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT type = 0;
    std::vector<int> buttons;  // command ids, left to right (Help last)
    int defaultButton = 0;
};
// Answers every message box from now on; an answer of 0 (or no answerer)
// shows the box and runs it.
void setMessageBoxAnswerer(std::function<int(const MessageBoxQuestion&)> answerer);
// The buttons and the default of a style.
MessageBoxQuestion messageBoxLayout(UINT type);

}  // namespace detail
}  // namespace w32
