#pragma once
// "cvdocsinstaller": copies a documentation folder to the destination the
// user chooses on the handler's own pages, with progress per file, and
// records the destination in the registry store.
#include "installer/libraries/setup/stp_handler.h"

#include <QByteArray>

class TStpCorvidDocsHandler : public TStpHandler {
    Q_OBJECT
public:
    TStpCorvidDocsHandler(TKycXmlNode* component, TStpManager* manager);

    static TStpHandler* create(TStpManager* manager, TKycXmlNode* component);
    static void registerFactory();

    QString factoryName() const override { return QStringLiteral("cvdocsinstaller"); }
    void createPages() override;
    virtual QString sourceDir();
    virtual QString destination();
    virtual void registerInstallLocation();

    int getSrcSize();
    int getSrcFileCount();
    QString lastError() const { return lastError_; }
    void setLastError(const QString& text) { lastError_ = text; }
    QString sourceFolder() const { return sourceDir_; }
    int filesCopied() const { return filesCopied_; }
    int fileCount() const { return fileCount_; }

public slots:
    bool setup() override;
    bool remove() override { return false; }
    void abort() override {}
    bool copyDir(const QString& source, const QString& destination);
    bool copyFile(const QString& source, const QString& target);

private:
    int childNumber(const QString& tag, int fallback, const char* caller);

    QString sourceDir_;
    QString destinationDir_;
    int filesCopied_ = 0;
    int fileCount_ = 0;
    QString lastError_;
};
