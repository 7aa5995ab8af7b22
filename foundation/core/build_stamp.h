#pragma once
// The build stamp: twelve decimal digits, year, month, day, hour and minute
// of the build ("YYYYMMDDhhmm"), NUL-terminated. Crash reports carry it.

namespace kyString {

extern const char buildStamp[13];

}  // namespace kyString
