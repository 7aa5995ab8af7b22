/*
 * Runs a script as a child process whose standard output goes to a temporary file, waits for it,
 * then reads the file back and deletes it. A script that exits with a code other than 0 gives an
 * empty text, even if it printed something.
 */
#pragma once
// Runs one of the tests' Python scripts with /usr/bin/python3 and returns
// what it printed, or an empty text when it could not run.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace panes_test {

inline std::string temporaryPath(const char* stem)
{
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/" + stem + "-XXXXXX";
    // mkstemp writes the final name into the string itself and creates the file, so only the name
    // is needed afterwards.
    const int fd = mkstemp(path.data());
    if (fd >= 0)
        close(fd);
    return path;
}

inline std::string runPython(std::vector<std::string> args)
{
    const std::string out = temporaryPath("script-output");
    args.insert(args.begin(), "/usr/bin/python3");
    // These pointers lead into the strings of args, which must not change until the child has been
    // started.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), 01 | 01000, 0600);  // write-only, truncate
    pid_t pid = -1;
    int status = 0;
    const bool ran = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    unlink(out.c_str());
    return ran ? text.str() : std::string();
}

}  // namespace panes_test
