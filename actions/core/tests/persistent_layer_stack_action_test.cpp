// Actions that follow pen positions: positions are stored in image
// coordinates and reach the hooks in the view as it is when they are
// handled; replays keep the recorded pace scaled by the playback speed,
// sleeping on the program clock, and finish a drag that playback stopped in.
#include "actions/core/persistent_layer_stack_action.h"

#include "actions/core/scroll_event.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "services/actions/action_manager.h"
#include "services/actions/testing/jumping_clock.h"
#include "services/shell/message_pump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using paintcore::PaintManager;
using paintcore::ViewTransform;

namespace {

// Turns the clock's nanoseconds into seconds, so a reading of 1,500,000,000 gives 1.5.
double nowSeconds() { return double(kyOS::clockNow()) / 1e9; }

// Floats compared bit for bit: a sign of zero or a last bit counts.
std::uint32_t bits(float value)
{
    std::uint32_t b;
    // Copying the bytes keeps to the aliasing rules, which a pointer cast would not. The result
    // tells 0.0f (all bits clear) from -0.0f (sign bit set), though == calls them equal.
    std::memcpy(&b, &value, sizeof b);
    return b;
}

// One hook call as the action saw it: which hook ran, the position it was handed, in view
// coordinates while a stack exists, and the clock time in seconds.
struct Hit {
    std::string hook;
    float x, y;
    double at;
};

// Logs each hook call and mimics a drag by raising the interaction flag on pen down and dropping
// it on pen up. The log is the caller's vector, held by reference, so it must outlive the action;
// several actions may write to the same one.
class PointAction : public ZnPersistentLayerStackAction {
public:
    explicit PointAction(std::vector<Hit>& hits, bool inProgress = false)
        : ZnPersistentLayerStackAction(inProgress), hits(hits)
    {}
    void onActivate(const ZnSimpleFloatEvent& e) override { note("activate", e); }
    void onDeactivate(const ZnSimpleFloatEvent& e) override { note("deactivate", e); }
    void onPenDown(const ZnSimpleFloatEvent& e) override
    {
        // The flag is what tells a replay that a drag is open. Without it a stop in mid-drag would
        // have nothing to finish, and AStopInsideADragFinishesTheDrag relies on that.
        kyActionManager::instance().setInteractionActive(true);
        note("down", e);
    }
    void onMove(const ZnSimpleFloatEvent& e) override { note("move", e); }
    void onPenUp(const ZnSimpleFloatEvent& e) override
    {
        note("up", e);
        kyActionManager::instance().setInteractionActive(false);
        if (onUp)
            onUp();
    }
    // The new action shares the log, so hooks called on it show up in the same list as those of
    // the action it came from.
    kyPersistentAction* createEmpty() override { return new PointAction(hits); }
    kyString::CString typeName() const override { return "Points"; }

