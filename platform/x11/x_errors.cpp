#include "platform/x11/x_errors.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include <unistd.h>

namespace w32::x11 {

namespace {

std::atomic<unsigned long> g_errors{0};
thread_local Display* t_trapped = nullptr;
thread_local unsigned long t_trappedErrors = 0;

int logError(Display* display, XErrorEvent* event)
{
    if (display == t_trapped) {
        ++t_trappedErrors;
        return 0;
    }
    ++g_errors;
    char text[160] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d.%d, resource 0x%lx)\n", text, event->request_code, event->minor_code,
                 event->resourceid);
    return 0;
}

// A lost server connection ends the process here, at once. Were this to
// return, Xlib would call exit(), whose exit handlers and thread-local
// destructors wait on locks the interrupted call may hold (the window
// layer's, say): the process would hang for good, deaf to SIGTERM. Without
// the server nothing can be shown or asked, so there is nothing to wait for.
[[noreturn]] int endOnLostConnection(Display*)
{
    static const char message[] = "X connection lost\n";
    if (::write(STDERR_FILENO, message, sizeof message - 1) < 0) {
        // The process ends all the same; there is nowhere else to say it.
    }
    ::_exit(1);
}

}  // namespace

void installErrorLogger()
{
    static std::once_flag once;
    std::call_once(once, [] {
        XSetErrorHandler(logError);
        XSetIOErrorHandler(endOnLostConnection);
    });
}

ErrorTrap::ErrorTrap(Display* display) : m_display(display), m_before(t_trappedErrors)
{
    installErrorLogger();
    XSync(display, False);
    t_trapped = display;
}

ErrorTrap::~ErrorTrap() { t_trapped = nullptr; }

bool ErrorTrap::passed()
{
    XSync(m_display, False);
    return t_trappedErrors == m_before;
}

unsigned long loggedErrorCount() { return g_errors.load(); }

}  // namespace w32::x11
