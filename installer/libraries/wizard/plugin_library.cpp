#include "installer/libraries/wizard/plugin_library.h"

#include "installer/libraries/io/file_locator.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/xml_node.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

TKycPluginLibrary::TKycPluginLibrary(const QString& libraryPath, const QString& folder)
    : libraryPath_(libraryPath), folder_(folder.isEmpty() ? kycAppPath() : folder)
{
    kycLog(QStringLiteral("New Library: %1").arg(libraryPath));
}

TKycPluginLibrary::~TKycPluginLibrary()
{
    // A QLibrary keeps its library loaded when it goes; this one does not.
    if (library_ && library_->isLoaded())
        library_->unload();
    delete library_;
    delete pluginElement_;
}

QString TKycPluginLibrary::inFolder(const QString& path) const
{
    const QFileInfo file(path);
    if (file.isRelative())
        return QDir(folder_).absoluteFilePath(path);
    if (QDir(file.absolutePath()) == QDir(folder_))
        return file.absoluteFilePath();
    kycLogError(QStringLiteral("Plug-ins load only from %1, not %2").arg(folder_, path));
    return QString();
}

QString TKycPluginLibrary::driverName() const
{
    return pluginElement_ ? pluginElement_->attribute(QStringLiteral("driver")) : QString();
}

void* TKycPluginLibrary::resolve(const char* symbol)
{
    return library_ ? reinterpret_cast<void*>(library_->resolve(symbol)) : nullptr;
}

bool TKycPluginLibrary::load()
{
    if (library_)
        return library_->load();
    if (!loadConfiguration()) {
        kycLog(QStringLiteral(" reformating: %1 with %2").arg(libraryPath_, QStringLiteral("%1")));
        kycLog(QStringLiteral(" to get: %1").arg(libraryPath_));
    }
    const QString path = inFolder(libraryPath_);
    if (path.isNull())
        return false;
    kycLog(QStringLiteral("loading lib:%1").arg(path));
    library_ = new QLibrary(path);
    return library_->load();
}

bool TKycPluginLibrary::unload() { return library_ && library_->unload(); }

bool TKycPluginLibrary::isLoaded() const { return library_ && library_->isLoaded(); }

QString TKycPluginLibrary::libraryName() const { return library_ ? library_->fileName() : QString(); }

QString TKycPluginLibrary::configBaseName() const { return QFileInfo(configPath_).fileName().section('.', 0, 0); }

QStringList TKycPluginLibrary::catalogues() const
{
    const QString driver = driverName();
    if (!driver.isEmpty())
        return {configBaseName(), QStringLiteral("pcw_%1").arg(driver)};
    return {QFileInfo(libraryPath_).fileName().section('.', 0, 0)};
}

bool TKycPluginLibrary::loadConfiguration()
{
    const QString suffix = QFileInfo(libraryPath_).fileName().section('.', -1);
    if (!QFileInfo(libraryPath_).fileName().contains(QLatin1Char('.'))) {
        configPath_ = QStringLiteral("pcw_%1.xml").arg(libraryPath_);
        kycLog(QStringLiteral("setting config name %1").arg(configPath_));
        return findConfiguration();
    }
    if (suffix == QLatin1String("xml")) {
        configPath_ = libraryPath_;
        return findConfiguration();
    }
    return false;
}

bool TKycPluginLibrary::findConfiguration()
{
    const QString candidate = inFolder(configPath_);
    if (candidate.isNull())
        return false;
    kycLog(QStringLiteral("  looking for a configuration at: %1").arg(candidate));
    QFile file(candidate);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    kycLog(QStringLiteral("  Found a configuration at: %1").arg(candidate));
    configPath_ = candidate;
    // An element root, so that only a child named "plugin" is taken.
    TKycXmlElement root(nullptr, QString());
    root.parse(file);
    TKycXmlNode* element = root.take(QStringLiteral("plugin"));
    if (!element || element->isNull())
        return false;
    if (element->type() != TKycXmlNode::ElementType) {
        delete element;
        return false;
    }
    delete pluginElement_;
    pluginElement_ = element;
    const QString driver = driverName();
    if (driver.isEmpty())
        return true;
    kycLog(QStringLiteral("Search Path:%1").arg(folder_));
    libraryPath_ = QDir(folder_).absoluteFilePath(QStringLiteral("pcw_%1.so").arg(driver));
    kycLog(QStringLiteral("Looking for : %1").arg(libraryPath_));
    if (!QFileInfo::exists(libraryPath_))
        return false;
    kycLog(QStringLiteral("Found driver :%1 at %2").arg(driver, libraryPath_));
    return true;
}

bool TKycPluginLibrary::initialize(TKycPluginManager* manager)
{
    auto entry = reinterpret_cast<KycPluginInit>(resolve("kyc_plugin_init"));
    if (!entry)
        return false;
    return entry(manager, pluginElement_) != 0;
}
