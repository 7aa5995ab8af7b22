#include "foundation/core/time_value.h"

#include "foundation/core/error.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace kyUtil {

TimeValue::TimeValue(double value)
{
    const double v = std::fabs(value);
    const double whole = std::floor(v);
    seconds = static_cast<int>(whole);
    microseconds = static_cast<int>((v - whole) * 1000000.0);
}

TimeValue::TimeValue(const kyString::CString& text)
{
    const char* s = text.asChar();
    const char* p = s;
    long long n = 0;
    while (*p >= '0' && *p <= '9') {
        n = n * 10 + (*p - '0');
        // A number that no int holds would wrap into a wrong, perhaps
        // negative, time: refuse it.
        if (n > INT_MAX)
            throw Error(1, "Bad time string");
        ++p;
    }
    // The unit must be the whole rest of the text (an embedded NUL too is rejected).
    const bool wholeText = static_cast<std::size_t>(p - s) + std::strlen(p) == text.length();
    const int count = static_cast<int>(n);
    if (p == s || !wholeText)
        throw Error(1, "Bad time string");
    if (std::strcmp(p, "us") == 0) {
        seconds = count / 1000000;
        microseconds = count % 1000000;
    } else if (std::strcmp(p, "ms") == 0) {
        seconds = count / 1000;
        microseconds = count % 1000 * 1000;
    } else if (std::strcmp(p, "s") == 0) {
        seconds = count;
    } else if (std::strcmp(p, "min") == 0 && count <= INT_MAX / 60) {
        seconds = count * 60;
    } else if (std::strcmp(p, "h") == 0 && count <= INT_MAX / 3600) {
        seconds = count * 3600;
    } else {
        throw Error(1, "Bad time string");
    }
}

}  // namespace kyUtil
