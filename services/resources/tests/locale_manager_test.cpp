#include "services/resources/locale_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

// Packs are empty files in a folder of the test's own; loading one records
// its path.
class RecordingLocaleManager : public kyLocaleManager {
public:
    RecordingLocaleManager()
    {
        std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/packsXXXXXX";
        folder = ::mkdtemp(&pattern[0]) ? pattern : std::string();
    }
    ~RecordingLocaleManager() override
    {
        for (const std::string& name : files)
            std::remove((folder + "/" + name).c_str());
        ::rmdir(folder.c_str());
    }
    void addFile(const std::string& name)
    {
        if (FILE* f = std::fopen((folder + "/" + name).c_str(), "w"))
            std::fclose(f);
        files.push_back(name);
    }

    bool useResourceDll(const kyString::IString& path) override
    {
        loaded.push_back(utf8(path));
        return true;
    }
    w32::LANGID defaultLanguageId() override { return 0; }
    w32::LANGID storedLanguageId() override { return stored; }
    void storeLanguageId(w32::LANGID id) override { stored = id; }
    kyString::IString resourceFolder() override { return kyString::IString(folder.c_str(), kyString::UTF8Encoding); }
    void useBuiltInResources() override { ++builtIn; }

    std::string folder;
    std::vector<std::string> files;
    std::vector<std::string> loaded;
    int builtIn = 0;
    w32::LANGID stored = 0;
};

void useSystemLanguage(const char* name)
{
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANGUAGE", name, 1);
}

TEST(LocaleManager, BestLanguageFallsBackToTheDefaultCountryThenEnglish)
{
    useSystemLanguage("fr_CA");
    RecordingLocaleManager withFrench;
    withFrench.addFile("Res040C.res");
    EXPECT_TRUE(withFrench.loadBestLanguage());
    ASSERT_EQ(withFrench.loaded.size(), 1u);
    EXPECT_EQ(withFrench.loaded[0], withFrench.folder + "/Res040C.res");
    EXPECT_EQ(withFrench.builtIn, 0);

    RecordingLocaleManager empty;
    EXPECT_TRUE(empty.loadBestLanguage());
    EXPECT_TRUE(empty.loaded.empty());
    EXPECT_EQ(empty.builtIn, 1);

    useSystemLanguage("en_GB");
    RecordingLocaleManager british;
    british.addFile("Res040C.res");
    EXPECT_TRUE(british.loadBestLanguage());
    EXPECT_TRUE(british.loaded.empty());
    EXPECT_EQ(british.builtIn, 1);

    // A pack for English (United States) is preferred to the built-in texts.
    british.addFile("Res0409.res");
    EXPECT_TRUE(british.loadBestLanguage());
    ASSERT_EQ(british.loaded.size(), 1u);
    EXPECT_EQ(british.loaded[0], british.folder + "/Res0409.res");
}

TEST(LocaleManager, LoadingALanguageNeedsItsPackExceptForEnglish)
{
    useSystemLanguage("de_DE");
    RecordingLocaleManager manager;
    EXPECT_FALSE(manager.loadLanguageResources(kyLanguage{u"none", 0}));
    EXPECT_FALSE(manager.loadLanguageResources(kyLocaleManager::languageForId(0x0407)));
    manager.addFile("Res0407.res");
    EXPECT_TRUE(manager.loadLanguageResources(kyLocaleManager::languageForId(0x0407)));
    EXPECT_TRUE(manager.loadLanguageResources(kyLocaleManager::languageForId(1033)));
    EXPECT_EQ(manager.builtIn, 1);
    EXPECT_EQ(manager.loaded.size(), 1u);
}

TEST(LocaleManager, AvailableLanguagesSkipUnnamedAndSortByName)
{
    useSystemLanguage("en_US");
    RecordingLocaleManager manager;
    for (const char* name : {"Res0407.res", "Res0000.res", "Res7FFF.res", "Res040C.res", "Res0409.res", "Res0411.res",
                             "notes.txt", "Res04.res"})
        manager.addFile(name);
    std::vector<kyString::IString> files;
    EXPECT_EQ(manager.listResourceDlls(files), 6);

    std::vector<kyLanguage> languages;
    ASSERT_EQ(manager.availableLanguages(languages), 4);
    std::vector<std::string> names;
    for (const kyLanguage& language : languages)
        names.push_back(utf8(language.displayName));
    const std::vector<std::string> expected = {"English (United States)", "French (France)", "German (Germany)",
                                               "Japanese (Japan)"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(languages[0].languageId, 1033u);
    EXPECT_EQ(languages[2].languageId, 0x0407u);
    EXPECT_EQ(languages[3].languageId, 0x0411u);
}

TEST(LocaleManager, TheChoiceIsStoredAndTheSystemLanguageStoresZero)
{
    useSystemLanguage("de_DE");
    RecordingLocaleManager manager;
    EXPECT_EQ(manager.currentLanguage().languageId, 0x0407u);
    EXPECT_EQ(utf8(manager.currentLocaleName()), "de-DE");

    manager.setCurrentLanguage(kyLocaleManager::languageForId(0x040C));
    EXPECT_EQ(manager.stored, 0x040C);
    EXPECT_EQ(manager.currentLanguage().languageId, 0x040Cu);
    EXPECT_EQ(utf8(manager.currentLocaleName()), "fr-FR");

    manager.setCurrentLanguage(kyLocaleManager::languageForId(0x0407));
    EXPECT_EQ(manager.stored, 0);
    manager.stored = 0x7FFF;  // no such language: the system's is current
    EXPECT_EQ(manager.currentLanguage().languageId, 0x0407u);
}

TEST(LocaleManager, InitializeFallsBackWhenTheStoredLanguageHasNoPack)
{
    useSystemLanguage("fr_CA");
    RecordingLocaleManager manager;
    manager.stored = 0x0407;
    manager.addFile("Res040C.res");
    EXPECT_TRUE(manager.initialize());
    ASSERT_EQ(manager.loaded.size(), 1u);
    EXPECT_EQ(manager.loaded[0], manager.folder + "/Res040C.res");
}

TEST(LocaleManager, DisplayNames)
{
    EXPECT_EQ(utf8(kyLocaleManager::languageDisplayName(0)), "");
    EXPECT_EQ(utf8(kyLocaleManager::languageDisplayName(0x10000)), "");
    EXPECT_EQ(utf8(kyLocaleManager::languageDisplayName(1033)), "English (United States)");
    const kyLanguage unknown = kyLocaleManager::languageForId(0x7FFF);
    EXPECT_EQ(unknown.languageId, 0u);
    EXPECT_TRUE(unknown.displayName.isEmpty());
}

}  // namespace
