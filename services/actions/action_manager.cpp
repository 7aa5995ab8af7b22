/*
 * Files submitted actions in the recording or deletes them, and walks the recording to perform it
 * again. The current interaction is cut into parts whenever another action or interaction comes
 * between, which keeps the list in time order. m_clock times both recording and playback;
 * stopRecording and play reset it at their end, so the next play can start it from zero.
 * stopRecording also sets the length that play and playbackProgress measure against.
 */
#include "services/actions/action_manager.h"

#include "services/actions/persistent_action.h"
#include "services/shell/message_pump.h"

#include <algorithm>

kyActionManager& kyActionManager::instance()
{
    static kyActionManager manager;
    return manager;
}

kyActionManager::~kyActionManager()
{
    for (kyAction* action : m_recordingList)
        delete action;
    delete m_pending;
}

void kyActionManager::recordOrDelete(kyAction* part)
{
    if (m_recording && part->time >= 0.0f)
        m_recordingList.push_back(part);
    else
        delete part;
}

void kyActionManager::submitAction(kyAction* action, bool perform)
{
    if (!action)
        return;
    auto inProgress = std::find(m_inProgress.begin(), m_inProgress.end(), action);
    if (inProgress == m_inProgress.end()) {
        // What the current interaction recorded so far comes first.
        if (m_current)
            completeCurrentAction();
        if (m_recording && action->time >= 0.0f) {
            // Filed before it performs, so that actions submitted from inside perform land behind
            // it.
            m_recordingList.push_back(action);
            if (perform) {
                m_performingRecorded = true;
                const bool performed = action->perform();
                m_performingRecorded = false;
                if (!performed && !action->recordedWhenRefused()) {
                    // Looked up again, because perform may have appended actions and this one need
                    // not be the last.
                    m_recordingList.erase(std::find(m_recordingList.begin(), m_recordingList.end(), action));
                    delete action;
                }
            }
        } else {
            if (perform)
                action->perform();
            delete action;
        }
        return;
    }
    m_inProgress.erase(inProgress);
    // An interaction's events took effect as they arrived: never performed here.
    if (action == m_current) {
        m_current = nullptr;
        recordOrDelete(action);
    } else {
        // An interaction that lost the current role had its events split off by setCurrentAction
        // at that moment, so the remainder is not recorded.
        delete action;
    }
}

void kyActionManager::addActionInProgress(kyPersistentAction* action) { m_inProgress.push_back(action); }

void kyActionManager::forgetAction(kyPersistentAction* action)
{
    // Does nothing for an action that never joined the list, such as a recorded part being
    // deleted.
    m_inProgress.erase(std::remove(m_inProgress.begin(), m_inProgress.end(), action), m_inProgress.end());
    if (m_current == action)
        m_current = nullptr;
}

void kyActionManager::setCurrentAction(kyPersistentAction* action)
{
    // addEvent may ask for this again while the action is current; returning here keeps the time
    // of the part's start and avoids a needless split.
    if (action == m_current)
        return;
    if (m_current)
        completeCurrentAction();
    m_current = action;
    if (action)
        action->time = currentTime();
}

void kyActionManager::completeCurrentAction()
{
    if (!m_current)
        return;
    // m_current stays set: the interaction goes on with an empty event list and a new start time.
    if (kyAction* part = m_current->extractRecordedAction())
        recordOrDelete(part);
}

float kyActionManager::currentTime() const { return m_recording ? static_cast<float>(m_clock.elapsed()) : -1.0f; }

void kyActionManager::startRecording()
{
    m_clock.reset();
    m_clock.start();
    clearRecording();
    // Must precede the extraction below, which stamps the interaction with currentTime(): while
    // this is false the stamp would be -1 and the rest of the interaction would be dropped.
    m_recording = true;
    // The interaction goes on, but only what follows the start is recorded.
    if (m_current)
        delete m_current->extractRecordedAction();
}

void kyActionManager::stopRecording()
{
    // Read before the reset. The last part keeps its own start time, stamped earlier, so the reset
    // does not shift it.
    m_recordingLength = static_cast<float>(m_clock.elapsed());
    m_clock.reset();
    if (m_current) {
        // Still recording while the last part is filed.
        if (kyAction* part = m_current->extractRecordedAction())
            recordOrDelete(part);
    }
    m_recording = false;
}

