#include "app/services/locale_manager.h"

#include "app/preferences/app_preference_keys.h"
#include "app/services/application_preferences_file.h"
#include "app/services/version_manager.h"
#include "foundation/files/filename.h"
#include "platform/os/registry.h"
#include "platform/w32/core/process.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"

#include <cstdint>

namespace {

constexpr int kFactoryResetLanguage = 8;

kyWinResourceManager* resourceManager()
{
    return dynamic_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
}

bool readLanguageId(w32::HKEY hive, const kyString::IString& keyPath, std::uint32_t& id)
{
    w32::HKEY key = nullptr;
    if (w32::RegOpenKeyExW(hive, keyPath.c_str(), 0, w32::KEY_READ, &key) != 0)
        return false;
    std::uint32_t value = 0;
    w32::DWORD size = sizeof value;
    w32::DWORD type = 0;
    const bool read =
        w32::RegQueryValueExW(key, u"LanguageID", nullptr, &type, reinterpret_cast<w32::BYTE*>(&value), &size) == 0 &&
        size == sizeof value;
    w32::RegCloseKey(key);
    if (read)
        id = value;
    return read;
}

}  // namespace

ZnLocaleManager* ZnLocaleManager::instance()
{
    static ZnLocaleManager manager;
    return &manager;
}

ZnLocaleManager::ZnLocaleManager()
{
    m_languageId = kyUserPreferenceUInt::registerOrGet(kLanguageId, defaultLanguageId());
    kyPreferenceResetEventHandler::registerHandler(this);
    kyLocaleManager::setInstance(this);
}

ZnLocaleManager::~ZnLocaleManager()
{
    if (kyLocaleManager::instance() == this)
        kyLocaleManager::setInstance(nullptr);
    kyPreferenceResetEventHandler::unregisterHandler(this);
}

bool ZnLocaleManager::useResourceDll(const kyString::IString& path)
{
    kyWinResourceManager* manager = resourceManager();
    return manager && manager->loadResourceDll(path);
}

w32::LANGID ZnLocaleManager::defaultLanguageId()
{
    const kyString::IString key = ZnVersionManager::instance()->productRegistryKey();
    std::uint32_t id = 0;
    readLanguageId(w32::HKEY_LOCAL_MACHINE, key, id);
    readLanguageId(w32::HKEY_CURRENT_USER, key, id);
    return static_cast<w32::LANGID>(id & 0xFFFF);
}

w32::LANGID ZnLocaleManager::storedLanguageId() { return static_cast<w32::LANGID>(*m_languageId & 0xFFFF); }

void ZnLocaleManager::storeLanguageId(w32::LANGID id)
{
    *m_languageId = id;
    writeApplicationPreferences();
}

kyString::IString ZnLocaleManager::resourceFolder()
{
    kyWinResourceManager* manager = resourceManager();
    char16_t path[4096];
    const w32::DWORD length = w32::GetModuleFileNameW(manager ? manager->programModule() : nullptr, path, 4096);
    if (length == 0 || length >= 4096)
        return kyString::IString();
    const kyOS::Filename module(kyString::IString(path, length));
    return kyOS::Filename(module.directory(), kyString::IString(u"Languages")).path();
}

void ZnLocaleManager::useBuiltInResources()
{
    if (kyWinResourceManager* manager = resourceManager())
        manager->unloadResourceDll();
}

void ZnLocaleManager::beforeReset(int kind)
{
    if (kind & kFactoryResetLanguage)
        kyUserPreference::resetByName(kLanguageId);
}
