/*
 * Exercises the shared version manager and web service through their instance functions: fixed
 * product strings, folder lookup and the two update notification preferences. Both instances are
 * static, so they outlive a single test when several run in one process.
 */
#include "app/services/version_manager.h"

#include "app/services/web.h"
#include "app/testing/private_environment.h"
#include "services/preferences/user_preference.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

TEST(VersionManager, NamesTheProductAndItsBuild)
{
    ZnVersionManager* version = ZnVersionManager::instance();
    ASSERT_NE(dynamic_cast<ZnWinVersionManager*>(version), nullptr);
    EXPECT_EQ(utf8(version->companyName()), "Varnholt");
    EXPECT_EQ(utf8(version->productName()), "Quillmarch Brisk");
    EXPECT_EQ(utf8(version->version()), "6.2.5");
    EXPECT_EQ(utf8(version->buildTimeStamp()), "201403160851");
    EXPECT_EQ(utf8(version->productRegistryKey()), "SOFTWARE\\Varnholt\\Quillmarch Plenum\\6.0");
    EXPECT_EQ(utf8(version->banner()), "\nQuillmarch Brisk 6.2.5.0000 2014 03 16 08 48 (Build 431150)\n");
}

TEST(VersionManager, ApplicationFolderLiesInTheUsersConfiguration)
{
    // Set up before the manager is asked, because the expected path is taken from this
    // environment.
    PrivateEnvironment home;
    ZnVersionManager* version = ZnVersionManager::instance();
    EXPECT_EQ(utf8(version->applicationDataPath(version->applicationFolder().path())), home.applicationFolder());
}

TEST(VersionManager, InstallFolderHoldsTheProgram)
{
    const std::string folder = utf8(ZnVersionManager::instance()->installFolder());
    // Empty is installFolder's failure answer; without this stop the next check would look in the
    // root folder.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(::access((folder + "/app_services_tests").c_str(), X_OK), 0) << folder;
}

TEST(VersionManager, NotificationOptInStartsCheckedAndUnseen)
{
    ZnVersionManager* version = ZnVersionManager::instance();
    // These defaults show only while nothing has registered the two preferences with other values.
    EXPECT_TRUE(version->autoUpdateNotification());
    EXPECT_FALSE(version->seenAutoUpdateNotification());
    version->autoUpdateNotification() = false;
    version->seenAutoUpdateNotification() = true;
    // Reading back by name shows that the returned references write to the registered preference
    // itself and not to a copy.
    EXPECT_FALSE(*kyUserPreferenceBool::valueFor(u"Auto Update Notification"));
    EXPECT_TRUE(*kyUserPreferenceBool::valueFor(u"Seen Auto Update Notification"));
}

TEST(VersionManager, NotificationOptInKeepsValuesReadBeforeFirstUse)
{
    // As the preferences file stores them at start-up.
    *kyUserPreferenceBool::registerOrGet(u"Auto Update Notification", false) = false;
    *kyUserPreferenceBool::registerOrGet(u"Seen Auto Update Notification", false) = true;
    // The manager asks with the defaults true and false, the opposite of the values stored above,
    // so a default that overwrote a stored value would fail both checks.
    ZnVersionManager* version = ZnVersionManager::instance();
    EXPECT_FALSE(version->autoUpdateNotification());
    EXPECT_TRUE(version->seenAutoUpdateNotification());
}

TEST(WebInstance, IsOneWindowsServiceForTheProcess)
{
    EXPECT_EQ(ZnWeb::instance(), ZnWeb::instance());
    EXPECT_NE(dynamic_cast<ZnWinWeb*>(ZnWeb::instance()), nullptr);
}

}  // namespace
