#include "penfiles/epos_text.h"

#include <charconv>
#include <climits>
#include <cstdlib>

namespace Epos {

std::string intToString(int value) { return std::to_string(value); }

std::string concat(const std::string& first, const std::string& second) { return first + second; }

int toInt(const char* text) { return text ? std::atoi(text) : 0; }

int toIntOfToken(const char* begin, const char* end)
{
    bool negative = false;
    const char* at = skipToDigits(begin, end, negative);
    // The C library reads into a long, held at its bounds past them, and
    // keeps the low 32 bits of that for an int.
    const unsigned long long bound = negative ? 1ull + LONG_MAX : LONG_MAX;
    unsigned long long magnitude = 0;
    const auto read = std::from_chars(at, end, magnitude);
    if (read.ec == std::errc::result_out_of_range || magnitude > bound)
        magnitude = bound;
    const unsigned long long bits = negative ? 0 - magnitude : magnitude;
    return static_cast<int>(static_cast<unsigned int>(bits));
}

void splitTokens(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters)
{
    forEachToken(text, delimiters.c_str(), [&](const std::string& piece) { tokens.push_back(piece); });
}

std::string stripDoctype(const std::string& text)
{
    size_t start = text.find("<!DOCTYPE");
    if (start == std::string::npos)
        return text;
    // The subset may hold markup declarations of its own: count angle
    // brackets until the declaration's own one closes.
    int depth = 1;
    size_t at = start + 10;
    for (; at < text.size() && depth > 0; ++at) {
        if (text[at] == '<')
            ++depth;
        else if (text[at] == '>')
            --depth;
    }
    if (depth > 0)
        return text.substr(0, start);
    return text.substr(0, start) + text.substr(at);
}

}  // namespace Epos
