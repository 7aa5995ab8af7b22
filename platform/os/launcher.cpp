/*
 * Starts desktop helper programs and turns their outcome into the shell calls' integer codes.
 * ShellExecuteW starts xdg-open and does not wait for it; FindExecutableW waits for two xdg-mime
 * queries, the second using the answer of the first. Both go through run, which calls the replaced
 * runner if there is one and runProgram otherwise.
 */
#include "platform/os/launcher.h"

#include "platform/os/os_text.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <mutex>
#include <thread>

extern char** environ;

namespace w32 {

namespace launcher {

namespace {

struct RunnerSlot {
    std::mutex mutex;
    Runner runner;
};

RunnerSlot& slot()
{
    static RunnerSlot s;
    return s;
}

bool run(const std::vector<std::string>& argv, std::string* output)
{
    // Copied under the lock and called after its release, so a slow program does not block
    // replaceRunner and a runner may call it without deadlock.
    Runner runner;
    {
        std::lock_guard<std::mutex> lock(slot().mutex);
        runner = slot().runner;
    }
    return runner ? runner(argv, output) : runProgram(argv, output);
}

// Gives the raw wait status, or -1 when waiting failed for a reason other than an interrupting
// signal.
int waitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}

}  // namespace

bool runProgram(const std::vector<std::string>& argv, std::string* output)
{
    if (argv.empty())
        return false;
    // The pointers borrow from argv's strings, and the list must end in a null pointer.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        // Close-on-exec keeps both ends out of programs that other threads start meanwhile; a
        // stray write end would delay the end of input. The copy that dup2 makes on standard
        // output lacks the flag and survives.
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return false;
        }
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    }
    pid_t pid = 0;
    // Searches PATH and returns the error number itself, with 0 for success.
    int failed = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (!output) {
        if (failed)
            return false;
        // The opener runs on its own; reaping it keeps no zombie behind.
        std::thread([pid] { waitFor(pid); }).detach();
        return true;
    }
    ::close(pipeEnds[1]);
    // The parent's write end had to be closed first, or the read loop would never see the end.
    if (failed) {
        ::close(pipeEnds[0]);
        return false;
    }
    output->clear();
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0)
            output->append(buffer, size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);
    // Waited for only after the pipe is drained: a program blocked on a full pipe would never
    // exit.
    int status = waitFor(pid);
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Runner replaceRunner(Runner runner)
{
    std::lock_guard<std::mutex> lock(slot().mutex);
    Runner previous = std::move(slot().runner);
    slot().runner = std::move(runner);
    return previous;
}

}  // namespace launcher

namespace {

HINSTANCE shellResult(int code) { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code)); }

constexpr int shellSuccess = 42;

// "a.txt" with "/tmp" becomes "/tmp/a.txt"; an absolute name, or an empty directory, leaves the
// name as it is.
std::string fullPath(const WCHAR* file, const WCHAR* directory)
{
    std::string path = ostext::utf8(file);
    std::string folder = ostext::utf8(directory);
    if (!path.empty() && path[0] != '/' && !folder.empty())
        path = folder + "/" + path;
    return path;
}

std::string firstLine(const std::string& text)
{
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

}  // namespace

HINSTANCE ShellExecuteW(HWND, const WCHAR* operation, const WCHAR* file, const WCHAR*, const WCHAR* directory, int)
{
    if (operation && ostext::utf8(operation) != "open")
        return shellResult(SE_ERR_NOASSOC);
    if (!file || !*file)
        return shellResult(SE_ERR_FNF);
    // An address goes to the opener as it is; a file name is taken from
    // the directory given.
    std::string target = ostext::utf8(file);
    // "mailto:" needs its own test because such addresses have no "://".
    if (target.find("://") == std::string::npos && target.compare(0, 7, "mailto:") != 0)
        target = fullPath(file, directory);
    if (!launcher::run({"xdg-open", target}, nullptr))
        return shellResult(SE_ERR_FNF);
    return shellResult(shellSuccess);
}

HINSTANCE FindExecutableW(const WCHAR* file, const WCHAR* directory, WCHAR* result)
{
    // Emptied first, so every failure below leaves an empty string.
    if (result)
        result[0] = 0;
    std::string path = fullPath(file, directory);
    if (path.empty() || ::access(path.c_str(), F_OK) != 0)
        return shellResult(SE_ERR_FNF);
    std::string type;
    std::string program;
    // A query that exits with 0 but prints an empty first line also counts as no association.
    if (!launcher::run({"xdg-mime", "query", "filetype", path}, &type) || firstLine(type).empty() ||
        !launcher::run({"xdg-mime", "query", "default", firstLine(type)}, &program) || firstLine(program).empty())
        return shellResult(SE_ERR_NOASSOC);
    std::u16string name = ostext::utf16(firstLine(program));
    // The size leaves out the terminator: 259 units still fit into MAX_PATH, 260 do not.
    if (name.size() >= MAX_PATH)
        return shellResult(SE_ERR_NOASSOC);
    if (result)
        std::copy(name.c_str(), name.c_str() + name.size() + 1, result);
    return shellResult(shellSuccess);
}

}  // namespace w32
