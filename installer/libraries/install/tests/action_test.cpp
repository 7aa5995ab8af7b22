// The install action: payload presence by program name, the page chain, the
// configuration step and the priority.
#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/tests/install_fixture.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/setup/stp_plugin.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/plugin_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList pageNames(const TStpInstallAction* action)
{
    QStringList names;
    for (const TKycPluginPage* page : action->pages())
        names << page->objectName();
    return names;
}

}  // namespace

TEST_F(InstallTest, TheNameSetupTakesTheChainWithoutPayloadEvenWithOneAppended)
{
    const QString package = buildPackage(QStringLiteral("stage"), QStringLiteral("<product>P</product>"));
    const QString plain = path(QStringLiteral("plain/setup"));
    QDir().mkpath(QFileInfo(plain).absolutePath());
    ASSERT_TRUE(QFile::copy(package, plain));

    startPlugin(QString(), plain);
    EXPECT_EQ(action->payload(), nullptr);
    EXPECT_EQ(pageNames(action), QStringList({"StpRequirementsPage", "StpComponentPage", "StpBrowsePage", "StpListPage",
                                              "StpRebootPage"}));
    EXPECT_EQ(page("StpRequirementsPage")->nextPages(), QStringList("StpComponentPage"));
}

TEST_F(InstallTest, AnyOtherNameLooksForThePayload)
{
    const QString package = buildPackage(QStringLiteral("stage"), QStringLiteral("<product>P</product>"));
    for (const QString& name : {QStringLiteral("Setup"), QStringLiteral("quillsetup")}) {
        const QString copy = path(name);
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(package, copy));
        wizard = nullptr;
        startPlugin(QString(), copy);
        ASSERT_NE(action->payload(), nullptr) << qPrintable(name);
        EXPECT_EQ(pageNames(action),
                  QStringList({"StpRequirementsPage", "StpTmpPathPage", "StpUnpackPage", "StpComponentPage",
                               "StpBrowsePage", "StpListPage", "StpRebootPage"}));
        EXPECT_EQ(page("StpRequirementsPage")->nextPages(), QStringList("StpTmpPathPage"));
    }
}

TEST_F(InstallTest, PriorityFollowsThePluginCount)
{
    startPlugin(QString());
    action->updatePriority();
    EXPECT_EQ(action->priority(), 50000);
    new TKycPlugin(wizard, nullptr, QStringLiteral("Other"));
    action->updatePriority();
    EXPECT_EQ(action->priority(), 1000);
}

TEST_F(InstallTest, ConfigurationStepCreatesTheFolderAndRecordsWhatExisted)
{
    const QString package = buildPackage(QStringLiteral("stage"), QStringLiteral("<product>P</product>"));
    startPlugin(QString(), package);
    const QString existing = path(QStringLiteral("tmp"));
    kycSetGlobalString(QStringLiteral("tmp_path"), existing + QStringLiteral("/a/b/c"));
    action->prepareConfiguration();
    EXPECT_TRUE(QFileInfo(existing + QStringLiteral("/a/b/c")).isDir());
    EXPECT_EQ(kycGlobalValue(QStringLiteral("tmp_path_exist")), existing);
    // The extraction folder is private to this run and inside the choice.
    const QString extraction = action->extractionPath();
    EXPECT_TRUE(extraction.startsWith(existing + QStringLiteral("/a/b/c/setup-")));
    EXPECT_EQ(QFileInfo(extraction).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::WriteGroup),
              QFile::Permissions());
    EXPECT_TRUE(logText().contains(QStringLiteral("Successfully loaded configuration from")));
    // What the step unpacked for its look is gone again.
    EXPECT_FALSE(QFileInfo::exists(QDir(extraction).filePath(QStringLiteral("setup.xml"))));
}

TEST_F(InstallTest, ConfigurationStepOnAWholeExistingPathRecordsThePathItself)
{
    const QString package = buildPackage(QStringLiteral("stage"), QStringLiteral("<product>P</product>"));
    startPlugin(QString(), package);
    kycSetGlobalString(QStringLiteral("tmp_path"), path(QStringLiteral("tmp")));
    action->prepareConfiguration();
    EXPECT_EQ(kycGlobalValue(QStringLiteral("tmp_path_exist")), path(QStringLiteral("tmp")));
}

TEST_F(InstallTest, ConfigurationStepDoesNothingWhenTheManagerHasADescription)
{
    const QString package = buildPackage(QStringLiteral("stage"), QStringLiteral("<product>P</product>"));
    startPlugin(writeDescription(path(QStringLiteral("beside")), QStringLiteral("<product>B</product>")), package);
    kycSetGlobalString(QStringLiteral("tmp_path"), path(QStringLiteral("tmp/x")));
    action->prepareConfiguration();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tmp/x"))));
}
