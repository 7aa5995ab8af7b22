/*
 * Tests recording, splitting and playback on a clock that moves only when told to, so that waits
 * end at exact times on one thread. The fixture installs the jumping clock and a pump that
 * advances it, and the test actions log their name and the time at which they ran. Most timing
 * checks record first, then play and compare the log. The manager is one shared object, so the
 * fixture puts its recording, speed, filter and length back after each test.
 */
#include "services/actions/action_manager.h"

#include "foundation/core/program_clock.h"
#include "services/actions/action_event.h"
#include "services/actions/persistent_action.h"
#include "services/actions/testing/jumping_clock.h"
#include "services/shell/message_pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every pass of the pump moves the program clock on by 10 ms.
class AdvancingPump : public ZnWin32MessagePump {
public:
    // Takes the place of the pump that play and replay fetch through instance(), until the
    // destructor removes it.
    explicit AdvancingPump(JumpingClock& clock) : m_clock(clock) { setInstance(this); }
    ~AdvancingPump() override { setInstance(nullptr); }
    void pump() override
    {
        // The clock moves before the hook runs, so onPass already sees the new time.
        m_clock.advanceMilliseconds(10);
        if (onPass)
            onPass();
    }
    // Lets a test act from inside play, which does not return until playback is over.
    std::function<void()> onPass;

private:
    JumpingClock& m_clock;
};

// The program clock counts nanoseconds.
double nowSeconds() { return static_cast<double>(kyOS::clockNow()) / 1e9; }

// Logs "name@seconds" when performed.
class LoggedAction : public kyAction {
public:
    // Only a reference to the log is kept, so the log must outlive the action, including one held
    // in the manager's recording.
    LoggedAction(std::string name, std::vector<std::string>& log, bool succeeds = true)
        : name(std::move(name)), log(log), succeeds(succeeds)
    {}
    bool perform() override
    {
        char at[32];
        std::snprintf(at, sizeof at, "@%.2f", nowSeconds());
        log.push_back(name + at);
        // False makes play count a failure; the log entry is written either way.
        return succeeds;
    }
    kyString::CString typeName() const override { return kyString::CString("Logged"); }
    std::string name;
    std::vector<std::string>& log;
    bool succeeds;
};

class StrokeEvent : public kyActionEvent {
public:
    explicit StrokeEvent(int value) : value(value) {}
    std::uint16_t typeId() const override { return 7; }
    kyString::CString typeName() const override { return kyString::CString("Stroke"); }
    kyDictionary* properties() const override { return nullptr; }
    void setProperties(const kyDictionary&) override {}
    void trace(kyDebugTools::kyDebugOutput&) const override {}
    int value;
};

class DragAction : public kyPersistentAction {
public:
    DragAction(std::vector<std::string>& log, bool inProgress = true) : kyPersistentAction(inProgress), log(log) {}
    void handleEvent(kyActionEvent* event) override
    {
        char text[48];
        // The cast is unchecked: a DragAction must be given StrokeEvents only.
        std::snprintf(text, sizeof text, "drag%d@%.2f", static_cast<StrokeEvent*>(event)->value, nowSeconds());
        log.push_back(text);
    }
    // A split-off part goes to the recording and is no interaction in progress, hence false. It
    // shares the log, so its replay shows up there too.
    kyPersistentAction* createEmpty() override { return new DragAction(log, false); }
    kyString::CString typeName() const override { return kyString::CString("Drag"); }
    std::vector<std::string>& log;
};

class ActionManagerTest : public ::testing::Test {
protected:
    ActionManagerTest() : pump(clock) {}
    ~ActionManagerTest() override
    {
        // Runs while the clock, pump and log still exist. Clearing deletes actions that refer to
        // the log, and the length is reset last because stopRecording sets it anew.
        manager.stopRecording();
        manager.clearRecording();
        manager.setPlaybackSpeed(1.0f);
        manager.setActionFilter(nullptr);
        manager.setRecordingLength(0.0f);
    }
    // Declared before the pump, which keeps a reference to it.
    JumpingClock clock;
    AdvancingPump pump;
    kyActionManager& manager = kyActionManager::instance();
    std::vector<std::string> log;

    // Records actions at the given seconds, then stops at length.
    void record(const std::vector<float>& times, float length)
    {
        manager.startRecording();
        for (size_t i = 0; i < times.size(); ++i) {
            auto* action = new LoggedAction("a" + std::to_string(i + 1), log);
            // Replaces the time stamped by the constructor; submitAction only asks that it is not
            // negative.
            action->time = times[i];
            manager.submitAction(action, false);
        }
        // The clock stood still while submitting, so this step alone makes the recording length:
        // 6.0 becomes 6000 ms.
        clock.advanceMilliseconds(static_cast<int64_t>(length * 1000));
        manager.stopRecording();
        log.clear();
    }
};

