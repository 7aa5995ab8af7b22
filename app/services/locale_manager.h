#pragma once
// ZnLocaleManager: the application's language choice. The default language
// comes from the product's registry key, the user's choice is the
// "Language ID" preference, and language packs live in "Languages" beside
// the program.
#include "services/preferences/preference_reset_handler.h"
#include "services/resources/locale_manager.h"

class ZnLocaleManager : public kyLocaleManager, public kyPreferenceResetEventHandler {
public:
    // Made on first use (after the preferences were read, so that a stored
    // choice wins) and published as the process's locale manager.
    static ZnLocaleManager* instance();

    ZnLocaleManager();
    ~ZnLocaleManager() override;
    ZnLocaleManager(const ZnLocaleManager&) = delete;
    ZnLocaleManager& operator=(const ZnLocaleManager&) = delete;

    bool useResourceDll(const kyString::IString& path) override;
    // "LanguageID" of the product key, the user's hive over the machine's;
    // 0 when neither has it.
    w32::LANGID defaultLanguageId() override;
    w32::LANGID storedLanguageId() override;
    // Also writes the user preference file.
    void storeLanguageId(w32::LANGID id) override;
    kyString::IString resourceFolder() override;
    void useBuiltInResources() override;

    void beforeReset(int kind) override;

private:
    unsigned* m_languageId;
};
