#pragma once
// The warning sound. Each beep is noted (tests read them through w32test)
// and handed to the back end, which may ring the display's bell.

#include "platform/w32/core/types.h"

#include <vector>

namespace w32 {

// `type` is an MB_ICON* value, 0 or 0xFFFFFFFF.
BOOL MessageBeep(UINT type);

namespace detail {
// The beeps of the process so far, oldest first.
std::vector<UINT> beepsSoFar();
void forgetBeeps();
}  // namespace detail

}  // namespace w32
