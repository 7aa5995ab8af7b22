/*
 * Starts a child with both of its output streams on one pipe, reads that pipe to its end and only
 * then waits for the child.
 */
#pragma once
// Runs a program with an argument vector (no shell) and collects its
// standard output and exit status; for the outside-reader checks.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

struct ProgramRun {
    bool started = false;
    int status = -1;
    std::string output;
};

inline ProgramRun runProgram(std::vector<std::string> arguments)
{
    ProgramRun run;
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    // The pointers lead into the by-value vector's strings, which stay alive until the spawn has
    // copied them.
    for (std::string& a : arguments)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t child = 0;
    run.started = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    char buffer[4096];
    ssize_t got;
    // The parent's write end is closed above; otherwise this loop would never see the end. Reading
    // before waiting keeps a child with much output from blocking on a full pipe.
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            run.output.append(buffer, std::size_t(got));
    ::close(fds[0]);
    if (run.started) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal reports -1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

inline bool programExists(const char* name)
{
    // "command -v" is built into the shell, hence /bin/sh.
    return runProgram({"/bin/sh", "-c", std::string("command -v ") + name}).status == 0;
}
