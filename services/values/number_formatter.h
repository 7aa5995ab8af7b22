#pragma once
// kyNumberFormatter: numbers as the texts of dialog fields, in the user's
// number format: plain, percent, degrees or a byte size.
#include "foundation/strings/istring.h"

class kyNumberFormatter {
public:
    enum Style { Plain = 0, Percent = 1, Degrees = 2, ByteSize = 3 };

    kyNumberFormatter(int style, unsigned decimals, bool trimTrailingZeros)
        : m_style(style), m_decimals(decimals), m_trim(trimTrailingZeros)
    {}

    // Uses the user's locale on the calling thread only: other threads
    // parsing numbers in the "C" convention meanwhile are not disturbed.
    kyString::IString format(double value) const;

private:
    int m_style;
    unsigned m_decimals;
    bool m_trim;
};
