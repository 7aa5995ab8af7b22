/*
 * Builds the set-up plug-in inside a plug-in manager and checks that it loads the description
 * named by a global value, shares one manager object through both of its accessors, and passes a
 * root path on to it.
 */
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/pixmap.h"
#include "installer/libraries/setup/stp_plugin.h"
#include "installer/libraries/setup/tests/setup_fixture.h"
#include "installer/libraries/wizard/plugin_manager.h"

#include <QApplication>

namespace {

using PluginTest = SetupTest;

TEST_F(PluginTest, SetupPluginLoadsTheNamedDescription)
{
    // Must be set before the QApplication is made, which reads it to choose its platform; the test
    // then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "setup";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const QString path = write("named.xml", "<setup><product>Quillmarch</product></setup>");
    // Set before the plug-in is constructed, as the description is expected to be loaded without
    // any further call.
    kycSetGlobalString("SETUP", path);
    TKycPluginManager manager;
    auto* plugin = new TStpPlugin(&manager, "Setup");
    EXPECT_EQ(manager.plugin("Setup"), plugin);
    auto* setup = qobject_cast<TStpManager*>(plugin->object("SetupManager"));
    ASSERT_EQ(setup, plugin->setupManager());
    EXPECT_TRUE(setup->isConfigLoaded());
    EXPECT_EQ(setup->value("product"), "Quillmarch");
    plugin->setRootPath(folder());
    EXPECT_EQ(setup->rootPath(), folder());

    stpRegisterImages();
    EXPECT_EQ(kycLoadPixmap("setup_ok.png").size(), QSize(32, 32));
    EXPECT_EQ(kycLoadPixmap("sidebar.png").size(), QSize(162, 312));
    EXPECT_FALSE(kycLoadPixmap("sidebar.png").hasAlphaChannel());
}

}  // namespace
