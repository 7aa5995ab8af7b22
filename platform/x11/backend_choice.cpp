/*
 * Selects the X11 back end if a display is named and opens, and otherwise returns the one already
 * active.
 */
#include "platform/x11/backend_choice.h"

#include "platform/x11/x11_backend.h"

#include <cstdlib>
#include <cstring>

namespace w32 {

Backend& installBackendForEnvironment()
{
    const char* display = std::getenv("DISPLAY");
    const char* choice = std::getenv("QM_W32_BACKEND");
    const bool headless = (choice && std::strcmp(choice, "headless") == 0) || !display || !*display;
    if (!headless) {
        // Lives until exit, like the headless default.
        static X11Backend* x11 = X11Backend::open().release();
        // The static initialiser runs once, so a failed open stays null and later calls fall
        // through without another attempt.
        if (x11) {
            installBackend(x11);
            return *x11;
        }
    }
    return activeBackend();
}

}  // namespace w32
