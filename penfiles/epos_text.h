#pragma once
// Small text helpers shared by the pen-document readers and writers.
#include <string>
#include <vector>

namespace Epos {

std::string intToString(int value);
std::string concat(const std::string& first, const std::string& second);

// The C library's decimal conversion: 0 for null or for text that does not
// start with a number.
int toInt(const char* text);

// Appends the pieces of text separated by runs of any delimiter character;
// never an empty piece.
void splitTokens(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters);

// Calls visit(const std::string& piece) for each piece splitTokens would
// append, without building the list.
template <class Visit>
void forEachToken(const std::string& text, const char* delimiters, Visit visit)
{
    auto isDelimiter = [delimiters](char c) {
        for (const char* d = delimiters; *d; ++d)
            if (*d == c)
                return true;
        return false;
    };
    std::string piece;
    const size_t size = text.size();
    size_t at = 0;
    for (;;) {
        while (at < size && isDelimiter(text[at]))
            ++at;
        if (at == size)
            return;
        size_t end = at;
        while (end < size && !isDelimiter(text[end]))
            ++end;
        piece.assign(text, at, end - at);
        visit(piece);
        at = end;
    }
}

// The text without its document-type declaration (internal subset included).
std::string stripDoctype(const std::string& text);

}  // namespace Epos
