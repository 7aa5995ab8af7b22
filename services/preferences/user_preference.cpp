#include "services/preferences/user_preference.h"

#include "foundation/log/debug_output.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

namespace {

// Numbers as printf's "%d", "%u" and "%f" print them in the "C" convention,
// comma-separated: to_chars gives exactly those characters without parsing
// a format for every number a preferences file holds.
class NumberText {
public:
    NumberText& operator<<(int value) { return put(std::to_chars(next(), end(), value)); }
    NumberText& operator<<(unsigned value) { return put(std::to_chars(next(), end(), value)); }
    NumberText& operator<<(float value)
    {
        return put(std::to_chars(next(), end(), static_cast<double>(value), std::chars_format::fixed, 6));
    }
    // The characters are ASCII, each its own UTF-16 unit.
    kyString::IString text() const
    {
        char16_t units[kRoom];
        const std::size_t count = static_cast<std::size_t>(m_end - m_text);
        for (std::size_t i = 0; i < count; ++i)
            units[i] = static_cast<char16_t>(m_text[i]);
        return kyString::IString(units, static_cast<unsigned>(count));
    }

private:
    // Room for four of the longest (a float's largest value is 39 digits,
    // a sign and six decimals) and their commas.
    static constexpr std::size_t kRoom = 4 * 48 + 4;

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
    if (kyPersistentData* stored = registry().find(name))
        stored->resetToDefault();
}

kyString::IString kyBoolPreferenceTraits::text(const Value& value)
{
    return kyString::IString(value ? u"true" : u"false");
}

kyString::IString kyFloatPreferenceTraits::text(const Value& value) { return (NumberText() << value).text(); }

kyString::IString kyDatePreferenceTraits::text(const Value& value)
{
    return kyString::IString(value.format("%Y-%M-%D:%H:%N:%S").c_str(), kyString::UTF8Encoding);
}

kyString::IString kyUIntPreferenceTraits::text(const Value& value) { return (NumberText() << value).text(); }

kyString::IString kyIntPreferenceTraits::text(const Value& value) { return (NumberText() << value).text(); }

kyString::IString kyColorPreferenceTraits::text(const Value& value)
{
    return (NumberText() << value.r << value.g << value.b << value.a).text();
}

kyString::IString kyRectPreferenceTraits::text(const Value& value)
{
    return (NumberText() << value.left << value.top << value.right << value.bottom).text();
}

kyString::IString kyPointPreferenceTraits::text(const Value& value)
{
    return (NumberText() << value.x << value.y).text();
}

void dumpUserPreferences(const kyPersistentDataMap& map, kyDebugTools::kyDebugOutput* output)
{
    if (!output || !output->isEnabled())
        return;
    output->beginBlock(kyString::IString("User Preferences", kyString::UTF8Encoding));
    for (const auto& entry : map) {
        const kyString::IString name(entry.first.c_str(), static_cast<unsigned>(entry.first.size()));
        if (auto* preference = dynamic_cast<const kyUserPreference*>(entry.second))
            output->print("%S (%S) = %S\n", name.c_str(), preference->typeName().c_str(),
                          preference->valueText().c_str());
        else
            output->print("%S = NULL\n", name.c_str());
    }
    output->endBlock();
}
