#pragma once
// X protocol errors never end the program: a window may vanish between a
// request and its answer. They are logged; where a caller must know whether
// a request failed, it sets a trap around it. A lost connection to the
// server, though, ends the process at once (exit code 1).

#include <X11/Xlib.h>

namespace w32::x11 {

// Installs the logging handler and the lost-connection end (once per
// process).
void installErrorLogger();

// Counts the errors of one display while alive; synchronises on passed().
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    bool passed();

private:
    Display* m_display;
    unsigned long m_before;
};

// Errors logged so far (for tests).
unsigned long loggedErrorCount();

}  // namespace w32::x11
