/*
 * Answers locale questions from a fixed table and the environment, not from the system's locale
 * data. GetLocaleInfoW goes from an identifier to a row and copies out one of its names;
 * GetUserDefaultUILanguage goes the other way, from a locale name in an environment variable to a
 * row's identifier. The table is constant and no result is cached, so a changed environment shows
 * at the next call.
 */
#include "platform/os/locale_table.h"

#include "platform/os/os_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace w32 {

namespace {

// One row for each identifier. The low 10 bits of id are the primary language and the upper 6 the
// sublanguage: 0x0407 and 0x0807 are both German, for Germany and Switzerland. The names are held
// as narrow strings and become UTF-16 only in GetLocaleInfoW.
struct Language {
    LANGID id;
    const char* iso639;
    const char* iso3166;
    const char* englishLanguage;
    const char* englishCountry;
    const char* nativeLanguage;
    const char* nativeCountry;
};

// Where a language and country pair has two identifiers, the one Windows
// uses by default comes first.
const Language languages[] = {
    {0x0401, "ar", "SA", "Arabic", "Saudi Arabia", "العربية", "المملكة العربية السعودية"},
    {0x0402, "bg", "BG", "Bulgarian", "Bulgaria", "български", "България"},
    {0x0403, "ca", "ES", "Catalan", "Spain", "català", "Espanya"},
    {0x0404, "zh", "TW", "Chinese", "Taiwan", "中文", "台灣"},
    {0x0405, "cs", "CZ", "Czech", "Czech Republic", "čeština", "Česká republika"},
    {0x0406, "da", "DK", "Danish", "Denmark", "dansk", "Danmark"},
    {0x0407, "de", "DE", "German", "Germany", "Deutsch", "Deutschland"},
    {0x0408, "el", "GR", "Greek", "Greece", "Ελληνικά", "Ελλάδα"},
    {0x0409, "en", "US", "English", "United States", "English", "United States"},
    {0x0C0A, "es", "ES", "Spanish", "Spain", "español", "España"},
    {0x040A, "es", "ES", "Spanish", "Spain", "español", "España"},
    {0x040B, "fi", "FI", "Finnish", "Finland", "suomi", "Suomi"},
    {0x040C, "fr", "FR", "French", "France", "français", "France"},
    {0x040D, "he", "IL", "Hebrew", "Israel", "עברית", "ישראל"},
    {0x040E, "hu", "HU", "Hungarian", "Hungary", "magyar", "Magyarország"},
    {0x0410, "it", "IT", "Italian", "Italy", "italiano", "Italia"},
    {0x0411, "ja", "JP", "Japanese", "Japan", "日本語", "日本"},
    {0x0412, "ko", "KR", "Korean", "Korea", "한국어", "대한민국"},
    {0x0413, "nl", "NL", "Dutch", "Netherlands", "Nederlands", "Nederland"},
    {0x0414, "nb", "NO", "Norwegian (Bokmål)", "Norway", "norsk bokmål", "Norge"},
    {0x0415, "pl", "PL", "Polish", "Poland", "polski", "Polska"},
    {0x0416, "pt", "BR", "Portuguese", "Brazil", "português", "Brasil"},
    {0x0419, "ru", "RU", "Russian", "Russia", "русский", "Россия"},
    {0x041D, "sv", "SE", "Swedish", "Sweden", "svenska", "Sverige"},
    {0x041E, "th", "TH", "Thai", "Thailand", "ไทย", "ไทย"},
    {0x041F, "tr", "TR", "Turkish", "Turkey", "Türkçe", "Türkiye"},
    {0x0422, "uk", "UA", "Ukrainian", "Ukraine", "українська", "Україна"},
    {0x0804, "zh", "CN", "Chinese", "China", "中文", "中国"},
    {0x0807, "de", "CH", "German", "Switzerland", "Deutsch", "Schweiz"},
    {0x0809, "en", "GB", "English", "United Kingdom", "English", "United Kingdom"},
    {0x080A, "es", "MX", "Spanish", "Mexico", "español", "México"},
    {0x080C, "fr", "BE", "French", "Belgium", "français", "Belgique"},
    {0x0813, "nl", "BE", "Dutch", "Belgium", "Nederlands", "België"},
    {0x0816, "pt", "PT", "Portuguese", "Portugal", "português", "Portugal"},
    {0x0C07, "de", "AT", "German", "Austria", "Deutsch", "Österreich"},
    {0x0C09, "en", "AU", "English", "Australia", "English", "Australia"},
    {0x0C0C, "fr", "CA", "French", "Canada", "français", "Canada"},
    {0x1009, "en", "CA", "English", "Canada", "English", "Canada"},
    {0x100C, "fr", "CH", "French", "Switzerland", "français", "Suisse"},
};

constexpr LANGID englishUnitedStates = 0x0409;
// Sublanguage 1 shifted past the 10 language bits. It is compared after masking with 0xFC00, so
// 0x0407 matches and 0x0807, which gives 0x0800, does not.
constexpr LANGID defaultSubLanguage = 0x0400;

// Only the low 16 bits name the language; the sort order above them is dropped, so 0x00010407
// finds the same row as 0x0407.
const Language* languageOf(LCID locale)
{
    for (const Language& language : languages)
        if (language.id == (locale & 0xFFFF))
            return &language;
    return nullptr;
}

// An unsupported type gives an empty string. No row has an empty name, so the caller can take
// empty to mean failure.
std::string nameOf(const Language& language, LCTYPE type)
{
    switch (type) {
    case LOCALE_SLANGUAGE:
        // For 0x0807 this gives "German (Switzerland)".
        return std::string(language.englishLanguage) + " (" + language.englishCountry + ")";
    case LOCALE_SNATIVELANGNAME:
        return language.nativeLanguage;
    case LOCALE_SNATIVECTRYNAME:
        return language.nativeCountry;
    case LOCALE_SENGLANGUAGE:
        return language.englishLanguage;
    case LOCALE_SENGCOUNTRY:
        return language.englishCountry;
    case LOCALE_SISO639LANGNAME:
        return language.iso639;
    case LOCALE_SISO3166CTRYNAME:
        return language.iso3166;
    default:
        return std::string();
    }
}

// "de_DE.UTF-8@euro" → the identifier of de-DE, else of German's default
// country; 0 for "C", "POSIX" and languages not in the table.
LANGID languageOfLocaleName(const std::string& name)
{
    // "pt_PT.UTF-8" is cut to "pt_PT", then split into "pt" and "PT". Without a separator the
    // whole text is the language.
    std::string base = name.substr(0, name.find_first_of(".@"));
    std::string language = base.substr(0, base.find_first_of("_-"));
    // The base is longer than the language only if a separator follows, so skipping one character
    // stays within the string; "de_" gives an empty country.
    std::string country = base.size() > language.size() ? base.substr(language.size() + 1) : std::string();
    // The exact pair is tried over the whole table first, and the first match wins: "es_ES" gives
    // 0x0C0A, which stands before 0x040A.
    for (const Language& entry : languages)
        if (language == entry.iso639 && country == entry.iso3166)
            return entry.id;
    // Reached when the country is absent or not listed: "de_LU" gives 0x0407, and "es_AR" gives
    // 0x040A, since 0x0C0A has another sublanguage.
    for (const Language& entry : languages)
        if (language == entry.iso639 && (entry.id & 0xFC00) == defaultSubLanguage)
            return entry.id;
    return 0;
}

}  // namespace

