/*
 * Turns a double into display text, either as a byte size or as a fixed-point number that may lose
 * trailing zeros and gain a unit sign. The fixed-point path switches the calling thread to the
 * user's numeric locale just while the C library prints.
 */
#include "services/values/number_formatter.h"

#include "platform/os/byte_size_text.h"

#include <locale.h>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The user's numeric conventions for this thread for one scope.
class UserNumericLocale {
public:
    UserNumericLocale()
    {
        locale_t base = ::duplocale(LC_GLOBAL_LOCALE);
        if (!base)
            return;
        // On success newlocale takes over the base, so the base is freed here only when the call
        // fails.
        m_user = ::newlocale(LC_NUMERIC_MASK, "", base);
        if (m_user)
            m_previous = ::uselocale(m_user);
        else
            ::freelocale(base);
    }
    ~UserNumericLocale()
    {
        // Nothing was switched if no locale could be made. Otherwise the previous locale goes back
        // before the user's is freed, as a locale in use must not be freed.
        if (!m_user)
            return;
        ::uselocale(m_previous);
        ::freelocale(m_user);
    }
    UserNumericLocale(const UserNumericLocale&) = delete;
    UserNumericLocale& operator=(const UserNumericLocale&) = delete;

private:
    locale_t m_user = nullptr;
    locale_t m_previous = nullptr;
};

std::string printed(double value, unsigned decimals)
{
    // Covers both calls below, so the measured length and the printed text use the same separator.
    UserNumericLocale scope;
    int size = std::snprintf(nullptr, 0, "%.*f", int(decimals), value);
    if (size <= 0)
        return std::string();
    std::string text(size_t(size) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.*f", int(decimals), value);
    text.pop_back();
    return text;
}

}  // namespace

kyString::IString kyNumberFormatter::format(double value) const
{
    if (m_style == ByteSize) {
        // Adding 0.5 rounds to whole bytes, so 1023.5 becomes 1024. Decimals and trimming play no
        // part in this style.
        char16_t buffer[64];
        if (!w32::StrFormatByteSizeW(std::int64_t(value + 0.5), buffer, 64))
            return kyString::IString();
        return kyString::IString(buffer);
    }
    std::string text = printed(value, m_decimals);
    // The size test keeps the subtraction below from wrapping. With two decimals "2.50" becomes
    // "2.5", and "3.00" loses both zeros and then the separator, giving "3".
    if (m_trim && m_decimals > 0 && m_decimals < text.size()) {
        size_t keep = text.size();
        size_t firstDecimal = text.size() - m_decimals;
        while (keep > firstDecimal && text[keep - 1] == '0')
            --keep;
        if (keep == firstDecimal)
            --keep;  // the decimal separator goes with the last zero
        text.resize(keep);
    }
    kyString::IString result(text.c_str(), kyString::UTF8Encoding);
    if (m_style == Percent)
        result.append(u"%");
    else if (m_style == Degrees)
        result.append(u"\u00B0");
    return result;
}
