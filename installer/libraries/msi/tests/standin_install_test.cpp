// The stand-in installing packages: files as msiextract unpacks them, the
// desktop entry and file types, the product record the handler reads, its
// messages and cancel, upgrades, and names or links that would lead out of
// the install folder.
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/msi/stp_msi_handler.h"
#include "installer/libraries/msi/stp_msi_library.h"
#include "installer/libraries/msi/tests/msi_fixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <dlfcn.h>

#include <cstdlib>

namespace {

// The two product codes tell the fixtures apart: 3.1.0 installs under the first, and 4.0.0 under
// the second after replacing it.
const char16_t* const kProductCode = u"{5E1A7C2B-0D4F-4B8A-9C61-3F2E8D7A1B01}";
const char16_t* const kUpgradedCode = u"{5E1A7C2B-0D4F-4B8A-9C61-3F2E8D7A1B41}";

// The installer's messages, and the progress message to answer with cancel.
struct Recorder {
    // Each message is kept as its kind and text, so a test can compare order as well as wording.
    // With cancelAt at -1 nothing is cancelled, because progress counts upwards from 1 and never
    // meets it.
    QStringList messages;
    int cancelAt = -1;
    int progress = 0;
};

// Runs as the installer's external UI callback, with context being the Recorder handed over at
// registration. The return value steers the install: kIdOk lets it go on, kIdCancel stops it.
int record(void* context, MSIUINT type, const char16_t* message)
{
    auto* recorder = static_cast<Recorder*>(context);
    const QString text = QString::fromUtf16(message);
    // The top byte of type is the message kind and the lower bits are flags, so 0x0A000000 is
    // recorded as "10".
    recorder->messages << QStringLiteral("%1 %2").arg(type >> 24).arg(text);
    // The counter stands last in the condition on purpose: it moves only for progress messages
    // that begin with "1: 2", so cancelAt counts those steps and not the reset message "1: 0".
    if ((type & 0xFF000000u) == msi::kMessageProgress && text.startsWith(QLatin1String("1: 2")) &&
        ++recorder->progress == recorder->cancelAt)
        return msi::kIdCancel;
    return msi::kIdOk;
}

class StandInTest : public MsiTest {
protected:
    // Answers the installer's own result code, 0 for success. The path and command line are held
    // in named strings because utf16() only lends a pointer into them for the length of the call.
    MSIUINT install(const QString& package, const QString& commandLine = QString())
    {
        const QString file = fixture(package);
        return stpMsiLibrary()->MsiInstallProductW(reinterpret_cast<const char16_t*>(file.utf16()),
                                                   reinterpret_cast<const char16_t*>(commandLine.utf16()));
    }
    // Where a per-user install puts the program. With ALLUSERS=1 or a TARGETDIR the files go
    // elsewhere.
    QString prefix() const { return path(QStringLiteral("data/Quillmarch")); }
    // Opens the product, reads one property and closes the handle before looking at the result, so
    // no path leaks it. The two marker texts let a failed comparison show whether the product or
    // only the property is missing.
    static QString productProperty(const char16_t* code, const char16_t* name)
    {
        MSIHANDLE product = 0;
        if (stpMsiLibrary()->MsiOpenProductW(code, &product) != 0)
            return QStringLiteral("<absent>");
        char16_t buffer[256];
        // Goes in as the buffer's capacity in UTF-16 units and comes back as the length of the
        // text, which is why it can be passed to fromUtf16 below.
        MSIDWORD size = 256;
        const MSIUINT result = stpMsiLibrary()->MsiGetProductPropertyW(product, name, buffer, &size);
        stpMsiLibrary()->MsiCloseHandle(product);
        return result == 0 ? QString::fromUtf16(buffer, static_cast<int>(size)) : QStringLiteral("<none>");
    }
};

}  // namespace

