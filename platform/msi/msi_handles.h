#pragma once
// The objects behind Windows Installer handles: one process-wide table that
// hands out small numbers, as the installer expects, and owns what they name.
#include "platform/msi/msi_api.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct _LibmsiDatabase;
struct _LibmsiQuery;
struct _LibmsiSummaryInfo;

namespace msi {

struct HandleObject {
    virtual ~HandleObject() = default;
};

struct DatabaseObject : HandleObject {
    ~DatabaseObject() override;
    _LibmsiDatabase* database = nullptr;
    std::string path;
};

struct ViewObject : HandleObject {
    ~ViewObject() override;
    _LibmsiQuery* query = nullptr;
};

// Fields as text, field 0 first; a null field is an empty text.
struct RecordObject : HandleObject {
    std::vector<std::string> fields;
};

struct SummaryObject : HandleObject {
    ~SummaryObject() override;
    _LibmsiSummaryInfo* summary = nullptr;
};

struct ProductObject : HandleObject {
    std::string productCode;
};

MSIHANDLE addHandle(std::unique_ptr<HandleObject> object);
// The object of a handle when it is of that kind, else null. The object
// stays valid until its handle is closed; the installer closes handles on
// its one thread.
template <class T>
T* handleObject(MSIHANDLE handle);
bool closeHandle(MSIHANDLE handle);
void closeAllHandles();

HandleObject* findHandle(MSIHANDLE handle);

template <class T>
T* handleObject(MSIHANDLE handle)
{
    return dynamic_cast<T*>(findHandle(handle));
}

// The record of the last failure of this thread, taken by MsiGetLastErrorRecord.
void setLastError(MSIUINT code, const std::string& text);
std::unique_ptr<RecordObject> takeLastError();

}  // namespace msi
