#pragma once
// A fault on another thread than the main one still lets the user save the
// document before the process ends. Inside the signal handler nothing but
// async-signal-safe calls run: the crash callback writes a byte to a pipe
// and waits, bounded, for the answer on a second pipe. A watcher thread
// notes the request and asks the main thread's queue to quit, which ends a
// dialog's or a menu's loop as well, so the main loop takes the request,
// tells the user, saves and answers. A fault on the main thread itself gets
// nothing but the crash report: its state cannot be trusted, and the loop
// that would save is the one that faulted.
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"

// How long the faulting thread waits for the save: a box answered and a
// file written. A main thread that is stuck (on a lock the faulting thread
// held) leaves the process to end when the wait is over.
constexpr int kCrashRescueWaitMilliseconds = 120000;

// On the main thread, once its message queue exists: the pipes and the
// watcher. Messages go to this thread.
void startCrashRescue();
// From the crash callback, async-signal-safe: on the main thread, or before
// startCrashRescue, returns at once; else asks the main thread for the
// rescue and waits until crashRescueDone or the wait is over. True when the
// rescue answered.
bool requestCrashRescue(int waitMilliseconds = kCrashRescueWaitMilliseconds);
// On the main thread, when its loop is told to quit: true once for each
// rescue asked for, which the quit came from.
bool takeCrashRescueRequest();
// On the main thread when the rescue asked for has run.
void crashRescueDone();

// The path the rescued document is saved to: beside the document, as
// "<stem> (recovered)<extension>", or "(recovered 2)" and up when that name
// is taken, so the last good file is never written over.
kyString::IString recoveredPath(const kyString::IString& documentPath);
