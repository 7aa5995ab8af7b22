/*
 * Copies the key table kept in step with removed messages, under the lock so its bytes belong
 * together.
 */
#include "platform/w32/input/keyboard_state.h"

#include "platform/w32/core/user_state.h"

#include <cstring>

namespace w32 {

BOOL GetKeyboardState(BYTE* keys)
{
    if (!keys)
        return FALSE;
    detail::UserLock lock;
    std::memcpy(keys, detail::state().keyState, sizeof detail::state().keyState);
    return TRUE;
}

}  // namespace w32
