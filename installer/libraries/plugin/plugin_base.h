#pragma once
// The base of every wizard object: a symbol table of its own and a settings
// path under which its values can be made persistent.
#include "installer/libraries/plugin/message_factory.h"
#include "installer/libraries/plugin/symbol_table.h"

#include <QObject>
#include <QStringList>

class TKycPluginManager;
class TKycXmlNode;

class TKycPluginBase : public QObject {
    Q_OBJECT
public:
    TKycPluginBase(QObject* parent, const QString& name);

    // The settings path; the base answers the object name.
    virtual QString paramName() const;
    virtual TKycPluginManager* manager() const;
    // A factory for this object's texts, with token climbing on.
    virtual TKycMessageFactory messageFactory(TKycXmlNode* node, const QString& context, int flags) const;

    void setString(const QString& name, const QString& value, bool persist = false);
    void setPointer(const QString& name, void* value);
    void setObject(const QString& name, QObject* value);
    void setTable(const QString& name, TKycSymbolTable* value);
    // Published values go to the global table under this object's path.
    void publishInt(const QString& name, int value, bool persist = false);
    void publishDouble(const QString& name, double value, bool persist = false);
    void publishStringList(const QString& name, const QStringList& list, bool persist = false);

    QString value(const QString& name) const;
    int intValue(const QString& name) const;
    double doubleValue(const QString& name) const;
    QStringList stringList(const QString& name) const;
    QString setting(const QString& name) const;
    void* pointer(const QString& name) const;
    QObject* object(const QString& name) const;
    TKycSymbolTable* table(const QString& name) const;

    TKycSymbolTable symbols;

private:
    QString settingKey(const QString& name) const;
};
