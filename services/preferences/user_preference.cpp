#include "services/preferences/user_preference.h"

#include "foundation/log/debug_output.h"

#include <cstdarg>
#include <cstdio>

namespace {

kyString::IString printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

kyString::IString printed(const char* format, ...)
{
    char buffer[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return kyString::IString(buffer, kyString::UTF8Encoding);
}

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

kyString::IString kyBoolPreferenceTraits::text(const Value& value) { return printed("%s", value ? "true" : "false"); }

kyString::IString kyFloatPreferenceTraits::text(const Value& value)
{
    return printed("%f", static_cast<double>(value));
}

kyString::IString kyDatePreferenceTraits::text(const Value& value)
{
    return kyString::IString(value.format("%Y-%M-%D:%H:%N:%S").c_str(), kyString::UTF8Encoding);
}

kyString::IString kyUIntPreferenceTraits::text(const Value& value) { return printed("%u", value); }

kyString::IString kyIntPreferenceTraits::text(const Value& value) { return printed("%d", value); }

kyString::IString kyColorPreferenceTraits::text(const Value& value)
{
    return printed("%f,%f,%f,%f", static_cast<double>(value.r), static_cast<double>(value.g),
                   static_cast<double>(value.b), static_cast<double>(value.a));
}

kyString::IString kyRectPreferenceTraits::text(const Value& value)
{
    return printed("%d,%d,%d,%d", value.left, value.top, value.right, value.bottom);
}

kyString::IString kyPointPreferenceTraits::text(const Value& value) { return printed("%d,%d", value.x, value.y); }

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
