#pragma once
// The common base of the component handlers: one per "component" element of
// the set-up description, created by name through the factory registry.
#include "installer/libraries/plugin/plugin_base.h"
#include "installer/libraries/setup/stp_types.h"

#include <QList>
#include <QString>
#include <QStringList>

class TKycXmlNode;
class TStpManager;

struct SStpMessage {
    int code;  // 0 ends a table
    const char* text;
};

class TStpHandler : public TKycPluginBase {
    Q_OBJECT
public:
    enum Style { StyleNone = 1, StyleFull = 2, StyleQuiet = 3, StyleSilent = 4 };
    enum Role { RoleNone = 1, RoleSystem = 2, RoleSupport = 3, RoleProduct = 4 };

    TStpHandler(TKycXmlNode* component, TStpManager* manager, const QString& factoryName);

    static TStpHandler* create(TStpManager* manager, TKycXmlNode* component);
    static void registerFactory();

    virtual bool isVisible();
    virtual bool needsInstall();
    virtual void setFlag(bool value) { flag_ = value; }
    virtual bool flag() const { return flag_; }
    virtual STP::eStatus status();
    virtual void setStatus(STP::eStatus status);
    virtual TKycXmlNode* configuration() const { return component_; }
    virtual QString name();
    virtual bool isDisabled();
    virtual QString displayName();
    virtual QString group();
    virtual QString description();
    virtual int style();
    virtual void setStyle(int style) { style_ = style; }
    virtual int role();
    virtual bool isShortFail();
    virtual int weight() { return 0; }
    virtual QString configValue(const QString& name, const QString& def = QString());
    virtual QString plainConfigValue(const QString& name, const QString& def = QString());
    virtual QString resolvePath(const QString& fileName);
    virtual QString localizedMessage(const QString& key);
    virtual void createPages() {}
    virtual QString factoryName() const { return QStringLiteral("default"); }

    // Named apart from the base's manager(), which answers the wizard's plug-in manager.
    TStpManager* stpManager() const { return manager_; }
    bool isEnabled() const { return enabled_; }
    bool runFirst() const { return runFirst_; }
    void setRunFirst(bool value) { runFirst_ = value; }
    QString exceptionText() const { return exceptionText_; }
    QStringList pageNames() const { return pageNames_; }
    bool hasGroup() const;
    bool isAborted() const { return aborted_; }

    // Records the page's name; the caller places the page in the install action.
    void addPage(QObject* page);
    void setException(STP::eMessageType type, const QString& text);
    void addMessageTable(const SStpMessage* table);
    QString errorText(int code);
    STP::eStatus decide(const QString& valueName, const QString& def, const QString& reason, const QString& messageKey,
                        const QString& messageContext);

public slots:
    virtual bool setup() { return false; }
    virtual bool remove() { return false; }
    virtual void abort();
    virtual void enable(bool on) { enabled_ = on; }

signals:
    void progressUpdate(int position, int max);
    void aborting();
    void aborted();
    void progressMessage(const QString& text);
    void exceptionMessage(STP::eMessageType type, TStpHandler* handler);
    void background(bool on);
    void enableCancel(bool on);
    void stateChange(STP::eStatus status, TStpHandler* handler);

protected:
    STP::eStatus storedStatus() const { return status_; }

private:
    TKycXmlNode* component_;
    TStpManager* manager_;
    STP::eStatus status_ = STP::Unknown;
    QString exceptionText_;
    bool aborted_ = false;
    bool enabled_ = true;
    bool runFirst_ = false;
    int style_ = 0;
    int role_ = 0;
    bool flag_ = true;
    QList<const SStpMessage*> messageTables_;
    QStringList pageNames_;
};
