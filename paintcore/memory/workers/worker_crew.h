#pragma once

// Worker threads kept between the jobs of one owner (a shader's tile-by-tile
// draws, a warp's renders, a fill's finishing passes), so that a piece of
// work handed over in many small jobs starts its threads once instead of
// once a job.
//
// On a busy machine a woken thread may not run for a while: a job is shared
// only with the threads that start it while the caller still works on it,
// so the caller never waits for a thread that has not begun. The job itself
// takes its work from a shared counter, so it is done whole however many
// threads take part. For the same reason the crew's end tells its threads
// to stop and does not wait for them: a thread asleep on a busy machine may
// not run for a while, and it holds nothing of its owner's.
//
// Between jobs a thread first watches for the next one for a short while,
// yielding its processor all along, before it sleeps: the jobs of a render
// follow one another closely, and a thread that is still awake needs no
// wake-up from the caller.

#include "foundation/threads/thread.h"

#include <cstdint>
#include <memory>

namespace paintcore {

class WorkerCrew {
public:
    // seat is 0 on the caller and 1 .. Size() on the crew's threads, one
    // seat a thread, so that a job may keep scratch memory per seat.
    using Job = void (*)(void* data, int seat);

    // What the crew does once a job has kept its caller waiting for the
    // crew's threads longer than the caller worked on it.
    enum class LongWait {
        // Nothing: the next job is shared again (an owner of many unrelated
        // jobs, for which one long wait says little about the next).
        ShareAgain,
        // Every later job runs on the caller alone: the machine is keeping
        // the threads from running, and for the owner's few closely
        // following jobs it will go on doing so.
        StayAlone,
    };

    // How long a thread watches for the next job before it sleeps.
    enum class Watching {
        // A short while: enough for jobs that follow one another closely.
        Briefly,
        // Long enough to span a step of a gesture, for an owner whose jobs
        // come once a step with other work between them: a sleeper costs
        // the caller a wake-up, a system call that may take as long as a
        // good part of a job's share.
        AcrossSteps,
    };

    // Up to `helpers` threads; fewer when some cannot be started (see
    // StartThread).
    explicit WorkerCrew(int helpers, LongWait longWait = LongWait::ShareAgain, Watching watching = Watching::Briefly);
    // Tells every thread to stop; does not wait for them.
    ~WorkerCrew();
    WorkerCrew(const WorkerCrew&) = delete;
    WorkerCrew& operator=(const WorkerCrew&) = delete;

    int Size() const { return size; }
    // Whether later jobs stay on the caller (LongWait::StayAlone only).
    bool Alone() const { return alone; }
    // Runs job(data, 0) on the caller and job(data, seat) on at most
    // `helpers` crew threads, those that start it before the caller's own
    // run has returned: threads still watching for a job first, and as many
    // sleeping ones woken as make up `helpers`. Returns when every run that
    // started has finished. One call at a time.
    void RunAlongside(Job job, void* data, int helpers);

    // Starts a kept worker thread: the crew's, and the polygon shader's
    // bands. Tests replace the starter (null puts the real one back) to see
    // a thread that cannot be started.
    using Starter = kyUtil::Error (*)(kyThread::Thread& thread);
    static kyUtil::Error StartThread(kyThread::Thread& thread);
    static void SetThreadStarter(Starter starter);

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
    int size = 0;
    LongWait longWait;
    bool alone = false;
};

}  // namespace paintcore
