#pragma once
// "msi": installs a Windows Installer package or applies a patch. The status
// compares the package with the product recorded as installed; setup() runs
// the installation with the installer's own interface hidden (unless the
// component asks for it) and turns its messages into progress and exception
// signals.
#include "installer/libraries/plugin/symbol_table.h"
#include "installer/libraries/setup/stp_handler.h"
#include "platform/msi/msi_api.h"

class TStpMsiDatabase;

class TStpMsiHandler : public TStpHandler {
    Q_OBJECT
public:
    TStpMsiHandler(TKycXmlNode* component, TStpManager* manager);
    ~TStpMsiHandler() override;

    static TStpHandler* create(TStpManager* manager, TKycXmlNode* component);
    static void registerFactory();

    QString factoryName() const override { return QStringLiteral("msi"); }
    STP::eStatus status() override;
    int weight() override { return 100; }

    void loadPackageProperties();
    bool findInstalledProperties(const QString& productCode, const QString& productName, TKycSymbolTable& out);
    TKycSymbolTable& packageProperties() { return packageProperties_; }
    QString packagePath() const;

    // Fields 1 to count of a progress message; false when a field number
    // falls outside them.
    static bool parseProgressFields(const QString& message, int* values, int count);

    int progressPosition() const { return progressPosition_; }
    int progressTotal() const { return progressTotal_; }

public slots:
    bool setup() override;
    bool remove() override { return false; }
    void abort() override {}

    virtual int msiFatalExit(const QString& message, int flags);
    virtual int msiError(const QString& message, int flags);
    virtual int msiWarning(const QString& message, int flags);
    virtual int msiUser(const QString& message);
    virtual int msiInfo(const QString& message);
    virtual int msiFilesInUse(const QString& message);
    virtual int msiResolveSource(const QString& message);
    virtual int msiOutOfDiskSpace(const QString& message);
    virtual int msiActionStart(const QString& message);
    virtual int msiActionData(const QString& message);
    virtual int msiProgress(const QString& message);
    virtual int msiCommonData(const QString& message);
    virtual int msiInitialize();
    virtual int msiTerminate();
    virtual int msiShowDialog();
    virtual int msiMessage(unsigned int type, const QString& msg);

private:
    // Messages name the component by its tokens ("{display_name}").
    QString expanded(const QString& text);
    void mergeProperties(TStpMsiDatabase* database, TKycSymbolTable& into);

    bool progressForward_ = true;
    bool progressScripting_ = false;
    bool progressUsesActionData_ = false;
    int progressTotal_ = 100;
    int progressPosition_ = 0;
    int progressStep_ = 1;
    TKycSymbolTable packageProperties_;
    bool propertiesLoaded_ = false;
    TStpMsiDatabase* package_ = nullptr;
};

// Handed to Windows Installer as its external user-interface handler; the
// context is the handler.
int stpMsiExternalUiHandler(void* context, MSIUINT messageType, const char16_t* message);
