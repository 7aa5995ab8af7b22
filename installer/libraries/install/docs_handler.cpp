#include "installer/libraries/install/docs_handler.h"

#include "installer/libraries/install/destination_page.h"
#include "installer/libraries/install/docs_intro_page.h"
#include "installer/libraries/io/file_locator.h"
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/wizard/plugin_action.h"
#include "installer/libraries/wizard/plugin_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kBlockBytes = 1048576;

// One buffer for every copy.
QByteArray& copyBuffer()
{
    static QByteArray buffer;
    if (buffer.size() != kBlockBytes)
        buffer.resize(kBlockBytes);
    return buffer;
}

template <typename Page>
void placePage(TKycPluginAction* action, const QString& name, TStpHandler* handler)
{
    TKycPluginPage* page = action->findPage(name);
    if (!page) {
        page = new Page(action);
        action->addPage(page);
    }
    handler->addPage(page);
}

}  // namespace

TStpCorvidDocsHandler::TStpCorvidDocsHandler(TKycXmlNode* component, TStpManager* manager)
    : TStpHandler(component, manager, QStringLiteral("cvdocsinstaller"))
{
    createPages();
    sourceDir_ = sourceDir();
    const int size = getSrcSize();
    if (auto* action = qobject_cast<TKycPluginAction*>(manager->action()))
        action->publishInt(QStringLiteral("src_size"), size, true);
    fileCount_ = getSrcFileCount();
}

TStpHandler* TStpCorvidDocsHandler::create(TStpManager* manager, TKycXmlNode* component)
{
    return new TStpCorvidDocsHandler(component, manager);
}

void TStpCorvidDocsHandler::registerFactory()
{
    TStpManager::registerHandlerFactory(QStringLiteral("cvdocsinstaller"), &create);
}

void TStpCorvidDocsHandler::createPages()
{
    auto* action = qobject_cast<TKycPluginAction*>(stpManager()->action());
    if (!action)
        return;
    placePage<TStpCorvidDocsIntroPage>(action, QStringLiteral("StpCorvidDocsIntroPage"), this);
    placePage<TStpGetDestinationPage>(action, QStringLiteral("StpGetDestinationPage"), this);
}

QString TStpCorvidDocsHandler::sourceDir()
{
    TKycXmlNode* node = configuration() ? configuration()->select(QStringLiteral("srcdir")) : nullptr;
    QString name = node && node->isNotNull() ? node->text() : QString();
    if (name.isEmpty())
        name = QStringLiteral("Help");
    const QString path = QDir::cleanPath(QFileInfo(resolvePath(name)).absoluteFilePath());
    if (path == QDir::cleanPath(kycAppPath()))
        return QString();
    return path;
}

QString TStpCorvidDocsHandler::destination()
{
    auto* action = qobject_cast<TKycPluginAction*>(stpManager()->action());
    return action ? action->value(QStringLiteral("destination_path")) : QString();
}

int TStpCorvidDocsHandler::childNumber(const QString& tag, int fallback, const char* caller)
{
    TKycXmlNode* node = configuration() ? configuration()->select(tag) : nullptr;
    const QString text = node && node->isNotNull() ? node->text().trimmed() : QString();
    if (text.isEmpty()) {
        kycLog(QStringLiteral("%1(): no \"%2\" tag found in config file; defaulting to %3")
                   .arg(QLatin1String(caller), tag)
                   .arg(fallback));
        return fallback;
    }
    return text.toInt(nullptr, 10);
}

int TStpCorvidDocsHandler::getSrcSize() { return childNumber(QStringLiteral("size"), 500, "getSrcSize"); }

int TStpCorvidDocsHandler::getSrcFileCount()
{
    return childNumber(QStringLiteral("filecount"), 10000, "getSrcFileCount");
}

bool TStpCorvidDocsHandler::setup()
{
    emit background(false);
    emit enableCancel(true);
    destinationDir_ = destination();
    if (!sourceDir_.isEmpty() && !destinationDir_.isEmpty() && copyDir(sourceDir_, destinationDir_)) {
        registerInstallLocation();
        setStatus(STP::Installed);
        return true;
    }
    if (lastError_.isEmpty())
        lastError_ = sourceDir_.isEmpty() ? tr("no documentation source") : tr("no destination");
    setStatus(STP::Failed);
    setException(STP::Fatal, tr("Copy failed: %1").arg(lastError_));
    return false;
}

bool TStpCorvidDocsHandler::copyDir(const QString& source, const QString& destination)
{
    if (!QFileInfo(destination).isDir() && !QDir().mkpath(destination)) {
        lastError_ = QStringLiteral("%1: %2").arg(destination, tr("cannot create the folder"));
        return false;
    }
    const QDir from(source);
    const QFileInfoList entries =
        from.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = QDir(destination).filePath(entry.fileName());
        // Links are not followed out of the source tree.
        const bool ok = entry.isDir() && !entry.isSymLink() ? copyDir(entry.filePath(), target)
                                                            : copyFile(entry.filePath(), target);
        if (!ok)
            return false;
    }
    return true;
}

bool TStpCorvidDocsHandler::copyFile(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        lastError_ = QStringLiteral("%1: %2").arg(source, in.errorString());
        return false;
    }
    if (!QFileInfo(source).isFile() || in.isSequential()) {
        lastError_ = QStringLiteral("%1 is not a regular file").arg(source);
        return false;
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        lastError_ = QStringLiteral("%1: %2").arg(target, out.errorString());
        return false;
    }
    QByteArray& buffer = copyBuffer();
    for (;;) {
        // Let a click on Cancel reach the manager before the next block.
        QCoreApplication::processEvents();
        if (stpManager()->isCancelRequested()) {
            lastError_ = tr("aborted\n\nYou may want to remove any files copied to %1.").arg(destinationDir_);
            return false;
        }
        const qint64 got = in.read(buffer.data(), kBlockBytes);
        if (got < 0) {
            lastError_ = QStringLiteral("%1: %2").arg(source, in.errorString());
            return false;
        }
        if (got == 0)
            break;
        for (qint64 written = 0; written < got;) {
            const qint64 step = out.write(buffer.constData() + written, got - written);
            if (step <= 0) {
                lastError_ = QStringLiteral("%1: %2").arg(target, out.errorString());
                return false;
            }
            written += step;
        }
    }
    in.close();
    out.close();
    ++filesCopied_;
    if (fileCount_ < filesCopied_)
        fileCount_ = filesCopied_;
    emit progressUpdate(filesCopied_, fileCount_);
    return true;
}

void TStpCorvidDocsHandler::registerInstallLocation()
{
    // Every missing key of the path is made on the way.
    TRegKey location(w32::HKEY_LOCAL_MACHINE, stpDocsInstallKey(stpManager()), w32::KEY_ALL_ACCESS);
    if (location.openOrCreate() == 0)
        location.writeString(QStringLiteral("CORVIDDOCS_INSTALL_LOCATION"), destinationDir_);
}
