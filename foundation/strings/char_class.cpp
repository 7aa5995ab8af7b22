/*
 * Classifies characters by passing them to the C library's locale-dependent functions, after
 * converting each to the integer type those functions accept. The wide forms also consult a sorted
 * symbol table, which moves its entries from punctuation to letters. Some classes are built from
 * others, so a change to isAlnum or to the table reaches isAlpha and the print classes too.
 */
#include "foundation/strings/char_class.h"

#include <cctype>
#include <cwctype>

namespace kyString {
namespace {

// Where char is signed, bytes from 128 up are negative, and the cctype functions are undefined for
// negative values other than EOF. Going through unsigned char gives 0 to 255.
inline int byte(char c) { return static_cast<unsigned char>(c); }
inline std::wint_t unit(char16_t u) { return static_cast<std::wint_t>(u); }

// Symbols (arrows, maths, box drawing, enclosed numbers, CJK marks and
// full-width signs) that text handling treats as letters. Ascending.
const char16_t LetterlikeSymbols[] = {
    0x2103, 0x2116, 0x2121, 0x2190, 0x2191, 0x2192, 0x2193, 0x21D2, 0x21D4, 0x2200, 0x2202, 0x2203, 0x2207, 0x2208,
    0x220B, 0x2211, 0x221A, 0x221D, 0x221E, 0x221F, 0x2220, 0x2225, 0x2227, 0x2228, 0x2229, 0x222A, 0x222B, 0x222C,
    0x222E, 0x2234, 0x2235, 0x223D, 0x2252, 0x2260, 0x2261, 0x2266, 0x2267, 0x226A, 0x226B, 0x2282, 0x2283, 0x2286,
    0x2287, 0x22A5, 0x22BF, 0x2312, 0x2460, 0x2461, 0x2462, 0x2463, 0x2464, 0x2465, 0x2466, 0x2467, 0x2468, 0x2469,
    0x246A, 0x246B, 0x246C, 0x246D, 0x246E, 0x246F, 0x2470, 0x2471, 0x2472, 0x2473, 0x2500, 0x2501, 0x2502, 0x2503,
    0x250C, 0x250F, 0x2510, 0x2513, 0x2514, 0x2517, 0x2518, 0x251B, 0x251C, 0x251D, 0x2520, 0x2523, 0x2524, 0x2525,
    0x2528, 0x252B, 0x252C, 0x252F, 0x2530, 0x2533, 0x2534, 0x2537, 0x2538, 0x253B, 0x253C, 0x253F, 0x2542, 0x254B,
    0x25A0, 0x25A1, 0x25B2, 0x25B3, 0x25BC, 0x25BD, 0x25C6, 0x25C7, 0x25CB, 0x25CE, 0x25CF, 0x25EF, 0x2605, 0x2606,
    0x2640, 0x2642, 0x266A, 0x266D, 0x266F, 0x3005, 0x3012, 0x3013, 0x309B, 0x309C, 0x309D, 0x309E, 0x30FC, 0x30FD,
    0x30FE, 0x3231, 0x3232, 0x3239, 0x32A4, 0x32A5, 0x32A6, 0x32A7, 0x32A8, 0x3303, 0x330D, 0x3314, 0x3318, 0x3322,
    0x3323, 0x3326, 0x3327, 0x332B, 0x3336, 0x333B, 0x3349, 0x334A, 0x334D, 0x3351, 0x3357, 0x337B, 0x337C, 0x337D,
    0x337E, 0x338E, 0x338F, 0x339C, 0x339D, 0x339E, 0x33A1, 0x33C4, 0x33CD, 0xFF04, 0xFF0B, 0xFF1C, 0xFF1D, 0xFF1E,
    0xFF3E, 0xFF40, 0xFF5C, 0xFF5E, 0xFFE0, 0xFFE1, 0xFFE2, 0xFFE3, 0xFFE4, 0xFFE5,
};

}  // namespace

bool isUpper(char c) { return std::isupper(byte(c)) != 0; }
bool isLower(char c) { return std::islower(byte(c)) != 0; }
bool isDigit(char c) { return std::isdigit(byte(c)) != 0; }
bool isHexDigit(char c) { return std::isxdigit(byte(c)) != 0; }
bool isSpace(char c) { return std::isspace(byte(c)) != 0; }
bool isControl(char c) { return std::iscntrl(byte(c)) != 0; }
bool isNewline(char c) { return c == '\n' || c == '\r'; }
bool isTab(char c) { return c == '\t'; }
bool isAlnum(char c) { return std::isalnum(byte(c)) != 0; }
// Letters are what remains of the alphanumerics without the digits, so a character is never both.
bool isAlpha(char c) { return isAlnum(c) && !isDigit(c); }
bool isPunct(char c) { return std::ispunct(byte(c)) != 0; }
bool isPrint(char c) { return std::isprint(byte(c)) != 0; }
bool isGraph(char c) { return std::isgraph(byte(c)) != 0; }
// No single byte counts as a symbol, so the narrow classes follow the locale alone.
bool isLetterlikeSymbol(char) { return false; }
bool isAsciiChar(char c) { return byte(c) < 128; }
char toUpperChar(char c) { return static_cast<char>(std::toupper(byte(c))); }
char toLowerChar(char c) { return static_cast<char>(std::tolower(byte(c))); }

bool isAsciiChar(const char* text)
{
    // Null gives the same answer as an empty text.
    if (!text)
        return true;
    for (; *text; ++text)
        if (!isAsciiChar(*text))
            return false;
    return true;
}

bool isLetterlikeSymbol(char16_t u)
{
    for (char16_t entry : LetterlikeSymbols) {
        // This early exit needs the table to stay ascending; an entry out of order could hide
        // those after it. Anything below 0x2103, all of ASCII included, leaves at the first entry,
        // and 0x2104 at the second.
        if (entry > u)
            return false;
        if (entry == u)
            return true;
    }
    return false;
}

bool isUpper(char16_t u) { return std::iswupper(unit(u)) != 0; }
bool isLower(char16_t u) { return std::iswlower(unit(u)) != 0; }
bool isDigit(char16_t u) { return std::iswdigit(unit(u)) != 0; }
bool isHexDigit(char16_t u) { return std::iswxdigit(unit(u)) != 0; }
bool isSpace(char16_t u) { return std::iswspace(unit(u)) != 0; }
bool isControl(char16_t u) { return std::iswcntrl(unit(u)) != 0; }
bool isNewline(char16_t u) { return u == u'\n' || u == u'\r'; }
bool isTab(char16_t u) { return u == u'\t'; }
bool isAlnum(char16_t u) { return std::iswalnum(unit(u)) != 0 || isLetterlikeSymbol(u); }
// Table symbols pass as letters through isAlnum, enclosed numbers such as 0x2460 included, unless
// iswdigit claims them.
bool isAlpha(char16_t u) { return isAlnum(u) && std::iswdigit(unit(u)) == 0; }
// Table symbols are excluded because isAlnum accepts them: 0xFF0B is a letter here, never
// punctuation, even if the locale says otherwise.
bool isPunct(char16_t u) { return std::iswpunct(unit(u)) != 0 && !isLetterlikeSymbol(u); }
// A tab is ruled out first, so the answer for it does not depend on the locale's iswprint.
bool isPrint(char16_t u) { return !isTab(u) && (std::iswprint(unit(u)) != 0 || isLetterlikeSymbol(u)); }
bool isGraph(char16_t u) { return std::iswgraph(unit(u)) != 0 || isLetterlikeSymbol(u); }
bool isAsciiChar(char16_t u) { return u < 128; }

}  // namespace kyString
