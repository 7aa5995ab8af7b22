#pragma once
// Finds executables by name along a search path (":"-separated; an empty
// part names the current folder) and, when asked, under the registered
// application paths of the registry store.
#include "installer/libraries/io/file_list.h"

#include <QObject>
#include <QStringList>

class TKycFileLocator : public QObject {
    Q_OBJECT
public:
    TKycFileLocator(TKycFileList* list, QObject* parent = nullptr) : QObject(parent), list_(list) {}

public slots:
    // The number of entries added.
    virtual int search() = 0;

public:
    virtual void found(TKycFile* entry) { Q_UNUSED(entry); }
    TKycFileList* list() const { return list_; }

private:
    TKycFileList* list_;
};

class TKycExecutableLocator : public TKycFileLocator {
    Q_OBJECT
public:
    TKycExecutableLocator(TKycExecutableList* list, const QString& name, QObject* parent = nullptr);

    int search() override;
    void found(TKycFile* entry) override;

    void setSearchPath(const QString& path) { searchPath_ = path; }
    void setSearchPath(const QStringList& folders) { searchPath_ = folders.join(QLatin1Char(':')); }
    QString searchPath() const { return searchPath_; }
    void setUseAppPaths(bool use) { useAppPaths_ = use; }
    bool useAppPaths() const { return useAppPaths_; }
    void setProcessKind(const QString& kind) { processKind_ = kind; }
    QString processKind() const { return processKind_; }
    void setLabelText(const QString& text) { labelText_ = text; }
    QString labelText() const { return labelText_; }

private:
    int searchAppPaths();

    QString name_;
    QString processKind_;
    QString labelText_;
    QString searchPath_;
    bool useAppPaths_ = false;
};

// The folder of the running program; empty when it cannot be found.
QString kycAppPath();
