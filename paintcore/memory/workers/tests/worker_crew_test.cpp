// The kept workers: however many threads join a job, or however late, its
// work is done once, each run on a seat of its own, and no run of it is
// still going when the call returns (its data lives on the caller's stack).

#include "paintcore/memory/workers/worker_crew.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

using namespace paintcore;

namespace {

struct Work {
    std::atomic<int> next{0};
    std::array<std::atomic<int>, 64> done{};
    std::atomic<int> inside{0};
    // Which seats have a run under way: each is taken by one run at a time.
    std::array<std::atomic<int>, 16> seated{};
    std::atomic<int> badSeats{0};
    std::atomic<int> runs{0};
    bool slow = false;
};

void drain(void* data, int seat)
{
    Work& w = *static_cast<Work*>(data);
    ++w.runs;
    ++w.inside;
    if (seat < 0 || seat >= static_cast<int>(w.seated.size()) || w.seated[static_cast<size_t>(seat)]++ != 0)
        ++w.badSeats;
    for (int k = w.next.fetch_add(1); k < static_cast<int>(w.done.size()); k = w.next.fetch_add(1)) {
        if (w.slow)
            std::this_thread::yield();
        ++w.done[static_cast<size_t>(k)];
    }
    if (seat >= 0 && seat < static_cast<int>(w.seated.size()))
        --w.seated[static_cast<size_t>(seat)];
    --w.inside;
}

// However long its threads watch between jobs.
TEST(WorkerCrew, EveryJobIsDoneOnceAndNoRunOutlivesTheCall)
{
    for (const WorkerCrew::Watching watching : {WorkerCrew::Watching::Briefly, WorkerCrew::Watching::AcrossSteps}) {
        SCOPED_TRACE(watching == WorkerCrew::Watching::Briefly ? "briefly" : "across steps");
        WorkerCrew crew(7, WorkerCrew::LongWait::ShareAgain, watching);
        ASSERT_LE(crew.Size(), 7);
        for (int round = 0; round < 3000; ++round) {
            Work work;
            work.slow = round % 3 == 0;
            crew.RunAlongside(drain, &work, round % 9);
            EXPECT_EQ(work.inside.load(), 0) << "round " << round;
            EXPECT_EQ(work.badSeats.load(), 0) << "round " << round;
            for (const std::atomic<int>& d : work.done)
                ASSERT_EQ(d.load(), 1) << "round " << round;
        }
    }
}

// Threads still watching from the job before do not all pile onto a job
// that wants fewer: the ones beyond it would find nothing left to take.
TEST(WorkerCrew, AJobRunsOnNoMoreThreadsThanItAsksFor)
{
    WorkerCrew crew(7);
    for (int round = 0; round < 600; ++round) {
        const int helpers = round % 3;
        Work work;
        work.slow = true;
        crew.RunAlongside(drain, &work, helpers);
        EXPECT_LE(work.runs.load(), helpers + 1) << "round " << round;
    }
}

kyUtil::Error failingStart(kyThread::Thread&) { return kyUtil::Error(1); }

TEST(WorkerCrew, WithoutThreadsTheCallerDoesTheWholeJob)
{
    WorkerCrew::SetThreadStarter(failingStart);
    WorkerCrew crew(4);
    WorkerCrew::SetThreadStarter(nullptr);
    EXPECT_EQ(crew.Size(), 0);
    Work work;
    crew.RunAlongside(drain, &work, 4);
    for (const std::atomic<int>& d : work.done)
        EXPECT_EQ(d.load(), 1);
}

}  // namespace