    std::vector<Hit>& hits;
    std::function<void()> onUp;

private:
    void note(const char* hook, const ZnSimpleFloatEvent& e) { hits.push_back({hook, e.x, e.y, nowSeconds()}); }
};

// A timed action: each scroll event handled notes the time it came.
class TimedAction : public kyPersistentAction {
public:
    explicit TimedAction(std::vector<double>& times) : kyPersistentAction(false), times(times) {}
    // Overrides the whole handler, so the event itself is never looked at; only the moment of the
    // call counts.
    void handleEvent(kyActionEvent*) override { times.push_back(nowSeconds()); }
    kyPersistentAction* createEmpty() override { return new TimedAction(times); }
    kyString::CString typeName() const override { return "Timed"; }
    std::vector<double>& times;
};

// Counts its passes; pumps nothing.
class CountingPump : public ZnWin32MessagePump {
public:
    // Puts itself in place as the pump for as long as the object lives; the destructor clears the
    // pointer so that nobody reaches a dead pump afterwards.
    CountingPump() { setInstance(this); }
    ~CountingPump() override { setInstance(nullptr); }
    void pump() override { ++passes; }
    int passes = 0;
};

// Gives each test a paint manager with one layer stack, a clock whose sleeps are counted and a
// pump whose passes are counted. Members are built in the order they are declared, so the host
// exists before the manager is first asked for, and the constructor body runs after all of them.
class LayerStackActions : public ::testing::Test {
protected:
    LayerStackActions()
    {
        PaintManagerServices::install(&manager);
        stack = manager.CreateLayerStack(nullptr);
    }
    ~LayerStackActions() override
    {
        // The action manager is shared by the whole process. A test that breaks off in the middle
        // of a drag, or changes the speed, would otherwise pass that state on to the next one.
        kyActionManager::instance().setInteractionActive(false);
        kyActionManager::instance().setPlaybackSpeed(1.0f);
    }
    void zoom(float scale, float panX, float panY)
    {
        // Works on a copy of the transform and touches only scale and pan, so centre and rotation
        // stay as they were. Update() has to follow the field changes and come before the manager
        // receives the copy.
        ViewTransform t = *manager.GetViewTransform(stack);
        t.scaleX = t.scaleY = scale;
        t.panX = panX;
        t.panY = panY;
        t.Update();
        manager.SetViewTransform(&t, stack);
    }
    paintcore_testing::FakePaintCoreHost host;
    PaintManager& manager = PaintManager::Instance();
    JumpingClock clock;
    CountingPump pump;
    int stack = -1;
    std::vector<Hit> hits;
};

TEST_F(LayerStackActions, PositionsAreStoredInTheImageAndHandledInTheView)
{
    zoom(2.0f, 10.0f, 20.0f);
    PointAction action(hits);
    // Recording does two things at once: it stores the event and calls the hook, which is why one
    // call leaves one event and one hit.
    action.recordPenDown(100.0f, 200.0f);
    ASSERT_EQ(action.events.size(), 1u);
    auto* stored = static_cast<ZnSimpleFloatEvent*>(action.events[0]);
    float imageX = 100.0f, imageY = 200.0f;
    // The -2 selects the current stack, the same one the action converts through.
    manager.ViewToImage(&imageX, &imageY, -2);
    EXPECT_EQ(stored->x, imageX);
    EXPECT_EQ(stored->y, imageY);
    // Guards the test itself: if view and image coordinates happened to agree here, the checks
    // above would pass with no conversion at all.
    EXPECT_NE(stored->x, 100.0f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].hook, "down");
    // The position has gone from view to image and back, which may cost a last bit, so the
    // comparison allows a few units of rounding.
    EXPECT_FLOAT_EQ(hits[0].x, 100.0f);
    EXPECT_FLOAT_EQ(hits[0].y, 200.0f);

    // Replayed on a view at 100 %, the hook gets where that image point is now.
    zoom(1.0f, 0.0f, 0.0f);
    // Drops the hit made while recording, so that hits[0] below is the one from the replay.
    hits.clear();
    action.handleEvent(stored);
    float viewX = imageX, viewY = imageY;
    manager.ImageToView(&viewX, &viewY, -2);
    ASSERT_EQ(hits.size(), 1u);
    // Exact equality is fair here: the expected value comes from the same single conversion of the
    // same image point.
    EXPECT_EQ(hits[0].x, viewX);
    EXPECT_EQ(hits[0].y, viewY);
    EXPECT_EQ(stored->x, imageX) << "the stored event is not changed";
}

