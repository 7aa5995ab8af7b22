#pragma once
// The wizard's page flow: the registered plug-ins, the current action, the
// Back history, plug-in discovery and loading, the translation catalogues,
// and the signals through which pages reach the page stack.
#include "installer/libraries/plugin/command_line.h"
#include "installer/libraries/plugin/plugin_base.h"

#include <QList>
#include <QMap>
#include <QStringList>

class TKycPlugin;
class TKycPluginAction;
class TKycPluginLibrary;
class TKycPluginPage;

class TKycPluginManager : public TKycPluginBase {
    Q_OBJECT
public:
    explicit TKycPluginManager(QObject* parent = nullptr, const QString& name = QString(), int option = 0);
    // Deletes the plug-ins still registered and unloads the libraries it
    // loaded.
    ~TKycPluginManager() override;

    virtual QString pluginNotices() const;
    virtual TKycPlugin* plugin(const QString& name) const;

    void loadPlugins();
    int buildPluginList(QStringList& names);
    int collectPluginPaths();
    // Names of the plug-ins described in the folders: "pcw_<name>.so" or
    // "pcw_<name>.xml", each name once, followed by the file's absolute path.
    static void scanPluginFolders(const QStringList& folders, QStringList& names);
    bool registerPlugin(TKycPlugin* plugin);
    bool unregisterPlugin(TKycPlugin* plugin);
    const QList<TKycPlugin*>& plugins() const { return plugins_; }
    int pluginCount() const { return plugins_.size(); }
    const QMap<QString, TKycPluginLibrary*>& libraries() const { return libraries_; }
    const TKycCommandLine& commandLineParameters() const { return parameters_; }
    QStringList pluginPaths() const { return pluginPaths_; }
    TKycPluginAction* currentAction() const { return currentAction_; }
    TKycPluginPage* currentPage() const;
    bool onLastPage() const;
    // One to three parts: page; action.page; plug-in.action.page. A plug-in
    // or action that is not registered throws TKycException.
    TKycPluginPage* findPage(const QString& reference);
    bool hideDefaults() const { return hideDefaults_; }
    QString sideBarImageName() const;
    QString appPath() const;
    int option() const { return option_; }
    int setOption(int option);
    int historySize() const { return history_.size(); }

public slots:
    void cancel();
    bool nextPage();
    bool nextPage(TKycPluginPage* page);
    bool previousPage();
    void reset();
    void updatePriorities();
    bool selectAction(TKycPluginAction* action);
    QString paramName() const override;
    TKycPluginManager* manager() const override { return const_cast<TKycPluginManager*>(this); }
    virtual void setHideDefaults(bool hide);
    virtual bool jump(const QString& target);
    virtual void pageChanged(TKycPluginPage* page);
    virtual bool pageChanging(TKycPluginPage* from, TKycPluginPage*& to, bool next);
    virtual void actionChanged(TKycPluginAction* action);
    // With a target and a slot, the slot runs 1 ms later, once the progress
    // display has started.
    virtual void progressBegin(QObject* target = nullptr, const char* slot = nullptr);
    virtual void progressEnd(QObject* target = nullptr, const char* slot = nullptr);
    virtual void progressMessage(const QString& text);
    virtual void progressRange(int min, int max);
    virtual void progressUpdate(int position);
    virtual void enableNext(bool enable);
    virtual void enableBack(bool enable);
    virtual void loadTranslation(const QString& moduleName);
    virtual void doShutdown();
    virtual void changeButtonCaption(int button, const QString& caption);

signals:
    void changing(TKycPluginPage* from, TKycPluginPage*& to, bool next, bool& cancel);
    void changed(TKycPluginPage* page);
    void progress(int position, int max, QString caption);
    void hideDefaultChange(bool hide);
    void changeAction(TKycPluginAction* action);
    void progBegin();
    void progEnd();
    void progMessage(const QString& text);
    void progRange(int min, int max);
    void progUpdate(int position);
    void nextEnableChange(bool enable);
    void backEnableChange(bool enable);
    void moveNext();
    void moveBack();
    void shutdown();
    void buttonCaption(int button, const QString& caption);

private:
    void scheduleSlot(QObject* target, const char* slot);

    QList<TKycPlugin*> plugins_;
    QMap<QString, TKycPlugin*> pluginsByName_;
    QMap<QString, TKycPluginLibrary*> libraries_;
    int option_;
    TKycPluginAction* currentAction_ = nullptr;
    QList<TKycPluginPage*> history_;
    bool hideDefaults_;
    TKycCommandLine parameters_;
    QStringList pluginPaths_;
    QMap<QString, QString> translations_;
};
