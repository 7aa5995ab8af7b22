#pragma once
// A notification centre that records what the gestures told it, installed
// for one test. Deliveries may come from the mailbox worker: the record is
// guarded, and a test can wait for a number of them.
#include "canvas/touch/gesture_notification_center.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class RecordingCentre : public ZnGestureNotificationCenter {
public:
    RecordingCentre() { install(this); }
    ~RecordingCentre() { install(nullptr); }

    void transformBegan() override { note("began"); }
    void transformChanged(float panX, float panY, float scale, float rotation, float centreX, float centreY) override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        changes.push_back(ZnGestureViewState{panX, panY, scale, rotation, centreX, centreY});
        calls.push_back("changed");
        m_changed.notify_all();
        // A gate the test may close to play a busy user-interface thread.
        m_changed.wait(lock, [&] { return !gateClosed; });
    }
    void transformEnded() override { note("ended"); }
    void doubleTapped() override { note("doubleTapped"); }

    void waitForChanges(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return changes.size() >= count; });
    }
    void setGate(bool closed)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            gateClosed = closed;
        }
        m_changed.notify_all();
    }
    std::vector<std::string> log()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return calls;
    }
    std::vector<ZnGestureViewState> states()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return changes;
    }

private:
    void note(const char* what)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        calls.push_back(what);
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> calls;
    std::vector<ZnGestureViewState> changes;
    bool gateClosed = false;
};
