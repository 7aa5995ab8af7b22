#pragma once
// "msiRuntime": brings Windows Installer up to the version the packages
// need by running its redistributable, then points the shared library at
// the new installation.
#include "installer/libraries/setup/stp_handler.h"

#include <QPair>

class QProcess;

class TStpInstMsiHandler : public TStpHandler {
    Q_OBJECT
public:
    TStpInstMsiHandler(TKycXmlNode* component, TStpManager* manager);

    static TStpHandler* create(TStpManager* manager, TKycXmlNode* component);
    static void registerFactory();

    QString factoryName() const override { return QStringLiteral("msiRuntime"); }
    QString installer() const { return installer_; }
    QString commandLine() const { return commandLine_; }

    static QString installedMsiPath();
    // The version the library file reports, empty when it reports none.
    QString msiFileVersion(const QString& file);
    // Major and minor compared as numbers, so 3.10 comes after 3.9; (0, 0)
    // when the text is not a version.
    static QPair<int, int> runtimeVersion(const QString& text);

public slots:
    bool setup() override;
    STP::eStatus status() override;
    bool remove() override { return false; }
    void abort() override {}

private:
    QPair<int, int> required() const;
    bool finish();

    QProcess* process_ = nullptr;
    QString installer_;
    QString commandLine_;
    QString requiredVersion_;
};
