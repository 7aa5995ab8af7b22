#pragma once
// The Windows Installer entry points as the installer calls them, with
// UTF-16 text as char16_t. libqmmsi.so exports them under these names with C
// linkage; callers load the library at run time and resolve each by name, so
// the function-pointer types below are what they cast to.
#include <cstdint>

using MSIHANDLE = std::uint32_t;
using MSIUINT = std::uint32_t;
using MSIDWORD = std::uint32_t;

struct MSIFILETIME {
    MSIDWORD dwLowDateTime;
    MSIDWORD dwHighDateTime;
};

// Answered to a message: 1 IDOK, 2 IDCANCEL, 0 leaves it to the installer.
using INSTALLUI_HANDLERW = int (*)(void* context, MSIUINT messageType, const char16_t* message);

namespace msi {

constexpr MSIUINT kSuccess = 0;
constexpr MSIUINT kFileNotFound = 2;
constexpr MSIUINT kInvalidHandle = 6;
constexpr MSIUINT kInvalidParameter = 87;
constexpr MSIUINT kMoreData = 234;
constexpr MSIUINT kNoMoreItems = 259;
constexpr MSIUINT kInstallUserExit = 1602;
constexpr MSIUINT kInstallFailure = 1603;
constexpr MSIUINT kUnknownProduct = 1605;
constexpr MSIUINT kUnknownProperty = 1608;
constexpr MSIUINT kBadQuerySyntax = 1615;
constexpr MSIUINT kInstallPackageOpenFailed = 1619;
constexpr MSIUINT kInstallPackageInvalid = 1620;
constexpr MSIUINT kFunctionNotCalled = 1626;
constexpr MSIUINT kFunctionFailed = 1627;
constexpr MSIUINT kPatchTargetNotFound = 1642;
constexpr MSIUINT kPatchPackageInvalid = 1636;
constexpr MSIUINT kProductVersion = 1638;
constexpr MSIUINT kSuccessRebootRequired = 3010;

// Open modes of MsiOpenDatabaseW, handed as the persist pointer's value.
constexpr std::uintptr_t kOpenReadOnly = 0;
constexpr std::uintptr_t kOpenTransact = 1;
constexpr std::uintptr_t kOpenDirect = 2;
constexpr std::uintptr_t kOpenCreate = 3;
constexpr std::uintptr_t kOpenCreateDirect = 4;
constexpr std::uintptr_t kOpenPatchFile = 16;

constexpr int kDbStateError = -1;
constexpr int kDbStateRead = 0;

constexpr int kInstallStateUnknown = -1;
constexpr int kInstallStateAbsent = 2;
constexpr int kInstallStateDefault = 5;

constexpr int kUiLevelNoChange = 0;
constexpr int kUiLevelDefault = 1;
constexpr int kUiLevelNone = 2;
constexpr int kUiLevelFull = 5;

// Summary property value types.
constexpr MSIUINT kVtEmpty = 0;
constexpr MSIUINT kVtI2 = 2;
constexpr MSIUINT kVtI4 = 3;
constexpr MSIUINT kVtLpstr = 30;
constexpr MSIUINT kVtFiletime = 64;

// Message kinds, the top byte of a message type.
constexpr MSIUINT kMessageFatalExit = 0x00000000;
constexpr MSIUINT kMessageError = 0x01000000;
constexpr MSIUINT kMessageWarning = 0x02000000;
constexpr MSIUINT kMessageUser = 0x03000000;
constexpr MSIUINT kMessageInfo = 0x04000000;
constexpr MSIUINT kMessageActionStart = 0x08000000;
constexpr MSIUINT kMessageActionData = 0x09000000;
constexpr MSIUINT kMessageProgress = 0x0A000000;

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

}  // namespace msi

extern "C" {

using PFN_MsiOpenDatabaseW = MSIUINT (*)(const char16_t* path, const char16_t* persist, MSIHANDLE* database);
using PFN_MsiGetDatabaseState = int (*)(MSIHANDLE database);
using PFN_MsiDatabaseOpenViewW = MSIUINT (*)(MSIHANDLE database, const char16_t* query, MSIHANDLE* view);
using PFN_MsiViewExecute = MSIUINT (*)(MSIHANDLE view, MSIHANDLE record);
using PFN_MsiViewFetch = MSIUINT (*)(MSIHANDLE view, MSIHANDLE* record);
using PFN_MsiViewClose = MSIUINT (*)(MSIHANDLE view);
using PFN_MsiRecordGetStringW = MSIUINT (*)(MSIHANDLE record, MSIUINT field, char16_t* buffer, MSIDWORD* size);
using PFN_MsiRecordClearData = MSIUINT (*)(MSIHANDLE record);
using PFN_MsiCloseHandle = MSIUINT (*)(MSIHANDLE handle);
using PFN_MsiCloseAllHandles = MSIUINT (*)();
using PFN_MsiGetLastErrorRecord = MSIHANDLE (*)();
using PFN_MsiFormatRecordW = MSIUINT (*)(MSIHANDLE install, MSIHANDLE record, char16_t* buffer, MSIDWORD* size);
using PFN_MsiGetSummaryInformationW = MSIUINT (*)(MSIHANDLE database, const char16_t* path, MSIUINT updateCount,
                                                  MSIHANDLE* summary);
using PFN_MsiSummaryInfoGetPropertyW = MSIUINT (*)(MSIHANDLE summary, MSIUINT property, MSIUINT* type, int* value,
                                                   MSIFILETIME* time, char16_t* buffer, MSIDWORD* size);
using PFN_MsiSummaryInfoPersist = MSIUINT (*)(MSIHANDLE summary);
using PFN_MsiQueryProductStateW = int (*)(const char16_t* product);
using PFN_MsiOpenProductW = MSIUINT (*)(const char16_t* product, MSIHANDLE* handle);
using PFN_MsiGetProductPropertyW = MSIUINT (*)(MSIHANDLE product, const char16_t* property, char16_t* buffer,
                                               MSIDWORD* size);
using PFN_MsiSetInternalUI = int (*)(int level, void** window);
using PFN_MsiSetExternalUIW = INSTALLUI_HANDLERW (*)(INSTALLUI_HANDLERW handler, MSIDWORD filter, void* context);
using PFN_MsiInstallProductW = MSIUINT (*)(const char16_t* package, const char16_t* commandLine);
// Only kInstallStateAbsent, taking the product away, is supported.
using PFN_MsiConfigureProductW = MSIUINT (*)(const char16_t* product, int installLevel, int installState);
using PFN_MsiApplyPatchW = MSIUINT (*)(const char16_t* patch, const char16_t* installPackage, int installType,
                                       const char16_t* commandLine);
using PFN_MsiEnableLogW = MSIUINT (*)(MSIDWORD mode, const char16_t* file, MSIDWORD attributes);
// In place of a version resource: the file version of this build, "a.b.c.d".
using PFN_QmMsiFileVersion = const char* (*)();

}  // extern "C"
