#pragma once
// Windows Installer reached through its library, loaded by name at run time
// and resolved function by function on every call. "msi.dll" names our
// stand-in libqmmsi.so beside the installer.
#include "platform/msi/msi_api.h"

#include <QObject>
#include <QString>

class TStpMsiLibrary;

// Reference-counted base of the library and the objects read through it;
// it also turns Windows Installer results into log lines.
class TStpMsiBase : public QObject {
    Q_OBJECT
public:
    TStpMsiBase(TStpMsiBase* library, QObject* parent = nullptr, const char* name = nullptr);
    ~TStpMsiBase() override;

    void ref() { ++references_; }
    void release();
    int references() const { return references_; }

    virtual TStpMsiBase* library() { return library_; }
    virtual void open() = 0;
    virtual void close() = 0;

    QString errorText(MSIUINT result);
    MSIUINT check(MSIUINT result, const QString& label);
    MSIUINT closeHandle(MSIHANDLE handle, const QString& name);

public slots:
    void libraryClosing() {}
    void libraryOpened() {}

protected:
    TStpMsiLibrary* msi();

private:
    TStpMsiBase* library_;
    int references_ = 1;
};

class TStpMsiLibrary : public TStpMsiBase {
    Q_OBJECT
public:
    explicit TStpMsiLibrary(const QString& path = QString());
    ~TStpMsiLibrary() override;

    TStpMsiBase* library() override { return this; }
    void open() override;
    void close() override;
    void reload(const QString& path);
    void* resolve(const char* name);
    QString path() const { return path_; }
    bool isLoaded() const { return module_ != nullptr; }
    // The file a library path loads: backslashes become slashes, a Windows
    // library name its stand-in, and a bare name is looked for beside the
    // installer.
    static QString loadablePath(const QString& path);

    MSIUINT MsiOpenDatabaseW(const char16_t* path, const char16_t* persist, MSIHANDLE* database);
    int MsiGetDatabaseState(MSIHANDLE database);
    MSIUINT MsiDatabaseOpenViewW(MSIHANDLE database, const char16_t* query, MSIHANDLE* view);
    MSIUINT MsiViewExecute(MSIHANDLE view, MSIHANDLE record);
    MSIUINT MsiViewFetch(MSIHANDLE view, MSIHANDLE* record);
    MSIUINT MsiViewClose(MSIHANDLE view);
    MSIUINT MsiRecordGetStringW(MSIHANDLE record, MSIUINT field, char16_t* buffer, MSIDWORD* size);
    MSIUINT MsiRecordClearData(MSIHANDLE record);
    MSIUINT MsiCloseHandle(MSIHANDLE handle);
    MSIUINT MsiCloseAllHandles();
    MSIHANDLE MsiGetLastErrorRecord();
    MSIUINT MsiFormatRecordW(MSIHANDLE install, MSIHANDLE record, char16_t* buffer, MSIDWORD* size);
    MSIUINT MsiGetSummaryInformationW(MSIHANDLE database, const char16_t* path, MSIUINT updateCount,
                                      MSIHANDLE* summary);
    MSIUINT MsiSummaryInfoGetPropertyW(MSIHANDLE summary, MSIUINT property, MSIUINT* type, int* value,
                                       MSIFILETIME* time, char16_t* buffer, MSIDWORD* size);
    MSIUINT MsiSummaryInfoPersist(MSIHANDLE summary);
    int MsiQueryProductStateW(const char16_t* product);
    MSIUINT MsiOpenProductW(const char16_t* product, MSIHANDLE* handle);
    MSIUINT MsiGetProductPropertyW(MSIHANDLE product, const char16_t* property, char16_t* buffer, MSIDWORD* size);
    int MsiSetInternalUI(int level, void** window);
    INSTALLUI_HANDLERW MsiSetExternalUIW(INSTALLUI_HANDLERW handler, MSIDWORD filter, void* context);
    MSIUINT MsiInstallProductW(const char16_t* package, const char16_t* commandLine);
    MSIUINT MsiApplyPatchW(const char16_t* patch, const char16_t* installPackage, int installType,
                           const char16_t* commandLine);
    MSIUINT MsiEnableLogW(MSIDWORD mode, const char16_t* file, MSIDWORD attributes);

signals:
    void closing();
    void opened();

private:
    template <class Function, class Result, class... Args>
    Result call(const char* name, Result fallback, Args... args);

    void* module_ = nullptr;
    QString path_;
};

// The process-wide library for "msi.dll", made on first use.
TStpMsiLibrary* stpMsiLibrary();
