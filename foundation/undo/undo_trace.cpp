/*
 * Keeps one trace file for the whole process, which openTraceLog opens for appending and trace
 * writes to. Until an open succeeds, trace returns at once, so callers need no check of their own.
 */
#include "foundation/undo/undo.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kyUndo {

namespace {

struct TraceLog {
    ~TraceLog()
    {
        if (file)
            std::fclose(file);
    }
    std::FILE* file = nullptr;
};

TraceLog& traceLog()
{
    static TraceLog log;
    return log;
}

// The log's address texts put "0x" before each %p, which the C library
// already writes; drop the doubled prefix.
void dropDoubledPrefixes(char* text)
{
    // The text is rewritten in place: out never passes in, so no unread character is lost.
    // "0x0x7f" becomes "0x7f".
    char* out = text;
    for (const char* in = text; *in;) {
        if (std::strncmp(in, "0x0x", 4) == 0)
            in += 2;
        *out++ = *in++;
    }
    *out = '\0';
}

}  // namespace

void openTraceLog(const char* path)
{
    TraceLog& log = traceLog();
    if (log.file)
        std::fclose(log.file);
    log.file = std::fopen(path, "a");
    if (log.file) {
        std::fputs("\n------------------------------\n\n", log.file);
        std::fflush(log.file);
    }
}

void trace(const char* format, ...)
{
    TraceLog& log = traceLog();
    if (!log.file)
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 1023 characters and the closing NUL.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    dropDoubledPrefixes(buffer);
    std::fputs(buffer, log.file);
    std::fflush(log.file);
}

}  // namespace kyUndo
