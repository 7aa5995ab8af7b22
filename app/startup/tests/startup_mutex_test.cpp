#include "app/startup/startup_mutex.h"

#include "app/testing/private_environment.h"
#include "foundation/core/program_clock.h"
#include "platform/os/named_mutex.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

extern char** environ;

namespace {

// The lock file behind the start-up mutex, found after it was made once.
std::string startupLockFile(const std::string& folder)
{
    std::string found;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name).find("startup") != std::string::npos)
                found = folder + "/" + entry->d_name;
        ::closedir(dir);
    }
    return found;
}

// Acquires on another thread; once it sleeps, moves the program clock by
// the step. Answers whether the mutex was obtained.
bool acquireOnClock(ZnStartupMutex& mutex, kyOS::ScopedManualClock& clock, std::int64_t stepMilliseconds)
{
    std::atomic<bool> done{false};
    bool held = false;
    std::thread waiter([&] {
        held = mutex.acquire();
        done = true;
    });
    while (!done && clock.clock().sleeperCount() == 0)
        std::this_thread::yield();
    if (!done)
        clock.advanceMilliseconds(stepMilliseconds);
    waiter.join();
    return held;
}

TEST(StartupMutex, FreeMutexIsTakenAndReleased)
{
    PrivateEnvironment home;
    ZnStartupMutex first;
    ASSERT_TRUE(first.acquire());
    first.release();
    EXPECT_FALSE(first.held());
    ZnStartupMutex second;
    EXPECT_TRUE(second.acquire());
}

TEST(StartupMutex, LockHeldByAnotherProcessBeyondFourSecondsLetsStartUpGoOn)
{
    PrivateEnvironment home;
    {
        ZnStartupMutex probe;
        ASSERT_TRUE(probe.acquire());
    }
    const std::string lockFile = startupLockFile(home.root() + "/runtime/quillmarch");
    ASSERT_FALSE(lockFile.empty());

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    const char* argv[] = {"sh", "-c", "exec 9>\"$0\" && flock 9 && echo held && exec sleep 600", lockFile.c_str(),
                          nullptr};
    pid_t holder = 0;
    ASSERT_EQ(::posix_spawnp(&holder, "sh", &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    char line[8] = {};
    ASSERT_GT(::read(ends[0], line, sizeof line - 1), 0);
    ::close(ends[0]);

    kyOS::ScopedManualClock clock;
    ZnStartupMutex mutex;
    EXPECT_FALSE(acquireOnClock(mutex, clock, ZnStartupMutex::kWaitMilliseconds));
    EXPECT_FALSE(mutex.held());

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(acquireOnClock(mutex, clock, ZnStartupMutex::kWaitMilliseconds));
}

}  // namespace
