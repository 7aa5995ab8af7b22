#include "penfiles/epos_datetime.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace Epos {

DateTime::DateTime() : m_seconds(static_cast<int64_t>(std::time(nullptr))) {}

DateTime::DateTime(uint32_t low, uint32_t high)
    : m_seconds(static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low))
{}

DateTime::DateTime(const std::string& text) : DateTime()
{
    struct tm fields = {};
    bool utc = false;
    int read = 0;
    const char* s = text.c_str();
    bool hasT = text.find('T') != std::string::npos;
    if (hasT && text.find('Z') != std::string::npos && text.size() == 16) {
        read = std::sscanf(s, "%04d%02d%02dT%02d%02d%02dZ", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                           &fields.tm_hour, &fields.tm_min, &fields.tm_sec);
        utc = true;
        read = read == 6;
    } else if (hasT && text.size() == 15) {
        read = std::sscanf(s, "%04d%02d%02dT%02d%02d%02d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                           &fields.tm_hour, &fields.tm_min, &fields.tm_sec) == 6;
    } else if (text.size() == 14) {
        read = std::sscanf(s, "%04d%02d%02d%02d%02d%02d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                           &fields.tm_hour, &fields.tm_min, &fields.tm_sec) == 6;
    } else if (text.size() == 8) {
        read = std::sscanf(s, "%04d%02d%02d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday) == 3;
    }
    if (!read)
        return;
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    fields.tm_isdst = -1;
    time_t value = utc ? timegm(&fields) : std::mktime(&fields);
    if (value != static_cast<time_t>(-1))
        m_seconds = static_cast<int64_t>(value);
}

std::string DateTime::format(const char* pattern) const
{
    time_t value = static_cast<time_t>(m_seconds);
    struct tm local;
    if (!pattern || !localtime_r(&value, &local))
        return std::string();
    char buffer[254];
    size_t n = std::strftime(buffer, sizeof buffer, pattern, &local);
    return std::string(buffer, n);
}

}  // namespace Epos
