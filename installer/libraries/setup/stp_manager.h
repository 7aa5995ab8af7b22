#pragma once
// The set-up manager: reads the set-up description, turns its components
// into handlers through the factory registry, runs them in order and carries
// out the description's post action.
#include "installer/libraries/plugin/plugin_base.h"
#include "installer/libraries/setup/stp_types.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QObject;
class TKycXmlNode;
class TStpHandler;
class TStpManager;

using TStpHandlerFactory = TStpHandler* (*)(TStpManager* manager, TKycXmlNode* component);

class TStpManager : public TKycPluginBase {
    Q_OBJECT
public:
    TStpManager(const QString& rootPath, QObject* parent = nullptr, const QString& name = QString());
    ~TStpManager() override;

    // The process-wide registry; a second registration of a name replaces
    // the first.
    static void registerHandlerFactory(const QString& name, TStpHandlerFactory factory);
    static QMap<QString, TStpHandlerFactory>& handlerFactories();

    QString paramName() const override;
    TKycPluginManager* manager() const override { return nullptr; }

    virtual void setConfiguration(TKycXmlNode* element);
    virtual void deleteHandlers();

    TKycXmlNode* configuration() const { return configuration_; }
    bool isConfigLoaded() const { return configLoaded_; }
    QString lastError() const { return lastError_; }
    QString configValue(TKycXmlNode* component, const QString& name, const QString& def = QString());
    QString plainConfigValue(TKycXmlNode* component, const QString& name, const QString& def = QString());
    QString sectionValue(const QString& section, const QString& name, const QString& def = QString());
    bool hasSection(const QString& name) const;
    QString sidebarImage();

    int handlerCount() const { return handlers_.size(); }
    TStpHandler* handlerAt(int index) const;
    QStringList allPageNames() const;
    QString rootPath() const { return rootPath_; }
    QString browsePath() const;
    int groupedCount() const { return groupedCount_; }
    bool isCancelRequested() const { return cancelRequested_; }
    void setAction(QObject* action) { action_ = action; }
    QObject* action() const { return action_; }
    void setPendingTranslations(const QStringList& names) { pendingTranslations_ = names; }
    QStringList pendingTranslations() const { return pendingTranslations_; }

    // 1 success, 2 not run, 0 failure, 3 failure that stops the run.
    int runHandler(TStpHandler* handler);

public slots:
    void setConfigPath(const QString& path);
    virtual int start();
    virtual void abort() {}
    void setNeedReboot() { rebootNeeded_ = true; }
    bool needReboot() const { return rebootNeeded_; }
    virtual void background(bool on);
    void setRootPath(const QString& path) { rootPath_ = path; }
    virtual void rebuildHandlerList();
    virtual void cancel() { cancelRequested_ = true; }

signals:
    void progressUpdate(int position, int max);
    void progressMessage(const QString& text);
    void sigBackground(bool on);
    void stateChange(STP::eStatus status, TStpHandler* handler);
    void exceptionMessage(STP::eMessageType type, TStpHandler* handler);
    void enableCancel(bool on);

private:
    void loadParameters();
    void runPostAction();
    void dropConfiguration();

    TKycXmlNode* configuration_ = nullptr;
    QList<TStpHandler*> handlers_;
    bool cancelRequested_ = false;
    QString lastError_;
    bool rebootNeeded_ = false;
    bool backgroundState_ = true;
    bool configLoaded_ = false;
    QString rootPath_;
    int groupedCount_ = 0;
    QStringList pendingTranslations_;
    QObject* action_ = nullptr;
};
