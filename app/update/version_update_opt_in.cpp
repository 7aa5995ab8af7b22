#include "app/update/version_update_opt_in.h"

#include "app/services/version_manager.h"

kyString::IString ZnVersionUpdateOptIn::productName() { return ZnVersionManager::instance()->productName(); }

bool ZnVersionUpdateOptIn::wantsUpdateNotification() { return ZnVersionManager::instance()->autoUpdateNotification(); }

void ZnVersionUpdateOptIn::storeAnswer(bool wantsNotification)
{
    ZnVersionManager* version = ZnVersionManager::instance();
    version->autoUpdateNotification() = wantsNotification;
    version->seenAutoUpdateNotification() = true;
}
