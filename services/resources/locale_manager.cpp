/*
 * Chooses the program's language and lists the ones on offer, using language packs named after
 * their LANGID. Start-up tries the stored choice, or the system language when there is none, and
 * then falls back through broader languages to English (United States). A language counts as
 * usable only if a display name can be found for it. Where packs live, how one is loaded and where
 * the choice is stored are left to the subclass's virtual methods.
 */
#include "services/resources/locale_manager.h"

#include "foundation/files/filename.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cwchar>
#include <cwctype>
#include <set>
#include <string>

namespace {

constexpr unsigned kEnglishUnitedStates = 1033;
constexpr unsigned kDefaultSubLanguage = 0x0400;
constexpr unsigned kPrimaryEnglish = 9;

kyString::IString localeInfo(unsigned id, w32::LCTYPE type, int maxUnits = 0)
{
    // The first call only asks for the size; the second fills the buffer. Just the low 16 bits of
    // the id, the LANGID, are passed on.
    int size = w32::GetLocaleInfoW(id & 0xFFFF, type, nullptr, 0);
    if (size <= 0)
        return kyString::IString();
    if (maxUnits > 0)
        size = std::min(size, maxUnits);
    // One zeroed unit more than asked for, so the text read back through c_str() is terminated.
    std::u16string buffer(static_cast<std::size_t>(size) + 1, u'\0');
    const int length = w32::GetLocaleInfoW(id & 0xFFFF, type, &buffer[0], size + 1);
    if (length <= 0)
        return kyString::IString();
    return kyString::IString(buffer.c_str());
}

bool isFile(const kyString::IString& path)
{
    struct stat info;
    return ::stat(path.asUTF8(), &info) == 0 && S_ISREG(info.st_mode);
}

// "Res" + four hexadecimal digits + ".res".
bool isPackName(const std::string& name)
{
    // 3 + 4 + 4 characters make the 11. availableLanguages relies on this check when it parses the
    // digits.
    if (name.size() != 11 || name.compare(0, 3, "Res") != 0 || name.compare(7, 4, ".res") != 0)
        return false;
    return std::all_of(name.begin() + 3, name.begin() + 7, [](char c) { return std::isxdigit((unsigned char)c); });
}

std::wstring lowerWide(const kyString::IString& text)
{
    std::wstring wide;
    for (unsigned i = 0; i < text.length(); ++i)
        wide.push_back(static_cast<wchar_t>(std::towlower(text.charAt(i))));
    return wide;
}

}  // namespace

kyLocaleManager* kyLocaleManager::s_instance = nullptr;

kyString::IString kyLocaleManager::languageDisplayName(unsigned id)
{
    if ((id & 0xFFFF) == 0)
        return kyString::IString();
    kyString::IString name = localeInfo(id, w32::LOCALE_SLANGUAGE);
    if (name.isEmpty()) {
        // Without a localised name one is built from the English parts, such as "German
        // (Germany)", but only when both parts are there.
        const kyString::IString language = localeInfo(id, w32::LOCALE_SENGLANGUAGE);
        const kyString::IString country = localeInfo(id, w32::LOCALE_SENGCOUNTRY);
        if (!language.isEmpty() && !country.isEmpty()) {
            name = language;
            name.append(u" (");
            name.append(country);
            name.append(u")");
        }
    }
    if (name.isEmpty() && (id & 0xFFFF) == kEnglishUnitedStates)
        name = u"English (United States)";
    return name;
}

kyLanguage kyLocaleManager::languageForId(unsigned id)
{
    kyLanguage language;
    language.displayName = languageDisplayName(id);
    // With no name the id stays 0, which loadLanguageResources refuses, so a nameless language is
    // never loaded through here.
    if (!language.displayName.isEmpty())
        language.languageId = id & 0xFFFF;
    return language;
}

kyLanguage kyLocaleManager::systemLanguage()
{
    const unsigned id = w32::GetUserDefaultUILanguage();
    // Unlike languageForId, this keeps the id even when the display name is empty.
    return kyLanguage{languageDisplayName(id), id};
}

kyString::IString kyLocaleManager::resourceDllPath(unsigned id)
{
    kyString::IString name;
    // For 1033, which is 0x0409, this gives "Res0409.res".
    name.format(u"Res%04X.res", id & 0xFFFF);
    return kyOS::joinPath(resourceFolder(), name);
}

