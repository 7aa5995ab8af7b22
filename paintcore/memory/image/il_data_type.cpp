/*
 * Holds the size, range and rounding rules for the sample type codes. Functions that switch on a
 * code give a neutral result for one outside the table, and boxBytes builds on typeBytes and
 * boxSamples.
 */
#include "paintcore/memory/image/il_data_type.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>

int typeBytes(int type, int n)
{
    switch (type) {
    case ilBit:
        return (n + 7) / 8;
    case ilUInt8:
    case ilInt8:
        return n;
    case ilUInt16:
    case ilInt16:
        return 2 * n;
    case ilUInt32:
    case ilInt32:
    case ilFloat32:
        return 4 * n;
    case ilFloat64:
        return 8 * n;
    default:
        return 0;
    }
}

int64_t boxSamples(int x, int y, int z, int c)
{
    int64_t samples = 1;
    // The limit is divided by the extent before multiplying, so the product never overflows. A
    // zero extent skips that division and makes the count 0, yet a negative extent after it still
    // returns -1.
    for (const int extent : {x, y, z, c}) {
        if (extent < 0)
            return -1;
        if (extent != 0 && samples > std::numeric_limits<int64_t>::max() / extent)
            return -1;
        samples *= extent;
    }
    return samples;
}

int64_t boxBytes(int type, int x, int y, int z, int c)
{
    const int64_t samples = boxSamples(x, y, z, c);
    const int64_t sampleBytes = typeBytes(type, 1);
    if (samples < 0 || (sampleBytes != 0 && samples > std::numeric_limits<int64_t>::max() / sampleBytes))
        return -1;
    // Bits are packed over the whole box, not per row: 10x3 one-channel bits are 30 samples and
    // take 4 bytes, where padded rows would take 6.
    return type == ilBit ? (samples + 7) / 8 : samples * sampleBytes;
}

double typeMin(int type)
{
    switch (type) {
    case ilBit:
        return 0;
    case ilUInt8:
        return -128;
    case ilInt8:
        return -128;
    case ilUInt16:
        return 0;
    case ilInt16:
        return -32768;
    case ilUInt32:
        return 0;
    case ilInt32:
        return -2147483648.0;
    case ilFloat32:
        // FLT_MIN would be the smallest positive normal value, so the lower end is the negated
        // maximum; the same goes for DBL_MAX.
        return -static_cast<double>(FLT_MAX);
    case ilFloat64:
        return -DBL_MAX;
    default:
        return 0;
    }
}

double typeMax(int type)
{
    switch (type) {
    case ilBit:
        return 1;
    case ilUInt8:
        return 255;
    case ilInt8:
        return 127;
    case ilUInt16:
        return 65535;
    case ilInt16:
        return 32767;
    case ilUInt32:
        return 4294967295.0;
    case ilInt32:
        return 2147483647.0;
    case ilFloat32:
        return static_cast<double>(FLT_MAX);
    case ilFloat64:
        return DBL_MAX;
    default:
        return 0;
    }
}

// Zero is a valid shift here, so unknown codes need -1, which callers must test before shifting.
// ilCopyBuffer does so.
int ilElementShift(int type)
{
    switch (type) {
    case ilBit:
    case ilUInt8:
    case ilInt8:
        return 0;
    case ilUInt16:
    case ilInt16:
        return 1;
    case ilUInt32:
    case ilInt32:
    case ilFloat32:
        return 2;
    case ilFloat64:
        return 3;
    default:
        return -1;
    }
}

int32_t truncToInt32(double value)
{
    // NaN compares false with both bounds and would reach the cast, which is undefined for it. In
    // range, the cast drops the fraction: -3.7 gives -3.
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

int64_t truncToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exact in a double; anything at or beyond it does not fit.
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    // The largest int64_t is not exact in a double, so the test uses 2^63. The next double below
    // it is 2^63 - 1024, which fits.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(value);
}
