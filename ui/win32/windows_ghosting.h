#pragma once
// Toolkit windows stay as they are while the program is busy: the system is
// asked, where it offers it, not to replace unresponsive windows with ghosts.

namespace kyUI {

void disableWindowsGhosting();

}  // namespace kyUI
