#pragma once
// kyOS::Log: a trace log of four output channels with levels and
// indentation, to which the user-interface toolkit writes its event traces.
// Nothing is written until a channel is opened. Formats follow the
// program's rule (%s narrow, %S UTF-16 text).
//
// Nothing here is locked: a log is used by one thread at a time.

#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"

#include <cstdarg>
#include <cstdio>

namespace kyOS {

class LogChannel {
public:
    explicit LogChannel(bool noFlush = false) : m_noFlush(noFlush) {}
    ~LogChannel() { close(); }
    LogChannel(const LogChannel&) = delete;
    LogChannel& operator=(const LogChannel&) = delete;

    // "-" is the standard output; any other name a file, appended to or
    // replaced. Returns whether a stream is set.
    bool open(const kyString::IString& name, bool append);
    void close();
    bool isOpen() const { return m_file != nullptr; }

    // Writes the formatted message; with a positive indent every line of the
    // format starts with the indentation.
    void write(const char* format, va_list args);
    void printf(const char* format, ...);
    // Writes only when the channel's level is at least level.
    void printf(int level, const char* format, ...);

    int level() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    int indent() const { return m_indent; }
    // Without a stream nothing changes. Negative counts become 0.
    void setIndent(int count);
    bool atLineStart() const { return m_atLineStart; }

private:
    std::FILE* m_file = nullptr;
    int m_level = 0;
    int m_indent = 0;
    kyString::CString m_indentText;
    bool m_ownsFile = false;
    bool m_noFlush;
    bool m_atLineStart = true;
};

class Log {
public:
    static constexpr int channelCount = 4;

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // The process-wide log.
    static Log& instance();

    LogChannel& channel(int index) { return *m_channels[index]; }

    // Channel 0.
    void printfAlways(const char* format, ...);
    void printf(int level, const char* format, ...);
    // Channels 0 and 1.
    void printfBoth(const char* format, ...);
    void printfBoth(int level, const char* format, ...);
    // "Timestamp: " and the local time, on channel 0.
    void writeTimestamp();

    // Every channel that has a stream.
    void setLevel(int level);
    int level() const { return m_channels[0]->level(); }
    int indent() const { return m_channels[0]->indent(); }
    bool isOpen() const { return m_channels[0]->isOpen(); }
    // On channel 0; returns the previous indent.
    int setIndent(int count);
    int indentMore() { return setIndent(indent() + 4); }
    int indentLess() { return setIndent(indent() - 4); }

    // "12.500 seconds" below a minute, else "01:01 minutes"; empty when
    // channel 0 is closed. The text lives in one static buffer that the next
    // call overwrites.
    const char* formatDuration(double seconds);

    // Indents the process-wide log for a scope when channel 0's level
    // reaches the given one.
    class IndentScope {
    public:
        explicit IndentScope(int level);
        ~IndentScope();
        IndentScope(const IndentScope&) = delete;
        IndentScope& operator=(const IndentScope&) = delete;

    private:
        bool m_indented = false;
    };

private:
    LogChannel* m_channels[channelCount];
};

const char* boolText(bool value);
// "" for 1, "s" otherwise.
const char* pluralSuffix(int count);

}  // namespace kyOS