// Uses msiextract as an independent judge: the same package is unpacked by both, and the two file
// trees have to agree in full, so a missing file and a surplus one both fail.
TEST_F(StandInTest, InstallsPerUserWhatMsiextractUnpacks)
{
    ASSERT_EQ(install(QStringLiteral("product-3.1.0.msi")), 0u);
    const QString extracted = path(QStringLiteral("extracted"));
    int code = 0;
    runProgram(QStringLiteral("msiextract"),
               {QStringLiteral("-C"), extracted, fixture(QStringLiteral("product-3.1.0.msi"))}, &code);
    ASSERT_EQ(code, 0);
    // The install folder stands for the package's own one.
    EXPECT_EQ(fileTree(prefix()), fileTree(extracted + QStringLiteral("/Program Files/Fixture Paint")));
    // The tree comparison is backed by a check of the mode bits: the program must be runnable and
    // the data file must not be.
    EXPECT_TRUE(QFileInfo(prefix() + QStringLiteral("/fixture-paint")).isExecutable());
    EXPECT_FALSE(QFileInfo(prefix() + QStringLiteral("/data/palette.txt")).isExecutable());

    EXPECT_EQ(stpMsiLibrary()->MsiQueryProductStateW(kProductCode), msi::kInstallStateDefault);
    EXPECT_EQ(productProperty(kProductCode, u"ProductVersion"), QStringLiteral("3.1.0"));
    EXPECT_EQ(productProperty(kProductCode, u"ProductName"), QStringLiteral("Fixture Paint"));
    // The package writes this value itself, so it shows that registry rows are applied and that
    // the folder in them is resolved to the real install path, with its closing slash.
    TRegKey other(w32::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Varnholt\\Fixture Paint"));
    ASSERT_EQ(other.open(), 0);
    QString folderValue;
    EXPECT_EQ(other.readString(QStringLiteral("Folder"), folderValue), 0);
    EXPECT_EQ(folderValue, prefix() + QStringLiteral("/"));
}

// Follows the shortcut from the package to the desktop in three stages: the text of the written
// files, the validity of the entry, and what the desktop then answers as default application. The
// last two need outside tools and are left out with a note where those are missing.
TEST_F(StandInTest, TheShortcutAndFileTypesReachTheDesktop)
{
    ASSERT_EQ(install(QStringLiteral("product-3.1.0.msi")), 0u);
    const QString entry = path(QStringLiteral("data/applications/quillmarch-fixturepaintmenu.desktop"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The program path must be the real install folder, and %F lets the desktop pass on the files
    // that were opened.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=%1/fixture-paint %F").arg(prefix()))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("MimeType=application/x-fixture-paint;image/tiff;")));
    // Only the type the system does not know gets a definition.
    QFile types(path(QStringLiteral("data/mime/packages/quillmarch-types.xml")));
    ASSERT_TRUE(types.open(QIODevice::ReadOnly));
    const QString definitions = QString::fromUtf8(types.readAll());
    EXPECT_TRUE(definitions.contains(QStringLiteral("application/x-fixture-paint")));
    EXPECT_TRUE(definitions.contains(QStringLiteral("*.fxp")));
    EXPECT_FALSE(definitions.contains(QStringLiteral("image/tiff")));

    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        std::cout << "desktop-file-validate is missing: the entry is not validated\n";
    } else {
        int code = 0;
        const QString output = runProgram(QStringLiteral("desktop-file-validate"), {entry}, &code);
        EXPECT_EQ(code, 0) << qPrintable(output);
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) {
        std::cout << "xdg-mime is missing: the default applications are not checked\n";
        // This leaves the whole test, so checks that do not need xdg-mime belong above it.
        return;
    }
    // image/tiff is asked for as well: it gets no definition of its own, yet the entry must still
    // become its default application.
    for (const QString& type : {QStringLiteral("image/tiff"), QStringLiteral("application/x-fixture-paint")})
        EXPECT_EQ(runProgram(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type})
                      .trimmed(),
                  QStringLiteral("quillmarch-fixturepaintmenu.desktop"))
            << qPrintable(type);
}

// Installs through the library first and only then loads a component naming the same package, so
// the handler has to find the product from the record the install left behind. The log line pins
// the reason, since the status alone could come from another comparison.
TEST_F(StandInTest, TheHandlerFindsTheInstalledProductUpToDate)
{
    ASSERT_EQ(install(QStringLiteral("product-3.1.0.msi")), 0u);
    load(QStringLiteral("<component><handler>msi</handler><display_name>Fixture Paint</display_name>"
                        "<installer>%1</installer></component>")
             .arg(fixture(QStringLiteral("product-3.1.0.msi"))));
    EXPECT_EQ(handler()->status(), STP::Installed);
    EXPECT_TRUE(logText().contains(QStringLiteral("because package code matches installed package")));
}

// Cancels in the middle of copying and expects the install to leave no trace. The exact texts
// matter because a handler has to parse them.
TEST_F(StandInTest, MessagesReportProgressAndCancelTakesEverythingBack)
{
    Recorder recorder;
    // The first step is answered with OK and the second with cancel, so work has already been
    // reported as done when the install stops and there is something to take back.
    recorder.cancelAt = 2;
    stpMsiLibrary()->MsiSetExternalUIW(&record, 0x71F, &recorder);
    EXPECT_EQ(install(QStringLiteral("product-3.1.0.msi")), 1602u);
    ASSERT_GE(recorder.messages.size(), 4);
    EXPECT_TRUE(recorder.messages[0].startsWith(QStringLiteral("8 Action ")));
    EXPECT_TRUE(recorder.messages[0].endsWith(QStringLiteral(": InstallFiles. Copying new files")));
    // The total of 55 is announced before the first file. The first step below reports 29 of it,
    // which leaves 26 for the rest.
    EXPECT_EQ(recorder.messages[1], QStringLiteral("10 1: 0 2: 55 3: 0 4: 0"));
    EXPECT_TRUE(recorder.messages[2].startsWith(QStringLiteral("9 File: fixture-paint, Directory: ")));
    EXPECT_EQ(recorder.messages[3], QStringLiteral("10 1: 2 2: 29"));
    // Looks at the whole data folder and not just prefix(), so that a leftover desktop entry, type
    // definition or cached package would show up too.
    EXPECT_TRUE(fileTree(path(QStringLiteral("data"))).isEmpty());
    EXPECT_EQ(stpMsiLibrary()->MsiQueryProductStateW(kProductCode), msi::kInstallStateUnknown);
    // The recorder lives on this test's stack, so the callback has to be withdrawn before the
    // function returns.
    stpMsiLibrary()->MsiSetExternalUIW(nullptr, 0, nullptr);
}

// Walks one installation through three cases in order: a different version under the same product
// code is refused, the same version runs again, and a package with a new product code takes the
// old one's place. Each step relies on the state the one before it left.
TEST_F(StandInTest, AnotherVersionOfTheProductIsRefusedAndALaterProductReplacesIt)
{
    ASSERT_EQ(install(QStringLiteral("product-3.1.0.msi")), 0u);
    EXPECT_EQ(install(QStringLiteral("product-3.2.0.msi")), 1638u);
    // The refusal must not have touched the record: it still says 3.1.0.
    EXPECT_EQ(productProperty(kProductCode, u"ProductVersion"), QStringLiteral("3.1.0"));
    // The same version again is a repair.
    EXPECT_EQ(install(QStringLiteral("product-3.1.0.msi")), 0u);

    ASSERT_EQ(install(QStringLiteral("product-4.0.0.msi")), 0u);
    EXPECT_EQ(stpMsiLibrary()->MsiQueryProductStateW(kProductCode), msi::kInstallStateUnknown);
    EXPECT_EQ(productProperty(kUpgradedCode, u"ProductVersion"), QStringLiteral("4.0.0"));
    // Both products use the same folder, so removing the old one must not take away the files the
    // new one has put at the same paths.
    EXPECT_TRUE(QFile::exists(prefix() + QStringLiteral("/fixture-paint")));
    EXPECT_TRUE(QFile::exists(prefix() + QStringLiteral("/data/palette.txt")));
    // The cache holds two files per product, named by its code. Only the new pair may remain, and
    // entryList sorts by name, so ".files" comes before ".msi".
    const QStringList cached = QDir(path(QStringLiteral("data/Quillmarch-packages"))).entryList(QDir::Files);
    EXPECT_EQ(cached, QStringList({QStringLiteral("{5E1A7C2B-0D4F-4B8A-9C61-3F2E8D7A1B41}.files"),
                                   QStringLiteral("{5E1A7C2B-0D4F-4B8A-9C61-3F2E8D7A1B41}.msi")}));
}

// Installs, removes through MsiConfigureProductW, then checks each place the install wrote to:
// folder, desktop entry, type definitions, package cache and registry.
TEST_F(StandInTest, TakingTheProductAwayLeavesNothingItInstalled)
{
    ASSERT_EQ(install(QStringLiteral("product-3.1.0.msi")), 0u);
    // RTLD_NOLOAD answers a handle only if the library is already in the process, so the install
    // above has to come first. It also ensures that the function looked up acts on that same
    // loaded copy.
    void* library = dlopen(QM_MSI_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    const auto configure = reinterpret_cast<PFN_MsiConfigureProductW>(dlsym(library, "MsiConfigureProductW"));
    // Gives back just the reference taken by dlopen here. The function pointer stays usable as
    // long as the library wrapper keeps its own.
    dlclose(library);
    ASSERT_NE(configure, nullptr);
    // A file of the user's in the program's folder keeps that folder.
    write(QStringLiteral("data/Quillmarch/data/notes.txt"), "mine");

    // A state other than absent is refused before anything is changed, as the removal on the next
    // line still finds the product.
    EXPECT_EQ(configure(kProductCode, 0, msi::kInstallStateDefault), msi::kInvalidParameter);
    ASSERT_EQ(configure(kProductCode, 0, msi::kInstallStateAbsent), 0u);
    EXPECT_EQ(fileTree(prefix()).keys(), QStringList({QStringLiteral("data/notes.txt")}));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("data/applications/quillmarch-fixturepaintmenu.desktop"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("data/mime/packages/quillmarch-types.xml"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("data/Quillmarch-packages"))));
    EXPECT_EQ(stpMsiLibrary()->MsiQueryProductStateW(kProductCode), msi::kInstallStateUnknown);
    TRegKey entry(w32::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") +
                                               QString::fromUtf16(kProductCode));
    EXPECT_NE(entry.open(), 0);

    // A second removal is told apart from a successful one: the product is no longer known. A null
    // code is an argument error instead.
    EXPECT_EQ(configure(kProductCode, 0, msi::kInstallStateAbsent), msi::kUnknownProduct);
    EXPECT_EQ(configure(nullptr, 0, msi::kInstallStateAbsent), msi::kInvalidParameter);
}

TEST_F(StandInTest, NamesThatClimbOutOfTheInstallFolderAreRefused)
{
    EXPECT_EQ(install(QStringLiteral("unsafe.msi")), msi::kInstallPackageInvalid);
    // Searches all of folder() and not prefix(), because a name that climbs would put the file
    // beside or above the install folder.
    EXPECT_TRUE(fileTree(folder()).keys().filter(QStringLiteral("palette.txt")).isEmpty());
}

// Plants a link named "data" where the package wants a folder of that name. Writing
// data/palette.txt through it would land in "outside", so the install has to fail instead. The
// package itself is sound, hence kInstallFailure and not kInstallPackageInvalid.
TEST_F(StandInTest, LinksInTheInstallFolderAreNotFollowed)
{
    ASSERT_TRUE(QDir().mkpath(prefix()));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("outside"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), prefix() + QStringLiteral("/data")));
    EXPECT_EQ(install(QStringLiteral("product-3.1.0.msi")), msi::kInstallFailure);
    EXPECT_TRUE(fileTree(path(QStringLiteral("outside"))).isEmpty());
    // What the run wrote before the failure is gone again.
    EXPECT_FALSE(QFile::exists(prefix() + QStringLiteral("/fixture-paint")));
    EXPECT_EQ(stpMsiLibrary()->MsiQueryProductStateW(kProductCode), msi::kInstallStateUnknown);
}

