/*
 * Walks both texts in step, lowers just the pairs that differ, and stops at the first pair still
 * different afterwards; if none is left, the lengths decide.
 */
#include "foundation/strings/case_blind_compare.h"

#include <cwctype>

namespace kyString {

char16_t lowerUnitByLocale(char16_t unit)
{
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    std::wint_t lowered = std::towlower(static_cast<std::wint_t>(unit));
    // wint_t can be wider than a unit, and the cast would cut a larger value down to an unrelated
    // character.
    return lowered <= 0xFFFF ? static_cast<char16_t>(lowered) : unit;
}

int compareTextsNoCase(const char16_t* a, size_t aLength, const char16_t* b, size_t bLength)
{
    const size_t common = aLength < bLength ? aLength : bLength;
    for (size_t i = 0; i < common; ++i) {
        // Equal units lower alike; only a difference needs the lowering.
        if (a[i] == b[i])
            continue;
        const char16_t x = lowerUnit(a[i]);
        const char16_t y = lowerUnit(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

}  // namespace kyString
