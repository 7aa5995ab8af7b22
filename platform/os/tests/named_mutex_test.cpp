/*
 * Covers named and unnamed mutexes: ownership by handle and thread, counted waits, bad handles,
 * and a lock held by another process. Each test points QM_RUNTIME_DIR at a private folder, where
 * the lock files behind the names are kept. Waits that have to sleep are run on a second thread
 * under a manual clock, so a timeout of seconds is checked exactly and takes hardly any real time.
 */
#include "platform/os/named_mutex.h"

#include "foundation/core/program_clock.h"
#include "platform/os/tests/lock_holder.h"
#include "platform/os/tests/private_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

using namespace w32;

class NamedMutexTest : public ::testing::Test {
protected:
    // Keeps the lock files in the test's own folder, so its mutexes never meet those of a running
    // program or of another test.
    void SetUp() override { ::setenv("QM_RUNTIME_DIR", folder.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("QM_RUNTIME_DIR"); }

    // Runs a wait on another thread; once it sleeps, moves the manual clock
    // by step in one go. Answers the result and the program time it took.
    static DWORD waitOnClock(kyOS::ScopedManualClock& clock, HANDLE mutex, DWORD milliseconds,
                             std::int64_t stepMilliseconds, kyOS::ClockNanoseconds* took)
    {
        std::atomic<DWORD> result{WAIT_FAILED};
        std::atomic<bool> done{false};
        kyOS::ClockNanoseconds start = kyOS::clockNow();
        std::thread waiter([&] {
            result = WaitForSingleObject(mutex, milliseconds);
            done = true;
        });
        // The clock may move only once the waiter sleeps on it; a step taken earlier would pass
        // before the wait had begun. A wait that ends without sleeping sets done, which ends this
        // loop too.
        while (!done && clock.clock().sleeperCount() == 0)
            std::this_thread::yield();
        // A finished wait leaves the clock alone, so the time reported for it is 0.
        if (!done)
            clock.advanceMilliseconds(stepMilliseconds);
        waiter.join();
        *took = kyOS::clockNow() - start;
        return result;
    }

    PrivateFolder folder;
};

TEST_F(NamedMutexTest, ASecondHandleWaitsUntilTheOwnerReleases)
{
    HANDLE first = CreateMutexW(nullptr, TRUE, u"Local\\Quillmarch.Instance");
    HANDLE second = CreateMutexW(nullptr, FALSE, u"Local\\Quillmarch.Instance");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both handles are used on one thread, and the second still has to wait: owning the mutex
    // through one handle doesn't grant it through another.
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT);
    // Closing the owner's handle drops the lock without a release.
    CloseHandle(second);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    CloseHandle(first);
}

TEST_F(NamedMutexTest, TheOwnerMayWaitAgainAndMustReleaseAsOften)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"counted");
    HANDLE other = CreateMutexW(nullptr, FALSE, u"counted");
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    // Both variables start with values that the checks below reject, so each passes only if the
    // thread really stored its result.
    DWORD fromOtherThread = WAIT_FAILED;
    BOOL releasedByOtherThread = TRUE;
    // The same handle on another thread can neither take the mutex nor release it, so ownership
    // belongs to the thread as well as the handle.
    std::thread([&] {
        fromOtherThread = WaitForSingleObject(mutex, 0);
        releasedByOtherThread = ReleaseMutex(mutex);
    }).join();
    EXPECT_EQ(fromOtherThread, WAIT_TIMEOUT);
    EXPECT_FALSE(releasedByOtherThread);
    EXPECT_TRUE(ReleaseMutex(mutex));
    // Two waits and one release leave a count of one, so the mutex is still held. The second
    // release frees it and a third is refused.
    EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_OBJECT_0);
    CloseHandle(mutex);
    CloseHandle(other);
}

TEST_F(NamedMutexTest, UnnamedMutexesAreIndependentAndBadHandlesFail)
{
    HANDLE a = CreateMutexW(nullptr, TRUE, nullptr);
    HANDLE b = CreateMutexW(nullptr, FALSE, nullptr);
    // The first mutex is owned from the start. This wait would time out if two mutexes without a
    // name shared a lock.
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(a));
    EXPECT_TRUE(CloseHandle(b));
    int notAMutex = 0;
    // The address of an ordinary variable must be recognised as no mutex at all.
    EXPECT_EQ(WaitForSingleObject(&notAMutex, 0), WAIT_FAILED);
    EXPECT_FALSE(ReleaseMutex(nullptr));
    // A closed handle is refused without being read (it would be freed memory).
    EXPECT_FALSE(CloseHandle(a));
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_FAILED);
}

TEST_F(NamedMutexTest, RefusedRuntimeFolderGivesNoMutex)
{
    // Mode 0755 lets other users into the folder, so it is refused as a runtime folder and there
    // is nowhere to put the lock file.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"x"), nullptr);
}

TEST_F(NamedMutexTest, ALockHeldByAnotherProcessTimesOutOnProgramTimeAndDiesWithIt)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"held");
    ASSERT_NE(mutex, nullptr);
    // This must be the very file that the mutex named "held" locks, or the other process would
    // hold something unrelated and the first wait would succeed.
    std::string lockFile = folder.path() + "/mutex-held.lock";

    LockHolder holder(lockFile);
    ASSERT_TRUE(holder.held());

    kyOS::ScopedManualClock clock;
    kyOS::ClockNanoseconds took = 0;
    // A single step of 4000 ms lands exactly on the deadline, so the wait times out with exactly
    // that much program time gone.
    EXPECT_EQ(waitOnClock(clock, mutex, 4000, 4000, &took), WAIT_TIMEOUT);
    EXPECT_EQ(took, 4000 * kyOS::nanosecondsPerMillisecond);

    holder.release();
    // With the other process gone, the first attempt gets the lock. The waiter never sleeps, the
    // clock isn't moved and the time taken is 0.
    EXPECT_EQ(waitOnClock(clock, mutex, 4000, 4000, &took), WAIT_OBJECT_0);
    EXPECT_EQ(took, 0);
    CloseHandle(mutex);
}

}  // namespace
