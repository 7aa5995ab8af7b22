#pragma once
// The cloud drive services. ZnCloudServiceManager holds two service places:
// the maker's drive service (place 0, never filled on this system) and the
// iCloud drive service (place 1, made on first request). On this system the
// iCloud service answers from an empty platform side, so the cloud features
// exist in the interfaces but stay inactive.
#include "services/cloud/cloud_service.h"

#include <vector>

// The platform side of the iCloud service.
class ZnAppleCloudServiceImpl {
public:
    virtual ~ZnAppleCloudServiceImpl() = default;
    virtual bool isAvailable() = 0;
    virtual bool thumbnailFor(const kyString::IString& path, kyString::IString& name) = 0;
};

// This system has no iCloud drive: nothing is available.
class ZnWinAppleCloudServiceImpl : public ZnAppleCloudServiceImpl {
public:
    bool isAvailable() override { return false; }
    bool thumbnailFor(const kyString::IString&, kyString::IString&) override { return false; }
};

class ZnAppleCloudService : public ZnCloudService {
public:
    // Registered for preference resets while it lives.
    ZnAppleCloudService();
    ~ZnAppleCloudService() override;
    ZnAppleCloudService(const ZnAppleCloudService&) = delete;
    ZnAppleCloudService& operator=(const ZnAppleCloudService&) = delete;

    // A reset kind with the value-8 flag puts "Default file location is
    // icloud" back to its default (true).
    void beforeReset(int kind) override;
    bool isAvailable() override;
    bool isSignedIn() override;
    bool thumbnailFor(const kyString::IString& path, kyString::IString& name) override;
    bool isDefaultLocation() override;
    void setDefaultLocation(bool value) override;

private:
    ZnAppleCloudServiceImpl* m_impl;
    bool* m_defaultLocation;
};

class ZnCloudServiceManager {
public:
    static const int kPlaces = 2;

    virtual ~ZnCloudServiceManager();
    // The process-wide ZnWinCloudServiceManager.
    static ZnCloudServiceManager& instance();

    // The drive services the gallery may show.
    virtual std::vector<ZnCloudService*> listServices() = 0;
    // The maker's drive service, or null.
    ZnCloudService* driveService() const { return m_places[0]; }
    // The service of place 0 or 1, an iCloud service made when the place is
    // empty; null for any other index.
    ZnCloudService* serviceAt(int index);
    ZnCloudService* iCloudService() { return serviceAt(1); }

protected:
    ZnCloudServiceManager() = default;

private:
    ZnCloudService* m_places[kPlaces] = {nullptr, nullptr};
};

class ZnWinCloudServiceManager : public ZnCloudServiceManager {
public:
    ZnWinCloudServiceManager() = default;
    std::vector<ZnCloudService*> listServices() override { return {}; }
};
