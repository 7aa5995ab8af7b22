// The cloud service manager on this system: no drive service, an iCloud
// service made once on request that is never available, and its
// default-location preference, which a cloud reset puts back.
#include "app/update/cloud_services.h"
#include "app/testing/private_environment.h"

#include <gtest/gtest.h>

namespace {

TEST(CloudServices, NoDriveServiceAndNothingForTheGallery)
{
    ZnCloudServiceManager& manager = ZnCloudServiceManager::instance();
    EXPECT_EQ(manager.driveService(), nullptr);
    EXPECT_TRUE(manager.listServices().empty());
    EXPECT_EQ(manager.serviceAt(2), nullptr);
    EXPECT_EQ(manager.serviceAt(-1), nullptr);
}

TEST(CloudServices, TheICloudServiceIsMadeOnceAndIsNeverAvailable)
{
    PrivateEnvironment env;
    ZnCloudServiceManager& manager = ZnCloudServiceManager::instance();
    ZnCloudService* icloud = manager.iCloudService();
    ASSERT_NE(icloud, nullptr);
    EXPECT_EQ(manager.serviceAt(1), icloud);
    EXPECT_FALSE(icloud->isAvailable());
    EXPECT_FALSE(icloud->isSignedIn());
    kyString::IString name(u"stale");
    EXPECT_FALSE(icloud->thumbnailFor(u"/drive/cat.tif", name));
    EXPECT_FALSE(icloud->isServicePath(u"/drive/cat.tif"));
}

TEST(CloudServices, OnlyACloudResetRestoresTheDefaultLocation)
{
    PrivateEnvironment env;
    ZnCloudService* icloud = ZnCloudServiceManager::instance().iCloudService();
    EXPECT_TRUE(icloud->isDefaultLocation());
    icloud->setDefaultLocation(false);
    kyPreferenceResetEventHandler::notifyAll(4 | 16);
    EXPECT_FALSE(icloud->isDefaultLocation());
    kyPreferenceResetEventHandler::notifyAll(8);
    EXPECT_TRUE(icloud->isDefaultLocation());
}

}  // namespace
