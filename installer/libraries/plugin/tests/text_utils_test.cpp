/*
 * Checks token expansion, small text helpers and the choice of the current locale. Expansion
 * replaces names in braces, looking in XML nodes, then in plugin objects and their ancestors, then
 * among the global symbols, and expands the values it finds in turn. The cases use the settings
 * fixture but share the global symbols and the cached locale with the rest of the process, so the
 * locale case depends on starting with an empty cache.
 */
#include "installer/libraries/plugin/text_utils.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/plugin_base.h"
#include "installer/libraries/plugin/tests/settings_fixture.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/plugin/xml_node.h"

#include <gtest/gtest.h>

#include <QBuffer>

using Tokens = SettingsTest;

TEST_F(Tokens, EmptyValuesRemoveTokensAndUnknownOnesStay)
{
    kycSetGlobalString("empty", "");
    kycSetGlobalString("product", "Quill {edition}");
    kycSetGlobalString("edition", "Pro");
    // The product's value holds a token itself, which is expanded too. A known but empty value
    // removes its token, while an unknown name leaves it in place.
    EXPECT_EQ(kycExpandSymbols("[{empty}] {product} {unknown}", nullptr, false), "[] Quill Pro {unknown}");
    // A dot is not part of a symbol token, but is part of a node token.
    kycSetGlobalString("a.b", "flat");
    EXPECT_EQ(kycExpandSymbols("{a.b}", nullptr, false), "{a.b}");
    EXPECT_EQ(kycExpandTokens("{a.b}", nullptr, nullptr, false), "{a.b}");
}

TEST_F(Tokens, ObjectsClimbToTheirPluginAncestors)
{
    TKycPluginBase plugin(nullptr, "/kypcw/setup");
    // A plain QObject between the two plugins shows that the climb passes over parents that hold
    // no symbols.
    QObject middle(&plugin);
    TKycPluginBase page(&middle, "page");
    plugin.setString("product", "Quill");
    kycSetGlobalString("vendor", "Varnholt");
    EXPECT_EQ(kycExpandSymbols("{product} by {vendor}", &page, true), "Quill by Varnholt");
    EXPECT_EQ(kycExpandSymbols("{product}", &page, false), "{product}");  // the page alone knows no value
}

TEST_F(Tokens, NodeValuesComeBeforeSymbols)
{
    TKycXmlElement root(nullptr, QString());
    QByteArray text = "<setup product='Quill'><page><title>Install {product} {edition}</title></page></setup>";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    root.parse(buffer);
    TKycPluginBase owner(nullptr, "/kypcw/owner");
    owner.setString("edition", "Pro");
    owner.setString("product", "ignored");
    // The setup node's product attribute beats the owner's "ignored"; edition is not found in the
    // nodes and so comes from the owner.
    EXPECT_EQ(kycNodeText("setup.page.title", &root, &owner), "Install Quill Pro");
    EXPECT_TRUE(kycNodeText("setup.none", &root, &owner).isNull());
}

TEST_F(Tokens, SelfReferenceStopsAtTheNestingLimit)
{
    kycSetGlobalString("loop", "x{loop}");
    kycSetGlobalString("ping", "{pong}");
    kycSetGlobalString("pong", "{ping}");
    kycSetGlobalString("ok", "{leaf}{leaf}");
    kycSetGlobalString("leaf", "1");
    const QString expanded = kycExpandSymbols("{loop}", nullptr, false);
    EXPECT_EQ(expanded, QString(kMaxTokenNesting, 'x') + "{loop}");
    // The two names lead to each other without adding any text, so a bare token is all that
    // remains when expansion stops.
    EXPECT_EQ(kycExpandSymbols("{ping}", nullptr, false), "{ping}");
    // Many tokens side by side are not nesting.
    EXPECT_EQ(kycExpandSymbols(QString("{ok}").repeated(100), nullptr, false), QString("11").repeated(100));
}

TEST(TextUtils, SplitCommandLine)
{
    struct Case {
        const char* text;
        QStringList expected;
    };
    // A quote groups words only at the start of an argument; inside one, as in ab"c, it is an
    // ordinary character. An empty pair yields no argument, and a missing closing quote lets the
    // argument run to the end.
    const Case cases[] = {
        {"  a\tb  c ", {"a", "b", "c"}},
        {"\"\" a", {"a"}},
        {"\"two words\" x", {"two words", "x"}},
        {"ab\"c d\"", {"ab\"c", "d\""}},
        {"\"open end", {"open end"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kycSplitCommandLine(c.text), c.expected) << c.text;
}

TEST(TextUtils, SimplifyWrapRegionsAndBytes)
{
    // Level 2 removes the white space altogether, level 1 trims the ends and leaves one blank
    // between words, and level 0 changes nothing.
    EXPECT_EQ(kycSimplifyText(" a \n b\t", 2), "ab");
    EXPECT_EQ(kycSimplifyText(" a \n b\t", 1), "a b");
    EXPECT_EQ(kycSimplifyText(" a ", 0), " a ");
    // The blank before the break is kept and counts: "aaa bbb " fills exactly 8 columns.
    EXPECT_EQ(kycWrapText("aaa bbb ccc", 8), "aaa bbb \nccc");
    EXPECT_EQ(kycWrapText("one\ntwo", 80), "one\ntwo");
    // These codes survive the way to a name and back; other codes such as 7 become "unknown",
    // which reads back as 0.
    for (int code : {1, 2, 3, -1})
        EXPECT_EQ(kycRegionCode(kycRegionName(code)), code);
    EXPECT_EQ(kycRegionName(7), "unknown");
    EXPECT_EQ(kycRegionCode("unknown"), 0);
    // The fraction is cut, and the unit stays bytes whatever the size.
    EXPECT_EQ(kycFormatBytes(1536.9), "1536 bytes");
}

using Locale = SettingsTest;

TEST_F(Locale, GlobalValueThenEnvironmentAndTheCache)
{
    qputenv("LANG", "de_DE");
    kycSetGlobalString("LANG", "ja_JP");
    EXPECT_EQ(kycCurrentLocale(), "ja_JP");
    kycSetGlobalString("LANG", "fr_FR");
    EXPECT_EQ(kycCurrentLocale(), "ja_JP");  // cached
    // An empty locale clears the cache, so the next call looks again; with the symbol removed it
    // reaches the environment.
    kycSetCurrentLocale("");
    kycGlobalSymbols().remove("LANG");
    EXPECT_EQ(kycCurrentLocale(), "de_DE");
    kycSetCurrentLocale("it_IT");
    EXPECT_EQ(kycCurrentLocale(), "it_IT");
    EXPECT_FALSE(kycLoadTranslation("it_IT", "missing.dll", folder()));
}
