#pragma once
// Values global to the process: symbols of the global table, with the
// settings store as the fallback for names that are not defined.
#include <QString>
#include <QStringList>

class QObject;
class TKycSymbolTable;

void kycSetGlobalString(const QString& name, const QString& value, bool persist = false);
void kycSetGlobalInt(const QString& name, int value, bool persist = false);
void kycSetGlobalDouble(const QString& name, double value, bool persist = false);
void kycSetGlobalPointer(const QString& name, void* value);
void kycSetGlobalObject(const QString& name, QObject* value);
void kycSetGlobalTable(const QString& name, TKycSymbolTable* value);

QString kycGlobalValue(const QString& name);
int kycGlobalIntValue(const QString& name);
double kycGlobalDoubleValue(const QString& name);
QStringList kycGlobalStringList(const QString& name);
void* kycGlobalPointer(const QString& name);
QObject* kycGlobalObject(const QString& name);
TKycSymbolTable* kycGlobalTable(const QString& name);
