#pragma once
// Case-blind comparison of UTF-16 texts in place: the result is that of
// comparing both texts lowered unit by unit, without copying either.
#include <cstddef>

namespace kyString {

// The lower-case form of one unit as the C library's towlower gives it in
// the current locale; surrogates and results beyond 16 bits leave the unit
// as it is.
char16_t lowerUnitByLocale(char16_t unit);
// As lowerUnitByLocale; ASCII needs no locale, except 'I': the Turkic
// locales lower it to a dotless i.
inline char16_t lowerUnit(char16_t unit)
{
    if (unit < 0x80 && unit != u'I')
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
    return lowerUnitByLocale(unit);
}

// -1, 0 or 1 as the lowered texts compare, units taken unsigned; a text
// that is a prefix of the other sorts first.
int compareTextsNoCase(const char16_t* a, size_t aLength, const char16_t* b, size_t bLength);

// Lowering keeps the number of units, so texts of different lengths never
// match.
inline bool equalTextsNoCase(const char16_t* a, size_t aLength, const char16_t* b, size_t bLength)
{
    return aLength == bLength && compareTextsNoCase(a, aLength, b, bLength) == 0;
}

}  // namespace kyString
