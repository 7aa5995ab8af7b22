#pragma once
// kyUtil::IdleTask and kyUtil::IdleTasks: the program-wide list of small,
// shared tasks that the main thread runs one per call while it waits (on a
// progress dialog's timer tick, in the loop that waits for a background
// task). Background work reports back through it. Tasks take turns in
// insertion order; a task stays until it calls finish or is removed.
//
// Main thread only: nothing here is locked.

#include "foundation/core/callback_signal.h"
#include "foundation/core/reference_count.h"

namespace kyUtil {

class IdleTask : public ky::ReferenceCount {
public:
    ~IdleTask() override = default;
    // Does one short slice of work.
    virtual void run() = 0;

    // Asks the list to drop this task after its current run.
    void finish() { m_finished = true; }
    bool isFinished() const { return m_finished; }

private:
    bool m_finished = false;
};

class IdleTasks {
public:
    // The program-wide list, created on first use; it lives until exit.
    static IdleTasks& instance();

    virtual ~IdleTasks() = default;
    // Appends task unless it is already listed.
    virtual void add(ky::RefPtr<IdleTask> task) = 0;
    virtual void remove(IdleTask* task) = 0;
    // Runs the next task in turn, if any.
    virtual void runNext() = 0;
    virtual bool hasTasks() = 0;

    // Emitted with no argument when the list goes from empty to one task and
    // when it becomes empty again.
    kyRTB::Signal activeChanged;
};

}  // namespace kyUtil
