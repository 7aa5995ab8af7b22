#include "app/services/locale_manager.h"

#include "app/preferences/app_preference_keys.h"
#include "app/testing/private_environment.h"
#include "platform/os/registry.h"
#include "services/preferences/preference_reset_handler.h"
#include "services/preferences/user_preference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char16_t* const kProductKey = u"SOFTWARE\\Varnholt\\Quillmarch Plenum\\6.0";

void storeLanguageId(w32::HKEY hive, std::uint32_t id)
{
    w32::HKEY key = nullptr;
    ASSERT_EQ(w32::RegCreateKeyExW(hive, kProductKey, 0, nullptr, 0, w32::KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
    ASSERT_EQ(
        w32::RegSetValueExW(key, u"LanguageID", 0, w32::REG_DWORD, reinterpret_cast<const w32::BYTE*>(&id), sizeof id),
        0);
    w32::RegCloseKey(key);
}

class LocaleManager : public ::testing::Test {
protected:
    void SetUp() override { w32::registry::mapMachineStore(home.root() + "/machine.reg", true); }
    void TearDown() override { w32::registry::mapMachineStore("", false); }

    PrivateEnvironment home;
};

TEST_F(LocaleManager, UsersRegistryLanguageWinsOverTheMachines)
{
    storeLanguageId(w32::HKEY_LOCAL_MACHINE, 1041);
    storeLanguageId(w32::HKEY_CURRENT_USER, 1036);
    ZnLocaleManager* locale = ZnLocaleManager::instance();
    EXPECT_EQ(locale->defaultLanguageId(), 1036);
    EXPECT_EQ(locale->storedLanguageId(), 1036);
    EXPECT_EQ(kyLocaleManager::instance(), locale);
}

TEST_F(LocaleManager, MachineLanguageServesWhenTheUserHasNone)
{
    storeLanguageId(w32::HKEY_LOCAL_MACHINE, 1041);
    EXPECT_EQ(ZnLocaleManager::instance()->defaultLanguageId(), 1041);
}

TEST_F(LocaleManager, NoRegistryLanguageFollowsTheSystem)
{
    EXPECT_EQ(ZnLocaleManager::instance()->defaultLanguageId(), 0);
    EXPECT_EQ(ZnLocaleManager::instance()->storedLanguageId(), 0);
}

TEST_F(LocaleManager, StoredPreferenceWinsAndFactoryResetRestoresTheRegistryDefault)
{
    storeLanguageId(w32::HKEY_LOCAL_MACHINE, 1041);
    storeLanguageId(w32::HKEY_CURRENT_USER, 1036);
    *kyUserPreferenceUInt::valueFor(kLanguageId) = 1031;  // as read from the preference file
    ZnLocaleManager* locale = ZnLocaleManager::instance();
    EXPECT_EQ(locale->storedLanguageId(), 1031);

    kyPreferenceResetEventHandler::notifyAll(2);
    EXPECT_EQ(locale->storedLanguageId(), 1031);
    kyPreferenceResetEventHandler::notifyAll(8);
    EXPECT_EQ(locale->storedLanguageId(), 1036);
}

TEST_F(LocaleManager, StoringAChoiceWritesThePreferenceFile)
{
    ZnLocaleManager::instance()->storeLanguageId(1036);
    std::ifstream file(home.applicationFolder() + "/userPreferences.xml");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("name=\"Language ID\" value=\"1036\""), std::string::npos) << text.str();
}

TEST_F(LocaleManager, LanguagePacksLiveBesideTheProgram)
{
    const std::string folder = ZnLocaleManager::instance()->resourceFolder().asUTF8();
    ASSERT_GT(folder.size(), 10u);
    EXPECT_EQ(folder.substr(folder.size() - 10), "/Languages");
}

}  // namespace
