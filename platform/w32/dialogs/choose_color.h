#pragma once
// ChooseColorW: the colour chooser, a dialog of its own (basic and custom
// colours, a hue and saturation field, a luminance bar, the numbers). A
// test or a recording may put an answer in place of the dialog.

#include "platform/w32/core/types.h"
#include "platform/w32/gdi/gdi_types.h"

#include <functional>

namespace w32 {

constexpr DWORD CC_RGBINIT = 0x0001;
constexpr DWORD CC_FULLOPEN = 0x0002;

struct CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;      // in: the first colour with CC_RGBINIT; out: the chosen one
    COLORREF* lpCustColors;  // 16 colours the chooser may change
    DWORD Flags;
    LPARAM lCustData;
    void* lpfnHook;
    LPCWSTR lpTemplateName;
};

// TRUE when a colour was chosen (in rgbResult).
BOOL ChooseColorW(CHOOSECOLORW* choose);

// What the next choosers answer: true with a colour set in rgbResult (and
// the custom colours changed as the user would), or false to cancel. An
// empty function removes it. Returns the previous one.
using ChooseColorAnswer = std::function<bool(CHOOSECOLORW& choose)>;
ChooseColorAnswer setChooseColorAnswer(ChooseColorAnswer answer);

}  // namespace w32
