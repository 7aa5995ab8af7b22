#include "installer/libraries/msi/stp_msi_library.h"

#include "installer/libraries/io/file_locator.h"
#include "installer/libraries/plugin/log.h"

#include <QDir>
#include <QFileInfo>
#include <QVector>

#include <dlfcn.h>

#include <cstring>

namespace {

// Windows library names and the files that stand in for them.
struct SLibraryName {
    const char* windows;
    const char* here;
};
const SLibraryName kLibraryNames[] = {
    {"msi.dll", "libqmmsi.so"},
};

// The C library's text for a system error code, empty when it has none.
QString systemText(MSIUINT code)
{
    char buffer[256];
    const QString text = QString::fromLocal8Bit(strerror_r(static_cast<int>(code), buffer, sizeof buffer));
    return text.startsWith(QLatin1String("Unknown error")) ? QString() : text;
}

QString utf16(const char16_t* text, MSIDWORD length) { return QString::fromUtf16(text, static_cast<int>(length)); }

}  // namespace

TStpMsiBase::TStpMsiBase(TStpMsiBase* library, QObject* parent, const char* name) : QObject(parent), library_(library)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (library_) {
        library_->ref();
        connect(library_, SIGNAL(opened()), this, SLOT(libraryOpened()));
        connect(library_, SIGNAL(closing()), this, SLOT(libraryClosing()));
    }
}

TStpMsiBase::~TStpMsiBase()
{
    if (library_) {
        disconnect(library_, nullptr, this, nullptr);
        library_->release();
    }
}

void TStpMsiBase::release()
{
    if (--references_ > 0)
        return;
    if (!library_)
        kycLog(QStringLiteral("base has no library!"));
    // The destructor gives the library reference back.
    delete this;
}

TStpMsiLibrary* TStpMsiBase::msi() { return static_cast<TStpMsiLibrary*>(library()); }

QString TStpMsiBase::errorText(MSIUINT result)
{
    QString text;
    if (result == 0) {
        const MSIHANDLE record = msi()->MsiGetLastErrorRecord();
        if (record != 0) {
            MSIDWORD size = 0;
            char16_t empty[1] = {0};
            if (msi()->MsiFormatRecordW(0, record, empty, &size) == msi::kMoreData) {
                QVector<char16_t> buffer(static_cast<int>(size) + 1);
                MSIDWORD room = size + 1;
                if (msi()->MsiFormatRecordW(0, record, buffer.data(), &room) == 0)
                    text = utf16(buffer.data(), room);
            }
            msi()->MsiCloseHandle(record);
        }
    } else {
        text = systemText(result);
    }
    if (text.isEmpty() && result != 0)
        text = QStringLiteral("Unknown error : %1").arg(result);
    return text;
}

MSIUINT TStpMsiBase::check(MSIUINT result, const QString& label)
{
    const QString text = errorText(result);
    if (!text.isEmpty() || result != 0)
        kycLog(QStringLiteral("%1 : %2").arg(label, text));
    return result;
}

MSIUINT TStpMsiBase::closeHandle(MSIHANDLE handle, const QString& name)
{
    return check(msi()->MsiCloseHandle(handle), QStringLiteral("Could not close handle (%1)").arg(name));
}

TStpMsiLibrary::TStpMsiLibrary(const QString& path)
    : TStpMsiBase(nullptr), path_(path.isEmpty() ? QStringLiteral("msi.dll") : path)
{}

TStpMsiLibrary::~TStpMsiLibrary()
{
    if (module_)
        dlclose(module_);
}

QString TStpMsiLibrary::loadablePath(const QString& path)
{
    QString file = path;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(file);
    QString name = info.fileName();
    for (const SLibraryName& entry : kLibraryNames)
        if (name.compare(QLatin1String(entry.windows), Qt::CaseInsensitive) == 0)
            name = QString::fromLatin1(entry.here);
    if (!file.contains(QLatin1Char('/')))
        return QDir(kycAppPath()).filePath(name);
    return QDir(info.path()).filePath(name);
}

void TStpMsiLibrary::open()
{
    if (!module_) {
        module_ = dlopen(QFile::encodeName(loadablePath(path_)).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module_)
            kycLogError(QStringLiteral("could not load library %1").arg(path_));
    }
    emit opened();
}

void TStpMsiLibrary::close()
{
    if (!module_)
        return;
    emit closing();
    if (dlclose(module_) == 0)
        module_ = nullptr;
    else
        kycLogError(QStringLiteral("Could not unload library %1").arg(path_));
}

void TStpMsiLibrary::reload(const QString& path)
{
    close();
    path_ = path;
    open();
}

void* TStpMsiLibrary::resolve(const char* name)
{
    open();
    if (!module_)
        return nullptr;
    return dlsym(module_, name);
}

template <class Function, class Result, class... Args>
Result TStpMsiLibrary::call(const char* name, Result fallback, Args... args)
{
    auto function = reinterpret_cast<Function>(resolve(name));
    if (!function) {
        kycLogError(QStringLiteral("Could not resolve function: %1 in library: %2").arg(QLatin1String(name), path_));
        return fallback;
    }
    return function(args...);
}

constexpr MSIUINT kNotCalled = msi::kFunctionNotCalled;

MSIUINT TStpMsiLibrary::MsiOpenDatabaseW(const char16_t* path, const char16_t* persist, MSIHANDLE* database)
{
    return call<PFN_MsiOpenDatabaseW>("MsiOpenDatabaseW", kNotCalled, path, persist, database);
}

int TStpMsiLibrary::MsiGetDatabaseState(MSIHANDLE database)
{
    return call<PFN_MsiGetDatabaseState>("MsiGetDatabaseState", msi::kDbStateError, database);
}

