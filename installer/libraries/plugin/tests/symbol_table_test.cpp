/*
 * Checks the symbol table, the encoding of string lists, and the values that plugins share through
 * symbols and settings. A value can live as a symbol in memory, as a saved setting, or as both,
 * and readers try a symbol of the requested kind before the setting. Several cases therefore
 * remove or replace the symbol to bring the saved value into view. The settings cases use a
 * fixture that points the store at a temporary folder, while the global symbols are shared by the
 * whole process.
 */
#include "installer/libraries/plugin/symbol_table.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/plugin_base.h"
#include "installer/libraries/plugin/settings.h"
#include "installer/libraries/plugin/tests/settings_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <QDir>
#include <QFile>

TEST(SymbolTable, DottedNamesLeadIntoNestedTables)
{
    TKycSymbolTable outer;
    auto* inner = new TKycSymbolTable;
    // The outer table takes a count of its own, so the creator's count can be dropped and the raw
    // pointer stays usable while the outer table holds it.
    outer.setTable("a", inner);
    inner->unref();  // now owned by the outer table alone
    outer.setString("a.b", "x");
    EXPECT_EQ(inner->toString("b"), "x");
    EXPECT_EQ(outer.toString("a.b"), "x");
    EXPECT_FALSE(outer.contains("b"));
    EXPECT_EQ(outer.toString(".a..b."), "x");  // empty parts are dropped

    // An unresolved dotted name is stored flat and is then unreadable.
    outer.setString("c.d", "y");
    EXPECT_FALSE(outer.contains("c.d"));
    EXPECT_EQ(outer.kind("c"), SKycSymbol::Undefined);
    // A name running past a plain symbol does not resolve either.
    outer.setInt("n", 3);
    EXPECT_FALSE(outer.contains("n.m"));
}

// One name per kind is read through all four conversions. An existing name reads as true here even
// when its text is no number, and a missing one gives false, zero and a null string.
TEST(SymbolTable, ConversionsByKind)
{
    TKycSymbolTable t;
    t.define("def");
    t.setBool("yes", true);
    t.setInt("int", -7);
    t.setDouble("dbl", 2.75);
    t.setString("str", "12");
    t.setString("word", "abc");
    // The address is made up and belongs to no object, so a conversion that followed it could
    // crash.
    t.setObject("obj", reinterpret_cast<QObject*>(std::uintptr_t{0x10}));
    struct Row {
        const char* name;
        bool b;
        int i;
        double d;
        QString s;
    };
    // Doubles are cut for the integer form, 2.75 to 2, and text that is no number gives 0.
    const Row rows[] = {
        {"def", true, 0, 0.0, QString()}, {"yes", true, 1, 1.0, "true"},      {"int", true, -7, -7.0, "-7"},
        {"dbl", true, 2, 2.75, "2.75"},   {"str", true, 12, 12.0, "12"},      {"word", true, 0, 0.0, "abc"},
        {"obj", true, 0, 0.0, QString()}, {"none", false, 0, 0.0, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(t.toBool(row.name), row.b);
        EXPECT_EQ(t.toInt(row.name), row.i);
        EXPECT_EQ(t.toDouble(row.name), row.d);
        EXPECT_EQ(t.toString(row.name), row.s);
        // Qt compares null and empty strings as equal, so nullness needs a check of its own.
        EXPECT_EQ(t.toString(row.name).isNull(), row.s.isNull());
    }
    t.setDouble("big", 1234567.0);
    // Doubles turn into text with six significant digits.
    EXPECT_EQ(t.toString("big"), "1.23457e+06");
}

TEST(SymbolTable, PointerTextHasSixteenHexDigits)
{
    TKycSymbolTable t;
    t.setPointer("p", reinterpret_cast<void*>(0xabc));
    EXPECT_EQ(t.toString("p"), "QObject instance at 0000000000000abc");
    EXPECT_EQ(t.pointer("p"), reinterpret_cast<void*>(0xabc));
    EXPECT_EQ(t.object("p"), nullptr);  // accessors look at their own kind only
}

TEST(SymbolTable, NestedTablesAreSharedByCount)
{
    // The test keeps the first count itself, so the table can still be asked for its count after a
    // and b are gone.
    auto* shared = new TKycSymbolTable;
    {
        TKycSymbolTable a;
        a.setTable("t", shared);
        EXPECT_EQ(shared->refCount(), 2);
        TKycSymbolTable b;
        // Merging shares the nested table instead of copying it, hence the third count.
        b.merge(a);
        EXPECT_EQ(shared->refCount(), 3);
        a.setInt("t", 1);  // overwriting releases the table
        EXPECT_EQ(shared->refCount(), 2);
    }
    EXPECT_EQ(shared->refCount(), 1);
    // Gives up the last count; the pointer must not be used after this.
    shared->unref();
}

TEST(SymbolTable, MergeCopiesOwnedValues)
{
    TKycSymbolTable a;
    a.setString("s", "one");
    a.setDouble("d", 1.5);
    TKycSymbolTable b;
    b.setString("s", "old");
    b.merge(a);
    // Changes made to the source after the merge must not reach b, which holds values of its own.
    a.setString("s", "two");
    a.remove("d");
    EXPECT_EQ(b.toString("s"), "one");
    EXPECT_EQ(b.toDouble("d"), 1.5);
    EXPECT_FALSE(a.contains("d"));
    b.clear();
    EXPECT_FALSE(b.contains("s"));
}

TEST(StringList, EncodingEscapesSeparatorsAndDropsEmptyItems)
{
    // The colon separates items, so one inside an item is written as its character code, 58.
    EXPECT_EQ(kycEncodeStringList({"a:b", "c"}), "a!{58}b:c");
    EXPECT_EQ(kycDecodeStringList("a!{58}b:c"), QStringList({"a:b", "c"}));
    const QStringList awkward = {"!{33}", "{x}", "", "y"};
    // An item that already looks like an escape has to survive: "!", "{" and "}" become codes 33,
    // 123 and 125, while the digits stay. The empty item shows as "::" and is lost on decoding.
    EXPECT_EQ(kycEncodeStringList(awkward), "!{33}!{123}33!{125}:!{123}x!{125}::y");
    EXPECT_EQ(kycDecodeStringList(kycEncodeStringList(awkward)), QStringList({"!{33}", "{x}", "y"}));
}

using Settings = SettingsTest;

TEST_F(Settings, GlobalNamesLiveUnderTheGlobalPath)
{
    // With false as the last argument nothing reaches the settings.
    kycWriteSetting("unsaved", "1", false);
    EXPECT_TRUE(kycReadSetting("unsaved").isNull());
    kycWriteSetting("LANG", "ja_JP", true);
    kycWriteSetting("/kypcw/x/y", "z", true);
    // A plain name is stored under the global path, whereas a name starting with a slash is used
    // as it stands.
    EXPECT_EQ(kycReadSetting("/vpcw/global/LANG"), "ja_JP");
    EXPECT_EQ(kycReadSetting("/kypcw/x/y"), "z");
    // The store is a file of the user's configuration folder.
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath("Varnholt.conf")));
}

