#pragma once
// kyThread::AsyncTask: a shared task whose run executes on the one
// background worker of the program, while the notice that it has finished
// (the finished signal) is delivered on the main thread, from the idle-task
// list. Tasks run one after another in the order in which they were started.
//
// start, the reference count and the finished callbacks belong to the main
// thread; the worker only calls run and then publishes done.

#include "foundation/core/callback_signal.h"
#include "foundation/core/reference_count.h"

#include <atomic>

namespace kyThread {

class AsyncTask : public ky::ReferenceCount {
public:
    AsyncTask() = default;
    // Disconnects every callback of finished.
    ~AsyncTask() override;

    // The task's work, on the worker thread. An exception that leaves it is
    // reported and ends only this task.
    virtual void run() = 0;

    // Hands the task to the worker; main thread only. The task is kept
    // alive until its finished notice has been delivered.
    void start();

    void setDone() { m_done.store(true, std::memory_order_release); }
    bool isDone() const { return m_done.load(std::memory_order_acquire); }

    // Emitted on the main thread, during an idle pass, with this task
    // (callbacks are kyRTB::FunctionArg<AsyncTask*>).
    kyRTB::Signal finished;

private:
    std::atomic<bool> m_done{false};
};

}  // namespace kyThread