// Returns a count of UTF-16 units with the terminator included, or 0 on failure.
int GetLocaleInfoW(LCID locale, LCTYPE type, WCHAR* data, int size)
{
    const Language* language = languageOf(locale);
    if (!language || size < 0)
        return 0;
    std::u16string name = ostext::utf16(nameOf(*language, type));
    if (name.empty())
        return 0;
    int needed = int(name.size()) + 1;
    // A size of 0 only asks for the length, and data may then be null. The ISO 639 name "de" needs
    // 3.
    if (size == 0)
        return needed;
    // A buffer that is too small gets nothing at all, not a shortened name.
    if (!data || size < needed)
        return 0;
    std::memcpy(data, name.c_str(), sizeof(WCHAR) * size_t(needed));
    return needed;
}

LANGID GetUserDefaultUILanguage()
{
    // LANGUAGE is a list of preferences; of the locale variables the first
    // one set decides alone, as it does for the C library.
    if (const char* preferences = std::getenv("LANGUAGE")) {
        std::string list = preferences;
        // In "xx:de_AT:en" the unknown "xx" is passed over and "de_AT" gives 0x0C07. Empty items
        // match no row and are passed over too.
        for (size_t start = 0; start < list.size();) {
            // The last item has no colon after it; the limit turns npos into the list's length, so
            // the next start lies past the end and the loop stops.
            size_t colon = std::min(list.find(':', start), list.size());
            if (LANGID id = languageOfLocaleName(list.substr(start, colon - start)))
                return id;
            start = colon + 1;
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, and the next one is tried.
        if (value && *value) {
            LANGID id = languageOfLocaleName(value);
            // A name without a row does not fall through to the next variable: with LC_ALL set to
            // "C" and LANG to "de_DE", the result is 0x0409.
            return id ? id : englishUnitedStates;
        }
    }
    return englishUnitedStates;
}

}  // namespace w32
