/*
 * Turns a byte count into display text in two stages: the figure is formatted as ASCII in a local
 * array, then widened into the caller's buffer if it fits.
 */
#include "platform/os/byte_size_text.h"

#include <cinttypes>
#include <cstdio>

namespace w32 {

WCHAR* StrFormatByteSizeW(std::int64_t bytes, WCHAR* buffer, UINT size)
{
    // Six units are enough: the largest 64-bit count is just under 8 EB.
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    char text[32];
    if (bytes < 1024) {
        std::snprintf(text, sizeof text, "%" PRId64 " bytes", bytes);
    } else {
        // The smallest unit that keeps the figure below 1000; the scaled
        // figure is computed in integers so no rounding creeps in.
        using Wide = unsigned __int128;
        Wide value = Wide(bytes);
        unsigned unit = 0;
        Wide divisor = 1024;
        while (unit + 1 < sizeof units / sizeof *units && value >= divisor * 1000) {
            divisor *= 1024;
            ++unit;
        }
        int decimals = value < divisor * 10 ? 2 : value < divisor * 100 ? 1 : 0;
        unsigned scale = decimals == 2 ? 100 : decimals == 1 ? 10 : 1;
        // Integer division cuts the figure off: 1536 bytes give 1536 * 100 / 1024 = 150, shown as
        // 1.50 KB. The 128-bit type keeps the multiplication from overflowing for counts near the
        // 64-bit limit.
        auto scaled = std::uint64_t(value * scale / divisor);
        if (decimals)
            std::snprintf(text, sizeof text, "%" PRIu64 ".%0*" PRIu64 " %s", scaled / scale, decimals, scaled % scale,
                          units[unit]);
        else
            std::snprintf(text, sizeof text, "%" PRIu64 " %s", scaled, units[unit]);
    }
    UINT length = 0;
    while (text[length])
        ++length;
    if (!buffer || size <= length)
        return nullptr;
    for (UINT i = 0; i <= length; ++i)
        buffer[i] = WCHAR(text[i]);
    return buffer;
}

}  // namespace w32
