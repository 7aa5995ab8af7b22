#pragma once
// The accelerator tables the program windows loaded, in load order, for the
// keyboard filter of the main loop. A window's tables go with its handle.

#include "platform/w32/input/accelerators.h"

#include <utility>
#include <vector>

using ZnAcceleratorEntry = std::pair<w32::HWND, w32::HACCEL>;

std::vector<ZnAcceleratorEntry>& acceleratorRegistry();
