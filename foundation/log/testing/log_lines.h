#pragma once
// Test support: while one lives, the log is on with one channel enabled and
// every line written to it is kept as "channel: text".
#include "foundation/log/log_channels.h"
#include "foundation/log/log_writer.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

class LogLines : public kyLogWriter {
public:
    explicit LogLines(const char* channel)
    {
        kyLog::setConsoleWriter(this);
        kyLog::enableLogging();
        kyLog::enableChannel(channel);
    }
    ~LogLines() override
    {
        kyLog::disableLogging();
        kyLog::setConsoleWriter(nullptr);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    void write(const char* channel, const char* format, va_list args) override
    {
        char text[1024];
        std::vsnprintf(text, sizeof text, format, args);
        lines.push_back(std::string(channel) + ": " + text);
    }
    void writeWide(const char*, const char16_t*, va_list) override {}

    std::vector<std::string> lines;
};
