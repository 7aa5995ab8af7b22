#include "colour/pad/readout_text.h"

#include "services/resources/resource_manager.h"

#include <cstdio>
#include <string>

using kyString::IString;

namespace {

bool holdsOnePercentD(const std::string& format)
{
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 >= format.size())
            return false;
        const char next = format[++i];
        if (next == 'd')
            ++conversions;
        else if (next != '%')
            return false;
    }
    return conversions == 1;
}

}  // namespace

IString formatPercentReadout(const IString& englishFormat, int percent)
{
    std::string format = englishFormat.asUTF8();
    if (kyResourceManager* resources = kyResourceManager::instance()) {
        const std::string translated = resources->localizedString(englishFormat).asUTF8();
        if (holdsOnePercentD(translated))
            format = translated;
    }
    char text[256];
    std::snprintf(text, sizeof text, format.c_str(), percent);
    return IString(text, kyString::UTF8Encoding);
}