TEST_F(ActionManagerTest, SubmissionPerformsAndKeepsOrDeletes)
{
    manager.submitAction(nullptr, true);
    manager.submitAction(new LoggedAction("idle", log), true);  // performed, deleted
    auto* early = new LoggedAction("early", log);               // made before the recording: time -1
    // The action above keeps its -1 although the recording starts before it is submitted.
    manager.startRecording();
    clock.advanceMilliseconds(1500);
    auto* kept = new LoggedAction("kept", log);
    EXPECT_FLOAT_EQ(kept->time, 1.5f);
    manager.submitAction(kept, false);
    // Performed, then deleted rather than recorded, because its time is negative.
    manager.submitAction(early, true);
    manager.stopRecording();
    // "kept" is missing because it was submitted without being performed.
    EXPECT_EQ(log, (std::vector<std::string>{"idle@0.00", "early@1.50"}));
    ASSERT_EQ(manager.recordingList().size(), 1u);
    EXPECT_EQ(manager.recordingList()[0], kept);
    EXPECT_FLOAT_EQ(manager.recordingLength(), 1.5f);
}

TEST_F(ActionManagerTest, InteractionPartsStayInTimeOrder)
{
    manager.startRecording();
    auto* drag = new DragAction(log);
    clock.advanceMilliseconds(1000);
    // The first event makes the drag current and stamps it with 1.0; the second comes 0.25 s into
    // the same part.
    drag->addEvent(new StrokeEvent(1));
    clock.advanceMilliseconds(250);
    drag->addEvent(new StrokeEvent(2));
    clock.advanceMilliseconds(250);
    // Submitting at 1.5 s first files the drag's two events as a part of their own, then this
    // action behind it.
    manager.submitAction(new LoggedAction("plain", log), true);
    clock.advanceMilliseconds(500);
    // The drag is still current after the split, so this event at 2.0 s does not change its start
    // time of 1.5.
    drag->addEvent(new StrokeEvent(3));
    manager.submitAction(drag, false);
    manager.stopRecording();

    const auto& list = manager.recordingList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FLOAT_EQ(list[0]->time, 1.0f);
    EXPECT_EQ(list[0]->events.size(), 2u);
    EXPECT_FLOAT_EQ(static_cast<float>(list[0]->events[1]->time()), 0.25f);
    EXPECT_EQ(dynamic_cast<LoggedAction*>(list[1])->name, "plain");
    // The last part is the submitted object itself; only the earlier part was a new action.
    EXPECT_EQ(list[2], drag);
    EXPECT_FLOAT_EQ(list[2]->time, 1.5f);  // re-stamped when the first part was split off
    ASSERT_EQ(list[2]->events.size(), 1u);
    EXPECT_EQ(manager.currentAction(), nullptr);
}

TEST_F(ActionManagerTest, PlaybackTimingTable)
{
    struct Case {
        std::vector<float> times;
        float length;
        float speed;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Three actions at one time run back to back after the wait.
        {{2.0f, 2.0f, 2.0f}, 3.0f, 1.0f, {"a1@2.00", "a2@2.01", "a3@2.02"}},
        // An action beyond the recording's length is played, not waited on forever.
        {{12.0f}, 10.0f, 1.0f, {"a1@12.00"}},
        // Half speed doubles every wait; 0 is stored as 0.1.
        {{1.0f, 2.0f}, 2.0f, 0.5f, {"a1@2.00", "a2@4.00"}},
        {{0.1f}, 1.0f, 0.0f, {"a1@1.00"}},
    };
    for (const Case& c : cases) {
        // Starting a new recording deletes the previous case's actions.
        record(c.times, c.length);
        manager.setPlaybackSpeed(c.speed);
        // The clock runs on from case to case, so the logged times are compared relative to this
        // start.
        const double start = nowSeconds();
        for (std::string& entry : log)
            entry.clear();
        // A new result for each case, since failures add up over plays.
        kyActionPlaybackResult result;
        EXPECT_TRUE(manager.play(result));
        std::vector<std::string> relative;
        for (const std::string& entry : log) {
            const size_t at = entry.find('@');
            char text[48];
            std::snprintf(text, sizeof text, "%s@%.2f", entry.substr(0, at).c_str(),
                          std::stod(entry.substr(at + 1)) - start);
            relative.push_back(text);
        }
        EXPECT_EQ(relative, c.expected);
        log.clear();
    }
}

