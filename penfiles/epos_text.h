#pragma once
// Small text helpers shared by the pen-document readers and writers.
#include <cstdint>
#include <cstring>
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

// The digits that lead the eight bytes at `at`, when fewer than eight do:
// their value and the end of them. Found and added up in one word, so that
// numbers of every length take one road, free of mispredicted branches.
inline bool readFewDigits(const char* at, int& magnitude, const char*& stop)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte is the word's lowest");
    std::uint64_t bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    // Each digit's byte becomes its value; any other byte becomes 10 or more
    // and sets its top bit here, with no carry between bytes.
    const std::uint64_t values = bytes ^ 0x3030303030303030u;
    const std::uint64_t notDigit =
        (((values & 0x7f7f7f7f7f7f7f7fu) + 0x7676767676767676u) | values) & 0x8080808080808080u;
    if (!notDigit)
        return false;
    const int digits = __builtin_ctzll(notDigit) / 8;
    stop = at + digits;
    if (!digits) {
        magnitude = 0;
        return true;
    }
    // The digits moved to the top, zeros before them; then pairs, and the
    // pairs' sums by their powers of ten.
    std::uint64_t v = values << (64 - 8 * digits);
    v = v * 10 + (v >> 8);
    v = ((v & 0x000000ff000000ffu) * (100 + (1000000ull << 32)) +
         ((v >> 16) & 0x000000ff000000ffu) * (1 + (10000ull << 32))) >>
        32;
    magnitude = int(v);
    return true;
}

// Past the white space and the sign that the C library lets lead a number
// (a blank ends a token, so none is met here); whether the sign is '-'.
inline const char* skipToDigits(const char* at, const char* end, bool& negative)
{
    while (at != end && *at >= '\t' && *at <= '\r')
        ++at;
    negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+'))
        ++at;
    return at;
}

// The number at the start of the token [begin, end) as toInt reads it, read
// here directly when it has at most nine digits (most samples); false for a
// longer one, which toIntOfToken reads. `stop` is where the number's text
// ends.
inline bool readShortInt(const char* begin, const char* end, int& value, const char*& stop)
{
    bool negative = false;
    const char* at = skipToDigits(begin, end, negative);
    int magnitude = 0;
    if (end - at >= 8 && readFewDigits(at, magnitude, stop)) {
        value = negative ? -magnitude : magnitude;
        return true;
    }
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
// copied out on its own: read where it lies, numbers of any length.
int toIntOfToken(const char* begin, const char* end);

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
