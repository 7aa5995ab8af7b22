#pragma once
// How a menu is chosen from without a user: a test names the command it
// would pick; the choice then runs as if made with the mouse.

#include "platform/w32/core/types.h"

#include <functional>

namespace w32::detail {

// Asked each time a pop-up menu is tracked: the command id to pick, or 0 to
// dismiss the menu. Null (the default) dismisses every menu.
using MenuChooser = std::function<UINT(HMENU menu)>;
void setMenuChooser(MenuChooser chooser);

// Opens the way to the command in `root` (the window gets WM_INITMENU for a
// menu bar and WM_INITMENUPOPUP for each pop-up on the way when `notify`)
// and answers the id when an enabled item holds it, else 0.
UINT walkToCommand(HWND hwnd, HMENU root, UINT command, bool menuBar, bool notify);

}  // namespace w32::detail
