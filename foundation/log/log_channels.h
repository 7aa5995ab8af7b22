#pragma once
// kyLog: the process-wide switchboard of named log channels. A message
// reaches the installed kyLogWriter only while logging is on, a writer is
// installed and its channel is enabled; otherwise it is dropped without
// notice. Nothing is enabled at start.
//
// Channel names are kept as the caller's pointers, not copied: they must
// outlive the registry (string literals do). Names are ordered by their
// bytes, taken as unsigned values. A null name is never a channel.
//
// Nothing here is locked: the switchboard belongs to the main thread.
// Distinct from kyOS::Log, the toolkit's four-stream trace log.

#include <cstdarg>

class kyLogWriter;

class kyLog {
public:
    kyLog() = delete;

    static void enableLogging();
    static void disableLogging();
    static bool isLoggingEnabled();

    // The writer is not owned: whoever installs it deletes it, after
    // removing it again (null removes the writer).
    static void setConsoleWriter(kyLogWriter* writer);
    static kyLogWriter* consoleWriter();

    // Both add the channel when it is new.
    static void enableChannel(const char* name);
    static void disableChannel(const char* name);
    // False for a channel never named.
    static bool isChannelEnabled(const char* name);
    // Channels named so far, enabled or not.
    static int channelCount();

    static void printf(const char* channel, const char* format, ...);
    static void wprintf(const char* channel, const char16_t* format, ...);
};
