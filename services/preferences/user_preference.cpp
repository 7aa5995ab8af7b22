/*
 * Turns preference values into the text that the preferences file and the debug dump show. Numeric
 * kinds go through NumberText, which collects up to four numbers in a stack buffer and widens them
 * to UTF-16 for one assign; the bool, string and date kinds assign their text directly. The
 * registry defined here is the one map that registerOrGet, valueFor and resetByName share.
 */
#include "services/preferences/user_preference.h"

#include "foundation/log/debug_output.h"
#include "services/preferences/six_decimals_text.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

// Numbers as printf's "%d", "%u" and "%f" print them in the "C" convention,
// comma-separated: to_chars, and for most floats the integer road, give
// exactly those characters without parsing a format for every number a
// preferences file holds.
class NumberText {
public:
    NumberText& operator<<(int value) { return put(std::to_chars(next(), end(), value)); }
    NumberText& operator<<(unsigned value) { return put(std::to_chars(next(), end(), value)); }
    NumberText& operator<<(float value)
    {
        // next() may write a comma, so it is called once: when writeSixDecimals returns null,
        // to_chars starts from the same place.
        char* const at = next();
        if (char* written = writeSixDecimals(value, at, end())) {
            m_end = written;
            return *this;
        }
        // Widening a float to double is exact, and printf is handed the same double, so the digits
        // agree.
        return put(std::to_chars(at, end(), static_cast<double>(value), std::chars_format::fixed, 6));
    }
    // The characters are ASCII, each its own UTF-16 unit.
    void assignTo(kyString::IString& out) const
    {
        char16_t units[kRoom];
        const std::size_t count = static_cast<std::size_t>(m_end - m_text);
        for (std::size_t i = 0; i < count; ++i)
            units[i] = static_cast<char16_t>(m_text[i]);
        out.assign(units, static_cast<unsigned>(count));
    }

private:
    // Room for four of the longest (a float's largest value is 39 digits,
    // a sign and six decimals) and their commas.
    static constexpr std::size_t kRoom = 4 * 48 + 4;

    // Where the next number starts, after a comma unless it is the first: 3 then -4 gives "3,-4".
    // The comma is written without asking for room, so keep to four numbers: four of 47 characters
    // and three commas take 191 of the 196.
    char* next()
    {
        if (m_end != m_text)
            *m_end++ = ',';
        return m_end;
    }
    char* end() { return m_text + kRoom; }
    NumberText& put(std::to_chars_result result)
    {
        if (result.ec != std::errc())
            throw std::length_error("a preference's number text is longer than its room");
        m_end = result.ptr;
        return *this;
    }

    char m_text[kRoom];
    // Points into this object's own m_text, so a NumberText is used in place and not copied.
    char* m_end = m_text;
};

}  // namespace

kyPersistentDataMap& kyUserPreference::registry()
{
    static kyPersistentDataMap map;
    return map;
}

void kyUserPreference::resetByName(const kyString::IString& name)
{
    // The reset happens inside the stored object, so pointers handed out by registerOrGet stay
    // valid and show the default.
    if (kyPersistentData* stored = registry().find(name))
        stored->resetToDefault();
}

kyString::IString kyUserPreference::valueText() const
{
    kyString::IString text;
    assignValueText(text);
    return text;
}

kyString::IString kyUserPreference::defaultText() const
{
    kyString::IString text;
    assignDefaultText(text);
    return text;
}

void kyBoolPreferenceTraits::assignText(const Value& value, kyString::IString& out)
{
    if (value)
        out.assign(u"true", 4);
    else
        out.assign(u"false", 5);
}

void kyFloatPreferenceTraits::assignText(const Value& value, kyString::IString& out)
{
    (NumberText() << value).assignTo(out);
}

void kyDatePreferenceTraits::assignText(const Value& value, kyString::IString& out)
{
    // The file's reader scans the six numbers in this same order, year to second, so both must
    // change together.
    out.assign(value.format("%Y-%M-%D:%H:%N:%S").c_str(), kyString::UTF8Encoding);
}

void kyStringPreferenceTraits::assignText(const Value& value, kyString::IString& out)
{
    out.assign(value.c_str(), static_cast<unsigned>(std::char_traits<char16_t>::length(value.c_str())));
}

void kyUIntPreferenceTraits::assignText(const Value& value, kyString::IString& out)
{
    (NumberText() << value).assignTo(out);
}

void kyIntPreferenceTraits::assignText(const Value& value, kyString::IString& out)
{
    (NumberText() << value).assignTo(out);
}

// The initial colour (0, 0, 0, 1) gives "0.000000,0.000000,0.000000,1.000000"; scanColor reads the
// four back in the same order.
void kyColorPreferenceTraits::assignText(const Value& value, kyString::IString& out)
{
    (NumberText() << value.r << value.g << value.b << value.a).assignTo(out);
}

void kyRectPreferenceTraits::assignText(const Value& value, kyString::IString& out)
{
    (NumberText() << value.left << value.top << value.right << value.bottom).assignTo(out);
}

void kyPointPreferenceTraits::assignText(const Value& value, kyString::IString& out)
{
    (NumberText() << value.x << value.y).assignTo(out);
}

void dumpUserPreferences(const kyPersistentDataMap& map, kyDebugTools::kyDebugOutput* output)
{
    if (!output || !output->isEnabled())
        return;
    output->beginBlock(kyString::IString("User Preferences", kyString::UTF8Encoding));
    for (const auto& entry : map) {
        const kyString::IString name(entry.first.c_str(), static_cast<unsigned>(entry.first.size()));
        // A null entry also fails the cast and prints as NULL. The text from valueText() is a
        // temporary that lives until print returns.
        if (auto* preference = dynamic_cast<const kyUserPreference*>(entry.second))
            output->print("%S (%S) = %S\n", name.c_str(), preference->kindName(), preference->valueText().c_str());
        else
            output->print("%S = NULL\n", name.c_str());
    }
    output->endBlock();
}
