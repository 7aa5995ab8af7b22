#include "installer/libraries/plugin/plugin_base.h"

#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/settings.h"

TKycPluginBase::TKycPluginBase(QObject* parent, const QString& name) : QObject(parent) { setObjectName(name); }

QString TKycPluginBase::paramName() const { return objectName(); }

TKycPluginManager* TKycPluginBase::manager() const { return nullptr; }

TKycMessageFactory TKycPluginBase::messageFactory(TKycXmlNode* node, const QString& context, int flags) const
{
    return TKycMessageFactory(const_cast<TKycPluginBase*>(this), node, context, flags, true);
}

QString TKycPluginBase::settingKey(const QString& name) const { return QStringLiteral("%1/%2").arg(paramName(), name); }

void TKycPluginBase::setString(const QString& name, const QString& value, bool persist)
{
    symbols.setString(name, value);
    kycWriteSetting(settingKey(name), value, persist);
}

void TKycPluginBase::setPointer(const QString& name, void* value) { symbols.setPointer(name, value); }
void TKycPluginBase::setObject(const QString& name, QObject* value) { symbols.setObject(name, value); }
void TKycPluginBase::setTable(const QString& name, TKycSymbolTable* value) { symbols.setTable(name, value); }

void TKycPluginBase::publishInt(const QString& name, int value, bool persist)
{
    kycSetGlobalString(settingKey(name), QString::number(value), persist);
}

void TKycPluginBase::publishDouble(const QString& name, double value, bool persist)
{
    kycSetGlobalString(settingKey(name), QString::number(value, 'g', 6), persist);
}

void TKycPluginBase::publishStringList(const QString& name, const QStringList& list, bool persist)
{
    kycSetGlobalString(settingKey(name), kycEncodeStringList(list), persist);
}

QString TKycPluginBase::value(const QString& name) const
{
    return symbols.contains(name) ? symbols.toString(name) : setting(name);
}

int TKycPluginBase::intValue(const QString& name) const
{
    if (symbols.kind(name) == SKycSymbol::Int)
        return symbols.toInt(name);
    return setting(name).toInt(nullptr, 10);
}

double TKycPluginBase::doubleValue(const QString& name) const
{
    if (symbols.kind(name) == SKycSymbol::Double)
        return symbols.toDouble(name);
    return setting(name).toDouble();
}

QStringList TKycPluginBase::stringList(const QString& name) const { return kycDecodeStringList(value(name)); }
QString TKycPluginBase::setting(const QString& name) const { return kycReadSetting(settingKey(name)); }
void* TKycPluginBase::pointer(const QString& name) const { return symbols.pointer(name); }
QObject* TKycPluginBase::object(const QString& name) const { return symbols.object(name); }
TKycSymbolTable* TKycPluginBase::table(const QString& name) const { return symbols.table(name); }
