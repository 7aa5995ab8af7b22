/*
 * Tests the start-up mutex when it is free and when another process holds its lock file. The held
 * case makes the mutex once to learn the file's path, hands that path to a LockHolder, and moves a
 * manual clock so that the wait runs out without real time passing.
 */
#include "app/startup/startup_mutex.h"

#include "app/testing/private_environment.h"
#include "foundation/core/program_clock.h"
#include "platform/os/named_mutex.h"
#include "platform/os/tests/lock_holder.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// The lock file behind the start-up mutex, found after it was made once.
std::string startupLockFile(const std::string& folder)
{
    // Stays empty when the folder cannot be opened or no name contains "startup"; the caller
    // asserts on that.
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
    // The clock may move only once the waiter sleeps on it. Moved earlier, the step could fall
    // before the wait began, and the join below would then hang.
    while (!done && clock.clock().sleeperCount() == 0)
        std::this_thread::yield();
    if (!done)
        clock.advanceMilliseconds(stepMilliseconds);
    // held is a plain bool; the join orders the waiter's write before this read.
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

    LockHolder holder(lockFile);
    ASSERT_TRUE(holder.held());

    kyOS::ScopedManualClock clock;
    ZnStartupMutex mutex;
    EXPECT_FALSE(acquireOnClock(mutex, clock, ZnStartupMutex::kWaitMilliseconds));
    EXPECT_FALSE(mutex.held());

    holder.release();
    EXPECT_TRUE(acquireOnClock(mutex, clock, ZnStartupMutex::kWaitMilliseconds));
}

}  // namespace
