#pragma once

// Runs an outside reference program (by absolute path, no shell) and names
// files in the test's temporary folder.

#include "foundation/files/temp_files.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace testtool {

// Exit status of the program, -1 when it could not be started.
inline int run(const std::vector<std::string>& args, std::string* output = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        if (pipe(pipeFds) != 0)
            return -1;
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    }
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        close(pipeFds[1]);
        char chunk[256];
        ssize_t n;
        while (started == 0 && (n = read(pipeFds[0], chunk, sizeof chunk)) > 0)
            output->append(chunk, static_cast<size_t>(n));
        close(pipeFds[0]);
    }
    if (started != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string tempPath(const std::string& name)
{
    return std::string(kyOS::tempDirectory().path().asUTF8()) + "/" + name;
}

}  // namespace testtool
