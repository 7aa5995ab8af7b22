#include "installer/libraries/install/install_action.h"

#include "installer/libraries/install/browse_page.h"
#include "installer/libraries/install/component_page.h"
#include "installer/libraries/install/list_page.h"
#include "installer/libraries/install/reboot_page.h"
#include "installer/libraries/install/requirements_page.h"
#include "installer/libraries/install/tmp_path_page.h"
#include "installer/libraries/install/unpack_page.h"
#include "installer/libraries/payload/payload.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/pixmap.h"
#include "installer/libraries/plugin/resource_monitor.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/plugin/text_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/setup/stp_plugin.h"
#include "installer/libraries/wizard/plugin.h"
#include "installer/libraries/wizard/plugin_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// The package library reports each file with a printf format.
void logPayloadProgress(void*, int, const char* format, va_list args)
{
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    kycLog(QString::fromUtf8(buffer));
}

}  // namespace

TStpInstallAction::TStpInstallAction(TStpPlugin* plugin, const QString& programPath)
    : TKycPluginAction(plugin, QStringLiteral("SetupInstallAction")), plugin_(plugin)
{
    if (plugin)
        plugin->addAction(this);
    TStpManager* manager = setupManager();
    setTitle(kycExpandSymbols(tr("Install Software"), plugin, true));
    setWelcomeTitle(kycSimplifyText(kycExpandTokens(tr("Welcome to {product} {version} {variant} Setup"),
                                                    manager ? manager->configuration() : nullptr, manager, true),
                                    1));
    setDescription(kycExpandSymbols(tr("Install Software"), plugin, true));
    setHelpText(tr("no help yet"));
    setPixmap(kycLoadPixmap(QStringLiteral("setup.png")));

    freeSpaceMonitors_ = new TKycFreeDiskSpaceMonitorCollection;
    freeSpaceMonitors_->tickAll();
    setObject(QStringLiteral("FreeSpaceMonitors"), freeSpaceMonitors_);
    freeSpaceMonitors_->tickAll();
    freeSpaceMonitors_->setInterval(1000);

    const QString program = programPath.isEmpty() ? kycCommandLineArgument(0) : programPath;
    kycLog(QStringLiteral("stpinstall payload at %1").arg(program));

    auto* requirements = new TStpRequirementsPage(this);
    addPage(requirements);

    payload_ = new TPayload(TStr("pAyLodE"));
    if (!isPlainSetupName(program) && payload_->open(TStr(program))) {
        kycLog(QStringLiteral("stpinstall payload loaded"));
        symbols.setPointer(QStringLiteral("__payload__"), payload_);
        addPage(new TStpTmpPathPage(this));
        addPage(new TStpUnpackPage(this));
        requirements->setNextPages({QStringLiteral("StpTmpPathPage")});
        payload_->setProgressCallback(&logPayloadProgress);
    } else {
        kycLog(QStringLiteral("stpinstall payload not loaded"));
        delete payload_;
        payload_ = nullptr;
        requirements->setNextPages({QStringLiteral("StpComponentPage")});
    }

    addPage(new TStpComponentPage(this));
    addPage(new TStpBrowsePage(this));
    addPage(new TStpListPage(this));
    addPage(new TStpRebootPage(this));

    // Handlers made before the action existed could not place their pages.
    if (manager) {
        manager->setAction(this);
        if (manager->isConfigLoaded())
            manager->rebuildHandlerList();
    }
}

TStpInstallAction::~TStpInstallAction()
{
    // The pages use the payload and the monitors until they go.
    const QList<TKycPluginPage*> owned = pages();
    for (TKycPluginPage* page : owned)
        removePage(page);
    qDeleteAll(owned);
    if (TStpManager* manager = setupManager(); manager && manager->action() == this)
        manager->setAction(nullptr);
    delete payload_;
    delete freeSpaceMonitors_;
    if (plugin_)
        plugin_->removeAction(this);
}

