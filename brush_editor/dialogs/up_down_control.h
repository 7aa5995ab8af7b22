#pragma once
// The up-down arrows beside the brush editor's edit boxes: a press on the
// upper half reports a delta of -1, on the lower half +1, as WM_NOTIFY
// with the code kUpDownDeltaPos to the parent (the usual up-down range runs
// from 100 down to 0, so "up" steps towards the lower end). The window keeps
// no value of its own: the dialog turns the delta into a change of the value
// beside it. The templates name the class "msctls_updown32"; each item they
// make becomes a program window once its dialog is made.
//
// As a desktop spin control does, an arrow held down repeats (on the window
// timer, while the pointer stays on it), is drawn pressed while held, the
// wheel steps once a notch, and a disabled control draws its arrows grey.
#include "platform/w32/controls/common_controls.h"
#include "platform/w32/core/types.h"
#include "windows/window/win32_window.h"

#include <memory>
#include <vector>

constexpr int kUpDownDeltaPos = -722;

struct ZnUpDownNotify {
    w32::NMHDR header;
    int position;
    int delta;
};

// Registers the "msctls_updown32" class once, with the window framework's
// procedure, so that templates can make its items.
void registerUpDownClass();
// The delta of a press at y in a control of that height.
inline int upDownDeltaAt(int y, int height) { return y < height / 2 ? -1 : 1; }
// A held arrow repeats after the first wait, then at every interval.
constexpr unsigned kUpDownFirstRepeatMs = 400;
constexpr unsigned kUpDownRepeatMs = 100;

// One item's arrows: it paints them and reports presses, repeats and wheel
// notches; every other message goes to DefWindowProcW.
class ZnWin32UpDownArrows : public ZnWin32Window {
public:
    bool onMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam, w32::LRESULT& result) override;

private:
    void press(int y);
    void release();
    void paint();
    int m_heldDelta = 0;           // the arrow held down, 0 when none
    bool m_pointerOnHeld = false;  // repeats stop while the pointer is off it
    bool m_repeating = false;      // the first wait is over
    int m_wheelRest = 0;           // wheel travel short of a notch
};

// Every up-down item of the dialog, attached as arrows.
std::vector<std::unique_ptr<ZnWin32UpDownArrows>> attachUpDownArrows(w32::HWND dialog);