bool kyLocaleManager::loadLanguageResources(const kyLanguage& language)
{
    if (language.languageId == 0)
        return false;
    const kyString::IString path = resourceDllPath(language.languageId);
    // A pack on disk comes first, even for English (United States); the built-in resources serve
    // that language only when it has no pack file.
    if (isFile(path))
        return useResourceDll(path);
    if (language.languageId == kEnglishUnitedStates) {
        useBuiltInResources();
        return true;
    }
    return false;
}

bool kyLocaleManager::loadBestLanguage()
{
    // Each failure moves to a broader candidate. 0x0C07 (German, Austria) goes on to 0x0407
    // (German, Germany), then to 0x0409, where the loop ends with false. 0x0809 (English, United
    // Kingdom) goes straight to 0x0409. At most three candidates are tried.
    unsigned candidate = w32::GetUserDefaultUILanguage();
    for (;;) {
        if (loadLanguageResources(languageForId(candidate)))
            return true;
        const bool defaultSubLanguage = (candidate & 0xFC00) == kDefaultSubLanguage;
        if (defaultSubLanguage && (candidate & 0x3FF) == kPrimaryEnglish)
            return false;
        candidate = defaultSubLanguage ? kEnglishUnitedStates : (candidate & 0x3FF) | kDefaultSubLanguage;
    }
}

kyLanguage kyLocaleManager::currentLanguage()
{
    const unsigned stored = storedLanguageId();
    if (stored != 0) {
        kyLanguage language = languageForId(stored);
        // A stored id that no longer has a name is passed over in favour of the system language.
        if (language.languageId != 0)
            return language;
    }
    return systemLanguage();
}

void kyLocaleManager::setCurrentLanguage(const kyLanguage& language)
{
    const unsigned id = language.languageId & 0xFFFF;
    storeLanguageId(id == 0 || id == w32::GetUserDefaultUILanguage() ? 0 : static_cast<w32::LANGID>(id));
}

kyString::IString kyLocaleManager::currentLocaleName()
{
    const unsigned id = currentLanguage().languageId;
    kyString::IString name = localeInfo(id, w32::LOCALE_SISO639LANGNAME, 9);
    name.append(u"-");
    name.append(localeInfo(id, w32::LOCALE_SISO3166CTRYNAME, 9));
    return name;
}

// The fallback search runs only when the chosen language could not be loaded.
bool kyLocaleManager::initialize() { return loadLanguageResources(currentLanguage()) || loadBestLanguage(); }

int kyLocaleManager::listResourceDlls(std::vector<kyString::IString>& names)
{
    names.clear();
    DIR* folder = ::opendir(resourceFolder().asUTF8());
    if (!folder)
        return 0;
    while (const dirent* entry = ::readdir(folder))
        if (isPackName(entry->d_name))
            names.emplace_back(entry->d_name, kyString::UTF8Encoding);
    ::closedir(folder);
    return static_cast<int>(names.size());
}

int kyLocaleManager::availableLanguages(std::vector<kyLanguage>& languages)
{
    languages.clear();
    // English (United States) is offered without a pack, since the built-in resources serve it.
    // Having its id in the set from the start keeps a Res0409.res from listing it twice.
    languages.push_back(languageForId(kEnglishUnitedStates));
    std::set<unsigned> seen = {kEnglishUnitedStates};
    std::vector<kyString::IString> names;
    listResourceDlls(names);
    for (const kyString::IString& name : names) {
        // "Res0407.res" yields "0407", that is 1031. std::stoul would throw on text without
        // digits, but isPackName let only hexadecimal digits through.
        const unsigned id = static_cast<unsigned>(std::stoul(name.substring(3, 4).asUTF8(), nullptr, 16));
        // Names that differ only in the case of their digits, such as Res040c.res and Res040C.res,
        // give one id and are listed once.
        if (id == 0 || !seen.insert(id).second)
            continue;
        kyString::IString display = languageDisplayName(id);
        if (!display.isEmpty())
            languages.push_back(kyLanguage{display, id});
    }
    std::stable_sort(languages.begin(), languages.end(), [](const kyLanguage& a, const kyLanguage& b) {
        // Compares without regard to case, by the collation rules of the current C locale.
        return std::wcscoll(lowerWide(a.displayName).c_str(), lowerWide(b.displayName).c_str()) < 0;
    });
    return static_cast<int>(languages.size());
}
