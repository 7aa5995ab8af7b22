#pragma once
// "instexe": runs an installer program named by the component with its
// command line, waits for it and judges success by its exit code.
#include "installer/libraries/setup/stp_handler.h"

class QProcess;

class TStpInstExeHandler : public TStpHandler {
    Q_OBJECT
public:
    TStpInstExeHandler(TKycXmlNode* component, TStpManager* manager);

    static TStpHandler* create(TStpManager* manager, TKycXmlNode* component);
    static void registerFactory();

    QString factoryName() const override { return QStringLiteral("instexe"); }
    QString installer() const { return installer_; }
    QString commandLine() const { return commandLine_; }

public slots:
    bool setup() override;
    STP::eStatus status() override;
    bool remove() override { return false; }
    void abort() override {}

private:
    bool launchFailed();

    QProcess* process_ = nullptr;
    QString installer_;
    QString commandLine_;
};
