#pragma once
// Another process holding an exclusive flock on a file, as a second copy of
// the program would, until the test lets it go or ends.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

class LockHolder {
public:
    // Returns once the other process holds the lock; held() says whether it
    // came to that.
    explicit LockHolder(const std::string& lockFile)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        // The shell prints once it holds the lock, then sleeps holding it.
        const char* argv[] = {"sh", "-c", "exec 9>\"$0\" && flock 9 && echo held && exec sleep 600", lockFile.c_str(),
                              nullptr};
        if (::posix_spawnp(&m_pid, "sh", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        char line[8] = {};
        m_held = m_pid > 0 && ::read(ends[0], line, sizeof line - 1) > 0;
        ::close(ends[0]);
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return m_held; }
    // Ends the other process, and with it the lock.
    void release()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
        m_held = false;
    }

private:
    pid_t m_pid = -1;
    bool m_held = false;
};
