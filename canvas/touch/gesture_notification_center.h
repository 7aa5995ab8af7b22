#pragma once
// ZnGestureNotificationCenter: the bridge from the gesture workers to the
// user-interface thread that owns the view. Begin, end and double tap are
// told at once; transform changes go through a one-slot mailbox and a small
// worker of their own, so a recogniser never waits for a redraw and only
// the newest state is delivered.
#include "canvas/touch/gesture_view_state.h"

#include <memory>

class ZnGestureNotificationCenter {
public:
    // The process-wide centre: the installed one, else the window-message
    // one made on first use.
    static ZnGestureNotificationCenter& instance();
    // Tests put a centre of their own in place (null: the default again).
    static void install(ZnGestureNotificationCenter* centre);

    virtual void transformBegan() = 0;
    virtual void transformChanged(float panX, float panY, float scale, float rotation, float centreX,
                                  float centreY) = 0;
    virtual void transformEnded() = 0;
    virtual void doubleTapped() = 0;

    // Tells the begin and starts the mailbox worker.
    void beginTransform();
    // Replaces whatever the mailbox holds.
    void postTransform(const ZnGestureViewState& state);
    // Tells the end (a cancelled transform too, so the view always hears it
    // on its own thread) and stops the mailbox worker; a state it has not
    // taken yet is not delivered.
    void endTransform(bool cancelled);

protected:
    ZnGestureNotificationCenter();
    // Waits for the mailbox workers to leave (the process-wide centre is
    // never destroyed; a test's centre is).
    ~ZnGestureNotificationCenter();

private:
    struct Mailbox;
    struct Worker;
    static void runMailbox(void* data);
    void stopWorker();

    std::shared_ptr<Mailbox> m_mailbox;
};

// Sends each result to the main window (WM_APP + 11 .. + 14); nothing is
// sent while there is no main window.
class ZnWinGestureNotificationCenter : public ZnGestureNotificationCenter {
public:
    static constexpr unsigned kTransformBegan = 0x8000 + 11;
    static constexpr unsigned kTransformChanged = 0x8000 + 12;
    static constexpr unsigned kTransformEnded = 0x8000 + 13;
    static constexpr unsigned kDoubleTapped = 0x8000 + 14;

    using MainWindowQuery = void* (*)();
    // The shell answers with its main window's handle.
    static void setMainWindowQuery(MainWindowQuery query);

    void transformBegan() override;
    void transformChanged(float panX, float panY, float scale, float rotation, float centreX, float centreY) override;
    void transformEnded() override;
    void doubleTapped() override;
};

class ZnSketchViewController;
// What the main window does with the four messages: the view controller's
// gesture operations (begin, apply, end with a redraw, fit to the window).
// lParam of WM_APP + 12 points to the six floats; null is ignored. False
// for any other message.
bool applyGestureMessage(ZnSketchViewController* controller, unsigned message, const void* lParam);
