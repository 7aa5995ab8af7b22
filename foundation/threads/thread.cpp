#include "foundation/threads/thread.h"

#include "foundation/core/callback_signal.h"
#include "foundation/core/exception_report.h"
#include "foundation/core/impl_base.h"
#include "foundation/files/file_error.h"

#include <pthread.h>

namespace kyThread {

class Thread::Impl : public ky::ImplBase {
public:
    ~Impl() override { delete runSignal; }

    ThreadFunction function = nullptr;
    void* data = nullptr;
    kyRTB::Signal* runSignal = nullptr;  // owned until start hands it over
    bool started = false;
    pthread_t handle{};
};

namespace {

// Handed to the new thread, which owns it from then on.
struct ThreadStart {
    ~ThreadStart() { delete callbacks; }

    ThreadFunction function;
    void* data;
    kyRTB::Signal* callbacks;
};

void* threadEntry(void* argument)
{
    auto* start = static_cast<ThreadStart*>(argument);
    // An exception leaving a thread would end the program; report it instead.
    try {
        if (start->function)
            start->function(start->data);
        else
            start->callbacks->emit();
    } catch (...) {
        kyUtil::reportCaughtException("kyThread: thread ended by an exception");
    }
    delete start;
    return nullptr;
}

}  // namespace

Thread::Thread() : m_impl(new Impl) { m_impl->runSignal = new kyRTB::Signal; }

Thread::Thread(ThreadFunction function, void* data) : m_impl(new Impl)
{
    m_impl->function = function;
    m_impl->data = data;
}

Thread::~Thread()
{
    if (m_impl->started)
        pthread_detach(m_impl->handle);
    delete m_impl;
}

kyRTB::Signal* Thread::runSignal() { return m_impl->runSignal; }

kyUtil::Error Thread::start()
{
    auto* record = new ThreadStart{m_impl->function, m_impl->data, m_impl->runSignal};
    m_impl->runSignal = nullptr;
    const int result = pthread_create(&m_impl->handle, nullptr, &threadEntry, record);
    if (result != 0) {
        delete record;
        return kyUtil::Error(1, "_beginthread() failed: %S", kyOS::systemErrorText(result).c_str());
    }
    m_impl->started = true;
    return kyUtil::Error();
}

kyUtil::Error Thread::wait()
{
    if (!m_impl->started)
        return kyUtil::Error(2, "cannot wait for a stopped thread");
    const int result = pthread_join(m_impl->handle, nullptr);
    m_impl->started = false;
    if (result != 0) {
        // The handle is given up whatever the outcome.
        pthread_detach(m_impl->handle);
        return kyUtil::Error(1, "WaitForSingleObject() failed: %S\n", kyOS::systemErrorText(result).c_str());
    }
    return kyUtil::Error();
}

bool startDetached(ThreadFunction function, void* data)
{
    Thread thread(function, data);
    return thread.start().code() == 0;
}

}  // namespace kyThread
