#pragma once
// The program's choice of back end: X11 when a display is named and
// QM_W32_BACKEND is not "headless", else the in-memory one.

#include "platform/w32/core/backend.h"

namespace w32 {

// Installs the chosen back end for the rest of the process (call before
// any window exists) and returns it.
Backend& installBackendForEnvironment();

}  // namespace w32
