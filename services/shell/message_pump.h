#pragma once
// ZnWin32MessagePump: one pass over the thread's pending window messages,
// which keeps the program responsive while a recording plays back. The
// instance can be replaced (a test drives its own clock from it).

class ZnWin32MessagePump {
public:
    virtual ~ZnWin32MessagePump() = default;

    // Peeks, translates and dispatches until the queue is empty.
    virtual void pump();

    static ZnWin32MessagePump& instance();
    // Installs a pump (not owned); null restores the standard one.
    static void setInstance(ZnWin32MessagePump* pump);
};