TStpManager* TStpInstallAction::setupManager() const
{
    return plugin_ ? qobject_cast<TStpManager*>(plugin_->object(QStringLiteral("SetupManager"))) : nullptr;
}

bool TStpInstallAction::isPlainSetupName(const QString& programPath)
{
    const QString plain = QStringLiteral("setup");
    if (programPath == plain)
        return true;
    QString last = programPath.section(QLatin1Char('\\'), -1);
    if (last == plain)
        return true;
    last = programPath.section(QLatin1Char('/'), -1);
    return last == plain;
}

void TStpInstallAction::updatePriority()
{
    TKycPluginManager* wizard = manager();
    setPriority(wizard && wizard->pluginCount() == 1 ? 50000 : 1000);
}

void TStpInstallAction::createExtractionParents(const QString& path)
{
    // Walk from the first component; the deepest one that existed before is
    // the boundary the install list page may remove up to.
    const QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
    QString current = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QDir::currentPath();
    QString existed = QFileInfo(current).absoluteFilePath();
    bool creating = false;
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        const QString next = QDir(current).absoluteFilePath(part);
        if (!creating && QFileInfo(next).isDir()) {
            existed = QDir::cleanPath(next);
        } else {
            creating = true;
            QDir().mkdir(next);
        }
        current = next;
    }
    kycSetGlobalString(QStringLiteral("tmp_path_exist"), existed, true);
}

QString TStpInstallAction::extractionPath()
{
    if (!extractionPath_.isEmpty() && QFileInfo(extractionPath_).isDir())
        return extractionPath_;
    const QString place = kycGlobalValue(QStringLiteral("tmp_path"));
    if (place.isEmpty())
        return QString();
    if (!QFileInfo(place).isDir())
        createExtractionParents(place);
    // A folder of this run alone: nothing of an earlier run or of another
    // user is reused or run from.
    QByteArray pattern = QFile::encodeName(QDir(place).absoluteFilePath(QStringLiteral("setup-XXXXXX")));
    if (!::mkdtemp(pattern.data())) {
        kycLogError(QStringLiteral("Could not make a private extraction folder in %1").arg(place));
        return QString();
    }
    extractionPath_ = QFile::decodeName(pattern);
    if (kycGlobalValue(QStringLiteral("tmp_path_exist")).isEmpty())
        kycSetGlobalString(QStringLiteral("tmp_path_exist"), QDir::cleanPath(QFileInfo(place).absoluteFilePath()),
                           true);
    return extractionPath_;
}

void TStpInstallAction::prepareConfiguration()
{
    TStpManager* manager = setupManager();
    if (!manager || manager->configuration())
        return;
    kycLog(QStringLiteral("setup manager does not have a configuration... Checking Payload"));
    const QString place = kycGlobalValue(QStringLiteral("tmp_path"));
    createExtractionParents(place);
    const QString directory = extractionPath();
    if (payload_ && !directory.isEmpty() && payload_->unpack(TStr("config"), TStr(directory))) {
        kycLog(QStringLiteral("unpacked config to %1").arg(directory));
        const QString fileName = QDir(directory).filePath(QStringLiteral("setup.xml"));
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly)) {
            TKycXmlNode root;
            root.parse(file);
            delete root.take(QStringLiteral("setup"));
            kycLog(QStringLiteral("Successfully loaded configuration from %1").arg(fileName));
        } else {
            kycLog(QStringLiteral("Could not open %1 for read").arg(fileName));
        }
        payload_->removeUnpacked(TStr("config"), TStr(directory));
    } else {
        kycLog(QStringLiteral("Payload could not unpack configuration"));
    }
}

TStpManager* stpSetupManager(const TKycPluginPage* page)
{
    TKycPlugin* plugin = page ? page->plugin() : nullptr;
    return plugin ? qobject_cast<TStpManager*>(plugin->object(QStringLiteral("SetupManager"))) : nullptr;
}

TStpInstallAction* stpInstallAction(const TKycPluginPage* page)
{
    return page ? qobject_cast<TStpInstallAction*>(page->action()) : nullptr;
}
