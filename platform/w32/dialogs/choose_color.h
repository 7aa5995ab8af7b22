#pragma once
// ChooseColorW: the colour chooser. Headless it has no window of its own;
// the answer comes from what the program (a test, a recording) puts in
// place, and without an answer it ends as if cancelled.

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
