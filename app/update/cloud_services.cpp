/*
 * Provides the cloud service and the manager that creates services on demand and owns them. The
 * service passes file questions to its platform implementation, keeps the default-location choice
 * in a preference, and is registered for preference resets for as long as it exists.
 */
#include "app/update/cloud_services.h"

#include "services/preferences/user_preference.h"

namespace {

const char16_t kDefaultLocationPreference[] = u"Default file location is icloud";
const int kResetCloudSettings = 8;

}  // namespace

ZnAppleCloudService::ZnAppleCloudService() : m_impl(new ZnWinAppleCloudServiceImpl)
{
    m_defaultLocation = kyUserPreferenceBool::registerOrGet(kDefaultLocationPreference, true);
    registerHandler(this);
}

ZnAppleCloudService::~ZnAppleCloudService()
{
    // Unregistered first, so that no reset reaches an object being taken down.
    unregisterHandler(this);
    delete m_impl;
}

void ZnAppleCloudService::beforeReset(int kind)
{
    // kind is a set of bits: 12 contains 8 and resets the preference, 4 does not.
    if (kind & kResetCloudSettings)
        kyUserPreference::resetByName(kDefaultLocationPreference);
}

bool ZnAppleCloudService::isAvailable() { return m_impl->isAvailable(); }

bool ZnAppleCloudService::isSignedIn() { return m_impl->isAvailable(); }

bool ZnAppleCloudService::thumbnailFor(const kyString::IString& path, kyString::IString& name)
{
    return m_impl->thumbnailFor(path, name);
}

bool ZnAppleCloudService::isDefaultLocation() { return *m_defaultLocation; }

void ZnAppleCloudService::setDefaultLocation(bool value) { *m_defaultLocation = value; }

ZnCloudServiceManager::~ZnCloudServiceManager()
{
    // Iterates by reference so that the null lands in the array itself.
    for (ZnCloudService*& service : m_places) {
        delete service;
        service = nullptr;
    }
}

// Kept to the end of the process: its services stay registered for
// preference resets, whose list may be gone before static objects are.
ZnCloudServiceManager& ZnCloudServiceManager::instance()
{
    static ZnCloudServiceManager* manager = new ZnWinCloudServiceManager;
    return *manager;
}

ZnCloudService* ZnCloudServiceManager::serviceAt(int index)
{
    if (index < 0 || index >= kPlaces)
        return nullptr;
    // Created at the first request and returned again later; the manager keeps ownership, so
    // callers must not delete it.
    if (!m_places[index])
        m_places[index] = new ZnAppleCloudService;
    return m_places[index];
}
