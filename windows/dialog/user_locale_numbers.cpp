/*
 * Converts between doubles and text using a numeric locale object that lives for one call and is
 * passed explicitly to the functions that need it. Parsing and formatting each build their own, so
 * they share no state.
 */
#include "windows/dialog/user_locale_numbers.h"

#include "foundation/strings/istring.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The user's numeric convention, made for one call and freed after it.
class UserNumericLocale {
public:
    UserNumericLocale() : m_locale(newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr)))
    {
        // Falls back to the "C" convention; get() is null only if this fails as well.
        if (!m_locale)
            m_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    }
    ~UserNumericLocale()
    {
        if (m_locale)
            freelocale(m_locale);
    }
    UserNumericLocale(const UserNumericLocale&) = delete;
    UserNumericLocale& operator=(const UserNumericLocale&) = delete;

    locale_t get() const { return m_locale; }

private:
    locale_t m_locale;
};

}  // namespace

bool parseUserNumber(const char16_t* text, double& value)
{
    const std::string narrow = kyString::IString(text).asUTF8();
    UserNumericLocale locale;
    if (!locale.get())
        return false;
    char* end = nullptr;
    const double parsed = strtod_l(narrow.c_str(), &end, locale.get());
    // No progress means no number was read. Trailing text is accepted: "12abc" gives 12.
    if (end == narrow.c_str())
        return false;
    value = parsed;
    return true;
}

std::u16string formatUserNumber(double value, int decimals)
{
    // The largest double has 309 digits before the point, so a sign, the point and 200 decimals
    // still fit; snprintf cuts anything longer.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    UserNumericLocale locale;
    const char* separator = locale.get() ? nl_langinfo_l(RADIXCHAR, locale.get()) : ".";
    // With 0 decimals there is no point to replace. The separator string belongs to the locale,
    // which must outlive the replacement.
    const auto dot = text.find('.');
    if (dot != std::string::npos && separator && *separator)
        text.replace(dot, 1, separator);
    const kyString::IString wide(text.c_str(), kyString::UTF8Encoding);
    return std::u16string(wide.c_str(), wide.length());
}
