#pragma once
// The up-down arrows beside the brush editor's edit boxes: a click on the
// upper half reports a delta of -1, on the lower half +1, as WM_NOTIFY
// with the code kUpDownDeltaPos to the parent (the usual up-down range runs
// from 100 down to 0, so "up" steps towards the lower end). The window keeps
// no value of its own: the dialog turns the delta into a change of the value
// beside it.
#include "platform/w32/controls/common_controls.h"
#include "platform/w32/core/types.h"

constexpr int kUpDownDeltaPos = -722;

struct ZnUpDownNotify {
    w32::NMHDR header;
    int position;
    int delta;
};

// Registers the "msctls_updown32" class once; templates name it.
void registerUpDownClass();
// The delta of a press at y in a control of that height.
inline int upDownDeltaAt(int y, int height) { return y < height / 2 ? -1 : 1; }
