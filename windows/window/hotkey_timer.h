#pragma once
// The Alt-hold timer of the keyboard filter: Alt becomes a held mode only
// when it stays down alone for the timer's 20 milliseconds. Every program
// window links the timer to the filter's callback, so the callback runs
// from whichever window's message loop is going when the timer fires.

class kyTimer;

// The one-shot timer, made on first use and kept for the whole process.
kyTimer& hotkeyAltHoldTimer();

// The keyboard filter's handler of the timer; null leaves the tick unused.
using HotkeyTimerHandler = void (*)();
void installHotkeyTimerHandler(HotkeyTimerHandler handler);

// Links the timer to the installed handler; linking again changes nothing.
void connectHotkeyTimer();
