#pragma once
// A termination request (SIGTERM, SIGINT, SIGHUP) closes the main frame as a
// quit, so the preferences are still written; without the save question,
// which nobody may be there to answer, a changed picture is kept as a copy
// under a new name. The signals are taken by a watcher thread with sigwait;
// nothing runs inside a signal handler. The watcher notes the request and
// asks the main thread's queue to quit: every loop there ends on a quit and
// hands it outward, so a request made while a dialog, a menu or a pick runs
// its own loop reaches the main loop instead of being lost in that one.

// First thing on the main thread, before any other thread starts: the
// signals stay blocked in every thread made afterwards.
void blockTerminationSignals();
// On the main thread, once the window layer's back end is chosen: the
// watcher posts its requests to this thread.
void watchTerminationRequests();
// On the main thread, when its loop is told to quit: true once for each
// termination request noted, which the quit came from.
bool takeTerminationRequest();