bool kyActionManager::clearRecording()
{
    if (m_insidePlay)
        return false;
    for (kyAction* action : m_recordingList)
        delete action;
    m_recordingList.clear();
    return true;
}

bool kyActionManager::beginLoadedRecording()
{
    if (!clearRecording())
        return false;
    m_recording = true;
    return true;
}

bool kyActionManager::appendRecording(const ActionList& actions)
{
    if (m_insidePlay)
        return false;
    // An empty list succeeds but leaves the old recording in place.
    if (actions.empty())
        return true;
    // The old actions go first, so the new list must not contain any of them.
    for (kyAction* action : m_recordingList)
        delete action;
    m_recordingList = actions;
    return true;
}

void kyActionManager::appendToRecording(kyAction* action)
{
    if (action)
        m_recordingList.push_back(action);
}

// play and replay divide their waits by the speed, so it must stay above zero; a small positive
// value such as 0.05 is kept.
void kyActionManager::setPlaybackSpeed(float speed) { m_playbackSpeed = speed <= 0.0f ? 0.1f : speed; }

void kyActionManager::setPendingAction(kyAction* action)
{
    // An ignored action is not taken over and stays with the caller.
    if (!action || m_performingRecorded)
        return;
    delete m_pending;
    m_pending = action;
}

// Adds only the time since the last call, scaled by the current speed: 2 s at speed 0.5 add 1 s. A
// speed change therefore leaves the time already played alone, and extra calls from
// playbackProgress count nothing twice.
void kyActionManager::advancePlaybackClock()
{
    const float e = static_cast<float>(m_clock.elapsed());
    m_elapsedNow = e;
    m_playClock = m_playClock + (e - m_lastElapsed) * m_playbackSpeed;
    // A slow perform cannot carry the clock past the next action: from 1 s with the next at 2 s,
    // it stops at 2 even after 5 s.
    if (m_playClock > m_nextCap)
        m_playClock = m_nextCap;
    m_lastElapsed = e;
}

float kyActionManager::playbackProgress()
{
    if (!m_playing || m_recordingLength <= 0.0f)
        return 0.0f;
    advancePlaybackClock();
    return std::min(1.0f, m_playClock / m_recordingLength);
}

bool kyActionManager::play(kyActionPlaybackResult& result)
{
    m_playing = true;
    // stopPlayback clears m_playing only; this flag keeps the list locked until the loop has
    // really ended.
    m_insidePlay = true;
    result.start();
    m_clock.start();
    m_playClock = 0.0f;
    m_lastElapsed = 0.0f;
    ZnWin32MessagePump& pump = ZnWin32MessagePump::instance();
    // By index: actions recorded while playing are appended behind.
    for (size_t i = 0; i < m_recordingList.size() && (m_playing || m_interactionActive); ++i) {
        kyAction* action = m_recordingList[i];
        // For an action at 12 s in a 10 s recording the cap starts as 10 and is raised to 12.001
        // below, so the wait can end.
        m_nextCap = i + 1 < m_recordingList.size() ? m_recordingList[i + 1]->time : m_recordingLength;
        // An action later than the next one (or than the end) must not be
        // waited for forever.
        if (action->time > m_nextCap)
            m_nextCap = action->time + 0.001f;
        if (m_filter && !m_filter(action))
            continue;
        action->trace();
        // The wait does not look at m_playing, so after a stop request the action waited for is
        // still performed.
        while (action->time > m_playClock) {
            pump.pump();
            advancePlaybackClock();
            if (action->time > m_playClock) {
                sleepWhilePumping((action->time - m_playClock) / m_playbackSpeed);
                advancePlaybackClock();
            }
        }
        if (!action->perform())
            result.addFailure();
        pump.pump();
        advancePlaybackClock();
    }
    // Also reached after a stop, and used for one play only.
    if (m_pending) {
        if (!m_pending->perform())
            result.addFailure();
        delete m_pending;
        m_pending = nullptr;
    }
    m_clock.reset();
    result.stop();
    m_playing = false;
    m_insidePlay = false;
    return result.failureCount() == 0;
}