// Every kind of point under placements that exercise each term of the
// conversion (a scale per axis, pan, a turn about a centre, the canvas
// origin): the action stores, in order and with its kind, the image position
// the manager gives for each sample, and the hook gets the view position the
// manager gives back for it, bit for bit; a selection event of the same
// point reaches the same hook with the same position.
TEST_F(LayerStackActions, RecordedPointsAreTheManagersConversionsBitForBit)
{
    struct Placement {
        float scaleX, scaleY, panX, panY, centerX, centerY, rotation;
        int originX, originY;
    };
    // The rows run from the identity, through scale with pan, unequal scales with a centre and a
    // shifted origin, and a 33 degree turn with an origin, to a quarter turn the other way. A term
    // that is dropped or applied in the wrong order shows in at least one of them.
    const Placement placements[] = {
        {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0},      {3.0f, 3.0f, 7.0f, -11.0f, 0.0f, 0.0f, 0.0f, 0, 0},
        {0.37f, 1.9f, -4.0f, 5.0f, 12.5f, 8.0f, 0.0f, 13, -6}, {1.5f, 1.5f, 20.0f, 30.0f, 320.0f, 240.0f, 33.0f, -5, 9},
        {0.7f, 0.7f, 0.0f, 0.0f, 100.0f, 50.0f, -90.0f, 0, 0},
    };
    using Record = void (ZnPersistentLayerStackAction::*)(float, float);
    // One step of the gesture: the record method to call, held as a member pointer so that one
    // loop can drive them all, with the event type and hook name it must lead to.
    struct Sample {
        Record record;
        char type;
        const char* hook;
        float x, y;
    };
    // One gesture from activation to deactivation. The positions include a negative one, a large
    // one and values such as 0.1f that have no exact binary form, where a different order of
    // arithmetic would change the last bit.
    const Sample samples[] = {
        {&ZnPersistentLayerStackAction::recordActivate, kPointActivate, "activate", 0.0f, 0.0f},
        {&ZnPersistentLayerStackAction::recordPenDown, kPointPenDown, "down", 100.25f, 200.5f},
        {&ZnPersistentLayerStackAction::recordMove, kPointMove, "move", 101.3f, 199.7f},
        {&ZnPersistentLayerStackAction::recordMove, kPointMove, "move", -12.0f, 1.0e4f},
        {&ZnPersistentLayerStackAction::recordMove, kPointMove, "move", 0.1f, -0.1f},
        {&ZnPersistentLayerStackAction::recordPenUp, kPointPenUp, "up", 639.9f, 479.1f},
        {&ZnPersistentLayerStackAction::recordDeactivate, kPointDeactivate, "deactivate", 3.0f, 4.0f},
    };
    for (const Placement& p : placements) {
        ViewTransform t = *manager.GetViewTransform(stack);
        t.scaleX = p.scaleX;
        t.scaleY = p.scaleY;
        t.panX = p.panX;
        t.panY = p.panY;
        t.centerX = p.centerX;
        t.centerY = p.centerY;
        t.rotation = p.rotation;
        t.Update();
        manager.SetViewTransform(&t, stack);
        manager.SetCanvasOrigin(p.originX, p.originY, stack);
        const std::string where = "scale " + std::to_string(p.scaleX) + " turn " + std::to_string(p.rotation);

        hits.clear();
        // A fresh action and an empty log for each placement keep event i, hit i and sample i in
        // step.
        PointAction action(hits);
        for (const Sample& s : samples)
            (action.*s.record)(s.x, s.y);
        // These stop the test rather than just report, because the loop below indexes both lists
        // by sample and would run past the end of a shorter one.
        ASSERT_EQ(action.events.size(), std::size(samples)) << where;
        ASSERT_EQ(hits.size(), std::size(samples)) << where;
        for (std::size_t i = 0; i < std::size(samples); ++i) {
            const Sample& s = samples[i];
            float imageX = s.x, imageY = s.y;
            manager.ViewToImage(&imageX, &imageY, -2);
            // The expected view position starts from the image position, not from the sample: the
            // round trip need not return the very bits that went in, and the hook is given the
            // round trip's result.
            float viewX = imageX, viewY = imageY;
            manager.ImageToView(&viewX, &viewY, -2);
            const std::string at = where + ", sample " + std::to_string(i);

            // The type is checked before the cast, since a static_cast to the wrong event class
            // would read unrelated memory.
            ASSERT_EQ(action.events[i]->typeId(), kSimpleFloatEventId) << at;
            const auto* stored = static_cast<const ZnSimpleFloatEvent*>(action.events[i]);
            EXPECT_EQ(stored->type, s.type) << at;
            EXPECT_EQ(bits(stored->x), bits(imageX)) << at;
            EXPECT_EQ(bits(stored->y), bits(imageY)) << at;
            EXPECT_EQ(hits[i].hook, s.hook) << at;
            EXPECT_EQ(bits(hits[i].x), bits(viewX)) << at;
            EXPECT_EQ(bits(hits[i].y), bits(viewY)) << at;

            // Built from the stored image position, so the handler has to convert it to the view
            // just as it does for a recorded point.
            ZnSelectEvent select(stored->type, stored->x, stored->y);
            action.handleEvent(&select);
            ASSERT_EQ(hits.size(), std::size(samples) + 1) << at;
            EXPECT_EQ(hits.back().hook, s.hook) << at;
            EXPECT_EQ(bits(hits.back().x), bits(viewX)) << at;
            EXPECT_EQ(bits(hits.back().y), bits(viewY)) << at;
            EXPECT_EQ(bits(stored->x), bits(imageX)) << at << ": handling leaves the stored event alone";
            // Takes the extra hit off again. The log is back at seven entries, so the next round
            // again expects eight, and hits[i] still belongs to sample i.
            hits.pop_back();
        }
    }
}