// Checks the two command-line properties that move an install. ALLUSERS=1 sends files, desktop
// entry and registry to the system locations, which the fixture maps below its own "system" and
// "registry" folders.
TEST_F(StandInTest, TheSystemScopeAndTheTargetFolderCanBeChosen)
{
    ASSERT_EQ(install(QStringLiteral("product-3.1.0.msi"), QStringLiteral("ALLUSERS=1")), 0u);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("system/opt/quillmarch/fixture-paint"))));
    EXPECT_TRUE(
        QFile::exists(path(QStringLiteral("system/usr/local/share/applications/"
                                          "quillmarch-fixturepaintmenu.desktop"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("registry/HKEY_LOCAL_MACHINE.reg"))));
    // The per-user folder must not even be created.
    EXPECT_FALSE(QFile::exists(prefix()));

    // The folder name contains a space on purpose: the quotes have to keep it in one piece, or the
    // install would go to a folder named "my".
    ASSERT_EQ(install(QStringLiteral("long-texts.msi"),
                      QStringLiteral("TARGETDIR=\"%1\"").arg(path(QStringLiteral("my folder")))),
              0u);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("my folder"))).isDir());
}

// No product is installed here and the component is marked as a patch. setup() reports the failure
// by its result and leaves the reason in exceptionText(), so both are checked.
TEST_F(StandInTest, PatchesAreNotAppliedAndTheHandlerSaysWhy)
{
    load(QStringLiteral("<component><handler>msi</handler><display_name>Fixture Paint</display_name>"
                        "<type>patch</type><ui>quiet</ui><installer>%1</installer></component>")
             .arg(fixture(QStringLiteral("product-3.1.0.msi"))));
    EXPECT_FALSE(handler()->setup());
    EXPECT_EQ(handler()->exceptionText(),
              QStringLiteral("Windows installer could not find an installed product to patch."));
    // The library's own entry point refuses too, here called directly and without the handler.
    EXPECT_EQ(stpMsiLibrary()->MsiApplyPatchW(u"/nowhere/fix.msp", nullptr, 0, u""), 1636u);
}
