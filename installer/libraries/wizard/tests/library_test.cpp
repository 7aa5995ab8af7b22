// Plug-in libraries: descriptions, drivers and catalogues, all taken from
// the plug-in folder.
#include "installer/libraries/io/file_locator.h"
#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/wizard/plugin.h"
#include "installer/libraries/wizard/plugin_library.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/tests/wizard_fixture.h"

#include <QDir>
#include <QFile>

namespace {

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class LibraryTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        startApplication();
        plugins = folder() + "/plugins";
        QDir().mkpath(plugins);
    }
    QString plugins;
};

}  // namespace

TEST_F(LibraryTest, DriverNamesTheLibraryAndTheCatalogues)
{
    writeFile(plugins + "/pcw_setup.xml", R"(<plugin driver="x"/>)");
    TKycPluginLibrary library("setup", plugins);
    EXPECT_FALSE(library.loadConfiguration());  // pcw_x.so is not there
    EXPECT_EQ(library.configPath(), plugins + "/pcw_setup.xml");
    EXPECT_EQ(library.libraryPath(), plugins + "/pcw_x.so");
    EXPECT_EQ(library.catalogues(), QStringList({"pcw_setup", "pcw_x"}));
    EXPECT_EQ(library.key(), plugins + "/pcw_setup.xml::" + plugins + "/pcw_x.so");
}

TEST_F(LibraryTest, DescriptionsWithoutADriver)
{
    writeFile(plugins + "/pcw_plain.xml", R"(<plugin driver=""/>)");
    writeFile(plugins + "/pcw_other.xml", R"(<something/>)");
    TKycPluginLibrary plain("plain", plugins);
    EXPECT_TRUE(plain.loadConfiguration());
    EXPECT_EQ(plain.libraryPath(), "plain");
    ASSERT_NE(plain.pluginElement(), nullptr);
    TKycPluginLibrary other("other", plugins);
    EXPECT_FALSE(other.loadConfiguration());
    EXPECT_EQ(other.pluginElement(), nullptr);
    // A library file is not a description: loaded as it is, catalogue by its name.
    TKycPluginLibrary direct(plugins + "/pcw_y.so", plugins);
    EXPECT_FALSE(direct.loadConfiguration());
    EXPECT_EQ(direct.catalogues(), QStringList({"pcw_y"}));
}

TEST_F(LibraryTest, NothingLoadsFromOutsideThePluginFolder)
{
    const QString elsewhere = folder() + "/elsewhere";
    QDir().mkpath(elsewhere);
    writeFile(elsewhere + "/pcw_z.xml", R"(<plugin/>)");
    QDir::setCurrent(elsewhere);
    TKycPluginLibrary relative("z", plugins);
    EXPECT_FALSE(relative.loadConfiguration());
    TKycPluginLibrary absolute(elsewhere + "/pcw_z.xml", plugins);
    EXPECT_FALSE(absolute.load());
    EXPECT_FALSE(absolute.isLoaded());
}

TEST_F(LibraryTest, TestDriverRegistersItsPlugin)
{
    TKycPluginManager manager;
    {
        TKycPluginLibrary library("test");
        ASSERT_TRUE(library.load());
        EXPECT_EQ(library.configPath(), kycAppPath() + "/pcw_test.xml");
        EXPECT_EQ(library.libraryPath(), kycAppPath() + "/pcw_test.so");
        ASSERT_TRUE(library.initialize(&manager));
        TKycPlugin* plugin = manager.plugin("test");
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->actions().size(), 1);
        delete plugin;  // before its code goes with the library
    }
    TKycPluginLibrary noEntry("test");
    EXPECT_FALSE(noEntry.initialize(&manager));  // not loaded: nothing to resolve
}
