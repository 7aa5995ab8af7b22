#pragma once
// How far the wheel scrolls the controls: whole notches, with what is left
// of a part turn kept for the next, and three lines a notch.
#include "platform/w32/core/messages.h"

namespace w32::detail {

constexpr int kWheelLinesPerNotch = 3;

// Adds a wheel turn to what was left over and returns the whole notches in
// it (forward positive); the remainder stays in `rest`.
inline int wheelNotches(int* rest, int delta)
{
    *rest += delta;
    const int notches = *rest / WHEEL_DELTA;
    *rest -= notches * WHEEL_DELTA;
    return notches;
}

}  // namespace w32::detail
