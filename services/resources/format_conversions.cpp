/*
 * Counts the conversions of one letter in a printf pattern in a single pass, giving up at the
 * first one it does not accept.
 */
#include "services/resources/format_conversions.h"

#include <cctype>

int formatConversions(const std::string& pattern, char kind)
{
    int count = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%')
            continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < pattern.size() && (std::isdigit(static_cast<unsigned char>(pattern[j])) || pattern[j] == '.'))
            ++j;
        // Flags, '*' and length letters are refused: "%5.2f" counts for 'f', but "%-5d" and "%ld"
        // give -1 for 'd'.
        if (j >= pattern.size() || pattern[j] != kind)
            return -1;
        ++count;
        i = j;
    }
    return count;
}
