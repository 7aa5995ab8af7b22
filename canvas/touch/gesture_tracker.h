#pragma once
// ZnGestureTracker: one gesture set per registered touch device. Each set
// takes the device's samples in arrival order on a worker thread of its
// own and offers them to its gestures (the double tap, then the free
// transform); a gesture that claims the stream gets every sample until it
// lets go. While the pen or mouse is pressed on the canvas, or the main
// window is disabled, every set is suspended and its samples are dropped.
//
// Devices register, post and unregister from any thread (the tablet
// library calls back on threads of its own): the tracker's map and each
// set's queue are guarded. A suspension's reset of the gestures is carried
// out by the set's worker before its next sample, so it never runs beside a
// dispatch.
#include "canvas/controller/gesture_suspension.h"
#include "canvas/touch/gestures.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace kyThread {
class Thread;
}

class ZnGestureSet {
public:
    ZnGestureSet();
    // Stops the worker first.
    ~ZnGestureSet();
    ZnGestureSet(const ZnGestureSet&) = delete;
    ZnGestureSet& operator=(const ZnGestureSet&) = delete;

    void start();
    // Waits for the worker to leave, serving the messages it sends to this
    // thread meanwhile.
    void stop();
    // Dropped while suspended.
    void post(const ZnTouchContact& contact);
    void suspend();
    void resume();
    // Blocks until every sample posted so far has been dispatched (and a
    // pending reset carried out).
    void waitUntilIdle();

    // One sample through the gestures; the worker's step.
    void dispatch(const ZnTouchContact& contact);
    const std::vector<std::unique_ptr<ZnGesture>>& gestures() const { return m_gestures; }

private:
    static void run(void* data);
    void loop();
    void resetGestures();

    std::vector<std::unique_ptr<ZnGesture>> m_gestures;
    ZnGesture* m_claimed = nullptr;
    std::unique_ptr<kyThread::Thread> m_worker;

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<ZnTouchContact> m_queue;
    bool m_stopRequested = false;
    bool m_suspended = false;
    bool m_resetPending = false;
    bool m_busy = false;
    bool m_finished = false;  // the worker has left its loop
};

class ZnGestureTracker : public ZnGestureSuspension {
public:
    // Made on first use; lives to the end of the process.
    static ZnGestureTracker& instance();

    ZnGestureTracker() = default;
    ~ZnGestureTracker() override;

    // A new set with a running worker; its id.
    int registerDevice(int unused = 0);
    void unregisterDevice(int id);
    // Dropped when no set has the id.
    void postContact(int id, const ZnTouchContact& contact);
    void suspendGestures() override;
    void resumeGestures() override;

    // For tests: waits until the set has dispatched what was posted.
    void waitUntilIdle(int id);
    std::size_t setCount();

private:
    std::mutex m_lock;
    std::map<int, int> m_registeredIds;
    std::map<int, std::unique_ptr<ZnGestureSet>> m_sets;
    int m_nextId = 0;
};
