/*
 * Formats messages and writes them to up to four streams, filtered by level and indented by line.
 * Log passes a message to LogChannel::write on channel 0, or on channels 0 and 1, after comparing
 * levels where one is given; write puts the indentation into the format, expands it and hands the
 * text to the stream. Level and indent belong to the channel and outlast close and a later open.
 */
#include "foundation/log/trace_log.h"

#include <cstring>
#include <ctime>
#include <string>

namespace kyOS {

// The old stream is closed first, so a failed open leaves the channel closed and not on its
// previous file.
bool LogChannel::open(const kyString::IString& name, bool append)
{
    m_atLineStart = true;
    close();
    if (name == kyString::IString(u"-")) {
        m_file = stdout;
        m_ownsFile = false;
    } else {
        m_file = std::fopen(name.asUTF8(), append ? "a" : "w");
        m_ownsFile = m_file != nullptr;
    }
    return m_file != nullptr;
}

void LogChannel::close()
{
    // Standard output is only borrowed: the channel forgets it without closing it.
    if (m_file && m_ownsFile)
        std::fclose(m_file);
    m_file = nullptr;
    m_ownsFile = false;
}

void LogChannel::setIndent(int count)
{
    if (!m_file)
        return;
    // Clamped before the cast below, which would turn -8 into a huge unsigned count of spaces.
    m_indent = count < 0 ? 0 : count;
    m_indentText = kyString::CString(static_cast<unsigned>(m_indent), ' ');
}

// Indentation goes into the format before the arguments are expanded. With indent 4 at a line
// start, "a\nb" gets four spaces before a and before b, and m_atLineStart ends false, so the next
// call continues that line. A format ending in a line end adds no trailing spaces; the next call
// supplies them.
void LogChannel::write(const char* format, va_list args)
{
    if (!m_file || !format)
        return;
    std::string rebuilt;
    if (m_indent <= 0) {
        const std::size_t length = std::strlen(format);
        // An empty format leaves the line state as it was.
        if (length > 0)
            m_atLineStart = format[length - 1] == '\n';
        rebuilt = format;
    } else {
        // Indentation belongs to the lines of the format, not to line ends
        // that arguments bring.
        const char* piece = format;
        while (*piece) {
            const char* end = std::strchr(piece, '\n');
            if (m_atLineStart)
                rebuilt += m_indentText.text();
            if (end) {
                rebuilt.append(piece, static_cast<std::size_t>(end - piece) + 1);
                m_atLineStart = true;
                piece = end + 1;
            } else {
                rebuilt += piece;
                m_atLineStart = false;
                break;
            }
        }
    }
    kyString::CString text;
    va_list copy;
    // Formatting uses up an argument list; working on a copy leaves the caller's args unread.
    va_copy(copy, args);
    const unsigned length = text.formatV(rebuilt.c_str(), copy);
    va_end(copy);
    if (length != kyString::CString::npos)
        std::fwrite(text.asChar(), 1, length, m_file);
    if (!m_noFlush)
        std::fflush(m_file);
}

void LogChannel::printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(format, args);
    va_end(args);
}

void LogChannel::printf(int level, const char* format, ...)
{
    if (m_level < level)
        return;
    va_list args;
    va_start(args, format);
    write(format, args);
    va_end(args);
}

Log::Log()
{
    for (LogChannel*& channel : m_channels)
        channel = new LogChannel(false);
}

Log::~Log()
{
    for (LogChannel* channel : m_channels)
        delete channel;
}

Log& Log::instance()
{
    // Constructed on the first call and destroyed at normal program exit, which closes its
    // channels.
    static Log log;
    return log;
}

void Log::printfAlways(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_channels[0]->write(format, args);
    va_end(args);
}

void Log::printf(int level, const char* format, ...)
{
    if (m_channels[0]->level() < level)
        return;
    va_list args;
    va_start(args, format);
    m_channels[0]->write(format, args);
    va_end(args);
}

void Log::printfBoth(const char* format, ...)
{
    for (int i = 0; i < 2; ++i) {
        // A list that has been read cannot be read again, so it is started anew for each channel.
        va_list args;
        va_start(args, format);
        m_channels[i]->write(format, args);
        va_end(args);
    }
}

void Log::printfBoth(int level, const char* format, ...)
{
    for (int i = 0; i < 2; ++i) {
        // Each channel is held to its own level, so one may skip what the other writes.
        if (m_channels[i]->level() < level)
            continue;
        va_list args;
        va_start(args, format);
        m_channels[i]->write(format, args);
        va_end(args);
    }
}

void Log::writeTimestamp()
{
    const std::time_t now = std::time(nullptr);
    char text[64];
    if (!ctime_r(&now, text))
        std::strcpy(text, "?\n");
    // ctime_r ends its text with a line end, and so does the fallback, hence none in the format.
    printfAlways("Timestamp: %s", text);
}

void Log::setLevel(int level)
{
    for (LogChannel* channel : m_channels)
        if (channel->isOpen())
            channel->setLevel(level);
}

int Log::setIndent(int count)
{
    const int previous = indent();
    m_channels[0]->setIndent(count);
    return previous;
}

const char* Log::formatDuration(double seconds)
{
    static char text[64];
    if (!isOpen())
        return "";
    if (seconds < 60.0) {
        std::snprintf(text, sizeof text, "%.3f seconds", seconds);
    } else {
        // The fraction is dropped and minutes do not carry into hours: 61.9 gives 01:01, 3600
        // gives 60:00.
        const long long whole = static_cast<long long>(seconds);
        std::snprintf(text, sizeof text, "%02lld:%02lld minutes", whole / 60, whole % 60);
    }
    return text;
}

Log::IndentScope::IndentScope(int level)
{
    Log& log = Log::instance();
    if (log.level() < level)
        return;
    log.indentMore();
    m_indented = true;
}

Log::IndentScope::~IndentScope()
{
    // Only a scope that indented takes its step back. Subtracting 4 from the current indent, with
    // no saved value to restore, keeps other changes made inside the scope.
    if (m_indented) {
        Log& log = Log::instance();
        log.setIndent(log.indent() - 4);
    }
}

const char* boolText(bool value) { return value ? "true" : "false"; }

const char* pluralSuffix(int count) { return count == 1 ? "" : "s"; }

}  // namespace kyOS
