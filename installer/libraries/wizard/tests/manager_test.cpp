// The plug-in manager: registration, page references, discovery and
// loading of plug-in libraries.
#include "installer/libraries/io/file_locator.h"
#include "installer/libraries/plugin/exception.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/wizard/plugin.h"
#include "installer/libraries/wizard/plugin_action.h"
#include "installer/libraries/wizard/plugin_library.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/plugin_page.h"
#include "installer/libraries/wizard/tests/wizard_fixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

// Creates an empty file, or empties one that is there. A failed open ends only this helper, since
// ASSERT_TRUE returns from the function it stands in and not from the calling test.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Linux lists the files mapped into the process in this file, so the answer covers a library
// whoever loaded it. It is also false when the list cannot be opened.
bool testDriverLoaded()
{
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("pcw_test.so");
}

}  // namespace

using ManagerTest = WizardTest;

TEST_F(ManagerTest, SecondPluginOfANameIsRefused)
{
    startApplication();
    TKycPluginManager manager;
    addPlugin(&manager, R"(<plugin name="p"/>)");
    // The name is taken, so the manager does not list the twin and the test deletes it itself. The
    // count after the delete shows that the twin's destructor leaves the first plug-in registered
    // under the shared name.
    auto* twin = new TKycPlugin(&manager, nullptr, "p");
    EXPECT_EQ(manager.pluginCount(), 1);
    EXPECT_EQ(manager.plugin("p")->paramName(), "/kypcw/p");
    delete twin;
    EXPECT_EQ(manager.pluginCount(), 1);
}

TEST_F(ManagerTest, PageReferencesOfOneToThreeParts)
{
    startApplication();
    TKycPluginManager manager;
    addPlugin(&manager, R"(<plugin name="p"><action name="a"><page name="x"/></action>
        <action name="b"><page name="y"/></action></plugin>)");
    TKycPluginAction* a = manager.plugin("p")->action("a");
    // A one-part reference such as "x" is looked up in the selected action, so an action must be
    // selected first. Two parts name action and page, three name plug-in, action and page. A
    // missing page gives null, but a missing plug-in ("q") or action ("c") throws.
    manager.selectAction(a);
    EXPECT_EQ(manager.findPage("x"), a->findPage("x"));
    EXPECT_EQ(manager.findPage("b.y")->objectName(), "y");
    EXPECT_EQ(manager.findPage("p.b.y")->objectName(), "y");
    EXPECT_EQ(manager.findPage("p.b.none"), nullptr);
    EXPECT_THROW(manager.findPage("q.b.y"), TKycException);
    EXPECT_THROW(manager.findPage("c.y"), TKycException);
}

TEST_F(ManagerTest, PlainArgumentsNameThePluginsWithoutAScan)
{
    // Of the five arguments, "-p" and its value "x=1" are passed over and the second "foo" is
    // dropped as a repeat, which leaves two names.
    startApplication({"foo", "-p", "x=1", "foo", "bar"});
    TKycPluginManager manager;
    manager.collectPluginPaths();
    QStringList names;
    EXPECT_EQ(manager.buildPluginList(names), 2);
    EXPECT_EQ(names, QStringList({"foo", "bar"}));
    EXPECT_FALSE(logText().contains("Looking for plugins"));
}

TEST_F(ManagerTest, ScanFindsEachNameOnce)
{
    startApplication();
    touch(folder() + "/pcw_a.so");
    touch(folder() + "/pcw_a.xml");
    touch(folder() + "/other.so");
    QStringList names;
    TKycPluginManager::scanPluginFolders({folder()}, names);
    // The library and its description share the name "a", which is listed once, followed by the
    // library's full path. "other.so" lacks the "pcw_" prefix and adds nothing.
    EXPECT_EQ(names, QStringList({"a", folder() + "/pcw_a.so"}));
}

TEST_F(ManagerTest, PluginPathsAreTheInstallerFolderAlone)
{
    startApplication();
    // Set before the manager exists and naming a real folder, so the single path expected below
    // shows that the value has no effect.
    kycSetGlobalString("PluginPaths", folder());
    TKycPluginManager manager;
    EXPECT_EQ(manager.collectPluginPaths(), 1);
    EXPECT_EQ(manager.pluginPaths(), QStringList({kycAppPath()}));
}

TEST_F(ManagerTest, SameDescriptionTwiceInitialisesOnce)
{
    // The short name and the full path lead to the same description, so two arguments must end in
    // one plug-in, one library and one registration in the log.
    startApplication({"test", kycAppPath() + "/pcw_test.xml"});
    {
        TKycPluginManager manager;
        manager.loadPlugins();
        EXPECT_EQ(manager.pluginCount(), 1);
        EXPECT_EQ(manager.libraries().size(), 1);
        EXPECT_EQ(logText().count("registering:"), 1);
        EXPECT_TRUE(testDriverLoaded());
    }
    // The manager that loaded the driver unloads it.
    EXPECT_FALSE(testDriverLoaded());
}

TEST_F(ManagerTest, SettingsCannotRedirectAPlugin)
{
    const QString elsewhere = folder() + "/evil";
    QDir().mkpath(elsewhere);
    // Description and library are both copied, so this folder holds a complete plug-in. Choosing
    // it would show up in the library key below.
    QFile::copy(kycAppPath() + "/pcw_test.xml", elsewhere + "/pcw_test.xml");
    QFile::copy(kycAppPath() + "/pcw_test.so", elsewhere + "/pcw_test.so");
    startApplication({"test"});
    kycSetGlobalString("/kypcw/plugins/test/path", elsewhere + "/pcw_test.xml", true);
    QDir::setCurrent(elsewhere);
    TKycPluginManager manager;
    manager.loadPlugins();
    // An assertion and not an expectation, because firstKey() must not be called on an empty map.
    // The key joins the description's path and the library's path with "::".
    ASSERT_EQ(manager.libraries().size(), 1);
    EXPECT_EQ(manager.libraries().firstKey(), kycAppPath() + "/pcw_test.xml::" + kycAppPath() + "/pcw_test.so");
}

TEST_F(ManagerTest, SignalsRelayPageCalls)
{
    startApplication();
    TKycPluginManager manager;
    // A spy records only what is emitted after it is made, so all three stand before the calls.
    QSignalSpy range(&manager, &TKycPluginManager::progRange);
    QSignalSpy caption(&manager, &TKycPluginManager::buttonCaption);
    QSignalSpy shutdown(&manager, &TKycPluginManager::shutdown);
    manager.progressRange(3, 9);
    manager.changeButtonCaption(2, "Later");
    manager.doShutdown();
    EXPECT_EQ(range.takeFirst(), QVariantList({3, 9}));
    EXPECT_EQ(caption.takeFirst(), QVariantList({2, "Later"}));
    EXPECT_EQ(shutdown.count(), 1);
}
