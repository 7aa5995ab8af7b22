#pragma once
// Update regions under the lock: what window calls change when they
// invalidate or validate a window, and the count of windows a queue has
// waiting for WM_PAINT.

#include "platform/w32/core/user_state.h"

namespace w32::detail {

void invalidateLocked(Window* window, const pixman_region32_t* clientRegion, bool erase, bool withChildren);
void validateLocked(Window* window, const pixman_region32_t* clientRegion);
void updatePaintCount(Window* window);

}  // namespace w32::detail
