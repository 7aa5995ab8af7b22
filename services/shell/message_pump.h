#pragma once
// ZnWin32MessagePump: what a playback keeps running while it waits: the
// thread's timer messages, and the dialog messages of the one window that
// the program names for it (the layer window). Everything else, the
// canvas's pen, mouse and keyboard input above all, stays queued until the
// playback ends and the main loop takes it. The instance can be replaced (a
// test drives its own clock from it).
#include "platform/w32/core/types.h"

class ZnWin32MessagePump {
public:
    virtual ~ZnWin32MessagePump() = default;

    // Dispatches every due timer message, then passes the named window's
    // messages to its dialog handling for as long as it takes them; the
    // first one it does not take stays queued with those behind it.
    virtual void pump();

    static ZnWin32MessagePump& instance();
    // Installs a pump (not owned); null restores the standard one.
    static void setInstance(ZnWin32MessagePump* pump);

    // The window whose dialog messages the pump serves; null for none. The
    // layer user interface installs it.
    using DialogWindowSource = w32::HWND (*)();
    static void setDialogWindowSource(DialogWindowSource source);
};

// Sleeps on the program clock for the given seconds, or for one slice of
// 10 ms when that is shorter, so that a waiting loop which pumps between its
// sleeps keeps the timers firing without occupying a processor.
void sleepWhilePumping(double seconds);
