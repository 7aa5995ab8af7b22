#pragma once
// The two-finger gestures: the free transform (pan, zoom and, with canvas
// rotation on, rotate while two fingers move) and the double tap (fit the
// canvas to the window). Both are state machines. Each gesture owns its
// own state objects, so two gesture sets running on two workers never share
// a hold position.
#include "canvas/touch/free_transform_solver.h"
#include "canvas/touch/touch_contact.h"

#include <vector>

class ZnGesture {
public:
    virtual ~ZnGesture() = default;
    // True when the gesture claims the sample stream.
    virtual bool handleContact(const ZnTouchContact& contact) = 0;
    virtual void reset() = 0;
};

// Where a free transform starts from, and whether it may rotate: the
// current view controller's transform, half its view size as the centre,
// and whether its canvas can rotate. Tests put answers of their own in.
struct ZnGestureView {
    ZnGestureViewState (*state)() = nullptr;
    bool (*rotationEnabled)() = nullptr;
};
void setGestureView(const ZnGestureView& view);
ZnGestureViewState gestureViewState();
bool gestureRotationEnabled();

namespace tffxs {

class Context;

class State {
public:
    virtual ~State() = default;
    virtual bool handle(Context& context, const ZnTouchContact& c) = 0;
    virtual void enter() {}
    virtual void reset(Context& context);
};

class IdleState : public State {
public:
    bool handle(Context& context, const ZnTouchContact& c) override;
};

class OneFingerHoldState : public State {
public:
    bool handle(Context& context, const ZnTouchContact& c) override;
    ZnTouchContact held;
};

class TwoFingersHoldState : public State {
public:
    // Fingers this far apart on either axis (millimetres) spread the hold;
    // a spread hold starts the transform when a finger moves further than
    // kStartMove from where the hold began.
    static constexpr float kSpread = 25.0f;
    static constexpr float kStartMove = 8.0f;

    bool handle(Context& context, const ZnTouchContact& c) override;
    void reset(Context& context) override;
    void begin(const ZnTouchContact& a, const ZnTouchContact& b);

    ZnTouchContact startA, startB, currentA, currentB;
    bool active = false;
    bool spread = false;
    ZnFreeTransformSolver solver;
};

class Context {
public:
    virtual ~Context() = default;
    State* state = &idle;
    IdleState idle;
    OneFingerHoldState oneFinger;
    TwoFingersHoldState twoFingers;

    void switchTo(State& next)
    {
        next.enter();
        state = &next;
    }
};

}  // namespace tffxs

namespace tfdts {

namespace helper {

class _InternalState {
public:
    virtual ~_InternalState() = default;
    virtual double timeLimit() const = 0;
    void clear()
    {
        contacts.clear();
        startTime = -1.0;
    }
    const ZnTouchContact* find(int id) const;

    std::vector<ZnTouchContact> contacts;
    double startTime = -1.0;
};

// 0 done, 1 waiting, 2 failed.
class _WaitForDownState : public _InternalState {
public:
    double timeLimit() const override { return 0.15; }
    int handle(const ZnTouchContact& c);
};

class _WaitForUpState : public _InternalState {
public:
    double timeLimit() const override { return 0.12; }
    int handle(const ZnTouchContact& c);
};

}  // namespace helper

class Context;

class State {
public:
    virtual ~State() = default;
    virtual int handle(Context& context, const ZnTouchContact& c) = 0;
    virtual void enter() = 0;
};

class StateIdle : public State {
public:
    int handle(Context& context, const ZnTouchContact& c) override;
    void enter() override { waiter.clear(); }
    helper::_WaitForDownState waiter;
};

class StateDown1 : public State {
public:
    int handle(Context& context, const ZnTouchContact& c) override;
    void enter() override { waiter.clear(); }
    helper::_WaitForUpState waiter;
};

class StateUp1 : public State {
public:
    int handle(Context& context, const ZnTouchContact& c) override;
    void enter() override { waiter.clear(); }
    helper::_WaitForDownState waiter;
};

class StateDown2 : public State {
public:
    int handle(Context& context, const ZnTouchContact& c) override;
    void enter() override { waiter.clear(); }
    helper::_WaitForUpState waiter;
};

class Context {
public:
    virtual ~Context() = default;
    virtual void setState(State* next)
    {
        next->enter();
        state = next;
    }

    State* state = &idle;
    StateIdle idle;
    StateDown1 down1;
    StateUp1 up1;
    StateDown2 down2;
};

}  // namespace tfdts

class ZnTwoFingerDblTapGes : public ZnGesture, public tfdts::Context {
public:
    // Never claims: the double tap watches every sample the transform does
    // not hold.
    bool handleContact(const ZnTouchContact& contact) override;
    void reset() override { setState(&idle); }
};

class ZnTwoFingerFreeXformGes : public ZnGesture, public tffxs::Context {
public:
    bool handleContact(const ZnTouchContact& contact) override { return state->handle(*this, contact); }
    void reset() override { state->reset(*this); }
};
