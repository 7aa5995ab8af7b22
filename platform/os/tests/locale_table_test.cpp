/*
 * Checks the locale names that GetLocaleInfoW gives for Windows language identifiers, and the
 * identifier that GetUserDefaultUILanguage derives from the POSIX locale variables. The first
 * group goes through info(), which makes the usual pair of calls, one for the size and one for the
 * text. The second sets the process environment anew for each row of a table, so the rows don't
 * depend on each other.
 */
#include "platform/os/locale_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace w32;

std::u16string info(LCID locale, LCTYPE type)
{
    // A zero-length buffer asks for the size needed, counted in characters with the terminator: 3
    // for "de".
    int size = GetLocaleInfoW(locale, type, nullptr, 0);
    if (size <= 0)
        return u"<none>";
    std::u16string text(size_t(size), u'\0');
    EXPECT_EQ(GetLocaleInfoW(locale, type, &text[0], size), size);
    // The terminator was counted and written into the string, so it is dropped before comparing.
    text.pop_back();
    return text;
}

TEST(LocaleTable, NamesOfALanguage)
{
    EXPECT_EQ(info(0x0407, LOCALE_SLANGUAGE), u"German (Germany)");
    EXPECT_EQ(info(0x0407, LOCALE_SENGLANGUAGE), u"German");
    EXPECT_EQ(info(0x0C07, LOCALE_SENGCOUNTRY), u"Austria");
    EXPECT_EQ(info(0x0C07, LOCALE_SNATIVECTRYNAME), u"Österreich");
    EXPECT_EQ(info(0x0411, LOCALE_SNATIVELANGNAME), u"日本語");
    EXPECT_EQ(info(0x0C0C, LOCALE_SISO639LANGNAME), u"fr");
    EXPECT_EQ(info(0x0C0C, LOCALE_SISO3166CTRYNAME), u"CA");
    // Sort bits above the language identifier do not matter.
    EXPECT_EQ(info(0x00010407, LOCALE_SISO639LANGNAME), u"de");
}

TEST(LocaleTable, UnknownLanguagesKindsAndSmallBuffers)
{
    EXPECT_EQ(info(0, LOCALE_SLANGUAGE), u"<none>");
    // 0x0400 has a sublanguage but a primary language of 0, so it names no language.
    EXPECT_EQ(info(0x0400, LOCALE_SLANGUAGE), u"<none>");
    EXPECT_EQ(info(0x0407, 0x7777), u"<none>");
    WCHAR small[3] = {u'x', u'x', u'x'};
    EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SISO639LANGNAME, small, 3), 3);
    EXPECT_EQ(std::u16string(small), u"de");
    // "German" needs 7 characters with its terminator. A buffer of 3 gives 0, not a shortened
    // name.
    EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SENGLANGUAGE, small, 3), 0);
}

TEST(UserInterfaceLanguage, FromTheEnvironment)
{
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        LANGID expected;
    };
    // The first variable set among LC_ALL, LC_MESSAGES and LANG decides, and an unknown language
    // there gives 0x0409 without trying the next: sw_KE does not fall through to de_DE. A known
    // language with an unlisted country takes the language's main entry, so de_LU gives 0x0407.
    // LANGUAGE is a list that comes before them all; its unknown entries are skipped, so
    // xx:pt_BR:de gives 0x0416, and an empty list counts as unset.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, 0x0409},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", 0x0407},
        {nullptr, nullptr, nullptr, "de_AT.UTF-8@euro", 0x0C07},
        {nullptr, nullptr, nullptr, "de_LU.UTF-8", 0x0407},
        {nullptr, nullptr, nullptr, "fr", 0x040C},
        {nullptr, nullptr, nullptr, "es_ES.UTF-8", 0x0C0A},
        {nullptr, nullptr, "fr_CA.UTF-8", "de_DE.UTF-8", 0x0C0C},
        {nullptr, "C", "fr_CA.UTF-8", "de_DE.UTF-8", 0x0409},
        {nullptr, "sw_KE.UTF-8", nullptr, "de_DE.UTF-8", 0x0409},
        {"xx:pt_BR:de", "C", nullptr, nullptr, 0x0416},
        {"", "it_IT.UTF-8", nullptr, nullptr, 0x0410},
        {"en_GB", "ja_JP.UTF-8", nullptr, nullptr, 0x0809},
    };
    for (const Case& c : cases) {
        const std::pair<const char*, const char*> variables[] = {
            {"LANGUAGE", c.language}, {"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}};
        for (const auto& variable : variables) {
            // A null entry removes the variable, so nothing from the row before or from the
            // caller's environment shows through.
            if (variable.second)
                ::setenv(variable.first, variable.second, 1);
            else
                ::unsetenv(variable.first);
        }
        EXPECT_EQ(GetUserDefaultUILanguage(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-")
            << " " << (c.lang ? c.lang : "-");
    }
}

}  // namespace
