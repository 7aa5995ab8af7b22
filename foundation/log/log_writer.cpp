#include "foundation/log/log_writer.h"

#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"

#include <cstdio>

namespace {

// The whole line goes out in one call, so that lines from several threads
// do not mix within a line.
void printLine(const char* channel, const char* message)
{
    kyString::CString line(channel ? channel : "");
    line.append(" - ");
    line.append(message);
    line.append("\n");
    std::fputs(line.c_str(), stdout);
}

}  // namespace

kyLogWriter::~kyLogWriter() = default;

void kyConsoleLogWriter::write(const char* channel, const char* format, va_list args)
{
    kyString::CString message;
    if (format)
        message.formatV(format, args);
    printLine(channel, message.c_str());
}

void kyConsoleLogWriter::writeWide(const char* channel, const char16_t* format, va_list args)
{
    kyString::IString message;
    if (format)
        message.formatV(format, args);
    printLine(channel, message.asChar());
}
