#include "installer/libraries/setup/stp_manager.h"

#include "installer/libraries/io/file_locator.h"
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/setup/stp_handler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* const kParameters[] = {"title",     "product", "version", "variant",
                                   "osversion", "sidebar", "root",    "display_status"};

// The first call in the process always reaches the listeners.
bool backgroundCalledBefore = false;

QString joined(const QString& base, const QString& name)
{
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    return QDir::cleanPath(QDir(base).filePath(name));
}

}  // namespace

TStpManager::TStpManager(const QString& rootPath, QObject* parent, const QString& name)
    : TKycPluginBase(parent, name), rootPath_(rootPath)
{
    qRegisterMetaType<STP::eStatus>("STP::eStatus");
    qRegisterMetaType<STP::eMessageType>("STP::eMessageType");
    symbols.setString(QStringLiteral("browsepath"), QString());
    symbols.setObject(QStringLiteral("browsevalidator"), nullptr);
}

TStpManager::~TStpManager()
{
    deleteHandlers();
    if (configuration_ && configuration_->isNotNull())
        delete configuration_;
}

QMap<QString, TStpHandlerFactory>& TStpManager::handlerFactories()
{
    static QMap<QString, TStpHandlerFactory>* registry = new QMap<QString, TStpHandlerFactory>;
    return *registry;
}

void TStpManager::registerHandlerFactory(const QString& name, TStpHandlerFactory factory)
{
    handlerFactories().insert(name, factory);
    kycLog(QStringLiteral("TStpManager registered handler factory: %1, %2")
               .arg(name)
               .arg(reinterpret_cast<quintptr>(factory)));
}

QString TStpManager::paramName() const { return QStringLiteral("/%1").arg(QStringLiteral("StpManager")); }

void TStpManager::setConfiguration(TKycXmlNode* element)
{
    configuration_ = element;
    rebuildHandlerList();
}

void TStpManager::deleteHandlers()
{
    qDeleteAll(handlers_);
    handlers_.clear();
    groupedCount_ = 0;
}

void TStpManager::dropConfiguration()
{
    if (!configuration_)
        return;
    // Handlers point into the tree: they go with it.
    deleteHandlers();
    if (configuration_->isNotNull())
        delete configuration_;
    configuration_ = nullptr;
}

void TStpManager::setConfigPath(const QString& path)
{
    dropConfiguration();
    QString fileName = path;
    if (fileName.isEmpty())
        fileName = kycGlobalValue(QStringLiteral("setup_config"));
    if (fileName.isEmpty())
        fileName = QStringLiteral("setup.xml");
    if (!QFileInfo::exists(fileName)) {
        fileName = joined(rootPath_, fileName);
        if (!QFileInfo::exists(fileName))
            return;
    }
    TKycXmlNode document;
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly))
        document.parse(file);
    else
        lastError_ = QCoreApplication::translate("TStpManager", "Could not open file");
    configuration_ = document.take(QStringLiteral("setup"));
    // The document node hands out its one child whatever its name.
    if (configuration_->isNotNull() && configuration_->name() != QLatin1String("setup")) {
        delete configuration_;
        configuration_ = TKycXmlNode::nullNode();
    }
    if (configuration_->isNotNull()) {
        kycLog(QStringLiteral("Found a configuration at %1, setting parameters.").arg(fileName));
        loadParameters();
        configLoaded_ = true;
    }
    rebuildHandlerList();
}

void TStpManager::loadParameters()
{
    for (const char* name : kParameters) {
        const QString key = QLatin1String(name);
        QString text = configuration_->select(key)->text();
        if (text.isNull())
            text = QLatin1String("");
        setString(key, text, false);
    }
}

void TStpManager::rebuildHandlerList()
{
    deleteHandlers();
    if (!configuration_ || configuration_->isNull())
        return;
    const QString componentName = QStringLiteral("component");
    for (TKycXmlNodeIterator it(configuration_, componentName); !it.atEnd(); it.next()) {
        TKycXmlNode* component = it.current();
        if (component->name() != componentName)
            continue;
        TKycXmlNode* handlerNode = component->select(QStringLiteral("handler"));
        const QString factoryName = handlerNode->isNull() ? QStringLiteral("default") : handlerNode->text();
        const QString architectures = component->select(QStringLiteral("cpu_architecture"))->text().trimmed();
        if (!architectures.isEmpty() && !kycMatchesArchitecture(architectures))
            continue;
        kycLog(QStringLiteral("instantiating handler: %1").arg(factoryName));
        const auto factory = handlerFactories().constFind(factoryName);
        if (factory == handlerFactories().constEnd())
            continue;
        TStpHandler* handler = (*factory)(this, component);
        if (!handler)
            continue;
        kycLog(QStringLiteral("adding handler: %1 to fHandlerList").arg(factoryName));
        handlers_.append(handler);
        if (component->select(QStringLiteral("group"))->isNotNull())
            ++groupedCount_;
    }
}

TStpHandler* TStpManager::handlerAt(int index) const
{
    return index >= 0 && index < handlers_.size() ? handlers_[index] : nullptr;
}

QStringList TStpManager::allPageNames() const
{
    QStringList names;
    for (TStpHandler* handler : handlers_)
        names += handler->pageNames();
    return names;
}

QString TStpManager::browsePath() const { return value(QStringLiteral("browsepath")); }

