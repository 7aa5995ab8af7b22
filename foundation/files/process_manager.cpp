#include "foundation/files/process_manager.h"

#include "foundation/core/text_split.h"
#include "foundation/files/file_descriptor.h"
#include "foundation/files/file_error.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kyOS {

using kyString::IString;
using kyUtil::Error;

namespace {

bool existsOnDisk(const IString& path) { return ::access(path.asUTF8(), F_OK) == 0; }

// The name itself, else the name with ".exe" appended; empty when neither.
IString existingVariant(const IString& path)
{
    if (existsOnDisk(path))
        return path;
    IString withExe = path + IString(u".exe");
    return existsOnDisk(withExe) ? withExe : IString();
}

// Process ids of live (not yet ended) members of a process group.
bool groupHasLiveMembers(pid_t group)
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool live = false;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        std::string statPath = std::string("/proc/") + entry->d_name + "/stat";
        FileDescriptor fd(::open(statPath.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd.isOpen())
            continue;
        char buffer[512];
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer - 1);
        fd.close();
        if (n <= 0)
            continue;
        buffer[n] = '\0';
        // "pid (name) state ppid pgrp ..."; the name may hold anything.
        const char* close = std::strrchr(buffer, ')');
        char state = 0;
        long parent = 0, pgrp = 0;
        if (!close || std::sscanf(close + 1, " %c %ld %ld", &state, &parent, &pgrp) != 3)
            continue;
        if (pgrp == group && state != 'Z' && state != 'X') {
            live = true;
            break;
        }
    }
    ::closedir(proc);
    return live;
}

// Kills what the job left behind and waits until it has died. The leader
// is ended but not yet reaped, so the group id cannot have been reused.
void endJob(pid_t group)
{
    if (::kill(-group, SIGKILL) != 0)
        return;
    // A process blocked in the kernel may take a moment to die; do not wait
    // without end for one that never does.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (groupHasLiveMembers(group) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 0;
}

class PosixProcessManager : public ProcessManagerImpl {
public:
    Error start(const Arguments& arguments, const Filename& workingDirectory) override
    {
        StartResult started = startProcess(arguments, workingDirectory, false);
        if (started.process > 0) {
            // Reap the child when it ends, so that it never lingers.
            const pid_t pid = started.process;
            std::thread([pid] {
                while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        }
        return started.error;
    }

    RunResult runInJob(const Arguments& arguments, const Filename& workingDirectory) override
    {
        RunResult result;
        StartResult started = startProcess(arguments, workingDirectory, true);
        if (started.error.code() != 0) {
            result.error = started.error;
            return result;
        }
        const pid_t pid = started.process;
        siginfo_t info;
        int waited;
        while ((waited = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT)) != 0 && errno == EINTR) {
        }
        if (waited != 0)
            result.error = Error(1, u"waitid() failed: %S", lastErrorText().c_str());
        endJob(pid);
        int status = 0;
        pid_t reaped;
        while ((reaped = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (reaped == pid)
            result.exitCode = exitCodeOf(status);
        else if (result.error.code() == 0)
            result.error = Error(1, u"waitpid() failed: %S", lastErrorText().c_str());
        return result;
    }

    ProgramLookup findProgram(const Arguments& arguments) override
    {
        ProgramLookup lookup;
        if (arguments.empty()) {
            lookup.error = Error(2, "no executable specified");
            return lookup;
        }
        const IString& program = arguments[0];
        if (Filename(program).directory().isEmpty()) {
            const char* path = std::getenv("PATH");
            if (!path || !*path) {
                lookup.error = Error(3, "PATH environment variable not set.");
                return lookup;
            }
            kyUtil::IStringArray folders =
                kyUtil::split(IString(path, kyString::UTF8Encoding), pathListSeparator(), true);
            if (folders.empty()) {
                lookup.error = Error(3, "PATH environment variable is empty.");
                return lookup;
            }
            for (const IString& folder : folders) {
                lookup.path = existingVariant(Filename(folder, program).path());
                if (!lookup.path.isEmpty())
                    break;
            }
        } else {
            lookup.path = existingVariant(program);
        }
        if (lookup.path.isEmpty())
            lookup.error = Error(3, u"%S: program not found.", program.c_str());
        return lookup;
    }

    StartResult startProcess(const Arguments& arguments, const Filename& workingDirectory, bool asJob) override
    {
        StartResult result;
        ProgramLookup lookup = findProgram(arguments);
        if (lookup.error.code() != 0) {
            result.error = lookup.error;
            return result;
        }

        std::vector<std::string> texts;
        texts.emplace_back(lookup.path.asUTF8());
        for (int i = 1; i < arguments.size(); ++i)
            texts.emplace_back(arguments[i].asUTF8());
        std::vector<char*> argv;
        for (std::string& t : texts)
            argv.push_back(&t[0]);
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!workingDirectory.isEmpty())
            posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.path().asUTF8());
        if (!inheritStdHandles()) {
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        }

        // The child starts with no blocked signals and the default action
        // for SIGPIPE, whatever the calling thread had.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        if (asJob) {
            flags |= POSIX_SPAWN_SETPGROUP;
            posix_spawnattr_setpgroup(&attributes, 0);
        }
        posix_spawnattr_setflags(&attributes, flags);

        pid_t pid = 0;
        int failed = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            result.process = 0;
            result.error = Error(1, u"posix_spawn() failed: %S", systemErrorText(failed).c_str());
            return result;
        }
        result.process = pid;
        return result;
    }
};

std::atomic<ProcessManager*>& current()
{
    static std::atomic<ProcessManager*> manager{nullptr};
    return manager;
}

}  // namespace

ProcessManager::~ProcessManager() = default;

ProcessManager& ProcessManager::instance()
{
    ProcessManager* manager = current().load();
    if (manager)
        return *manager;
    static PosixProcessManager standard;
    ProcessManager* expected = nullptr;
    current().compare_exchange_strong(expected, &standard);
    return *current().load();
}

bool ProcessManager::install(ProcessManager* manager)
{
    ProcessManager* expected = nullptr;
    return manager && current().compare_exchange_strong(expected, manager);
}

}  // namespace kyOS
