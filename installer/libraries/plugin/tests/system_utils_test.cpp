/*
 * Checks the helpers for paths, volumes, install scope, restart and processor architecture. The
 * path cases work on real files in temporary folders, whereas the volume cases mostly feed a
 * hand-written mount table so that the expected answers are known. Environment variables, global
 * symbols, the mount table and the restart launcher belong to the whole process, so a value set in
 * one case can still be there in a later one.
 */
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/path_utils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Creates an empty file. A failed assertion here is recorded but leaves only this helper, not the
// test that called it.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

}  // namespace

TEST(Paths, UniquePathCountsPastTakenNames)
{
    QTemporaryDir folder;
    touch(folder.filePath("tmp.txt"));
    QString name = "tmp.txt";
    int counter = 0;
    // The name and the counter are passed in and changed: tmp.txt is taken, so the name becomes
    // tmp1.txt and the counter ends at 2, one past the number used.
    ASSERT_TRUE(kycUniquePath(folder.path(), name, "tmp%1.txt", counter, 100));
    EXPECT_EQ(name, "tmp1.txt");
    EXPECT_EQ(counter, 2);

    name = "free.txt";
    counter = 0;
    ASSERT_TRUE(kycUniquePath(folder.path(), name, "tmp%1.txt", counter, 100));
    // A free name is kept, and the pattern is not applied.
    EXPECT_EQ(name, "free.txt");
    touch(folder.filePath("tmp1.txt"));
    touch(folder.filePath("tmp2.txt"));
    name = "tmp.txt";
    counter = 0;
    // With a limit of 2, both tmp1.txt and tmp2.txt are found taken and the search gives up.
    EXPECT_FALSE(kycUniquePath(folder.path(), name, "tmp%1.txt", counter, 2));
    EXPECT_FALSE(kycUniquePath(folder.filePath("missing"), name, "tmp%1.txt", counter, 100));
}

TEST(Paths, MakeAndProbe)
{
    QTemporaryDir folder;
    const QString deep = folder.filePath("a/b/c");
    EXPECT_TRUE(kycMakePath(deep));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_TRUE(kycIsDirectoryEmpty(deep));
    EXPECT_FALSE(kycIsDirectoryEmpty(folder.filePath("a")));

    // The flag tells whether the file made for the probe stays; with false the folder is left as
    // it was.
    EXPECT_TRUE(kycIsWritable(folder.filePath("probe"), false));
    EXPECT_FALSE(QFile::exists(folder.filePath("probe")));
    EXPECT_TRUE(kycIsWritable(folder.filePath("kept"), true));
    EXPECT_TRUE(QFile::exists(folder.filePath("kept")));
    EXPECT_TRUE(kycCanCreateDirectory(folder.filePath("d"), false));
    EXPECT_FALSE(QFile::exists(folder.filePath("d")));
    // The parent x does not exist, and the probe creates a single level only, unlike
    // kycMakePath().
    EXPECT_FALSE(kycCanCreateDirectory(folder.filePath("x/y"), false));
    touch(folder.filePath("file"));
    // A plain file stands where a folder is needed.
    EXPECT_FALSE(kycMakePath(folder.filePath("file/sub")));
}

TEST(Paths, ComparisonFollowsTheFileSystem)
{
    // Both kinds of slash count as the same separator, but letter case matters.
    EXPECT_TRUE(kycSamePath("/opt\\a/b", "/opt/a\\b"));
    EXPECT_FALSE(kycSamePath("/opt/Readme", "/opt/readme"));
}

TEST(Paths, EnvironmentExpansion)
{
    qputenv("QM_TEST_VALUE", "v");
    // An unset variable stays in the text as written, percent signs included.
    EXPECT_EQ(kycExpandEnvironment("%QM_TEST_VALUE%/x/%QM_NOT_SET%"), "v/x/%QM_NOT_SET%");
    // At 15 + 1030 = 1045 characters the text comes back untouched, although the variable is set.
    const QString tooLong = "%QM_TEST_VALUE%" + QString(1030, 'a');
    EXPECT_EQ(kycExpandEnvironment(tooLong), tooLong);
    EXPECT_EQ(kycShortPathName("/a b/c"), "/a b/c");
}

