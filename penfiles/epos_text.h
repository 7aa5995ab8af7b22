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

// The number at the start of the token [begin, end) as toInt reads it, read
// here directly when it has at most nine digits (most samples); false for a
// longer one, whose overflow only the C library reads as it does. `stop` is
// where the number's text ends. A blank ends the token, so white space
// before the number stops at one.
inline bool readShortInt(const char* begin, const char* end, int& value, const char*& stop)
{
    const char* at = begin;
    while (at != end && *at >= '\t' && *at <= '\r')
        ++at;
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+'))
        ++at;
    int magnitude = 0;
    for (int digits = 0; at != end && *at >= '0' && *at <= '9'; ++at, ++digits) {
        if (digits == 9)
            return false;
        magnitude = magnitude * 10 + (*at - '0');
    }
    value = negative ? -magnitude : magnitude;
    stop = at;
    return true;
}

// toInt of the token [begin, end), which holds no blank, as if it were
// copied out on its own.
int toIntOfCopy(const char* begin, const char* end);

// Calls visit(const char* begin, const char* end) for each piece of
// [begin, end) separated by runs of any delimiter character, in place; never
// an empty piece.
template <class Visit>
void forEachPiece(const char* begin, const char* end, const char* delimiters, Visit visit)
{
    auto isDelimiter = [delimiters](char c) {
        for (const char* d = delimiters; *d; ++d)
            if (*d == c)
                return true;
        return false;
    };
    const char* at = begin;
    for (;;) {
        while (at != end && isDelimiter(*at))
            ++at;
        if (at == end)
            return;
        const char* pieceEnd = at;
        while (pieceEnd != end && !isDelimiter(*pieceEnd))
            ++pieceEnd;
        visit(at, pieceEnd);
        at = pieceEnd;
    }
}

// Calls visit(const std::string& piece) for each piece splitTokens would
// append, without building the list.
template <class Visit>
void forEachToken(const std::string& text, const char* delimiters, Visit visit)
{
    std::string piece;
    forEachPiece(text.data(), text.data() + text.size(), delimiters, [&](const char* begin, const char* end) {
        piece.assign(begin, end);
        visit(piece);
    });
}

// The text without its document-type declaration (internal subset included).
std::string stripDoctype(const std::string& text);

}  // namespace Epos
