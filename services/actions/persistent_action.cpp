#include "services/actions/persistent_action.h"

#include "services/actions/action_event.h"
#include "services/actions/action_manager.h"
#include "services/shell/message_pump.h"

kyPersistentAction::kyPersistentAction(bool registerInProgress)
{
    if (registerInProgress)
        kyActionManager::instance().addActionInProgress(this);
}

kyPersistentAction::~kyPersistentAction() { kyActionManager::instance().forgetAction(this); }

// Marked hot: a pen stroke records every sample through it, and the hot
// functions are laid out together.
[[gnu::hot]] void kyPersistentAction::addEvent(kyActionEvent* event)
{
    if (!event)
        return;
    // A fresh stopwatch started reads the clock once; reset and start read
    // it twice.
    if (events.empty()) {
        m_eventClock = kyOS::Stopwatch();
        m_eventClock.start();
    }
    // Reading the clock is a good part of recording a pen sample.
    if (event->keepsTime())
        event->setTime(m_eventClock.elapsed());
    events.push_back(event);
    handleEvent(event);
    // Found once, and asked inline: after the first event of a part the
    // action is already the current one.
    static kyActionManager& manager = kyActionManager::instance();
    if (manager.currentAction() != this)
        manager.setCurrentAction(this);
}

kyAction* kyPersistentAction::extractRecordedAction()
{
    kyPersistentAction* part = createEmpty();
    if (!part)
        return nullptr;
    part->time = time;
    part->events.swap(events);
    // The next part is likely as long as this one: room for it now, rather
    // than the list growing step by step under the pen.
    events.reserve(part->events.size());
    time = kyActionManager::instance().currentTime();
    return part;
}

bool kyPersistentAction::replay()
{
    if (events.empty())
        return true;
    kyActionManager& manager = kyActionManager::instance();
    ZnWin32MessagePump& pump = ZnWin32MessagePump::instance();
    kyOS::Stopwatch watch;
    watch.start();
    double replayClock = 0.0;
    double lastElapsed = 0.0;
    // The speed is read on every turn, so a change takes effect at once.
    auto advance = [&] {
        const double e = watch.elapsed();
        replayClock += (e - lastElapsed) * manager.playbackSpeed();
        lastElapsed = e;
    };
    for (kyActionEvent* event : events) {
        if (!manager.isPlaying() && !manager.isInteractionActive())
            break;
        while (event->time() > replayClock) {
            pump.pump();
            advance();
            if (event->time() > replayClock) {
                sleepWhilePumping((event->time() - replayClock) / manager.playbackSpeed());
                advance();
            }
        }
        handleEvent(event);
        pump.pump();
        advance();
    }
    return true;
}
