// Quillmarch-setup end to end in a sandbox: its payload's description and
// package install the program per user (or system-wide below a redirected
// root), the desktop learns its file types, a second run finds it up to
// date, and a package of a higher version replaces it.
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/msi/stp_msi_handler.h"
#include "installer/libraries/msi/stp_msi_library.h"
#include "installer/libraries/msi/tests/msi_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <iostream>
#include <memory>
#include <vector>

namespace {

// The desktop entry's file name, the same in both scopes; only the folder above it differs.
const QString kDesktopFile = QStringLiteral("quillmarch-quillmarch.desktop");
// The built-in brush folders the program looks for beside itself.
const char* const kBrushFolders[] = {"BrushPresetIcons", "BrushPresetTextures"};

// Unpacks the setup program's payload afresh for each test, then lets installer managers work on
// that folder. A test picks the installer library first, starts a manager, and starts another over
// the same folder to see what the first one recorded.
class PackageInstall : public MsiTest {
protected:
    void SetUp() override
    {
        MsiTest::SetUp();
        // What the installer unpacks from its own file before it installs.
        unpacked = path(QStringLiteral("unpacked"));
        int code = 0;
        const QString output = runProgram(
            QStringLiteral(QM_PAYLOAD_TOOL),
            {QStringLiteral("unpack"), QStringLiteral(QM_PACKAGE_FOLDER "/Quillmarch-setup"), unpacked}, &code);
        // Without the unpacked payload no test can say anything, so a failure stops here and shows
        // the tool's output.
        ASSERT_EQ(code, 0) << qPrintable(output);
    }
    // A manager over the unpacked description, as the unpack page makes it:
    // rooted in the extraction folder, its description read from there.
    TStpManager& managerOverPayload()
    {
        // Each call adds a new manager. The vector holds pointers, so references returned earlier
        // stay valid when it grows.
        managers.push_back(std::make_unique<TStpManager>(unpacked));
        managers.back()->setConfigPath(unpacked + QStringLiteral("/setup.xml"));
        return *managers.back();
    }
    void TearDown() override
    {
        // The managers go before the base class takes down the surroundings they were working in.
        managers.clear();
        MsiTest::TearDown();
    }
    // Where a per-user install puts the program. A system-wide one must leave this folder absent.
    QString prefix() const { return path(QStringLiteral("data/Quillmarch")); }
    QString unpacked;
    std::vector<std::unique_ptr<TStpManager>> managers;
};

}  // namespace

TEST_F(PackageInstall, ThePayloadCarriesADescriptionTheSchemaAccepts)
{
    EXPECT_TRUE(QFile::exists(unpacked + QStringLiteral("/Quillmarch.msi")));
    EXPECT_TRUE(QFile::exists(unpacked + QStringLiteral("/Help/index.html")));
    int code = 0;
    // xmllint checks the description against the RELAX NG schema and exits with 0 only when it is
    // valid.
    const QString output = runProgram(QStringLiteral("xmllint"),
                                      {QStringLiteral("--noout"), QStringLiteral("--relaxng"),
                                       QStringLiteral(QM_SETUP_SCHEMA), unpacked + QStringLiteral("/setup.xml")},
                                      &code);
    EXPECT_EQ(code, 0) << qPrintable(output);
    EXPECT_TRUE(QFile::exists(QStringLiteral(QM_PACKAGE_FOLDER "/libqmmsi.so")));
}

TEST_F(PackageInstall, InstallsPerUserAndTheDesktopOpensItsTypesWithIt)
{
    useLibrary(QStringLiteral(QM_PACKAGE_FOLDER "/libqmmsi.so"));
    TStpManager& manager = managerOverPayload();
    ASSERT_EQ(manager.handlerCount(), 1);  // the help needs the wizard's destination page
    // start() gives 1 when it has installed something and 2 when the product is already up to
    // date; the tests below rely on the difference.
    EXPECT_EQ(manager.start(), 1) << qPrintable(logText());

    int code = 0;
    // Another tool unpacks the same package, so the expected files come from the package itself
    // and not from a list kept here.
    runProgram(QStringLiteral("msiextract"),
               {QStringLiteral("-C"), path(QStringLiteral("extracted")), unpacked + QStringLiteral("/Quillmarch.msi")},
               &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(fileTree(prefix()), fileTree(path(QStringLiteral("extracted/Program Files/Quillmarch"))));
    EXPECT_TRUE(QFileInfo(prefix() + QStringLiteral("/QuillmarchBrisk")).isExecutable());
    EXPECT_TRUE(QFileInfo(prefix() + QStringLiteral("/QuillmarchBridge")).isExecutable());
    // The brush folders arrive beside the program exactly as the build drew them.
    for (const char* folder : kBrushFolders) {
        const QString name = QLatin1String(folder);
        const QMap<QString, QByteArray> drawn = fileTree(QStringLiteral(QM_BRUSH_ARTWORK_FOLDER "/") + name);
        // Two empty trees would compare equal, so the artwork must be there before the comparison
        // means anything.
        ASSERT_FALSE(drawn.isEmpty()) << folder;
        EXPECT_EQ(fileTree(prefix() + QLatin1Char('/') + name), drawn) << folder;
    }

    const QString entry = path(QStringLiteral("data/applications/")) + kDesktopFile;
    ASSERT_TRUE(QFile::exists(entry));
    // The desktop tools are optional: where one is missing, the test prints a note and goes on
    // without that check.
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        std::cout << "desktop-file-validate is missing: the entry is not validated\n";
    } else {
        const QString output = runProgram(QStringLiteral("desktop-file-validate"), {entry}, &code);
        EXPECT_EQ(code, 0) << qPrintable(output);
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) {
        std::cout << "xdg-mime is missing: the default applications are not checked\n";
    } else {
        // Asks the desktop which entry opens each type. The output ends in a line break, hence the
        // trimming.
        for (const char* type : {"image/tiff", "image/vnd.adobe.photoshop", "application/x-quillmarch-gld"})
            EXPECT_EQ(runProgram(QStringLiteral("xdg-mime"),
                                 {QStringLiteral("query"), QStringLiteral("default"), QLatin1String(type)})
                          .trimmed(),
                      kDesktopFile)
                << type;
    }

    // A second run finds the product up to date.
    TStpManager& again = managerOverPayload();
    // A fresh manager, so the answer rests on what the first run recorded and not on what its
    // manager still remembers.
    EXPECT_EQ(again.start(), 2) << qPrintable(logText());
}

