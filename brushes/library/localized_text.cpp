/*
 * Looks the resource manager up on each call, so one created later is used from then on.
 */
#include "brushes/library/localized_text.h"

#include "services/resources/resource_manager.h"

kyString::IString localizedText(const kyString::IString& key)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedString(key) : key;
}