// With no current stack there is nothing to convert through: each point is
// stored and reaches its hook as given.
TEST_F(LayerStackActions, WithoutAStackPointsAreKeptAsGiven)
{
    // The view is scaled and panned before its stack goes, so a conversion that still used the old
    // transform would change the numbers and be caught.
    zoom(2.0f, 10.0f, 20.0f);
    manager.DeleteLayerStack(-2);
    // The rest only means something with no current stack left, so the test stops here if there is
    // one.
    ASSERT_EQ(manager.GetCurrentLayerStack(), nullptr);
    PointAction action(hits);
    action.recordPenDown(100.5f, -3.25f);
    action.recordMove(7.0f, 8.0f);
    action.recordPenUp(0.1f, 0.2f);
    const float given[][2] = {{100.5f, -3.25f}, {7.0f, 8.0f}, {0.1f, 0.2f}};
    const char types[] = {kPointPenDown, kPointMove, kPointPenUp};
    const char* hooks[] = {"down", "move", "up"};
    ASSERT_EQ(action.events.size(), 3u);
    ASSERT_EQ(hits.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* stored = static_cast<const ZnSimpleFloatEvent*>(action.events[i]);
        EXPECT_EQ(stored->type, types[i]) << i;
        EXPECT_EQ(bits(stored->x), bits(given[i][0])) << i;
        EXPECT_EQ(bits(stored->y), bits(given[i][1])) << i;
        EXPECT_EQ(hits[i].hook, hooks[i]) << i;
        EXPECT_EQ(bits(hits[i].x), bits(given[i][0])) << i;
        EXPECT_EQ(bits(hits[i].y), bits(given[i][1])) << i;
    }
}

TEST_F(LayerStackActions, EachKindReachesItsHookAndOthersNone)
{
    PointAction action(hits);
    action.recordActivate(0, 0);
    action.recordPenDown(1, 2);
    action.recordMove(3, 4);
    action.recordPenUp(5, 6);
    action.recordDeactivate(0, 0);
    // None of these types belongs to a hook. Each is tried in both event classes, because both
    // kinds of event lead to the same hooks.
    for (char type : {char(5), char(7), char(9), char(-1)}) {
        ZnSimpleFloatEvent other(type, 1, 1);
        action.handleEvent(&other);
        ZnSelectEvent select(type, 1, 1);
        action.handleEvent(&select);
    }
    // A scroll event carries no point, so the action must pass over it without reading it as one.
    ZnScrollEvent notAPoint(1, 2, 0.5f);
    action.handleEvent(&notAPoint);
    std::vector<std::string> order;
    for (const Hit& h : hits)
        order.push_back(h.hook);
    // Comparing the whole list also proves the silence of the others: a single stray call would
    // make it longer than five.
    EXPECT_EQ(order, (std::vector<std::string>{"activate", "down", "move", "up", "deactivate"}));
    EXPECT_FLOAT_EQ(hits[2].x, 3.0f);
}

// Adds a way to run an action's perform() from inside a playback, which is the state the replay
// code asks about.
class Replay : public LayerStackActions {
protected:
    // Plays the action as the manager's player would, with playing on.
    void play(kyPersistentAction& action)
    {
        // Only refers to the action, so the manager gets a heap object to work with while the
        // action under test stays on the caller's stack.
        struct Player : kyAction {
            explicit Player(kyPersistentAction& a) : a(a) {}
            bool perform() override { return a.perform(); }
            kyString::CString typeName() const override { return "Player"; }
            kyPersistentAction& a;
        };
        kyActionManager& m = kyActionManager::instance();
        m.startRecording();
        m.submitAction(new Player(action), false);
        m.stopRecording();
        kyActionPlaybackResult result;
        m.play(result);
        // The recorded player refers to an action that may end with the caller's loop pass, so it
        // must not stay in the recording. The next play() also starts with an empty one.
        m.clearRecording();
    }
};

