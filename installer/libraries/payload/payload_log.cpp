#include "installer/libraries/payload/payload_log.h"

#include <cstdarg>
#include <cstdio>

namespace payload {

int payloadLog(int level, const char* format, ...)
{
    char message[kLogMessageCapacity];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::fputs(message, stderr);
    return level >= kLogError ? kErrorLogged : 0;
}

}  // namespace payload