TEST_F(PackageInstall, APackageOfAHigherVersionUpgrades)
{
    useLibrary(QStringLiteral(QM_PACKAGE_FOLDER "/libqmmsi.so"));
    ASSERT_EQ(managerOverPayload().start(), 1);
    // The same package at a higher version, with a product code of its own.
    QProcess wixl;
    // The stage programs, the artwork and the .wxs sources are given relative to this folder, so
    // the build has to run in it.
    wixl.setWorkingDirectory(QStringLiteral(QM_PACKAGE_FOLDER));
    wixl.setProcessChannelMode(QProcess::MergedChannels);
    // The result overwrites the unpacked Quillmarch.msi, so the next manager meets the new package
    // under the unchanged description.
    wixl.start(QStringLiteral("wixl"),
               {QStringLiteral("-D"), QStringLiteral("Version=6.1.0"), QStringLiteral("-D"),
                QStringLiteral("ProductCode={3C6F1E2A-8B47-4D19-A5E0-7F2D9C4B6A61}"), QStringLiteral("-D"),
                QStringLiteral("BriskProgram=stage/QuillmarchBrisk"), QStringLiteral("-D"),
                QStringLiteral("BridgeProgram=stage/QuillmarchBridge"), QStringLiteral("-D"),
                QStringLiteral("BrushArtwork=") +
                    QDir(QStringLiteral(QM_PACKAGE_FOLDER)).relativeFilePath(QStringLiteral(QM_BRUSH_ARTWORK_FOLDER)),
                QStringLiteral("-o"), unpacked + QStringLiteral("/Quillmarch.msi"), QStringLiteral("quillmarch.wxs"),
                QStringLiteral("brush_artwork.wxs")});
    // Waits without a time limit, because the exit code is meaningful only once the tool has
    // ended.
    ASSERT_TRUE(wixl.waitForFinished(-1));
    ASSERT_EQ(wixl.exitCode(), 0) << wixl.readAll().constData();
    TStpManager& manager = managerOverPayload();
    // The new package has its own product code, so it counts as not installed although the older
    // version is still there.
    EXPECT_EQ(manager.handlerAt(0)->status(), STP::NotInstalled);
    EXPECT_EQ(manager.start(), 1);
    // After the upgrade the old code, ending in A00, must be unknown and the new one, ending in
    // A61, installed. Both being installed would mean that the versions stand side by side.
    EXPECT_EQ(stpMsiLibrary()->MsiQueryProductStateW(u"{3C6F1E2A-8B47-4D19-A5E0-7F2D9C4B6A00}"),
              msi::kInstallStateUnknown);
    EXPECT_EQ(stpMsiLibrary()->MsiQueryProductStateW(u"{3C6F1E2A-8B47-4D19-A5E0-7F2D9C4B6A61}"),
              msi::kInstallStateDefault);
    EXPECT_TRUE(QFileInfo(prefix() + QStringLiteral("/QuillmarchBrisk")).isExecutable());
    EXPECT_EQ(managerOverPayload().start(), 2);
}

TEST_F(PackageInstall, TheSystemScopeInstallsBelowItsRedirectedRoot)
{
    useLibrary(QStringLiteral(QM_PACKAGE_FOLDER "/libqmmsi.so"));
    // The scope is set before the manager is made and stays in force for the second run, which has
    // to look for the product in the same place.
    setenv("QM_MSI_SCOPE", "system", 1);
    kycMapInstallScope(true);
    EXPECT_EQ(managerOverPayload().start(), 1) << qPrintable(logText());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("system/opt/quillmarch/QuillmarchBrisk"))).isExecutable());
    for (const char* folder : kBrushFolders)
        EXPECT_TRUE(QFileInfo(path(QStringLiteral("system/opt/quillmarch/")) + QLatin1String(folder)).isDir())
            << folder;
    // The desktop entry goes below usr/local/share and the program below opt/quillmarch, both
    // inside the sandbox's "system" folder.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("system/usr/local/share/applications/")) + kDesktopFile));
    // Nothing may land in the per-user folder as well.
    EXPECT_FALSE(QFile::exists(prefix()));
    EXPECT_EQ(managerOverPayload().start(), 2);
}