TEST_F(Replay, ThePlaybackSpeedScalesTheRecordedTimes)
{
    struct Case {
        float speed;
        double expected;  // seconds after the replay started
    };
    // The event lies 1.0 s into the recording, so double speed gives 1.0 / 2 = 0.5 s. Speed 0 must
    // not divide by zero or wait forever; it is expected to take 10 s, as long as a speed of 0.1
    // would.
    for (const Case& c : {Case{2.0f, 0.5}, Case{1.0f, 1.0}, Case{0.0f, 10.0}}) {
        std::vector<double> times;
        TimedAction action(times);
        auto* event = new ZnScrollEvent(1, 6, 0.5f);
        action.events.push_back(event);
        event->setTime(1.0);
        kyActionManager::instance().setPlaybackSpeed(c.speed);
        const double start = nowSeconds();
        const int sleepsBefore = clock.sleeps;
        play(action);
        ASSERT_EQ(times.size(), 1u);
        // A microsecond is far tighter than real sleeping could promise; the test clock makes it
        // possible.
        EXPECT_NEAR(times[0] - start, c.expected, 1e-6) << c.speed;
        EXPECT_GT(clock.sleeps - sleepsBefore, 0) << "waits sleep";
        EXPECT_GE(pump.passes, 1);
    }
}

TEST_F(Replay, PointEventsKeepNoTimeAndFollowEachOtherWithOnePump)
{
    PointAction action(hits);
    action.recordPenDown(1, 1);
    action.recordMove(2, 2);
    action.recordPenUp(3, 3);
    // Recording has already called the three hooks once; clearing leaves only the replay's calls
    // to count.
    hits.clear();
    pump.passes = 0;
    const int sleeps = clock.sleeps;
    // A recording's start files what the live action holds: play a copy.
    PointAction recorded(hits);
    // The swap leaves the live action empty, so starting a recording finds nothing in it to file.
    recorded.events.swap(action.events);
    play(recorded);
    EXPECT_EQ(hits.size(), 3u);
    // Events without a time give nothing to wait for, so the sleep count must not move, while the
    // pump still runs at least once per event.
    EXPECT_EQ(clock.sleeps, sleeps);
    EXPECT_GE(pump.passes, 3);
}

TEST_F(Replay, WithoutPlayingOrADragNothingIsHandled)
{
    PointAction action(hits);
    action.recordPenDown(1, 1);
    // The pen up drops the interaction flag. With no playback running either, perform() has no
    // reason to handle an event, yet it still reports success.
    action.recordPenUp(1, 1);
    hits.clear();
    EXPECT_TRUE(action.perform());
    EXPECT_TRUE(hits.empty());
}

// Playback stopped inside a drag goes on to the event whose hook ends the
// drag, and no further.
TEST_F(Replay, AStopInsideADragFinishesTheDrag)
{
    PointAction action(hits);
    action.recordPenDown(1, 1);
    action.recordMove(2, 2);
    action.recordMove(3, 3);
    action.recordPenUp(4, 4);
    action.recordPenDown(5, 5);
    action.recordPenUp(6, 6);
    hits.clear();
    kyActionManager::instance().setInteractionActive(false);
    // Asks for the stop from within the first move, after logging it, so the request arrives with
    // the drag open and events still to come.
    struct StopAtFirstMove : PointAction {
        using PointAction::PointAction;
        void onMove(const ZnSimpleFloatEvent& e) override
        {
            PointAction::onMove(e);
            kyActionManager::instance().stopPlayback();
        }
    } stopping(hits);
    stopping.events.swap(action.events);
    play(stopping);
    std::vector<std::string> order;
    for (const Hit& h : hits)
        order.push_back(h.hook);
    // The stop comes at (2, 2) with the flag still up, so (3, 3) and (4, 4) are handled as well.
    // The pen up at (4, 4) drops the flag, and the second drag, from (5, 5) on, is never started.
    EXPECT_EQ(order, (std::vector<std::string>{"down", "move", "move", "up"}));
}

}  // namespace
