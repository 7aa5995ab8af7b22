#include "app/shell/shell_text.h"

#include "services/resources/resource_manager.h"

kyString::IString shellText(const char16_t* english)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedString(english) : kyString::IString(english);
}
