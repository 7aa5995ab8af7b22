// Start Playback's loop, Stop Recording/Playback during a pass, and the
// commands that are refused while a recording plays.
#include "app/commands/application_commands.h"
#include "recording_targets.h"
#include "services/actions/action_manager.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// A recorded action at time 0 that logs its name and may run a command.
class ScriptedAction : public kyAction {
public:
    // The log is held by reference and must outlive the action; the effect may be left out.
    ScriptedAction(CallLog& log, std::string name, std::function<void()> effect = {})
        : m_log(log), m_name(std::move(name)), m_effect(std::move(effect))
    {
        time = 0.0f;
    }
    bool perform() override
    {
        // Logged before the effect runs, so an action that stops the playback still appears in the
        // log.
        m_log.push_back(m_name);
        if (m_effect)
            m_effect();
        return true;
    }
    kyString::CString typeName() const override { return "ScriptedAction"; }

private:
    CallLog& m_log;
    std::string m_name;
    std::function<void()> m_effect;
};

// A failed ASSERT returns from this helper only; the calling test is marked as failed but carries
// on.
void installRecording(const kyActionManager::ActionList& actions)
{
    ASSERT_TRUE(kyActionManager::instance().appendRecording(actions));
}

TEST(StartPlayback, PlaysTheRecordingLoopCountTimes)
{
    // Two actions per pass: 3 loops give 6 log entries and 1 gives 2, while 0 and -2 give none.
    for (int loops : {3, 1, 0, -2}) {
        RecordingTargets targets;
        installRecording({new ScriptedAction(targets.log, "a"), new ScriptedAction(targets.log, "b")});
        ZnApplicationCommands::setLoopParameters(loops, 4.0f);
        ZnApplicationCommands().startPlayback();
        EXPECT_EQ(targets.log.size(), static_cast<size_t>(loops > 0 ? 2 * loops : 0)) << loops;
        // Holds for the rounds without a pass too, because the speed is set before the loop
        // starts.
        EXPECT_EQ(kyActionManager::instance().playbackSpeed(), 4.0f);
    }
}

// The first pass logs a, b, c. In the second, "a" raises the counter to 2, so "b" stops the
// playback: "c" is skipped and the third pass never starts, leaving five entries.
TEST(StartPlayback, StopDuringAPassEndsItBeforeTheNextActionAndStartsNoOtherPass)
{
    RecordingTargets targets;
    ZnApplicationCommands commands;
    int passes = 0;
    installRecording({new ScriptedAction(targets.log, "a", [&] { ++passes; }),
                      new ScriptedAction(targets.log, "b",
                                         [&] {
                                             if (passes == 2)
                                                 commands.stopRecordingOrPlayback();
                                         }),
                      new ScriptedAction(targets.log, "c")});
    ZnApplicationCommands::setLoopParameters(3, 1.0f);
    commands.startPlayback();
    EXPECT_EQ(targets.log, (CallLog{"a", "b", "c", "a", "b"}));
    EXPECT_TRUE(ZnApplicationCommands::isStopPlaybackRequested());
    EXPECT_FALSE(kyActionManager::instance().isPlaying());
}

TEST(StartPlayback, ClearsAnEarlierStopRequest)
{
    RecordingTargets targets;
    ZnApplicationCommands commands;
    // Nothing is playing, so this takes the recording branch: it logs "finish operation" and
    // leaves the stop flag set.
    commands.stopRecordingOrPlayback();
    installRecording({new ScriptedAction(targets.log, "a")});
    ZnApplicationCommands::setLoopParameters(2, 1.0f);
    commands.startPlayback();
    // Two "a" entries prove that the flag was cleared at the start; with the old request still
    // standing, the loop would have ended after the first.
    EXPECT_EQ(targets.log, (CallLog{"finish operation", "a", "a"}));
    EXPECT_FALSE(ZnApplicationCommands::isStopPlaybackRequested());
}

TEST(WhilePlaying, CommandsThatReplaceTheRecordingAreRefused)
{
    RecordingTargets targets;
    ZnApplicationCommands commands;
    installRecording({new ScriptedAction(targets.log, "a",
                                         [&] {
                                             // Both calls run inside the playback, from the first
                                             // action, which is when the manager reports that it
                                             // is playing.
                                             commands.startRecording();
                                             commands.loadRecordingFile();
                                         }),
                      new ScriptedAction(targets.log, "b")});
    ZnApplicationCommands::setLoopParameters(1, 1.0f);
    commands.startPlayback();
    EXPECT_EQ(targets.log, (CallLog{"a", "b"}));
    EXPECT_FALSE(kyActionManager::instance().isRecording());
    // The list still holds both actions, so neither call cleared or replaced it.
    EXPECT_EQ(kyActionManager::instance().recordingList().size(), 2u);
}

TEST(LoopParameters, TheDialogEditsTheProcessWideValues)
{
    RecordingTargets targets;
    // The values the fake dialog will write through the references it is given.
    targets.services.newLoopCount = 7;
    targets.services.newSpeed = 0.5f;
    ZnApplicationCommands().loopParameters();
    // Read through the static accessors, with no object involved. The values outlive this test, so
    // the playback tests each set their own before they start.
    EXPECT_EQ(ZnApplicationCommands::loopCount(), 7);
    EXPECT_EQ(ZnApplicationCommands::playbackSpeed(), 0.5f);
}

}  // namespace
