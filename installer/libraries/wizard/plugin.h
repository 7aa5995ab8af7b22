#pragma once
// A wizard plug-in: registered with the manager for its lifetime, owner of
// its actions and of a table of side-bar images, and the relay of page
// traffic between its actions and the manager.
#include "installer/libraries/plugin/plugin_base.h"

#include <QList>
#include <QMap>

class TKycPluginAction;
class TKycPluginPage;

class TKycPlugin : public TKycPluginBase {
    Q_OBJECT
public:
    // Registers itself with the manager, which refuses a second plug-in of
    // the same name.
    TKycPlugin(TKycPluginManager* manager, void* context, const QString& name);
    ~TKycPlugin() override;

    QString paramName() const override;
    TKycPluginManager* manager() const override { return manager_; }

    virtual QString notice() const { return QString(); }
    virtual TKycPluginAction* action(const QString& name) const;
    virtual void selectAction(TKycPluginAction* action);
    virtual void setImage(const QString& key, const QString& name) { images_.insert(key, name); }
    virtual QString image(const QString& key) const { return images_.value(key); }
    virtual void* context() const { return context_; }
    virtual bool registerWithManager();
    virtual bool unregisterFromManager();

    // The first part of the "."-separated path names an action; when found,
    // the path loses that part.
    TKycPluginAction* actionForPath(QString& path) const;
    void addAction(TKycPluginAction* action);
    void removeAction(TKycPluginAction* action);
    const QList<TKycPluginAction*>& actions() const { return actions_; }
    TKycPluginPage* findPage(const QString& reference);

public slots:
    virtual bool jump(const QString& target);
    virtual void pageChanged(TKycPluginPage* page);
    virtual bool pageChanging(TKycPluginPage* from, TKycPluginPage*& to, bool next);

private:
    TKycPluginManager* manager_;
    QList<TKycPluginAction*> actions_;
    QMap<QString, QString> images_;
    void* context_;
};