TEST_F(ActionManagerTest, StopDuringAWaitPerformsThatActionAndThePendingOne)
{
    record({1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, 6.0f);
    bool stopped = false;
    int passesAfterSecond = 0;
    pump.onPass = [&] {
        // The first pass after an action belongs to it; later ones wait for the next.
        if (!stopped && log.size() == 2 && ++passesAfterSecond == 5) {
            manager.stopPlayback();
            stopped = true;
            // Refused although isPlaying() is already false, because play has not returned yet.
            EXPECT_FALSE(manager.clearRecording());  // the player walks the list
        }
    };
    manager.setPendingAction(new LoggedAction("pending", log));
    kyActionPlaybackResult result;
    EXPECT_TRUE(manager.play(result));
    // a1, a2, the a3 being waited for and the pending action ran; a4 and a5 did not.
    ASSERT_EQ(log.size(), 4u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[2].substr(0, 2), "a3");
    EXPECT_EQ(log[3].substr(0, 7), "pending");
    // Playing does not use up the recording.
    EXPECT_EQ(manager.recordingList().size(), 5u);
    EXPECT_FALSE(manager.isPlaying());
}

TEST_F(ActionManagerTest, FailuresAccumulateOverPlays)
{
    manager.startRecording();
    // Submitted without performing, so the refusal shows only during play.
    manager.submitAction(new LoggedAction("fails", log, false), false);
    manager.stopRecording();
    kyActionPlaybackResult result;
    EXPECT_FALSE(manager.play(result));
    manager.clearRecording();
    EXPECT_FALSE(manager.play(result));  // nothing failed this time, but the count stays
    EXPECT_EQ(result.failureCount(), 1);
}

// Each part times its events from its own first event, however long the
// interaction ran before it and however long the gap since the last part.
TEST_F(ActionManagerTest, EachPartTimesItsEventsFromItsFirstEvent)
{
    // Not registered and never submitted, so the manager does not own it and it can live on the
    // stack. Its destructor also clears it as the current action.
    DragAction drag(log, false);
    const int gapsMs[] = {0, 300, 450};
    std::vector<double> times;
    for (int part = 0; part < 3; ++part) {
        // The idle time differs per part, 700, 800 and 900 ms, and must not show in the event
        // times.
        clock.advanceMilliseconds(700 + 100 * part);  // idle before the part's first event
        for (int gap : gapsMs) {
            // The gaps add up, so the events come at 0, 0.3 and 0.75 s after the part's first one.
            clock.advanceMilliseconds(gap);
            drag.addEvent(new StrokeEvent(part));
        }
        // The extracted part belongs to the caller, and its events go with it; their times are
        // copied out before it is deleted.
        std::unique_ptr<kyAction> recorded(drag.extractRecordedAction());
        ASSERT_NE(recorded, nullptr);
        ASSERT_EQ(recorded->events.size(), 3u);
        for (const kyActionEvent* event : recorded->events)
            times.push_back(event->time());
        EXPECT_TRUE(drag.events.empty());
    }
    for (int part = 0; part < 3; ++part) {
        EXPECT_DOUBLE_EQ(times[std::size_t(part * 3)], 0.0);
        EXPECT_DOUBLE_EQ(times[std::size_t(part * 3 + 1)], 0.3);
        EXPECT_DOUBLE_EQ(times[std::size_t(part * 3 + 2)], 0.75);
    }
}

TEST_F(ActionManagerTest, AnInteractionReplaysAtItsRecordedSpacing)
{
    manager.startRecording();
    auto* drag = new DragAction(log);
    drag->addEvent(new StrokeEvent(1));
    clock.advanceMilliseconds(500);
    drag->addEvent(new StrokeEvent(2));
    manager.submitAction(drag, false);
    manager.stopRecording();
    log.clear();
    manager.setPlaybackSpeed(2.0f);
    const double start = nowSeconds();
    kyActionPlaybackResult result;
    EXPECT_TRUE(manager.play(result));
    ASSERT_EQ(log.size(), 2u);
    const double first = std::stod(log[0].substr(log[0].find('@') + 1)) - start;
    const double second = std::stod(log[1].substr(log[1].find('@') + 1)) - start;
    // The tolerance leaves room for one 10 ms pump pass.
    EXPECT_NEAR(second - first, 0.25, 0.011);  // 0.5 s recorded, at double speed

    DragAction empty(log, false);  // all events split off: an immediate success
    // Succeeds outside play as well, because replay checks for an empty list before anything else.
    EXPECT_TRUE(empty.perform());
}

}  // namespace

namespace {

// A persistent action deleted while the manager still counts it in progress
// (and as its current one) leaves no pointer behind: the next submission
// neither completes it nor mistakes a new action for it.
TEST_F(ActionManagerTest, ADeletedInteractionIsForgotten)
{
    manager.startRecording();
    auto* drag = new DragAction(log);
    drag->addEvent(new StrokeEvent(1));
    // Makes sure the drag really is current, or the deletion below would prove nothing.
    ASSERT_EQ(manager.currentAction(), drag);
    // The destructor calls forgetAction; the event not yet split off is lost with the drag.
    delete drag;
    EXPECT_EQ(manager.currentAction(), nullptr);
    manager.submitAction(new LoggedAction("after", log), true);
    manager.stopRecording();
    // Only "after" is recorded, with no part of the deleted drag before it.
    ASSERT_EQ(manager.recordingList().size(), 1u);
    EXPECT_EQ(log.back(), "after@0.00");
}

}  // namespace
