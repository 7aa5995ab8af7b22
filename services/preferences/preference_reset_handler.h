#pragma once
// kyPreferenceResetEventHandler: objects that react to a reset of the
// preferences to their defaults. Implementers enter the global list in their
// constructors and leave it in their destructors; the list does not own them.
// The kind is a bit set whose meaning belongs to the callers. Main thread only.

class kyPreferenceResetEventHandler {
public:
    virtual ~kyPreferenceResetEventHandler() = default;
    virtual void beforeReset(int kind);
    virtual void afterReset(int kind);

    // A null handler is ignored; a handler entered twice is called twice.
    static void registerHandler(kyPreferenceResetEventHandler* handler);
    // Removes the first occurrence; an unknown handler changes nothing.
    static void unregisterHandler(kyPreferenceResetEventHandler* handler);
    // beforeReset on every handler in list order, then afterReset on every one.
    static void notifyAll(int kind);
};
