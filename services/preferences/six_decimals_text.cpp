#include "services/preferences/six_decimals_text.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace {

// Longest text taken: a sign, 13 digits below 2^40, the point and six
// decimals.
constexpr std::ptrdiff_t LongestText = 21;
// The exponent field of 2^40: larger values need more than 64 bits.
constexpr std::uint32_t FirstExponentNotTaken = 127 + 40;

}  // namespace

char* writeSixDecimals(float value, char* at, char* end)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t exponent = (bits >> 23) & 0xFF;
    if (exponent >= FirstExponentNotTaken || end - at < LongestText)
        return nullptr;
    // value = mantissa * 2^shift exactly, subnormals included.
    const std::uint64_t mantissa = exponent ? (bits & 0x7FFFFF) | 0x800000 : bits & 0x7FFFFF;
    const int shift = exponent ? static_cast<int>(exponent) - 150 : -149;
    // value * 10^6 is below 2^44 * 2^16; rounded to the nearest integer, a
    // tie to the even one, as printf rounds the exact value.
    const std::uint64_t scaled = mantissa * 1000000u;
    std::uint64_t millionths;
    if (shift >= 0) {
        millionths = scaled << shift;
    } else if (shift < -44) {
        millionths = 0;  // below half of a millionth: scaled is below 2^44
    } else {
        const int drop = -shift;
        const std::uint64_t half = std::uint64_t(1) << (drop - 1);
        const std::uint64_t rest = scaled & ((half << 1) - 1);
        millionths = scaled >> drop;
        if (rest > half || (rest == half && (millionths & 1)))
            ++millionths;
    }
    // printf keeps the sign of a negative value that rounds to zero, and of -0.
    if (bits >> 31)
        *at++ = '-';
    const std::to_chars_result whole = std::to_chars(at, end, millionths / 1000000u);
    if (whole.ec != std::errc())
        return nullptr;
    at = whole.ptr;
    *at++ = '.';
    std::uint64_t decimals = millionths % 1000000u;
    for (int digit = 5; digit >= 0; --digit) {
        at[digit] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
    }
    return at + 6;
}
