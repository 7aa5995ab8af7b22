/*
 * A translated format replaces the English one only if it fits the single int passed to snprintf;
 * without a resource manager the English text, which must itself hold one %d, is used.
 */
#include "colour/pad/readout_text.h"

#include "services/resources/format_conversions.h"
#include "services/resources/resource_manager.h"

#include <cstdio>
#include <string>

using kyString::IString;

namespace {

bool holdsOnePercentD(const std::string& format) { return formatConversions(format, 'd') == 1; }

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
    // Longer text is cut to 255 bytes plus the terminator.
    std::snprintf(text, sizeof text, format.c_str(), percent);
    return IString(text, kyString::UTF8Encoding);
}
