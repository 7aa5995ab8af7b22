#pragma once
// Where the caret of a one-line text goes on an arrow, Home or End key, for
// the edit controls: with a selection and no Shift, Left and Right collapse
// it to its start or end; otherwise they move one character.
#include "platform/w32/core/constants.h"

#include <algorithm>
#include <cstddef>

namespace w32 {

// False for any other key, leaving *moved as it was.
inline bool caretAfterNavigationKey(WPARAM key, std::size_t anchor, std::size_t caret, std::size_t length, bool shift,
                                    std::size_t* moved)
{
    const bool selection = !shift && anchor != caret;
    switch (key) {
    case VK_LEFT:
        *moved = selection ? std::min(anchor, caret) : (caret > 0 ? caret - 1 : 0);
        return true;
    case VK_RIGHT:
        *moved = selection ? std::max(anchor, caret) : std::min(caret + 1, length);
        return true;
    case VK_HOME:
        *moved = 0;
        return true;
    case VK_END:
        *moved = length;
        return true;
    default:
        return false;
    }
}

}  // namespace w32
