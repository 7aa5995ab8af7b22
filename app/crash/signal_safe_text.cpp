/*
 * Appends characters to the caller's buffer through put, which drops what does not fit, and ends
 * the string after each append so it can be read at any point. writeAll then brings such text to a
 * descriptor.
 */
#include "app/crash/signal_safe_text.h"

#include <unistd.h>

#include <cerrno>

namespace kyDRX {

void SignalSafeText::put(char c)
{
    // One byte stays free for the terminator: a capacity of 4 holds three characters.
    if (m_length + 1 < m_capacity)
        m_buffer[m_length++] = c;
}

SignalSafeText& SignalSafeText::text(const char* text)
{
    for (; text && *text; ++text)
        put(*text);
    terminate();
    return *this;
}

SignalSafeText& SignalSafeText::decimal(std::int64_t value)
{
    char digits[24];
    int count = 0;
    // Negating as unsigned also works for the smallest value, whose positive counterpart does not
    // fit in int64_t.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        put('-');
    while (count)
        put(digits[--count]);
    terminate();
    return *this;
}

SignalSafeText& SignalSafeText::hex(std::uint64_t value, unsigned minimumDigits)
{
    char digits[16];
    unsigned count = 0;
    do {
        digits[count++] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value);
    // Digits were collected lowest first, so the padding goes out before them: 0x2A with a minimum
    // of 8 gives "0000002A".
    for (unsigned pad = count; pad < minimumDigits; ++pad)
        put('0');
    while (count)
        put(digits[--count]);
    terminate();
    return *this;
}

bool writeAll(int fd, const char* bytes, std::size_t count)
{
    while (count) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes written also counts as failure, as retrying could loop forever.
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace kyDRX
