#pragma once
// kyUtil::TaskStatus: what a background job and the user interface share
// about the job: its sizes, its progress fraction, whether it may still be
// cancelled, and its outcome state. Each side polls; every member is an
// atomic published with release and read with acquire, so a value seen on
// the other thread comes with everything written before it.

#include <atomic>

namespace kyUtil {

class TaskStatus {
public:
    enum State {
        finishedNormally = 0,
        failed = 1,
        cancelRequested = 2,
        notFinished = 3,
    };

    TaskStatus() = default;
    TaskStatus(const TaskStatus&) = delete;
    TaskStatus& operator=(const TaskStatus&) = delete;

    void setSize(int width, int height, int stepCount);
    // Copies the sizes from another record and marks the job started.
    void start(const TaskStatus& sizes);

    int width() const { return m_width.load(std::memory_order_acquire); }
    int height() const { return m_height.load(std::memory_order_acquire); }
    int stepCount() const { return m_stepCount.load(std::memory_order_acquire); }
    bool isStarted() const { return m_started.load(std::memory_order_acquire); }

    void setFractionDone(float fraction) { m_fractionDone.store(fraction, std::memory_order_release); }
    float fractionDone() const { return m_fractionDone.load(std::memory_order_acquire); }

    void setState(int state) { m_state.store(state, std::memory_order_release); }
    int state() const { return m_state.load(std::memory_order_acquire); }
    bool isCancelled() const { return state() == cancelRequested; }

    void setCancellable(bool cancellable) { m_cancellable.store(cancellable, std::memory_order_release); }
    bool isCancellable() const { return m_cancellable.load(std::memory_order_acquire); }

private:
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::atomic<int> m_stepCount{0};
    std::atomic<float> m_fractionDone{0.0f};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_cancellable{true};
    std::atomic<int> m_state{notFinished};
};

}  // namespace kyUtil
