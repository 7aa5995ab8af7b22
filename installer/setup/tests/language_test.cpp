// The installer's language: from the locale, from the program's name, and
// the catalogues compiled in.
#include "installer/libraries/plugin/locale.h"
#include "installer/setup/language_choice.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace {

// Turns a null list into "none", so the tables below can name the absence of a language like any
// other result.
QString listOf(const SKycLanguageList* list) { return list ? QString::fromLatin1(list->title) : "none"; }

}  // namespace

// Checks two effects of one lookup: the list it returns and the current locale it leaves behind.
// "pt_PT" is rewritten to "pt_BR", while "ja_JP.UTF-8" keeps its suffix.
TEST(Language, FromTheLocale)
{
    struct Case {
        const char* locale;
        const char* list;
        const char* localeAfter;
    };
    const Case cases[] = {
        {"pt_PT", "Portuguese (Brazil)", "pt_BR"},
        {"de_AT.UTF-8", "German", "de_DE"},
        {"ja_JP.UTF-8", "Japanese", "ja_JP.UTF-8"},
        {"zh_TW", "Traditional Chinese", "zh_TW"},
        {"zh_HK", "none", "zh_HK"},
        {"ja", "none", "ja"},
        {"en_GB", "none", "en_GB"},
    };
    for (const Case& c : cases) {
        // Set anew for each row, because the lookup may have changed it for the row before.
        kycSetCurrentLocale(c.locale);
        EXPECT_EQ(listOf(kycLanguageForLocale(c.locale)), c.list) << c.locale;
        EXPECT_EQ(kycCurrentLocale(), c.localeAfter) << c.locale;
    }
}

// Japanese is the fallback here, so that answer means no marker was found: ".de_DE" lacks the
// underscore and "/a_German/" is only a folder. With two markers, en_US wins over de_DE and yields
// no list.
TEST(Language, MarkersInTheProgramName)
{
    const SKycLanguageList* japanese = kycLanguageList("ja_JP");
    struct Case {
        const char* program;
        const char* list;
    };
    const Case cases[] = {
        {"/opt/x/SETUP_DE_DE", "German"}, {"/opt/x/setup.de_DE", "Japanese"},
        {"setup_French_v2", "French"},    {"setup_en_US_de_DE", "none"},
        {"/a_German/setup", "Japanese"},  {"setup_pt_BR.bin", "Portuguese (Brazil)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listOf(kycLanguageFromProgramName(c.program, japanese)), c.list) << c.program;
}

TEST(Language, EnglishMarkerReachesChildProcesses)
{
    // With LANG removed first, the value the child prints can only come from the calls below.
    qunsetenv("LANG");
    kycSetCurrentLocale("ja_JP");
    EXPECT_EQ(kycLanguageFromProgramName("/tmp/setup_English", kycLanguageList("ja_JP")), nullptr);
    EXPECT_EQ(kycCurrentLocale(), "en_US");
    QProcess child;
    child.start("/usr/bin/printenv", {"LANG"});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.readAllStandardOutput().trimmed(), "en_US");
}

TEST(Language, CataloguesThatFailToLoadAreSkipped)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const SKycCatalogueRecord* german = kycLanguageList("de_DE")->catalogues;
    static const unsigned char broken[] = {1, 2, 3, 4};
    // The broken record stands before the good one, so a loader that stopped at the first failure
    // would return 0 and not 1. The null record ends the table.
    const SKycCatalogueRecord records[] = {{"broken.de_DE.qm", broken, 4}, german[0], {nullptr, nullptr, 0}};
    EXPECT_EQ(kycInstallCatalogues(records), 1);
    EXPECT_EQ(QCoreApplication::translate("frmProductConfigWiz", "Next >"), QString::fromUtf8("Weiter >"));
}

TEST(Language, BuiltCataloguesReadWithLconvert)
{
    const QStringList files = QDir(QM_CATALOGUE_FOLDER).entryList({"*.qm"});
    // A fixed count: adding or dropping a catalogue means changing it here.
    EXPECT_EQ(files.size(), 10);
    for (const QString& file : files) {
        QProcess lconvert;
        lconvert.start(QM_LCONVERT, {"-i", QDir(QM_CATALOGUE_FOLDER).filePath(file), "-of", "ts", "-o", "-"});
        ASSERT_TRUE(lconvert.waitForFinished(30000));
        EXPECT_EQ(lconvert.exitCode(), 0) << file.toStdString();
        // The ts output is XML, hence the escaped form of "Next >".
        EXPECT_TRUE(lconvert.readAllStandardOutput().contains("<source>Next &gt;</source>")) << file.toStdString();
    }
}
