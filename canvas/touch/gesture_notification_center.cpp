/*
 * Carries gesture results from the recogniser's thread to the view. beginTransform tells the begin
 * and starts a detached worker, postTransform overwrites the mailbox's single state, and the
 * worker hands the newest one to transformChanged. endTransform retires the worker and tells the
 * end. The mailbox lock guards the slot, the current worker and the worker count. The
 * window-message centre sends each result to the main window, where applyGestureMessage turns it
 * into a controller call.
 */
#include "canvas/touch/gesture_notification_center.h"

#include "canvas/controller/sketch_view_controller.h"
#include "foundation/threads/thread.h"
#include "platform/w32/w32.h"

#include <condition_variable>
#include <mutex>

namespace {

ZnGestureNotificationCenter* g_installed = nullptr;
ZnWinGestureNotificationCenter::MainWindowQuery g_mainWindow = nullptr;

w32::HWND mainWindow() { return g_mainWindow ? static_cast<w32::HWND>(g_mainWindow()) : nullptr; }

// SendMessageW returns after the window has handled the message, so lParam may point to the
// sender's stack, and the sending thread waits that long.
void sendToMainWindow(unsigned message, const void* lParam)
{
    if (w32::HWND window = mainWindow())
        w32::SendMessageW(window, message, 0, reinterpret_cast<w32::LPARAM>(lParam));
}

}  // namespace

ZnGestureNotificationCenter& ZnGestureNotificationCenter::instance()
{
    if (g_installed)
        return *g_installed;
    // Lives to the end of the process: mailbox workers may still be leaving.
    static ZnWinGestureNotificationCenter* centre = new ZnWinGestureNotificationCenter;
    return *centre;
}

void ZnGestureNotificationCenter::install(ZnGestureNotificationCenter* centre) { g_installed = centre; }

// Shared by the centre and its workers, so a worker that leaves late never
// touches a centre that has gone.
struct ZnGestureNotificationCenter::Mailbox {
    std::mutex lock;
    std::condition_variable wake;
    ZnGestureViewState state;
    bool full = false;
    Worker* current = nullptr;  // the worker of the running transform
    int workers = 0;            // started and not yet left
};

// Each worker has a flag of its own, so a worker still inside a delivery
// when its transform ends never delivers the next transform's states.
struct ZnGestureNotificationCenter::Worker {
    ZnGestureNotificationCenter* centre;
    std::shared_ptr<Mailbox> mailbox;
    bool running = true;
};

ZnGestureNotificationCenter::ZnGestureNotificationCenter() : m_mailbox(std::make_shared<Mailbox>()) {}

ZnGestureNotificationCenter::~ZnGestureNotificationCenter()
{
    stopWorker();
    std::unique_lock<std::mutex> lock(m_mailbox->lock);
    // Waits on the count and not on current, which stopWorker has just cleared: workers of several
    // ended transforms may still be on their way out.
    m_mailbox->wake.wait(lock, [&] { return m_mailbox->workers == 0; });
}

// The begin is told before the worker exists, so no state of this transform can overtake it. A
// worker left from a transform that was not ended is retired first.
void ZnGestureNotificationCenter::beginTransform()
{
    transformBegan();
    stopWorker();
    // The thread takes ownership of the worker and frees it on leaving; if the thread does not
    // start, it is freed here.
    auto* worker = new Worker{this, m_mailbox};
    {
        std::lock_guard<std::mutex> lock(m_mailbox->lock);
        m_mailbox->full = false;
        m_mailbox->current = worker;
        // Counted before the thread starts, so the destructor also waits for a worker that has not
        // run yet.
        ++m_mailbox->workers;
    }
    if (!kyThread::startDetached(runMailbox, worker)) {
        std::lock_guard<std::mutex> lock(m_mailbox->lock);
        m_mailbox->current = nullptr;
        --m_mailbox->workers;
        delete worker;
    }
}

