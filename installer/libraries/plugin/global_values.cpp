#include "installer/libraries/plugin/global_values.h"

#include "installer/libraries/plugin/settings.h"
#include "installer/libraries/plugin/symbol_table.h"

void kycSetGlobalString(const QString& name, const QString& value, bool persist)
{
    kycGlobalSymbols().setString(name, value);
    kycWriteSetting(name, value, persist);
}

void kycSetGlobalInt(const QString& name, int value, bool persist)
{
    kycGlobalSymbols().setInt(name, value);
    kycWriteSetting(name, QString::number(value), persist);
}

void kycSetGlobalDouble(const QString& name, double value, bool persist)
{
    kycGlobalSymbols().setDouble(name, value);
    kycWriteSetting(name, QString::number(value, 'g', 6), persist);
}

void kycSetGlobalPointer(const QString& name, void* value) { kycGlobalSymbols().setPointer(name, value); }
void kycSetGlobalObject(const QString& name, QObject* value) { kycGlobalSymbols().setObject(name, value); }
void kycSetGlobalTable(const QString& name, TKycSymbolTable* value) { kycGlobalSymbols().setTable(name, value); }

QString kycGlobalValue(const QString& name)
{
    const TKycSymbolTable& table = kycGlobalSymbols();
    return table.contains(name) ? table.toString(name) : kycReadSetting(name);
}

int kycGlobalIntValue(const QString& name)
{
    const TKycSymbolTable& table = kycGlobalSymbols();
    if (table.kind(name) == SKycSymbol::Int)
        return table.toInt(name);
    return kycReadSetting(name).toInt(nullptr, 10);
}

double kycGlobalDoubleValue(const QString& name)
{
    const TKycSymbolTable& table = kycGlobalSymbols();
    if (table.kind(name) == SKycSymbol::Double)
        return table.toDouble(name);
    return kycReadSetting(name).toDouble();
}

QStringList kycGlobalStringList(const QString& name) { return kycDecodeStringList(kycGlobalValue(name)); }
void* kycGlobalPointer(const QString& name) { return kycGlobalSymbols().pointer(name); }
QObject* kycGlobalObject(const QString& name) { return kycGlobalSymbols().object(name); }
TKycSymbolTable* kycGlobalTable(const QString& name) { return kycGlobalSymbols().table(name); }
