#pragma once
// A point in time: seconds since 1970-01-01 00:00 UTC.
#include <cstdint>
#include <string>

namespace Epos {

class DateTime {
public:
    // Now.
    DateTime();
    DateTime(uint32_t low, uint32_t high);
    // Reads "YYYYMMDDTHHMMSSZ" (UTC), "YYYYMMDDTHHMMSS", "YYYYMMDDHHMMSS"
    // (local time) or "YYYYMMDD" (local midnight); any other text leaves the
    // current time.
    explicit DateTime(const std::string& text);

    bool operator==(const DateTime& other) const { return m_seconds == other.m_seconds; }
    bool operator!=(const DateTime& other) const { return !(*this == other); }

    // Local time through strftime (at most 253 characters).
    std::string format(const char* pattern) const;

    int64_t seconds() const { return m_seconds; }

private:
    int64_t m_seconds;
};

}  // namespace Epos
