#include "installer/setup/language_choice.h"

#include "installer/libraries/plugin/locale.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

extern const SKycCatalogueRecord kycCataloguesJa[];
extern const SKycCatalogueRecord kycCataloguesZhCn[];
extern const SKycCatalogueRecord kycCataloguesZhTw[];
extern const SKycCatalogueRecord kycCataloguesDe[];
extern const SKycCatalogueRecord kycCataloguesEs[];
extern const SKycCatalogueRecord kycCataloguesFr[];
extern const SKycCatalogueRecord kycCataloguesIt[];
extern const SKycCatalogueRecord kycCataloguesKo[];
extern const SKycCatalogueRecord kycCataloguesPtBr[];
extern const SKycCatalogueRecord kycCataloguesRu[];

namespace {

const SKycLanguageList languageLists[] = {
    {"Japanese", "ja_JP", kycCataloguesJa},
    {"Simplified Chinese", "zh_CN", kycCataloguesZhCn},
    {"Traditional Chinese", "zh_TW", kycCataloguesZhTw},
    {"German", "de_DE", kycCataloguesDe},
    {"Spanish", "es_ES", kycCataloguesEs},
    {"French", "fr_FR", kycCataloguesFr},
    {"Italian", "it_IT", kycCataloguesIt},
    {"Korean", "ko_KR", kycCataloguesKo},
    {"Portuguese (Brazil)", "pt_BR", kycCataloguesPtBr},
    {"Russian", "ru_RU", kycCataloguesRu},
};

struct Marker {
    const char* names[2];
    const char* locale;  // also the list's; English has none
};

const Marker markers[] = {
    {{"_en_US", "_English"}, "en_US"},
    {{"_ja_JP", "_Japanese"}, "ja_JP"},
    {{"_zh_CN", "_SimplifiedChinese"}, "zh_CN"},
    {{"_zh_TW", "_TraditionalChinese"}, "zh_TW"},
    {{"_de_DE", "_German"}, "de_DE"},
    {{"_es_ES", "_Spanish"}, "es_ES"},
    {{"_fr_FR", "_French"}, "fr_FR"},
    {{"_it_IT", "_Italian"}, "it_IT"},
    {{"_ko_KR", "_Korean"}, "ko_KR"},
    {{"_pt_BR", nullptr}, "pt_BR"},
    {{"_ru_RU", nullptr}, "ru_RU"},
};

// "de_DE.UTF-8" and "de_DE@euro" are the locale de_DE.
QString languageAndCountry(const QString& locale)
{
    return locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
}

}  // namespace

const SKycLanguageList* kycLanguageList(const QString& locale)
{
    for (const SKycLanguageList& list : languageLists) {
        if (locale == QLatin1String(list.locale))
            return &list;
    }
    return nullptr;
}

const SKycLanguageList* kycLanguageForLocale(const QString& locale)
{
    const QString current = languageAndCountry(locale);
    for (const char* whole : {"ja_JP", "zh_CN", "zh_TW"}) {
        if (current == QLatin1String(whole))
            return kycLanguageList(current);
    }
    for (const char* full : {"de_DE", "es_ES", "fr_FR", "it_IT", "ko_KR", "pt_BR", "ru_RU"}) {
        if (current.left(2) == QLatin1String(full, 2)) {
            kycSetCurrentLocale(QLatin1String(full));
            return kycLanguageList(QLatin1String(full));
        }
    }
    return nullptr;
}

const SKycLanguageList* kycLanguageFromProgramName(const QString& program, const SKycLanguageList* chosen)
{
    const QString base = QFileInfo(program).fileName().section(QLatin1Char('.'), 0, 0);
    for (const Marker& marker : markers) {
        for (const char* name : marker.names) {
            if (!name || !base.contains(QLatin1String(name), Qt::CaseInsensitive))
                continue;
            const QString locale = QLatin1String(marker.locale);
            kycSetCurrentLocale(locale);
            qputenv("LANG", locale.toLatin1());
            return kycLanguageList(locale);
        }
    }
    return chosen;
}

int kycInstallCatalogues(const SKycCatalogueRecord* catalogues)
{
    int installed = 0;
    for (const SKycCatalogueRecord* record = catalogues; record && record->data; ++record) {
        // Owned by the application, which outlives every use of it.
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(record->data, record->length) && QCoreApplication::installTranslator(translator)) {
            ++installed;
        } else {
            delete translator;
        }
    }
    return installed;
}
