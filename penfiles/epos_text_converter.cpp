/*
 * Holds one text in two forms: the constructor fills one, and narrow() or wide() makes the other
 * when first asked and keeps it. An empty string doubles as the mark of a form not made yet.
 * Returned pointers lead into the members, so they last no longer than the converter.
 */
#include "penfiles/epos_text_converter.h"

#include "foundation/strings/text_conversion.h"

namespace Epos {

TextConverter::TextConverter(const char* narrow) : m_narrow(narrow ? narrow : "") {}

TextConverter::TextConverter(const char16_t* wide) : m_wide(wide ? wide : u"") {}

const char* TextConverter::narrow()
{
    if (!m_valid)
        return nullptr;
    if (m_narrow.empty()) {
        // With nothing to convert, the whole converter turns invalid, so wide() returns null from
        // then on too.
        if (m_wide.empty()) {
            m_valid = false;
            return nullptr;
        }
        int units = static_cast<int>(m_wide.size());
        // The call without a buffer yields the size needed; the second one fills the string.
        unsigned need = kyString::wideToUTF8(m_wide.data(), units, nullptr, 0, nullptr);
        m_narrow.assign(need, '\0');
        kyString::wideToUTF8(m_wide.data(), units, &m_narrow[0], need, nullptr);
    }
    return m_narrow.c_str();
}

const char16_t* TextConverter::wide()
{
    if (!m_valid)
        return nullptr;
    if (m_wide.empty() && !m_narrow.empty()) {
        int bytes = static_cast<int>(m_narrow.size());
        unsigned need = kyString::utf8ToWide(m_narrow.data(), bytes, nullptr, 0, true, nullptr);
        m_wide.assign(need, u'\0');
        kyString::utf8ToWide(m_narrow.data(), bytes, &m_wide[0], need, true, nullptr);
    }
    return m_wide.c_str();
}

std::u16string TextConverter::wide(bool swapBytes)
{
    const char16_t* text = wide();
    std::u16string copy = text ? text : u"";
    // Only the copy changes: 0x0041 becomes 0x4100 while the cached text keeps its order.
    if (swapBytes)
        for (char16_t& unit : copy)
            unit = static_cast<char16_t>((unit << 8) | (unit >> 8));
    return copy;
}

}  // namespace Epos
