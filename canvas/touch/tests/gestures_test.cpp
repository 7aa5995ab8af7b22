// The two-finger gestures dispatched sample by sample: when a hold starts,
// when a spread hold turns into a transform, what the solver reports
// (rotation snaps, zoom clamped while the pan follows the fingers), the
// double tap's timings, and a suspension ending a running transform.
#include "canvas/testing/test_view_controller.h"
#include "canvas/touch/gesture_tracker.h"
#include "canvas/touch/tests/recording_centre.h"
#include "paintcore/layers/view_transform.h"

#include <gtest/gtest.h>

#include "platform/w32/testing/w32test.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace {

ZnTouchContact finger(int id, int phase, float x, float y, float mmX, float mmY, double time = 0.0)
{
    ZnTouchContact c;
    c.id = id;
    c.phase = phase;
    c.x = x;
    c.y = y;
    c.physicalX = mmX;
    c.physicalY = mmY;
    c.confident = true;
    c.time = time;
    return c;
}

constexpr int kDown = ZnTouchContact::kDown, kMove = ZnTouchContact::kMoved, kUp = ZnTouchContact::kUp;

ZnGestureViewState startView() { return ZnGestureViewState{0.0f, 0.0f, 1.0f, 0.0f, 200.0f, 150.0f}; }
bool rotating() { return true; }

class Gestures : public ::testing::Test {
protected:
    void SetUp() override { setGestureView(ZnGestureView{startView, rotating}); }
    void TearDown() override { setGestureView(ZnGestureView()); }

    ZnTwoFingerFreeXformGes& transform() { return *static_cast<ZnTwoFingerFreeXformGes*>(set.gestures()[1].get()); }
    bool holdingTwo() { return transform().state == &transform().twoFingers; }

    RecordingCentre centre;
    ZnGestureSet set;
};

TEST_F(Gestures, ASecondFingerStartsAHoldOnlyTwentyFivePixelsFromTheFirst)
{
    set.dispatch(finger(1, kDown, 100, 100, 10, 10));
    set.dispatch(finger(2, kDown, 120, 100, 15, 10));
    EXPECT_FALSE(holdingTwo());
    set.dispatch(finger(2, kMove, 124.9f, 100, 16, 10));
    EXPECT_FALSE(holdingTwo());
    set.dispatch(finger(2, kMove, 125, 100, 16, 10));
    EXPECT_TRUE(holdingTwo());
}

TEST_F(Gestures, FingersCloseTogetherNeverTransformAndTheStayingOneKeepsItsHoldPosition)
{
    // 20 mm apart diagonally: 14 mm on each axis.
    set.dispatch(finger(1, kDown, 100, 100, 10, 10));
    set.dispatch(finger(2, kDown, 150, 150, 24, 24));
    ASSERT_TRUE(holdingTwo());
    set.dispatch(finger(1, kMove, 60, 100, 0, 10));
    set.dispatch(finger(2, kMove, 250, 250, 50, 50));
    EXPECT_EQ(centre.log(), std::vector<std::string>{});
    set.dispatch(finger(1, kUp, 60, 100, 0, 10));
    ASSERT_EQ(transform().state, &transform().oneFinger);
    EXPECT_EQ(transform().oneFinger.held.x, 150.0f);
}

TEST_F(Gestures, ASpreadHoldStartsTheTransformOnlyBeyondEightMillimetres)
{
    set.dispatch(finger(1, kDown, 100, 100, 10, 10));
    set.dispatch(finger(2, kDown, 300, 100, 60, 10));
    set.dispatch(finger(2, kMove, 310, 100, 68.0f, 10));
    EXPECT_EQ(centre.log(), std::vector<std::string>{});
    set.dispatch(finger(2, kMove, 311, 100, 68.1f, 10));
    EXPECT_EQ(centre.log(), std::vector<std::string>{"began"});
    // The double tap was reset when the transform claimed the stream.
    auto& tap = *static_cast<ZnTwoFingerDblTapGes*>(set.gestures()[0].get());
    EXPECT_EQ(tap.state, &tap.idle);
    // Lifting a finger ends it, not cancelled; a new second finger holds
    // afresh.
    set.dispatch(finger(1, kUp, 100, 100, 10, 10));
    EXPECT_EQ(centre.log(), (std::vector<std::string>{"began", "ended"}));
    set.dispatch(finger(3, kDown, 100, 300, 10, 60));
    ASSERT_TRUE(holdingTwo());
    EXPECT_EQ(transform().twoFingers.startA.x, 311.0f);
    EXPECT_FALSE(transform().twoFingers.active);
}

