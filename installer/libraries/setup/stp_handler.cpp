#include "installer/libraries/setup/stp_handler.h"

#include "installer/libraries/io/file_locator.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/setup/stp_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <cstring>

namespace {

const SStpMessage kBaseMessages[] = {
    {2, QT_TRANSLATE_NOOP("TStpHandler", "The specified installer could not be found.")},
    {0, nullptr},
};

// Joins like a path lookup: an absolute name stays absolute.
QString joined(const QString& base, const QString& name)
{
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    return QDir::cleanPath(QDir(base).filePath(name));
}

bool exists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

// The C library's text for a system error code, null when it has none.
QString systemErrorText(int code)
{
    char buffer[256];
    const char* text = strerror_r(code, buffer, sizeof buffer);
    const QString result = QString::fromLocal8Bit(text);
    if (result.startsWith(QLatin1String("Unknown error")))
        return QString();
    return result;
}

}  // namespace

TStpHandler::TStpHandler(TKycXmlNode* component, TStpManager* manager, const QString& factoryName)
    : TKycPluginBase(manager, factoryName), component_(component), manager_(manager)
{
    addMessageTable(kBaseMessages);
}

TStpHandler* TStpHandler::create(TStpManager* manager, TKycXmlNode* component)
{
    return new TStpHandler(component, manager, QStringLiteral("default"));
}

void TStpHandler::registerFactory() { TStpManager::registerHandlerFactory(QStringLiteral("default"), &create); }

bool TStpHandler::isVisible()
{
    const int s = style();
    return s != StyleQuiet && s != StyleSilent;
}

bool TStpHandler::needsInstall() { return status() < STP::Installing; }

STP::eStatus TStpHandler::status() { return status_; }

void TStpHandler::setStatus(STP::eStatus status)
{
    status_ = status;
    emit stateChange(status, this);
}

QString TStpHandler::name() { return component_ ? component_->attribute(QStringLiteral("name")) : QString(); }

bool TStpHandler::isDisabled()
{
    return component_ && component_->attribute(QStringLiteral("disabled")) == QLatin1String("True");
}

QString TStpHandler::displayName() { return configValue(QStringLiteral("display_name")); }
QString TStpHandler::group() { return configValue(QStringLiteral("group")); }
QString TStpHandler::description() { return configValue(QStringLiteral("description")); }

int TStpHandler::style()
{
    if (style_ != 0)
        return style_;
    QString text = configValue(QStringLiteral("ui"));
    if (text.isEmpty() && component_)
        text = component_->select(QStringLiteral("ui"))->attribute(QStringLiteral("style"));
    if (text == QLatin1String("none"))
        style_ = StyleNone;
    else if (text == QLatin1String("quiet"))
        style_ = StyleQuiet;
    else if (text == QLatin1String("silent"))
        style_ = StyleSilent;
    else
        style_ = StyleFull;
    return style_;
}

int TStpHandler::role()
{
    if (role_ != 0)
        return role_;
    const QString text = configValue(QStringLiteral("role"));
    if (text == QLatin1String("none"))
        role_ = RoleNone;
    else if (text == QLatin1String("system"))
        role_ = RoleSystem;
    else if (text == QLatin1String("support"))
        role_ = RoleSupport;
    else
        role_ = RoleProduct;
    return role_;
}

bool TStpHandler::isShortFail()
{
    if (!component_)
        return false;
    TKycXmlNode* fail = component_->select(QStringLiteral("fail"));
    if (fail->isNull())
        return false;
    // Only the component's own values fill the tokens here.
    return kycExpandTokens(fail->text(), component_, nullptr, false) == QLatin1String("short");
}

QString TStpHandler::configValue(const QString& name, const QString& def)
{
    return manager_->configValue(component_, name, def);
}

QString TStpHandler::plainConfigValue(const QString& name, const QString& def)
{
    return manager_->plainConfigValue(component_, name, def);
}

QString TStpHandler::resolvePath(const QString& fileName)
{
    const QString inApp = joined(kycAppPath(), fileName);
    if (exists(inApp))
        return QDir::toNativeSeparators(inApp);
    const QString inRoot = joined(manager_->rootPath(), fileName);
    if (exists(inRoot))
        return QDir::toNativeSeparators(inRoot);
    TKycXmlNode* config = manager_->configuration();
    TKycXmlNode* root = config ? config->select(QStringLiteral("root")) : TKycXmlNode::nullNode();
    if (root->isNull())
        return QDir::toNativeSeparators(inRoot);
    const QString r = root->text();
    const QString candidates[] = {
        joined(r, fileName),
        joined(joined(manager_->rootPath(), r), fileName),
        joined(manager_->browsePath(), fileName),
    };
    for (const QString& candidate : candidates)
        if (exists(candidate))
            return QDir::toNativeSeparators(candidate);
    return QString();
}

QString TStpHandler::localizedMessage(const QString& key)
{
    // A message the description gives for this component wins; otherwise
    // the key is the message.
    return configValue(key, QCoreApplication::translate("@default", key.toUtf8().constData()));
}

bool TStpHandler::hasGroup() const { return component_ && component_->select(QStringLiteral("group"))->isNotNull(); }

void TStpHandler::addPage(QObject* page)
{
    if (page)
        pageNames_.append(page->objectName());
}

void TStpHandler::setException(STP::eMessageType type, const QString& text)
{
    exceptionText_ = text;
    emit exceptionMessage(type, this);
    if (type == STP::Fatal)
        abort();
}

void TStpHandler::addMessageTable(const SStpMessage* table) { messageTables_.append(table); }

QString TStpHandler::errorText(int code)
{
    for (const SStpMessage* table : messageTables_)
        for (const SStpMessage* entry = table; entry->code != 0; ++entry)
            if (entry->code == code)
                return localizedMessage(QCoreApplication::translate("TStpHandler", entry->text));
    const QString system = systemErrorText(code);
    if (!system.isNull())
        return system;
    return QStringLiteral("Unknown error code: (%1)").arg(code);
}

STP::eStatus TStpHandler::decide(const QString& valueName, const QString& def, const QString& reason,
                                 const QString& messageKey, const QString& messageContext)
{
    const QString choice = configValue(valueName, def);
    if (choice == QLatin1String("install")) {
        kycLog(QStringLiteral("Installing \"%1\" as directed. (%2)").arg(displayName(), reason));
        return STP::NotInstalled;
    }
    if (choice == QLatin1String("hold")) {
        kycLog(QStringLiteral("Not Installing \"%1\" as directed. (%2)").arg(displayName(), reason));
        return STP::Installed;
    }
    const QString fallback =
        QCoreApplication::translate(messageContext.toUtf8().constData(), messageKey.toUtf8().constData());
    setException(STP::Fatal, configValue(messageKey, fallback));
    kycLog(QStringLiteral("Failing \"%1\" as directed. (%2)").arg(displayName(), reason));
    return STP::Failed;
}

void TStpHandler::abort()
{
    aborted_ = true;
    emit aborting();
    status_ = STP::Failed;
}
