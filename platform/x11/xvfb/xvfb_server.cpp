#include "platform/x11/xvfb/xvfb_server.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>

extern char** environ;

namespace x11test {

XvfbServer::XvfbServer(int width, int height)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        m_pid = -1;
        close(fds[0]);
        return;
    }
    // The server writes its display number once it accepts connections; an
    // end of file means it gave up.
    std::string number;
    char c = 0;
    for (;;) {
        const ssize_t got = read(fds[0], &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
        return;
    m_name = ":" + number;
    if (const char* previous = std::getenv("DISPLAY")) {
        m_previous = previous;
        m_hadPrevious = true;
    }
    setenv("DISPLAY", m_name.c_str(), 1);
}

namespace {

void endAndWait(pid_t pid, int signal)
{
    kill(pid, signal);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// The server notes a SIGTERM and leaves at its next wake-up; one that lands
// just before it goes to sleep is noted only when a client wakes it, which
// may be never. So the signal is sent again until it has gone, and after
// some five seconds it is killed.
void terminateAndWait(pid_t pid)
{
    for (int tries = 0; tries < 500; ++tries) {
        kill(pid, SIGTERM);
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR))
            return;
        usleep(10000);
    }
    endAndWait(pid, SIGKILL);
}

}  // namespace

bool XvfbServer::killNow()
{
    if (m_pid <= 0)
        return false;
    endAndWait(m_pid, SIGKILL);
    m_pid = -1;
    return true;
}

XvfbServer::~XvfbServer()
{
    if (m_pid > 0)
        terminateAndWait(m_pid);
    if (m_hadPrevious)
        setenv("DISPLAY", m_previous.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace x11test