TEST(Volumes, FromTheMountTable)
{
    QTemporaryDir folder;
    const QString table = folder.filePath("mounts");
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A blank in a mount point is written as the octal escape \040 in the table and has to be
    // decoded before paths are compared.
    file.write(
        "/dev/a / ext4 rw 0 0\n"
        "/dev/b /home ext4 rw 0 0\n"
        "/dev/c /home/u/my\\040disk ext4 rw 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n");
    file.close();
    kycSetMountTable(table);
    // The deepest mount point above the path wins, here over both /home and /.
    EXPECT_EQ(kycVolumeOf("/home/u/my disk/x"), "/home/u/my disk");
    // "/homes" starts with the letters of "/home" but does not lie below it, so whole path parts
    // must match.
    EXPECT_EQ(kycVolumeOf("/homes"), "/");
    EXPECT_EQ(kycVolumeOf("/home"), "/home");
    qputenv("TMPDIR", "/tmp/work");
    EXPECT_EQ(kycTempVolume(), "/tmp");
    kycSetGlobalString("install_scope", "system");
    EXPECT_EQ(kycInstallPrefix(), "/opt/quillmarch");
    EXPECT_EQ(kycSystemVolume(), "/");
}

TEST(Volumes, TheStandInsScopeVariablesDecideThePrefix)
{
    // The Windows Installer stand-in's scope wins over the setting and over
    // who runs; its system root moves the system-wide prefix.
    QTemporaryDir folder;
    // The per-user prefix is built on this folder, which keeps the expected path independent of
    // who runs the test.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path()));
    qputenv("QM_MSI_SYSTEM_ROOT", "/srv/root");
    kycSetGlobalString("install_scope", "system");
    qputenv("QM_MSI_SCOPE", "user");
    EXPECT_FALSE(kycSystemScope());
    EXPECT_EQ(kycInstallPrefix(), folder.path() + "/Quillmarch");
    kycSetGlobalString("install_scope", "user");
    qputenv("QM_MSI_SCOPE", "system");
    EXPECT_TRUE(kycSystemScope());
    EXPECT_EQ(kycInstallPrefix(), "/srv/root/opt/quillmarch");
    // Unset again, because a scope left behind would override the install_scope setting in later
    // cases.
    qunsetenv("QM_MSI_SCOPE");
    qunsetenv("QM_MSI_SYSTEM_ROOT");
}

TEST(Volumes, DiskSpaceOfAFolderToBe)
{
    QTemporaryDir folder;
    double freeBytes = -1;
    double totalBytes = -1;
    // Neither "not" nor "yet" exists, and the call still reports the figures of a volume.
    ASSERT_TRUE(kycDiskSpace(folder.filePath("not/yet"), freeBytes, totalBytes));
    EXPECT_GT(totalBytes, 0);
    EXPECT_LE(freeBytes, totalBytes);
    EXPECT_EQ(kycFreeDiskSpace(folder.path(), 0), 0u);
    EXPECT_FALSE(kycDiskSpace("", freeBytes, totalBytes));
}

TEST(System, RestartAsksForAnOrdinaryReboot)
{
    QStringList recorded;
    // Records the command in place of running it, so the machine keeps going; neither the
    // "install" text nor the 30 appears in it.
    kycSetRestartLauncher([&](const QStringList& argv) {
        recorded = argv;
        return true;
    });
    EXPECT_TRUE(kycRestartSystem("install", 30));
    EXPECT_EQ(recorded, QStringList({"systemctl", "reboot"}));
}

TEST(System, Architectures)
{
    EXPECT_EQ(kycArchitectureName(3), "amd64");
    EXPECT_TRUE(kycArchitectureName(4).isNull());
#if defined(__x86_64__)
    EXPECT_EQ(kycProcessorArchitecture(), 3);
    // The list is split at blanks, a run of blanks counts once, letter case is ignored, and one
    // matching name is enough.
    EXPECT_TRUE(kycMatchesArchitecture("ia32  AMD64"));
    EXPECT_FALSE(kycMatchesArchitecture("ia32 ia64"));
#endif
    EXPECT_FALSE(kycMatchesArchitecture(""));
    EXPECT_TRUE(kycSleep(0));
    EXPECT_FALSE(kycCommandLineArgument(0).isEmpty());
    EXPECT_TRUE(kycCommandLineArgument(1000).isNull());
}
