#include "foundation/files/natural_order.h"

#include <cwctype>

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The value of the digit run at pos (saturating, as an unsigned long
// conversion does), leaving pos after the run.
unsigned long readNumber(const kyString::IString& text, unsigned& pos)
{
    unsigned long value = 0;
    bool saturated = false;
    const unsigned long limit = ~0UL;
    for (; pos < text.length() && isDigit(text[pos]); ++pos) {
        const unsigned digit = unsigned(text[pos] - u'0');
        if (saturated || value > (limit - digit) / 10) {
            saturated = true;
            value = limit;
        } else {
            value = value * 10 + digit;
        }
    }
    return value;
}

}  // namespace

int compareNaturally(const kyString::IString& x, const kyString::IString& y)
{
    unsigned i = 0, j = 0;
    for (;;) {
        const bool xEnds = i >= x.length(), yEnds = j >= y.length();
        if (xEnds)
            return yEnds ? 0 : -1;
        if (yEnds)
            return 1;
        const char16_t a = x[i], b = y[j];
        if (isDigit(a)) {
            if (!isDigit(b))
                return -1;
            const unsigned long m = readNumber(x, i), n = readNumber(y, j);
            if (m != n)
                return m < n ? -1 : 1;
            continue;
        }
        if (isDigit(b))
            return 1;
        const wint_t la = std::towlower(wint_t(a)), lb = std::towlower(wint_t(b));
        if (la != lb)
            return la < lb ? -1 : 1;
        ++i;
        ++j;
    }
}