TEST_F(Settings, GlobalValuesPreferSymbolsOfTheirKind)
{
    kycSetGlobalString("count", "12", true);
    kycSetGlobalInt("other", 5, true);
    EXPECT_EQ(kycGlobalValue("count"), "12");
    EXPECT_EQ(kycGlobalIntValue("count"), 12);  // read from the setting
    kycGlobalSymbols().setString("count", "99");
    // The symbol is text, so the integer reader passes over "99" and takes the saved 12, while the
    // text reader takes the symbol.
    EXPECT_EQ(kycGlobalIntValue("count"), 12);
    EXPECT_EQ(kycGlobalValue("count"), "99");
    kycGlobalSymbols().remove("other");
    EXPECT_EQ(kycGlobalValue("other"), "5");
    kycSetGlobalDouble("ratio", 0.125, true);
    kycGlobalSymbols().remove("ratio");
    EXPECT_EQ(kycGlobalDoubleValue("ratio"), 0.125);
    EXPECT_TRUE(kycGlobalValue("missing").isNull());
}

namespace {

// Replaces the default path, the object name, with a full settings path.
class TestPage : public TKycPluginBase {
public:
    TestPage() : TKycPluginBase(nullptr, "page") {}
    QString paramName() const override { return "/kypcw/setup/install/page"; }
};

}  // namespace

TEST_F(Settings, PluginObjectsKeepValuesUnderTheirPath)
{
    TestPage page;
    page.setString("folder", "/opt/x", true);
    EXPECT_EQ(kycReadSetting("/kypcw/setup/install/page/folder"), "/opt/x");
    // With the symbol gone, the value can only come from the saved setting.
    page.symbols.remove("folder");
    EXPECT_EQ(page.value("folder"), "/opt/x");

    page.setString("n", "12");
    EXPECT_EQ(page.intValue("n"), 0);  // a string symbol is not an integer one
    page.symbols.setInt("n", 4);
    EXPECT_EQ(page.intValue("n"), 4);

    page.publishInt("size", 42, false);
    EXPECT_FALSE(page.symbols.contains("size"));
    // Publishing puts the value among the global symbols under the full path, not into the page's
    // own table.
    EXPECT_EQ(kycGlobalSymbols().toString("/kypcw/setup/install/page/size"), "42");
    // An item with a colon inside has to come back as one item.
    page.publishStringList("list", {"a:b", "c"}, true);
    EXPECT_EQ(page.stringList("list"), QStringList({"a:b", "c"}));
    page.publishDouble("ratio", 0.5, true);
    EXPECT_EQ(page.doubleValue("ratio"), 0.5);
}

TEST(PluginBase, BasePathIsTheObjectName)
{
    TKycPluginBase base(nullptr, "thing");
    EXPECT_EQ(base.paramName(), "thing");
    EXPECT_EQ(base.manager(), nullptr);
}
