#pragma once
// kyUtil::TimeValue: whole seconds and microseconds, the time of time-outs.

#include "foundation/strings/cstring.h"

namespace kyUtil {

class TimeValue {
public:
    TimeValue() = default;
    // Stored as given.
    TimeValue(int seconds, int microseconds) : seconds(seconds), microseconds(microseconds) {}
    // The sign is dropped; the fraction below a microsecond is cut off.
    explicit TimeValue(double seconds);
    // Digits followed by exactly one of the units "us", "ms", "s", "min" and
    // "h", e.g. "250ms". Anything else, and a number too large for an int,
    // throws kyUtil::Error(1, "Bad time string").
    explicit TimeValue(const kyString::CString& text);

    double toDouble() const { return seconds + microseconds / 1000000.0; }
    bool operator==(const TimeValue& other) const
    {
        return seconds == other.seconds && microseconds == other.microseconds;
    }
    bool operator!=(const TimeValue& other) const { return !(*this == other); }
    bool operator<(const TimeValue& other) const
    {
        return seconds < other.seconds || (seconds == other.seconds && microseconds < other.microseconds);
    }

    int seconds = 0;
    int microseconds = 0;
};

}  // namespace kyUtil
