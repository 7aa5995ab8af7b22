#include "installer/libraries/io/file_locator.h"
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/plugin/process.h"
#include "installer/libraries/plugin/settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

class LocatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.filePath("config"));
        setenv("QM_REGISTRY_DIR", folder_.filePath("registry").toUtf8().constData(), 1);
        kycMapInstallScope(false);
    }
    void TearDown() override { w32::registry::mapMachineStore(std::string(), false); }

    QString makeFile(const QString& relative, bool executable)
    {
        const QString path = folder_.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        file.setPermissions(permissions);
        return path;
    }
    QString path(const QString& relative) const { return folder_.filePath(relative); }

private:
    QTemporaryDir folder_;
};

QStringList paths(const TKycFileList& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.at(i)->path();
    return out;
}

}  // namespace

TEST_F(LocatorTest, SearchFollowsThePathInOrder)
{
    const QString second = makeFile("b/tool", true);
    const QString first = makeFile("a/tool", true);
    makeFile("c/tool", false);  // not executable
    QDir().mkpath(path("d"));
    QFile::link(first, path("d/tool"));
    QDir().mkpath(path("e"));
    QFile::link(path("e/loop2"), path("e/tool"));
    QFile::link(path("e/tool"), path("e/loop2"));

    TKycExecutableList list;
    TKycExecutableLocator locator(&list, "tool");
    locator.setSearchPath(QStringList({path("a"), path("missing"), path("c"), path("b"), path("d"), path("e")}));
    locator.setProcessKind("instexe");
    locator.setLabelText("Tool");
    EXPECT_EQ(locator.search(), 2);  // the link leads to a file already listed
    EXPECT_EQ(paths(list), QStringList({first, second}));
    auto* executable = static_cast<TKycExecutable*>(list.at(0));
    EXPECT_EQ(executable->iconName(), "tool.png");
    EXPECT_EQ(executable->processKind(), "instexe");
    EXPECT_EQ(executable->label(), "Tool");
}

TEST_F(LocatorTest, RegisteredApplicationPathsAreReadOnly)
{
    const QString program = makeFile("apps/editor", true);
    {
        TRegKey key(w32::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\editor");
        ASSERT_EQ(key.openOrCreate(), 0);
        ASSERT_EQ(key.writeString(QString(), program), 0);
    }
    // A read-only machine store still answers the lookup.
    w32::registry::mapMachineStore(path("registry").toStdString() + "/HKEY_LOCAL_MACHINE.user.reg", false);
    TKycExecutableList list;
    TKycExecutableLocator locator(&list, "editor");
    locator.setUseAppPaths(true);
    locator.setSearchPath(path("nowhere"));
    EXPECT_EQ(locator.search(), 1);
    EXPECT_EQ(paths(list), QStringList({program}));
}

TEST_F(LocatorTest, ListsKeepOneEntryPerFile)
{
    TKycFileList list;
    EXPECT_NE(list.createEntry("/opt/q/Readme.txt"), nullptr);
    EXPECT_EQ(list.createEntry("/opt/q/./Readme.txt"), nullptr);
    // Letter case makes another file here.
    EXPECT_NE(list.createEntry("/opt/q/README.txt"), nullptr);
    auto* low = new TKycFile("/z/a.txt", 1);
    EXPECT_TRUE(list.add(low));
    list.setInsertAtFront(true);
    EXPECT_NE(list.createEntry("/b/b.txt"), nullptr);
    list.sort();
    // Lower rank first, then base names compared character by character.
    EXPECT_EQ(paths(list), QStringList({"/z/a.txt", "/opt/q/README.txt", "/opt/q/Readme.txt", "/b/b.txt"}));
}

TEST_F(LocatorTest, PerFileSettings)
{
    EXPECT_EQ(kycFileSettingsKey("C:\\a.b\\c.exe"), "C__a_b_c_exe");
    {
        TKycFile file("/opt/a.b/c.exe");
        file.setEnabled(false);
        file.setComment("old tool");
    }
    EXPECT_EQ(kycReadSetting("_opt_a_b_c_exe_disable"), "1");
    TKycFile again("/opt/a.b/c.exe");
    EXPECT_FALSE(again.enabled());
    EXPECT_EQ(again.comment(), "old tool");
    EXPECT_EQ(again.baseName(), "c");
    EXPECT_EQ(again.extension(), "exe");
}

TEST_F(LocatorTest, ExecutablesMakeProcessesByKind)
{
    kycRegisterProcessFactory("special", [](const char* program, QObject* parent) {
        auto* process = new TKycProcess(QString::fromLocal8Bit(program), parent);
        process->setObjectName("special");
        return process;
    });
    TKycExecutable executable("/opt/special.sh");
    QObject owner;
    TKycProcess* byName = executable.createProcess(&owner);
    EXPECT_EQ(byName->objectName(), "special");
    EXPECT_EQ(byName->programPath(), "/opt/special.sh");
    executable.setProcessKind("other");
    EXPECT_EQ(executable.createProcess(&owner)->objectName(), "");
    kycUnregisterProcessFactory("special");
}

TEST(AppPath, FolderOfTheRunningProgram)
{
    const QString folder = kycAppPath();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(folder, QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath());
}