TEST_F(Gestures, TwoSetsKeepTheirHoldsApart)
{
    ZnGestureSet other;
    set.dispatch(finger(1, kDown, 100, 100, 10, 10));
    other.dispatch(finger(1, kDown, 300, 50, 60, 5));
    auto& mine = transform();
    auto& theirs = *static_cast<ZnTwoFingerFreeXformGes*>(other.gestures()[1].get());
    EXPECT_EQ(mine.oneFinger.held.x, 100.0f);
    EXPECT_EQ(theirs.oneFinger.held.x, 300.0f);
    other.dispatch(finger(1, kUp, 300, 50, 60, 5));
    EXPECT_EQ(theirs.state, &theirs.idle);
    EXPECT_EQ(mine.state, &mine.oneFinger);
}

TEST_F(Gestures, ASuspensionEndsARunningTransformAndDropsWhatFollows)
{
    set.start();
    set.post(finger(1, kDown, 100, 100, 10, 10));
    set.post(finger(2, kDown, 300, 100, 60, 10));
    set.post(finger(2, kMove, 320, 100, 70, 10));
    set.waitUntilIdle();
    EXPECT_EQ(centre.log(), std::vector<std::string>{"began"});
    set.suspend();
    set.post(finger(2, kMove, 400, 100, 90, 10));
    set.waitUntilIdle();
    EXPECT_EQ(centre.log(), (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(transform().state, &transform().idle);
    set.resume();
    set.post(finger(2, kMove, 420, 100, 95, 10));
    set.waitUntilIdle();
    EXPECT_EQ(centre.log(), (std::vector<std::string>{"began", "ended"}));
    set.stop();
}

// The canvas's pen routing suspends the installed tracker on a press and
// resumes it on the release.
TEST_F(Gestures, APenPressOnTheCanvasEndsTheTransformAndHoldsGesturesUntilItLifts)
{
    TestViewController view;
    ZnGestureTracker tracker;
    ZnGestureSuspension::install(&tracker);
    const int id = tracker.registerDevice(0);
    tracker.postContact(id, finger(1, kDown, 100, 100, 10, 10));
    tracker.postContact(id, finger(2, kDown, 300, 100, 60, 10));
    tracker.postContact(id, finger(2, kMove, 320, 100, 70, 10));
    tracker.waitUntilIdle(id);
    ASSERT_EQ(centre.log(), std::vector<std::string>{"began"});
    const ZnPenEvent pen(50, 50, 0.5f, 0, ZnPenEvent::kPen, 1.0f);
    view.router().onPenDown(pen);
    tracker.waitUntilIdle(id);
    EXPECT_EQ(centre.log(), (std::vector<std::string>{"began", "ended"}));
    tracker.postContact(id, finger(1, kDown, 100, 100, 10, 10));
    tracker.postContact(id, finger(2, kDown, 300, 100, 60, 10));
    tracker.postContact(id, finger(2, kMove, 340, 100, 75, 10));
    tracker.waitUntilIdle(id);
    EXPECT_EQ(centre.log().size(), 2u) << "nothing while the pen is down";
    view.router().onPenUp(pen);
    tracker.postContact(id, finger(3, kDown, 100, 100, 10, 10));
    tracker.postContact(id, finger(4, kDown, 300, 100, 60, 10));
    tracker.postContact(id, finger(4, kMove, 340, 100, 75, 10));
    tracker.waitUntilIdle(id);
    EXPECT_EQ(centre.log().back(), "began") << "gestures again once it lifted";
    tracker.unregisterDevice(id);
    EXPECT_EQ(tracker.setCount(), 0u);
    ZnGestureSuspension::install(nullptr);
}

// The window-message centre, noting when a begin is on its way.
class SendingCentre : public ZnWinGestureNotificationCenter {
public:
    SendingCentre() { install(this); }
    ~SendingCentre() { install(nullptr); }
    void transformBegan() override
    {
        sending = true;
        ZnWinGestureNotificationCenter::transformBegan();
    }
    std::atomic<bool> sending{false};
};

w32::HWND g_mainWindow = nullptr;
void* mainWindow() { return g_mainWindow; }

// The worker sends the begin to the main window on this thread and waits;
// stopping its set from this thread must not wait for it forever.
TEST(GestureSet, StoppingServesTheMessageItsWorkerWaitsOn)
{
    setGestureView(ZnGestureView{startView, rotating});
    w32test::Spy spy;
    g_mainWindow = spy.create(w32::WS_POPUP, 0, 0, 100, 100);
    ZnWinGestureNotificationCenter::setMainWindowQuery(mainWindow);
    SendingCentre centre;
    ZnGestureSet set;
    set.start();
    set.post(finger(1, kDown, 100, 100, 10, 10));
    set.post(finger(2, kDown, 300, 100, 60, 10));
    set.post(finger(2, kMove, 320, 100, 70, 10));
    while (!centre.sending)
        std::this_thread::yield();
    set.stop();
    EXPECT_EQ(spy.count(ZnWinGestureNotificationCenter::kTransformBegan, g_mainWindow), 1);
    ZnWinGestureNotificationCenter::setMainWindowQuery(nullptr);
    DestroyWindow(g_mainWindow);
    setGestureView(ZnGestureView());
}

TEST(FreeTransformSolver, RotationSnapsToNoughtAndHalfATurn)
{
    struct Case {
        float degrees;
        float reported;
    };
    for (const Case& c : {Case{2.0f, 0.0f}, Case{-2.0f, 0.0f}, Case{179.0f, 180.0f}, Case{45.0f, 45.0f}}) {
        ZnFreeTransformSolver solver;
        solver.begin(startView(), {100, 100}, {200, 100}, true);
        const float r = static_cast<float>(c.degrees * M_PI / 180.0);
        ASSERT_TRUE(solver.update({100, 100}, {100 + 100 * std::cos(r), 100 + 100 * std::sin(r)}) ||
                    c.reported == 0.0f);
        EXPECT_NEAR(solver.current().rotation, c.reported, 1e-3f) << c.degrees;
    }
    ZnFreeTransformSolver still;
    still.begin(startView(), {100, 100}, {200, 100}, false);
    still.update({100, 100}, {100, 200});
    EXPECT_EQ(still.current().rotation, 0.0f);
}

TEST(FreeTransformSolver, APinchPastTheLimitReportsThirtyWhileThePanFollowsTheFingers)
{
    const ZnGestureViewState start = startView();
    ZnFreeTransformSolver solver;
    const ZnFreeTransformSolver::Point a0{190, 150}, b0{200, 150};
    solver.begin(start, a0, b0, false);
    // The fingers end 400 pixels apart: a ratio of 40.
    const ZnFreeTransformSolver::Point a{170, 140}, b{570, 140};
    ASSERT_TRUE(solver.update(a, b));
    EXPECT_EQ(solver.current().scale, 30.0f);
    // The image point that lay under the first finger lies under it again
    // when the view is scaled by the fingers' own ratio (unrotated, as the
    // view controller keeps it, about the origin).
    paintcore::ViewTransform before;
    float x = a0.x, y = a0.y;
    before.ViewToImage(&x, &y, 0, false);
    paintcore::ViewTransform after = before;
    after.panX = solver.current().panX;
    after.panY = solver.current().panY;
    after.scaleX = after.scaleY = 40.0f;
    after.Update();
    after.ImageToView(&x, &y, 0, false);
    EXPECT_NEAR(x, a.x, 0.05f);
    EXPECT_NEAR(y, a.y, 0.05f);
}

TEST(FreeTransformSolver, SmallChangesAreNotReported)
{
    ZnFreeTransformSolver solver;
    solver.begin(startView(), {100, 100}, {200, 100}, true);
    EXPECT_FALSE(solver.update({101, 101}, {201, 101}));
    EXPECT_TRUE(solver.update({103, 100}, {203, 100}));
}

// A two-finger tap: both down `apart` seconds apart from `t`, both up
// `lift` seconds after the later down.
void tap(ZnGestureSet& set, double t, double apart, double lift, int firstId = 1)
{
    set.dispatch(finger(firstId, kDown, 100, 100, 10, 10, t));
    set.dispatch(finger(firstId + 1, kDown, 200, 100, 30, 10, t + apart));
    set.dispatch(finger(firstId, kUp, 100, 100, 10, 10, t + apart + lift));
    set.dispatch(finger(firstId + 1, kUp, 200, 100, 30, 10, t + apart + lift));
}

TEST_F(Gestures, TwoTwoFingerTapsMakeADoubleTapWithinTheirTimes)
{
    struct Case {
        double apart, lift, between;
        bool doubleTap;
    };
    const Case cases[] = {
        {0.01, 0.1, 0.1, true},
        {0.2, 0.1, 0.1, false},    // the second finger came too late
        {0.01, 0.13, 0.1, false},  // lifted too late after the second down
        {0.01, 0.1, 0.16, false},  // the second tap came too late
    };
    double t = 0.0;
    for (const Case& c : cases) {
        RecordingCentre own;
        tap(set, t, c.apart, c.lift, 1);
        tap(set, t + c.apart + c.lift + c.between, c.apart, c.lift, 3);
        EXPECT_EQ(own.log().size(), c.doubleTap ? 1u : 0u) << c.apart << " " << c.lift << " " << c.between;
        set.gestures()[0]->reset();
        t += 10.0;
    }
}

TEST_F(Gestures, AThirdFingerDuringATapCancelsIt)
{
    set.dispatch(finger(1, kDown, 100, 100, 10, 10, 0.0));
    set.dispatch(finger(2, kDown, 200, 100, 30, 10, 0.01));
    set.dispatch(finger(3, kDown, 150, 50, 20, 0, 0.02));
    set.dispatch(finger(1, kUp, 100, 100, 10, 10, 0.05));
    set.dispatch(finger(2, kUp, 200, 100, 30, 10, 0.05));
    tap(set, 0.1, 0.01, 0.05, 4);
    EXPECT_EQ(centre.log(), std::vector<std::string>{});
}

}  // namespace
