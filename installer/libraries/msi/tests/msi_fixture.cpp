/*
 * Gives each test a private folder and points the environment, settings, registry store and log
 * into it before a manager exists. A test then writes files, records installed products and loads
 * a description, and works on the handlers of the resulting manager. Those handler pointers must
 * not be used after a further load or a restart, which replace the manager. The Windows Installer
 * library is shared by the whole process, so SetUp selects its default build again each time.
 */
#include "installer/libraries/msi/tests/msi_fixture.h"

#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/msi/stp_inst_msi_handler.h"
#include "installer/libraries/msi/stp_msi_handler.h"
#include "installer/libraries/msi/stp_msi_library.h"
#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <dlfcn.h>

#include <cstdlib>

QString runProgram(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // All standard output comes first, then all error output, whatever order the program wrote
    // them in.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

QMap<QString, QByteArray> fileTree(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Without QDir::Hidden, files whose names start with a dot would be missing from the map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        files[QDir(folder).relativeFilePath(file)] = QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha1);
    }
    return files;
}

STP::eStatus lastStoredStatus(const QSignalSpy& changes)
{
    return changes.isEmpty() ? STP::Unknown : changes.last()[0].value<STP::eStatus>();
}

void MsiTest::SetUp()
{
    ASSERT_TRUE(folder_.isValid());
    for (const char* name : {"home", "config", "data", "registry"})
        ASSERT_TRUE(QDir(folder()).mkpath(QString::fromLatin1(name)));
    const QByteArray base = QFile::encodeName(folder());
    setenv("HOME", (base + "/home").constData(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").constData(), 1);
    setenv("QM_REGISTRY_DIR", (base + "/registry").constData(), 1);
    // Nothing a test installs may reach the machine, also when it runs as root.
    setenv("QM_MSI_SCOPE", "user", 1);
    setenv("QM_MSI_SYSTEM_ROOT", (base + "/system").constData(), 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path(QStringLiteral("config")));
    kycMapInstallScope(false);
    kycSetCurrentLocale(QStringLiteral("en_US"));
    kycLogInstance().open(path(QStringLiteral("installer.log")));
    TStpHandler::registerFactory();
    TStpInstMsiHandler::registerFactory();
    TStpMsiHandler::registerFactory();
    application_ = std::make_unique<QCoreApplication>(argc_, argv_);
    useLibrary(QStringLiteral(QM_MSI_LIBRARY));
}

void MsiTest::TearDown()
{
    // The manager goes while the application object still exists. QCoreApplication refers to argc_
    // and argv_, which are destroyed before application_, so it has to be reset here and not left
    // to the destructor.
    manager_.reset();
    kycLogInstance().close();
    application_.reset();
    w32::registry::mapMachineStore(std::string(), false);
}

void MsiTest::restart()
{
    TearDown();
    // Just the registry store and the log are removed; other files in the folder survive into the
    // next round.
    QDir(path(QStringLiteral("registry"))).removeRecursively();
    QFile::remove(path(QStringLiteral("installer.log")));
    SetUp();
}

QString MsiTest::write(const QString& name, const QByteArray& bytes, bool executable) const
{
    const QString file = path(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    // An ASSERT needs a function returning void, so a failed open is noted and the path is still
    // returned.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(file);
    out.write(bytes);
    out.close();
    if (executable)
        out.setPermissions(out.permissions() | QFile::ExeOwner);
    return file;
}

QString MsiTest::fixture(const QString& name) { return QDir(QStringLiteral(QM_MSI_FIXTURES)).filePath(name); }

TStpManager& MsiTest::load(const QString& components)
{
    write(QStringLiteral("setup.xml"),
          QStringLiteral("<?xml version=\"1.0\"?>\n<setup>%1</setup>\n").arg(components).toUtf8());
    // The new manager is built before the earlier one is destroyed.
    manager_ = std::make_unique<TStpManager>(folder());
    manager_->setConfigPath(QString());
    return *manager_;
}

QString MsiTest::logText() const
{
    QFile file(path(QStringLiteral("installer.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void MsiTest::registerInstalled(const QString& productCode, const QString& name, const QString& localPackage)
{
    const QString uninstallString = QStringLiteral("MsiExec.exe /X%1").arg(productCode);
    TRegKey entry(w32::HKEY_LOCAL_MACHINE,
                  QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + productCode,
                  w32::KEY_ALL_ACCESS);
    ASSERT_EQ(entry.openOrCreate(), 0);
    entry.writeString(QStringLiteral("DisplayName"), name);
    entry.writeString(QStringLiteral("UninstallString"), uninstallString);
    // This key does not depend on productCode, so a second call replaces the cached package of the
    // first. UninstallString is the value both keys share.
    TRegKey properties(w32::HKEY_LOCAL_MACHINE,
                       QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-21-"
                                      "1000\\Products\\5E1A7C2B\\InstallProperties"),
                       w32::KEY_ALL_ACCESS);
    ASSERT_EQ(properties.openOrCreate(), 0);
    properties.writeString(QStringLiteral("UninstallString"), uninstallString);
    properties.writeString(QStringLiteral("LocalPackage"), localPackage);
}

void MsiTest::useLibrary(const QString& file) { stpMsiLibrary()->reload(file); }

void* MsiTest::fake(const char* name)
{
    // RTLD_NOLOAD finds the library only when it is already loaded, so the symbol belongs to the
    // instance the handlers use, and null comes back before that. The dlclose gives up just the
    // reference taken here; the symbol stays usable while the shared library keeps its own.
    void* module = dlopen(QM_MSI_FAKE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    void* symbol = module ? dlsym(module, name) : nullptr;
    if (module)
        dlclose(module);
    return symbol;
}
