#pragma once
// A termination request (SIGTERM, SIGINT, SIGHUP) closes the main frame as a
// quit, so the preferences are still written; without the save question,
// which nobody may be there to answer, a changed picture is kept as a copy
// under a new name. The signals are
// taken by a watcher thread with sigwait and turned into a thread message
// for the main thread; nothing runs inside a signal handler.
#include "platform/w32/core/types.h"

// The thread message the watcher posts to the main thread.
constexpr w32::UINT kTerminationRequestMessage = 0x8000 + 40;

// First thing on the main thread, before any other thread starts: the
// signals stay blocked in every thread made afterwards.
void blockTerminationSignals();
// On the main thread, once the window layer's back end is chosen: the
// watcher posts its requests to this thread.
void watchTerminationRequests();
