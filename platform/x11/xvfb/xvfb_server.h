#pragma once
// A private X server for one test or benchmark: Xvfb on a display number it picks
// itself (-displayfd), so tests can run in parallel. DISPLAY names it while
// it lives.

#include <sys/types.h>
#include <string>

namespace x11test {

class XvfbServer {
public:
    // A 24-bit screen of the given size; check running().
    XvfbServer(int width = 800, int height = 600);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return m_pid > 0 && !m_name.empty(); }
    const std::string& name() const { return m_name; }
    pid_t pid() const { return m_pid; }
    // Ends the server at once, as a crash would (SIGKILL), and waits for it:
    // its clients lose their connection. True when it had been running.
    bool killNow();

private:
    pid_t m_pid = -1;
    std::string m_name;
    std::string m_previous;
    bool m_hadPrevious = false;
};

}  // namespace x11test
