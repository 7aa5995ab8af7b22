/*
 * Gives each install test a private world and the means to fill it. SetUp points the environment,
 * the mount table, the log and the restart launcher into a temporary folder before the application
 * object is made, and TearDown takes widgets, wizard and application down in that order. A test
 * then writes a description or has a package built, calls startPlugin() to get plug-in and action,
 * and reaches pages through page() and build(). Work that needs the event loop is awaited with
 * pumpUntil().
 */
#include "installer/libraries/install/tests/install_fixture.h"

#include "installer/libraries/install/docs_handler.h"
#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/instexe_handler.h"
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/payload/payload.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/setup/stp_handler.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/setup/stp_plugin.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/plugin_page.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <cstdlib>

void InstallTest::SetUp()
{
    // A fatal failure in SetUp keeps the test body from running, so nothing touches the real home
    // or registry when the sandbox could not be made.
    ASSERT_TRUE(sandbox_.isValid());
    for (const char* folder : {"home", "config", "data", "cache", "tmp", "registry"})
        ASSERT_TRUE(QDir(sandbox()).mkpath(QString::fromLatin1(folder)));
    const QByteArray base = QFile::encodeName(sandbox());
    setenv("HOME", (base + "/home").constData(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (base + "/cache").constData(), 1);
    setenv("TMPDIR", (base + "/tmp").constData(), 1);
    setenv("QM_REGISTRY_DIR", (base + "/registry").constData(), 1);
    // Qt reads the platform when the application is constructed, so this has to be set before the
    // last step of this method.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path(QStringLiteral("config")));
    // The sandbox is a volume of its own beside the root.
    kycSetMountTable(write(QStringLiteral("mounts"), "rootfs / ext4 rw 0 0\nsandbox " + base + " tmpfs rw 0 0\n"));
    kycMapInstallScope(false);
    kycSetCurrentLocale(QStringLiteral("en_US"));
    kycSetGlobalString(QStringLiteral("log"), path(QStringLiteral("installer.log")));
    kycLogInstance().open(path(QStringLiteral("installer.log")));
    // Nothing is restarted: the command is kept as one text for the test, and true tells the
    // caller that the launch worked.
    kycSetRestartLauncher([this](const QStringList& argv) {
        restarts << argv.join(QLatin1Char(' '));
        return true;
    });
    stpRegisterImages();
    TStpHandler::registerFactory();
    TStpInstExeHandler::registerFactory();
    TStpCorvidDocsHandler::registerFactory();
    application = std::make_unique<QApplication>(argc_, argv_);
}

void InstallTest::TearDown()
{
    // Frames and wizard go before the application, because widgets must not outlive it. They are
    // members, so left alone they would be destroyed only after this method.
    frames_.clear();
    ownWizard_.reset();
    kycLogInstance().close();
    application.reset();
    // Undoes the mapping of the machine store, which is shared by the whole process and would
    // otherwise point into a deleted folder.
    w32::registry::mapMachineStore(std::string(), false);
}

QString InstallTest::write(const QString& name, const QByteArray& bytes, bool executable) const
{
    // A relative name lands in the sandbox, while an absolute one passes through unchanged;
    // writeDescription() relies on that for folders given in full.
    const QString file = path(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(file);
    out.write(bytes);
    out.close();
    if (executable)
        out.setPermissions(out.permissions() | QFile::ExeOwner | QFile::ReadOwner);
    return file;
}

QString InstallTest::writeDescription(const QString& folder, const QString& body) const
{
    return write(QDir(folder).filePath(QStringLiteral("setup.xml")),
                 QStringLiteral("<?xml version=\"1.0\"?>\n<setup>%1</setup>\n").arg(body).toUtf8());
}

void InstallTest::startPlugin(const QString& description, const QString& program)
{
    if (!description.isEmpty())
        kycSetGlobalString(QStringLiteral("SETUP"), description);
    // A wizard set beforehand, such as that of a main window, is kept; the fixture makes and owns
    // one only when there is none.
    if (!wizard) {
        ownWizard_ = std::make_unique<TKycPluginManager>();
        wizard = ownWizard_.get();
    }
    plugin = new TStpPlugin(wizard, QStringLiteral("Setup"));
    if (!description.isEmpty())
        plugin->setRootPath(QFileInfo(description).absolutePath());
    action = new TStpInstallAction(plugin, program);
}

TKycPluginPage* InstallTest::page(const QString& name) const { return action ? action->findPage(name) : nullptr; }

// The frame is kept until TearDown, so the page's widgets stay valid for the rest of the test.
void InstallTest::build(TKycPluginPage* page)
{
    auto* frame = new TKycFrame(nullptr, page);
    frames_.emplace_back(frame);
    page->build(frame);
}

bool InstallTest::pumpUntil(const std::function<bool()>& condition)
{
    QElapsedTimer cap;
    cap.start();
    // Gives up after 30 seconds instead of hanging. The condition is asked once more at the end,
    // so a change in the last round still counts; if it holds at the start, no events are
    // processed at all.
    while (!condition() && cap.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return condition();
}

TStpManager* InstallTest::setupManager() const { return plugin ? plugin->setupManager() : nullptr; }

QString InstallTest::logText() const
{
    QFile file(path(QStringLiteral("installer.log")));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

QString InstallTest::buildPackage(const QString& stage, const QString& description)
{
    SPackageContent content;
    content.description = description;
    return buildPackage(stage, content);
}

QString InstallTest::buildPackage(const QString& stage, const SPackageContent& content)
{
    const QString root = path(stage);
    writeDescription(root + QStringLiteral("/config"), content.description);
    TPayload writer(TStr("pAyLodE"));
    const QFileInfo program(QStringLiteral(QM_SETUP_PROGRAM));
    writer.setStubName(TStr(program.fileName()));
    // Sources are found along the search path: the program's folder, then the stage.
    writer.setStubSearchPath(TStr(program.absolutePath() + QLatin1Char(';') + root));
    EXPECT_TRUE(writer.addGroup(TStr("config"), TStr(""), TStr(""), 0, 0));
    EXPECT_TRUE(writer.addFile(TStr("setup.xml"), TStr("config/setup.xml"), TStr("config"), 0));
    // Null and empty differ here: a null text leaves the group out, whereas an empty one packs an
    // empty product.mid.
    if (!content.productInfo.isNull()) {
        write(stage + QStringLiteral("/mid/product.mid"), content.productInfo.toUtf8());
        EXPECT_TRUE(writer.addGroup(TStr("midfile"), TStr(""), TStr(""), 0, 0));
        EXPECT_TRUE(writer.addFile(TStr("product.mid"), TStr("mid/product.mid"), TStr("midfile"), 0));
    }
    QStringList groups;
    for (auto file = content.files.begin(); file != content.files.end(); ++file) {
        write(stage + QStringLiteral("/files/") + file.key(), file.value(), content.executables.contains(file.key()));
        // For "Help/index.html" the folder is "Help", the group "folder_Help" and the packed name
        // "index.html", read from "files/Help/index.html" in the stage. A name without a slash
        // goes to the group "files".
        const QString folder =
            file.key().contains(QLatin1Char('/')) ? file.key().section(QLatin1Char('/'), 0, -2) : QString();
        const QString group =
            folder.isEmpty() ? QStringLiteral("files")
                             : QStringLiteral("folder_") + QString(folder).replace(QLatin1Char('/'), QLatin1Char('_'));
        // Several files can share a folder, so its group is added with the first of them and
        // reused after that.
        if (!groups.contains(group)) {
            EXPECT_TRUE(writer.addGroup(TStr(group), TStr(folder), TStr(""), 0, 0));
            groups << group;
        }
        EXPECT_TRUE(writer.addFile(TStr(file.key().section(QLatin1Char('/'), -1)),
                                   TStr(QStringLiteral("files/") + file.key()), TStr(group), 0));
    }
    if (!content.custom.isEmpty())
        writer.setCustomText(TStr(content.custom), static_cast<std::size_t>(content.custom.toUtf8().size()));
    const QString package = root + QStringLiteral("/package");
    EXPECT_TRUE(writer.write(TStr(package))) << writer.lastError();
    // The package starts with the installer program, so it has to be executable like it.
    QFile(package).setPermissions(QFile(package).permissions() | QFile::ExeOwner);
    return package;
}