MSIUINT TStpMsiLibrary::MsiDatabaseOpenViewW(MSIHANDLE database, const char16_t* query, MSIHANDLE* view)
{
    return call<PFN_MsiDatabaseOpenViewW>("MsiDatabaseOpenViewW", kNotCalled, database, query, view);
}

MSIUINT TStpMsiLibrary::MsiViewExecute(MSIHANDLE view, MSIHANDLE record)
{
    return call<PFN_MsiViewExecute>("MsiViewExecute", kNotCalled, view, record);
}

MSIUINT TStpMsiLibrary::MsiViewFetch(MSIHANDLE view, MSIHANDLE* record)
{
    return call<PFN_MsiViewFetch>("MsiViewFetch", kNotCalled, view, record);
}

MSIUINT TStpMsiLibrary::MsiViewClose(MSIHANDLE view)
{
    return call<PFN_MsiViewClose>("MsiViewClose", kNotCalled, view);
}

MSIUINT TStpMsiLibrary::MsiRecordGetStringW(MSIHANDLE record, MSIUINT field, char16_t* buffer, MSIDWORD* size)
{
    return call<PFN_MsiRecordGetStringW>("MsiRecordGetStringW", kNotCalled, record, field, buffer, size);
}

MSIUINT TStpMsiLibrary::MsiRecordClearData(MSIHANDLE record)
{
    return call<PFN_MsiRecordClearData>("MsiRecordClearData", kNotCalled, record);
}

MSIUINT TStpMsiLibrary::MsiCloseHandle(MSIHANDLE handle)
{
    return call<PFN_MsiCloseHandle>("MsiCloseHandle", kNotCalled, handle);
}

MSIUINT TStpMsiLibrary::MsiCloseAllHandles() { return call<PFN_MsiCloseAllHandles>("MsiCloseAllHandles", kNotCalled); }

MSIHANDLE TStpMsiLibrary::MsiGetLastErrorRecord()
{
    return call<PFN_MsiGetLastErrorRecord>("MsiGetLastErrorRecord", MSIHANDLE{0});
}

MSIUINT TStpMsiLibrary::MsiFormatRecordW(MSIHANDLE install, MSIHANDLE record, char16_t* buffer, MSIDWORD* size)
{
    return call<PFN_MsiFormatRecordW>("MsiFormatRecordW", kNotCalled, install, record, buffer, size);
}

MSIUINT TStpMsiLibrary::MsiGetSummaryInformationW(MSIHANDLE database, const char16_t* path, MSIUINT updateCount,
                                                  MSIHANDLE* summary)
{
    return call<PFN_MsiGetSummaryInformationW>("MsiGetSummaryInformationW", kNotCalled, database, path, updateCount,
                                               summary);
}

MSIUINT TStpMsiLibrary::MsiSummaryInfoGetPropertyW(MSIHANDLE summary, MSIUINT property, MSIUINT* type, int* value,
                                                   MSIFILETIME* time, char16_t* buffer, MSIDWORD* size)
{
    return call<PFN_MsiSummaryInfoGetPropertyW>("MsiSummaryInfoGetPropertyW", kNotCalled, summary, property, type,
                                                value, time, buffer, size);
}

MSIUINT TStpMsiLibrary::MsiSummaryInfoPersist(MSIHANDLE summary)
{
    return call<PFN_MsiSummaryInfoPersist>("MsiSummaryInfoPersist", kNotCalled, summary);
}

int TStpMsiLibrary::MsiQueryProductStateW(const char16_t* product)
{
    return call<PFN_MsiQueryProductStateW>("MsiQueryProductStateW", msi::kInstallStateUnknown, product);
}

MSIUINT TStpMsiLibrary::MsiOpenProductW(const char16_t* product, MSIHANDLE* handle)
{
    return call<PFN_MsiOpenProductW>("MsiOpenProductW", kNotCalled, product, handle);
}

MSIUINT TStpMsiLibrary::MsiGetProductPropertyW(MSIHANDLE product, const char16_t* property, char16_t* buffer,
                                               MSIDWORD* size)
{
    return call<PFN_MsiGetProductPropertyW>("MsiGetProductPropertyW", kNotCalled, product, property, buffer, size);
}

int TStpMsiLibrary::MsiSetInternalUI(int level, void** window)
{
    return call<PFN_MsiSetInternalUI>("MsiSetInternalUI", msi::kUiLevelNoChange, level, window);
}

INSTALLUI_HANDLERW TStpMsiLibrary::MsiSetExternalUIW(INSTALLUI_HANDLERW handler, MSIDWORD filter, void* context)
{
    return call<PFN_MsiSetExternalUIW>("MsiSetExternalUIW", INSTALLUI_HANDLERW{nullptr}, handler, filter, context);
}

MSIUINT TStpMsiLibrary::MsiInstallProductW(const char16_t* package, const char16_t* commandLine)
{
    return call<PFN_MsiInstallProductW>("MsiInstallProductW", kNotCalled, package, commandLine);
}

MSIUINT TStpMsiLibrary::MsiApplyPatchW(const char16_t* patch, const char16_t* installPackage, int installType,
                                       const char16_t* commandLine)
{
    return call<PFN_MsiApplyPatchW>("MsiApplyPatchW", kNotCalled, patch, installPackage, installType, commandLine);
}

MSIUINT TStpMsiLibrary::MsiEnableLogW(MSIDWORD mode, const char16_t* file, MSIDWORD attributes)
{
    return call<PFN_MsiEnableLogW>("MsiEnableLogW", kNotCalled, mode, file, attributes);
}

TStpMsiLibrary* stpMsiLibrary()
{
    // Kept until the process ends, whoever else holds references.
    static TStpMsiLibrary* library = new TStpMsiLibrary(QStringLiteral("msi.dll"));
    return library;
}
