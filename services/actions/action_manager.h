#pragma once
// kyActionManager: every user operation passes through here. It performs
// submitted actions, keeps them in the recording while one runs (stamped on
// the recording clock), splits the events of interactions that last into
// parts so that the recording stays in time order, and plays a recording
// back on a clock with an adjustable speed, pumping window messages while it
// waits. Main thread only.
#include "foundation/core/stopwatch.h"
#include "services/actions/action.h"

#include <vector>

class kyPersistentAction;

// What a play (or several in a row) did: the time spent playing and the
// number of actions whose perform failed.
class kyActionPlaybackResult {
public:
    void start() { m_watch.start(); }
    void stop() { m_watch.stop(); }
    float elapsedSeconds() const { return static_cast<float>(m_watch.elapsed()); }
    int failureCount() const { return m_failures; }
    void addFailure() { ++m_failures; }

private:
    kyOS::Stopwatch m_watch;
    int m_failures = 0;
};

class kyActionManager {
public:
    using ActionList = std::vector<kyAction*>;
    using Filter = bool (*)(kyAction* action);

    static kyActionManager& instance();
    ~kyActionManager();

    // Takes ownership of the action in every case.
    void submitAction(kyAction* action, bool perform);
    void addActionInProgress(kyPersistentAction* action);
    // A persistent action being deleted leaves the actions in progress (and
    // stops being the current one), so no pointer to it is kept.
    void forgetAction(kyPersistentAction* action);
    void setCurrentAction(kyPersistentAction* action);
    void completeCurrentAction();
    kyPersistentAction* currentAction() const { return m_current; }

    // Seconds on the recording clock while recording, else -1.
    float currentTime() const;

    void startRecording();
    void stopRecording();
    // Deletes the recorded actions; refused while play runs (also after a
    // stop request), because its loop walks the list.
    bool clearRecording();
    // The loader's frame: the old recording goes, the clock is left alone.
    bool beginLoadedRecording();
    void endLoadedRecording() { m_recording = false; }
    // The recording becomes the list's actions (when there are any) and
    // owns them; refused (false, list not taken) while play runs.
    bool appendRecording(const ActionList& actions);
    void appendToRecording(kyAction* action);
    const ActionList& recordingList() const { return m_recordingList; }
    float recordingLength() const { return m_recordingLength; }
    void setRecordingLength(float seconds) { m_recordingLength = seconds; }

    // True when the result counts no failure afterwards.
    bool play(kyActionPlaybackResult& result);
    void stopPlayback() { m_playing = false; }
    bool isPlaying() const { return m_playing; }
    bool isRecording() const { return m_recording; }
    bool hasRecording() const { return !m_recordingList.empty(); }

    // 0 or less is stored as 0.1.
    void setPlaybackSpeed(float speed);
    float playbackSpeed() const { return m_playbackSpeed; }
    void setInteractionActive(bool active) { m_interactionActive = active; }
    bool isInteractionActive() const { return m_interactionActive; }
    // Null plays every action.
    void setActionFilter(Filter filter) { m_filter = filter; }
    // Performed after the last recorded action of the next play; ignored for
    // null and while a recorded action is being performed.
    void setPendingAction(kyAction* action);
    // 0..1 along the recording during playback, else 0.
    float playbackProgress();

private:
    kyActionManager() = default;
    void advancePlaybackClock();
    // Keeps the part in the recording when it carries a recording time,
    // else deletes it.
    void recordOrDelete(kyAction* part);

    kyOS::Stopwatch m_clock;
    bool m_recording = false;
    bool m_playing = false;
    bool m_insidePlay = false;  // play's loop walks the recording
    bool m_interactionActive = false;
    bool m_performingRecorded = false;
    ActionList m_recordingList;
    std::vector<kyPersistentAction*> m_inProgress;
    kyPersistentAction* m_current = nullptr;
    kyAction* m_pending = nullptr;
    float m_playbackSpeed = 1.0f;
    float m_recordingLength = 0.0f;
    float m_playClock = 0.0f;
    float m_lastElapsed = 0.0f;
    float m_elapsedNow = 0.0f;
    float m_nextCap = 0.0f;
    Filter m_filter = nullptr;
};
