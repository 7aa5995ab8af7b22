#pragma once
// kyThread::Thread: an operating-system thread that runs either a plain
// function or the no-argument callbacks connected to its run signal. Every
// thread starts with the process defaults (no name, priority or stack size
// of its own). A Thread is started once; wait joins it once; destroying a
// started Thread leaves the thread running, detached.

#include "foundation/core/error.h"

namespace kyRTB {
class Signal;
}

namespace kyThread {

using ThreadFunction = void (*)(void* data);

class Thread {
public:
    // Callback form: connect kyRTB::FunctionVoid objects to runSignal()
    // before start.
    Thread();
    // Function form: start calls function(data) on the new thread.
    Thread(ThreadFunction function, void* data);
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Null in the function form and after start.
    kyRTB::Signal* runSignal();
    // Code 0 on success; code 1 with "_beginthread() failed: <reason>" when
    // no thread could be created (the callbacks are then gone).
    kyUtil::Error start();
    // Joins the thread. Code 2 "cannot wait for a stopped thread" when it
    // is not started (or was already waited for).
    kyUtil::Error wait();

    class Impl;

private:
    Impl* m_impl;
};

// Starts function(data) on a thread nobody waits for; true when it started.
bool startDetached(ThreadFunction function, void* data);

}  // namespace kyThread
