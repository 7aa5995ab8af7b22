/*
 * Queues touch samples per device and runs them through the gestures on that device's worker.
 * postContact finds the set by id and appends to its queue; loop takes one sample at a time and
 * dispatch offers it to the claiming gesture, or to each in turn until one claims it. Suspending
 * empties the queue and leaves a reset for the worker. The tracker's lock is taken before a set's
 * lock, and a set's lock is released while gestures run.
 */
#include "canvas/touch/gesture_tracker.h"

#include "foundation/threads/thread.h"
#include "platform/w32/w32.h"

#include <thread>

ZnGestureSet::ZnGestureSet()
{
    // The order counts: dispatch offers each unclaimed sample to the double tap first. That
    // gesture does not claim, so the free transform sees the sample too.
    m_gestures.push_back(std::make_unique<ZnTwoFingerDblTapGes>());
    m_gestures.push_back(std::make_unique<ZnTwoFingerFreeXformGes>());
}

ZnGestureSet::~ZnGestureSet() { stop(); }

void ZnGestureSet::start()
{
    if (m_worker)
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopRequested = false;
        m_finished = false;
    }
    // The flags are cleared before the thread starts, as its loop reads them at once. If the start
    // fails, m_worker is emptied so that stop does not wait for a loop that never ran.
    m_worker = std::make_unique<kyThread::Thread>(run, this);
    if (m_worker->start().code() != 0)
        m_worker.reset();
}

void ZnGestureSet::stop()
{
    if (!m_worker)
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopRequested = true;
    }
    m_wake.notify_all();
    // The worker may be waiting for this thread to take a gesture message
    // it sent (to the main window): serve sent messages until it has left.
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_finished)
                break;
        }
        w32::MSG message;
        // Peeking makes Windows run the handlers of messages sent to this thread; PM_NOREMOVE
        // leaves posted messages in the queue for the normal message loop.
        w32::PeekMessageW(&message, nullptr, 0, 0, w32::PM_NOREMOVE);
        std::this_thread::yield();
    }
    m_worker->wait();
    m_worker.reset();
}

void ZnGestureSet::post(const ZnTouchContact& contact)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_suspended)
            return;
        m_queue.push_back(contact);
    }
    m_wake.notify_all();
}

void ZnGestureSet::suspend()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_suspended = true;
        // Marked here and carried out in loop, because the gestures belong to the worker's thread.
        m_resetPending = true;
        // Samples queued before the suspension are dropped as well.
        m_queue.clear();
    }
    m_wake.notify_all();
}

void ZnGestureSet::resume()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A pending reset stays pending, so even a suspend followed at once by a resume resets the
    // gestures before the next sample.
    m_suspended = false;
}

void ZnGestureSet::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_worker)
        return;
    // An empty queue is not enough: m_busy covers the sample already taken out but still being
    // dispatched. A stop request also ends the wait, as the remaining samples will not be
    // dispatched.
    m_idle.wait(lock, [&] { return (m_queue.empty() && !m_resetPending && !m_busy) || m_stopRequested; });
}

void ZnGestureSet::run(void* data) { static_cast<ZnGestureSet*>(data)->loop(); }

void ZnGestureSet::loop()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopRequested || m_resetPending || !m_queue.empty(); });
        if (m_stopRequested)
            break;
        m_busy = true;
        if (m_resetPending) {
            m_resetPending = false;
            // Gestures may send messages and wait for another thread, so they run without the lock
            // and post is not held up.
            lock.unlock();
            resetGestures();
        } else {
            const ZnTouchContact contact = m_queue.front();
            m_queue.pop_front();
            const bool suspended = m_suspended;
            lock.unlock();
            if (!suspended)
                dispatch(contact);
        }
        lock.lock();
        m_busy = false;
        m_idle.notify_all();
    }
    m_finished = true;
    m_idle.notify_all();
}

void ZnGestureSet::resetGestures()
{
    m_claimed = nullptr;
    for (const auto& gesture : m_gestures)
        gesture->reset();
}

void ZnGestureSet::dispatch(const ZnTouchContact& contact)
{
    if (m_claimed) {
        // The sample with which a gesture lets go is not offered to the others; they start again
        // from the next one.
        if (!m_claimed->handleContact(contact))
            m_claimed = nullptr;
        return;
    }
    for (const auto& gesture : m_gestures)
        if (gesture->handleContact(contact)) {
            m_claimed = gesture.get();
            // The other gestures lose what they had gathered, so they cannot finish from samples
            // seen before the claim.
            for (const auto& other : m_gestures)
                if (other.get() != m_claimed)
                    other->reset();
            return;
        }
}

ZnGestureTracker& ZnGestureTracker::instance()
{
    // Never destroyed: the tablet library's threads may post until exit.
    static ZnGestureTracker* tracker = new ZnGestureTracker;
    return *tracker;
}

ZnGestureTracker::~ZnGestureTracker()
{
    std::map<int, std::unique_ptr<ZnGestureSet>> sets;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        sets.swap(m_sets);
    }
    // Destroying a set stops its worker and may run message handlers, so it happens after the
    // tracker's lock is released; a handler that calls the tracker could not take it otherwise.
    sets.clear();
}

int ZnGestureTracker::registerDevice(int unused)
{
    auto set = std::make_unique<ZnGestureSet>();
    // Started before it enters the map, so a posted contact finds a set that has already been
    // started.
    set->start();
    std::lock_guard<std::mutex> lock(m_lock);
    const int id = m_nextId++;
    m_registeredIds[id] = unused;
    m_sets[id] = std::move(set);
    return id;
}

void ZnGestureTracker::unregisterDevice(int id)
{
    std::unique_ptr<ZnGestureSet> set;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_registeredIds.erase(id);
        auto it = m_sets.find(id);
        if (it == m_sets.end())
            return;
        // Taken out of the map first: later contacts for this id are dropped, and stop runs
        // without the tracker's lock. An unknown or already removed id does nothing.
        set = std::move(it->second);
        m_sets.erase(it);
    }
    set->stop();
}

void ZnGestureTracker::postContact(int id, const ZnTouchContact& contact)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_sets.find(id);
    // Posting under the tracker's lock keeps unregisterDevice from removing the set halfway
    // through.
    if (it != m_sets.end())
        it->second->post(contact);
}

void ZnGestureTracker::suspendGestures()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& entry : m_sets)
        entry.second->suspend();
}

void ZnGestureTracker::resumeGestures()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& entry : m_sets)
        entry.second->resume();
}

void ZnGestureTracker::waitUntilIdle(int id)
{
    ZnGestureSet* set = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_sets.find(id);
        if (it != m_sets.end())
            set = it->second.get();
    }
    // Waits without the tracker's lock so that devices can go on posting. The id must stay
    // registered until this returns.
    if (set)
        set->waitUntilIdle();
}

std::size_t ZnGestureTracker::setCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_sets.size();
}
