#pragma once
// kyLocaleManager: which language pack the program loads at start-up, the
// languages the user can choose from, and the user's choice. The
// application's subclass says where packs live and where the choice is
// kept; the choice takes effect at the next start.
#include "foundation/strings/istring.h"
#include "platform/os/locale_table.h"

#include <vector>

struct kyLanguage {
    kyString::IString displayName;
    unsigned languageId = 0;  // a LANGID; 0 is no language
};

class kyLocaleManager {
public:
    virtual ~kyLocaleManager() = default;

    // Makes the pack at the path the current one.
    virtual bool useResourceDll(const kyString::IString& path) = 0;
    virtual w32::LANGID defaultLanguageId() = 0;
    // 0 follows the system.
    virtual w32::LANGID storedLanguageId() = 0;
    virtual void storeLanguageId(w32::LANGID id) = 0;
    // The folder holding the language packs.
    virtual kyString::IString resourceFolder() = 0;
    // Back to the program's own resources.
    virtual void useBuiltInResources() = 0;

    static kyString::IString languageDisplayName(unsigned id);
    static kyLanguage systemLanguage();
    // {empty, 0} when the language has no display name.
    static kyLanguage languageForId(unsigned id);
    // The pack file of a language in the resource folder.
    kyString::IString resourceDllPath(unsigned id);

    bool loadLanguageResources(const kyLanguage& language);
    // The system language, then its default country, then English (United
    // States), which the built-in resources always serve.
    bool loadBestLanguage();
    kyLanguage currentLanguage();
    // Stores 0 for the system's own language, so the choice follows the
    // system. Nothing is reloaded.
    void setCurrentLanguage(const kyLanguage& language);
    // Such as "de-DE".
    kyString::IString currentLocaleName();
    bool initialize();
    // English (United States) and every pack's language that has a name,
    // sorted by name; the count.
    int availableLanguages(std::vector<kyLanguage>& languages);
    // The pack files' names (not paths); the count.
    int listResourceDlls(std::vector<kyString::IString>& names);

    // The application's manager, which the help reads the language from;
    // null when none was published.
    static kyLocaleManager* instance() { return s_instance; }
    static void setInstance(kyLocaleManager* manager) { s_instance = manager; }

private:
    static kyLocaleManager* s_instance;
};