void ZnGestureNotificationCenter::postTransform(const ZnGestureViewState& state)
{
    {
        std::lock_guard<std::mutex> lock(m_mailbox->lock);
        // Three posts during one slow delivery leave the third state in the slot; the first two
        // are dropped.
        m_mailbox->state = state;
        m_mailbox->full = true;
    }
    // Old workers and the destructor wait on the same condition, so waking a single waiter could
    // miss the current worker.
    m_mailbox->wake.notify_all();
}

// The flag is not used: a cancelled transform ends like a finished one. A delivery already under
// way is not waited for.
void ZnGestureNotificationCenter::endTransform(bool)
{
    stopWorker();
    transformEnded();
}

// Clearing running and current under one lock keeps current from pointing to a freed worker, since
// a worker frees itself after seeing running false.
void ZnGestureNotificationCenter::stopWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_mailbox->lock);
        if (m_mailbox->current)
            m_mailbox->current->running = false;
        m_mailbox->current = nullptr;
        m_mailbox->full = false;
    }
    m_mailbox->wake.notify_all();
}

void ZnGestureNotificationCenter::runMailbox(void* data)
{
    std::unique_ptr<Worker> self(static_cast<Worker*>(data));
    const std::shared_ptr<Mailbox> mailbox = self->mailbox;
    for (;;) {
        ZnGestureViewState state;
        {
            std::unique_lock<std::mutex> lock(mailbox->lock);
            mailbox->wake.wait(lock, [&] { return !self->running || mailbox->full; });
            // Tested before the slot is read, so a retired worker leaves even when a state is
            // waiting.
            if (!self->running) {
                --mailbox->workers;
                mailbox->wake.notify_all();
                return;
            }
            state = mailbox->state;
            mailbox->full = false;
        }
        // Delivered from a copy with the lock released, so postTransform can refill the slot while
        // the window redraws.
        self->centre->transformChanged(state.panX, state.panY, state.scale, state.rotation, state.centreX,
                                       state.centreY);
    }
}

void ZnWinGestureNotificationCenter::setMainWindowQuery(MainWindowQuery query) { g_mainWindow = query; }

void ZnWinGestureNotificationCenter::transformBegan() { sendToMainWindow(kTransformBegan, nullptr); }

void ZnWinGestureNotificationCenter::transformChanged(float panX, float panY, float scale, float rotation,
                                                      float centreX, float centreY)
{
    const float values[6] = {panX, panY, scale, rotation, centreX, centreY};
    sendToMainWindow(kTransformChanged, values);
}

void ZnWinGestureNotificationCenter::transformEnded() { sendToMainWindow(kTransformEnded, nullptr); }

void ZnWinGestureNotificationCenter::doubleTapped() { sendToMainWindow(kDoubleTapped, nullptr); }

bool applyGestureMessage(ZnSketchViewController* controller, unsigned message, const void* lParam)
{
    // The range test relies on the four message numbers being consecutive, and it leaves the
    // double tap as the default case below. Without a controller the message still counts as
    // handled.
    if (message < ZnWinGestureNotificationCenter::kTransformBegan ||
        message > ZnWinGestureNotificationCenter::kDoubleTapped)
        return false;
    if (!controller)
        return true;
    switch (message) {
    case ZnWinGestureNotificationCenter::kTransformBegan:
        controller->beginGesture();
        break;
    case ZnWinGestureNotificationCenter::kTransformChanged:
        // The array holds pan x, pan y, scale, rotation and centre; the controller takes the scale
        // first, hence the changed order.
        if (const auto* v = static_cast<const float*>(lParam))
            controller->applyGestureTransform(v[2], v[0], v[1], v[3], v[4], v[5]);
        break;
    case ZnWinGestureNotificationCenter::kTransformEnded:
        controller->endGesture(true);
        break;
    default:
        controller->fitToWindow();
        break;
    }
    return true;
}