QString TStpManager::configValue(TKycXmlNode* component, const QString& name, const QString& def)
{
    if (!component || component->isNull())
        return def;
    const QString localeName = QStringLiteral("locale");
    const QString current = kycCurrentLocale();
    for (TKycXmlNodeIterator it(component, localeName); !it.atEnd(); it.next()) {
        TKycXmlNode* locale = it.current();
        if (locale->name() != localeName || locale->attribute(QStringLiteral("name")) != current)
            continue;
        TKycXmlNode* node = locale->select(name);
        if (node->isNotNull())
            return kycExpandTokens(node->text(), component, this, true);
        break;
    }
    return plainConfigValue(component, name, def);
}

QString TStpManager::plainConfigValue(TKycXmlNode* component, const QString& name, const QString& def)
{
    if (!component || component->isNull())
        return def;
    TKycXmlNode* node = component->select(name);
    if (node->isNull())
        return def;
    return kycExpandTokens(node->text(), component, this, true);
}

QString TStpManager::sectionValue(const QString& section, const QString& name, const QString& def)
{
    if (!configuration_)
        return def;
    TKycXmlNode* node = configuration_->select(section);
    if (node->isNull())
        return def;
    return configValue(node, name, def);
}

bool TStpManager::hasSection(const QString& name) const
{
    return configuration_ && configuration_->select(name)->isNotNull();
}

QString TStpManager::sidebarImage()
{
    const QString s = kycNodeText(QStringLiteral("sidebar"), configuration_, this);
    if (s.startsWith(QLatin1String("PNG:")))
        return s;
    const QString sb = value(QStringLiteral("sidebar"));
    QString r = value(QStringLiteral("root"));
    if (sb.isEmpty())
        return QString();
    if (r.isEmpty())
        r = rootPath_;
    if (QFileInfo::exists(sb))
        return sb;
    const QString app = kycAppPath();
    if (r.isEmpty())
        return joined(app, sb);
    for (const QString& candidate : {joined(r, sb), joined(joined(app, r), sb)})
        if (QFileInfo::exists(candidate))
            return candidate;
    return sb;
}

void TStpManager::background(bool on)
{
    if (backgroundCalledBefore && on == backgroundState_)
        return;
    backgroundCalledBefore = true;
    backgroundState_ = on;
    emit sigBackground(on);
}

int TStpManager::runHandler(TStpHandler* handler)
{
    if (!handler->isEnabled() || handler->status() == STP::Installed)
        return 2;
    const QMetaObject::Connection links[] = {
        connect(handler, &TStpHandler::progressUpdate, this, &TStpManager::progressUpdate),
        connect(handler, &TStpHandler::progressMessage, this, &TStpManager::progressMessage),
        connect(handler, &TStpHandler::stateChange, this, &TStpManager::stateChange),
        connect(handler, &TStpHandler::exceptionMessage, this, &TStpManager::exceptionMessage),
        connect(handler, &TStpHandler::enableCancel, this, &TStpManager::enableCancel),
        connect(handler, &TStpHandler::background, this, &TStpManager::background),
    };
    handler->setStatus(STP::Installing);
    emit enableCancel(false);
    int result = 0;
    if (handler->setup())
        result = 1;
    else if (handler->isShortFail())
        result = 3;
    for (const QMetaObject::Connection& link : links)
        disconnect(link);
    return result;
}

int TStpManager::start()
{
    int result = 1;
    int products = 0;
    int productsInstalled = 0;
    int failed = 0;
    int total = 0;
    for (TStpHandler* handler : handlers_) {
        const QMetaObject::Connection link =
            connect(handler, &TStpHandler::exceptionMessage, this, &TStpManager::exceptionMessage);
        const STP::eStatus status = handler->status();
        if (handler->isEnabled())
            emit stateChange(status, handler);
        if (handler->runFirst())
            result = runHandler(handler);
        if (handler->role() == TStpHandler::RoleProduct) {
            ++products;
            if (status == STP::Installed)
                ++productsInstalled;
        }
        if (status == STP::Failed)
            ++failed;
        else if (status != STP::Installed)
            total += handler->weight();
        disconnect(link);
    }
    emit progressUpdate(0, total);
    if (products == productsInstalled) {
        result = 2;
    } else if (failed > 0) {
        result = 0;
    } else {
        for (TStpHandler* handler : handlers_) {
            if (result == 3)
                break;
            if (!handler->runFirst())
                result = runHandler(handler);
        }
    }
    runPostAction();
    return result;
}

void TStpManager::runPostAction()
{
    if (!configuration_ || configuration_->isNull())
        return;
    TKycXmlNode* move = configuration_->select(QStringLiteral("post.action.moveRegistryValue"));
    if (move->isNull())
        return;
    const QString src = kycNodeText(QStringLiteral("src"), move, this);
    const QString dst = kycNodeText(QStringLiteral("dst"), move, this);
    const QString name = kycNodeText(QStringLiteral("value"), move, this);
    if (src.isEmpty() || dst.isEmpty())
        return;
    TRegKey from(w32::HKEY_LOCAL_MACHINE, src, w32::KEY_ALL_ACCESS);
    TRegKey to(w32::HKEY_LOCAL_MACHINE, dst, w32::KEY_ALL_ACCESS);
    if (from.open() != 0 || to.open() != 0)
        return;
    QString text;
    if (from.readString(name, text, 1024) == 0)
        to.writeString(name, text);
}
