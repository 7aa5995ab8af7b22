#pragma once
// Each standard control keeps its state in an object of its own, whose
// address sits in the window's first extra bytes from WM_NCCREATE to
// WM_NCDESTROY; the helpers here register the classes and paint the text.

#include "platform/w32/core/types.h"

#include <string>

namespace w32::detail {

// The state of a control; made on first use, freed by releaseControlState.
template <typename State>
State* controlState(HWND hwnd);
void* controlStateSlot(HWND hwnd);
void setControlStateSlot(HWND hwnd, void* state);

template <typename State>
State* controlState(HWND hwnd)
{
    auto* state = static_cast<State*>(controlStateSlot(hwnd));
    if (!state) {
        state = new State;
        setControlStateSlot(hwnd, state);
    }
    return state;
}

template <typename State>
void releaseControlState(HWND hwnd)
{
    delete static_cast<State*>(controlStateSlot(hwnd));
    setControlStateSlot(hwnd, nullptr);
}

// Registers a control class whose windows carry a state slot.
void registerControlClass(LPCWSTR name, WNDPROC procedure);
// Tells the parent: WM_COMMAND with the control's id and a notification code.
void notifyParent(HWND control, WORD code);
// The brush the parent answers to `colourMessage`, else the system colour's.
HBRUSH controlBackground(HWND control, HDC hdc, UINT colourMessage, int fallbackColour);
// Paints the control's background with the brush its parent answers to
// `colourMessage` (or the system colour), then its text in `format`
// (DrawTextW flags) within the client area less `inset` pixels, its left edge
// a further `indent` pixels in (room for a check box's square), and raised
// `lift` pixels for text scrolled up.
void paintControlText(HWND control, UINT colourMessage, int fallbackColour, const std::u16string& text, UINT format,
                      int inset, int indent = 0, int lift = 0);
std::u16string windowText(HWND hwnd);
// The dotted frame that shows which control has the keyboard.
void drawFocusFrame(HDC hdc, const RECT& r);

}  // namespace w32::detail
