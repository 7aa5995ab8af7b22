// The Record menu: recording the actions, playing them back in a loop, and
// saving and loading the recording. Starting a recording clears the old one
// and loading replaces it: both are refused while it plays, because the
// playback walks that list.
#include "app/commands/application_commands.h"

#include "app/commands/command_domains.h"
#include "app/commands/command_ids.h"
#include "app/commands/command_support.h"
#include "services/actions/action_manager.h"

#include <iterator>

using command_support::targets;

namespace {

// The loop count and the speed belong to the process, not to one ZnApplicationCommands object, so
// the static accessors and each instance see the same values.
int s_loopCount = 1;
float s_playbackSpeed = 1.0f;
// Set by the stop command and read by the loop in startPlayback, which may be running further up
// the call stack at that moment.
bool s_stopPlaybackRequested = false;

enum class RecordQuery { CanStart, CanStop, CanPlay, CanSave, CanLoad };

// The enable state of the Record menu's items.
bool recordCommandState(RecordQuery query)
{
    const kyActionManager& manager = kyActionManager::instance();
    switch (query) {
    case RecordQuery::CanStart:
        return !manager.isRecording() && !manager.isPlaying();
    case RecordQuery::CanStop:
        return manager.isRecording() || manager.isPlaying();
    case RecordQuery::CanPlay:
        // A recording in progress can't be played, even if it already holds actions.
        return manager.hasRecording() && !manager.isRecording() && !manager.isPlaying();
    case RecordQuery::CanSave:
        // Saving is also offered while recording is under way, before there is a finished
        // recording.
        return (manager.hasRecording() || manager.isRecording()) && !manager.isPlaying();
    case RecordQuery::CanLoad:
        // Unlike starting, loading stays enabled while a recording is being made.
        return !manager.isPlaying();
    }
    return false;
}

}  // namespace

ZnCommandEntries recordCommandEntries()
{
    using C = ZnApplicationCommands;
    static const ZnCommandEntry entries[] = {
        {kCmdStartRecording, runCommand<&C::startRecording>},
        {kCmdStopRecordingOrPlayback, runCommand<&C::stopRecordingOrPlayback>},
        {kCmdStartPlayback, runCommand<&C::startPlayback>},
        {kCmdSaveRecordingAs, runCommand<&C::saveRecordingAs>},
        {kCmdLoadRecording, runCommand<&C::loadRecordingFile>},
        {kCmdLoopParameters, runCommand<&C::loopParameters>},
    };
    return {entries, std::size(entries)};
}

void ZnApplicationCommands::startRecording()
{
    kyActionManager& manager = kyActionManager::instance();
    // The menu state alone is not enough here: an action being played back can itself call this
    // command.
    if (manager.isPlaying())
        return;
    manager.startRecording();
}

void ZnApplicationCommands::stopRecordingOrPlayback()
{
    kyActionManager& manager = kyActionManager::instance();
    if (manager.isPlaying()) {
        manager.stopPlayback();
    } else {
        // The tool finishes first, so whatever it submits while finishing comes before the
        // recording ends.
        if (ZnCommandTools* tools = targets().tools)
            tools->finishCurrentOperation();
        manager.stopRecording();
    }
    // Set in both branches, so the flag is also true after a plain recording was stopped, with no
    // playback involved.
    s_stopPlaybackRequested = true;
}

void ZnApplicationCommands::startPlayback()
{
    // Must come before the loop: a flag left over from an earlier stop would end the playback
    // after one pass, however high the loop count.
    s_stopPlaybackRequested = false;
    kyActionManager& manager = kyActionManager::instance();
    // The speed is handed over once, before the first pass, whereas the loop count is read again
    // before each pass.
    manager.setPlaybackSpeed(s_playbackSpeed);
    kyActionPlaybackResult report;
    // A count of 3 gives passes 0, 1 and 2; a count of zero or less plays nothing, though the
    // speed has been set by then.
    for (int pass = 0; pass < s_loopCount; ++pass) {
        manager.play(report);
        // Stopping the manager ends only the pass that is running; this test keeps the next one
        // from starting.
        if (s_stopPlaybackRequested)
            break;
    }
}

void ZnApplicationCommands::saveRecordingAs()
{
    if (ZnCommandWindow* window = targets().window)
        window->saveRecording();
}

void ZnApplicationCommands::loadRecordingFile()
{
    if (kyActionManager::instance().isPlaying())
        return;
    if (ZnCommandWindow* window = targets().window)
        window->loadRecording();
}

void ZnApplicationCommands::loopParameters()
{
    // Both values go by reference, so the dialog's changes land directly in the process-wide
    // settings.
    if (ZnCommandServices* services = targets().services)
        services->editLoopParameters(s_loopCount, s_playbackSpeed);
}

int ZnApplicationCommands::loopCount() { return s_loopCount; }

float ZnApplicationCommands::playbackSpeed() { return s_playbackSpeed; }

// Stores the values as given, with no range check; startPlayback copes with a count below 1 by
// playing no pass.
void ZnApplicationCommands::setLoopParameters(int count, float speed)
{
    s_loopCount = count;
    s_playbackSpeed = speed;
}

bool ZnApplicationCommands::isStopPlaybackRequested() { return s_stopPlaybackRequested; }

// Queries

bool ZnApplicationCommands::canStartRecording() const { return recordCommandState(RecordQuery::CanStart); }

bool ZnApplicationCommands::canStopRecordingOrPlayback() const { return recordCommandState(RecordQuery::CanStop); }

bool ZnApplicationCommands::canPlayRecording() const { return recordCommandState(RecordQuery::CanPlay); }

bool ZnApplicationCommands::canSaveRecording() const { return recordCommandState(RecordQuery::CanSave); }

bool ZnApplicationCommands::canLoadRecording() const { return recordCommandState(RecordQuery::CanLoad); }
