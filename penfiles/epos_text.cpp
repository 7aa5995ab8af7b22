#include "penfiles/epos_text.h"

#include <cstdlib>

namespace Epos {

std::string intToString(int value) { return std::to_string(value); }

std::string concat(const std::string& first, const std::string& second) { return first + second; }

int toInt(const char* text) { return text ? std::atoi(text) : 0; }

int toIntOfCopy(const char* begin, const char* end)
{
    const std::string copy(begin, end);
    return std::atoi(copy.c_str());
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
