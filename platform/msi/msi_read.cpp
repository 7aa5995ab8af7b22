// Reading packages: databases, views, records and summary information on
// libmsi, plus the error record and record formatting.
#include "platform/msi/msi_export.h"
#include "platform/msi/msi_functions.h"
#include "platform/msi/msi_handles.h"
#include "platform/msi/msi_package_open.h"
#include "platform/msi/msi_text.h"

#include <libmsi.h>

#include <cstdio>

using namespace msi;

namespace {

MSIUINT fail(MSIUINT code, GError* error)
{
    setLastError(code, error ? error->message : "");
    if (error)
        g_error_free(error);
    return code;
}

std::unique_ptr<RecordObject> copyRecord(LibmsiRecord* record)
{
    auto copy = std::make_unique<RecordObject>();
    const guint count = libmsi_record_get_field_count(record);
    copy->fields.resize(count + 1);
    for (guint i = 1; i <= count; ++i) {
        if (libmsi_record_is_null(record, i))
            continue;
        gchar* text = libmsi_record_get_string(record, i);
        copy->fields[i] = text ? text : "";
        g_free(text);
    }
    return copy;
}

// Windows file time: 100 ns ticks since 1601.
MSIFILETIME fileTime(guint64 ticks)
{
    return MSIFILETIME{static_cast<MSIDWORD>(ticks & 0xFFFFFFFFu), static_cast<MSIDWORD>(ticks >> 32)};
}

}  // namespace

QM_MSI_EXPORT MSIUINT MsiOpenDatabaseW(const char16_t* path, const char16_t* persist, MSIHANDLE* database)
{
    if (!path || !database)
        return kInvalidParameter;
    const auto mode = reinterpret_cast<std::uintptr_t>(persist);
    // The installer only reads packages; writing modes are refused.
    if (mode != kOpenReadOnly)
        return fail(kInvalidParameter, nullptr);
    const std::string file = fileName(path);
    GError* error = nullptr;
    LibmsiDatabase* opened = openPackageDatabase(file, &error);
    if (!opened)
        return fail(kInstallPackageOpenFailed, error);
    auto object = std::make_unique<DatabaseObject>();
    object->database = opened;
    object->path = file;
    *database = addHandle(std::move(object));
    return kSuccess;
}

QM_MSI_EXPORT int MsiGetDatabaseState(MSIHANDLE database)
{
    return handleObject<DatabaseObject>(database) ? kDbStateRead : kDbStateError;
}

QM_MSI_EXPORT MSIUINT MsiDatabaseOpenViewW(MSIHANDLE database, const char16_t* query, MSIHANDLE* view)
{
    auto* db = handleObject<DatabaseObject>(database);
    if (!db)
        return kInvalidHandle;
    if (!query || !view)
        return kInvalidParameter;
    GError* error = nullptr;
    LibmsiQuery* made = libmsi_query_new(db->database, toUtf8(query).c_str(), &error);
    if (!made)
        return fail(kBadQuerySyntax, error);
    auto object = std::make_unique<ViewObject>();
    object->query = made;
    *view = addHandle(std::move(object));
    return kSuccess;
}

QM_MSI_EXPORT MSIUINT MsiViewExecute(MSIHANDLE view, MSIHANDLE record)
{
    auto* v = handleObject<ViewObject>(view);
    if (!v)
        return kInvalidHandle;
    // Parameter records are not needed by the installer's queries.
    if (record != 0)
        return kInvalidParameter;
    GError* error = nullptr;
    if (!libmsi_query_execute(v->query, nullptr, &error))
        return fail(kFunctionFailed, error);
    return kSuccess;
}

QM_MSI_EXPORT MSIUINT MsiViewFetch(MSIHANDLE view, MSIHANDLE* record)
{
    auto* v = handleObject<ViewObject>(view);
    if (!v)
        return kInvalidHandle;
    if (!record)
        return kInvalidParameter;
    GError* error = nullptr;
    LibmsiRecord* fetched = libmsi_query_fetch(v->query, &error);
    if (!fetched) {
        if (error)
            return fail(kFunctionFailed, error);
        return kNoMoreItems;
    }
    *record = addHandle(copyRecord(fetched));
    g_object_unref(fetched);
    return kSuccess;
}

QM_MSI_EXPORT MSIUINT MsiViewClose(MSIHANDLE view)
{
    auto* v = handleObject<ViewObject>(view);
    if (!v)
        return kInvalidHandle;
    libmsi_query_close(v->query, nullptr);
    return kSuccess;
}

QM_MSI_EXPORT MSIUINT MsiRecordGetStringW(MSIHANDLE record, MSIUINT field, char16_t* buffer, MSIDWORD* size)
{
    auto* r = handleObject<RecordObject>(record);
    if (!r)
        return kInvalidHandle;
    const std::string text = field < r->fields.size() ? r->fields[field] : std::string();
    return copyOut(text, buffer, size);
}

QM_MSI_EXPORT MSIUINT MsiRecordClearData(MSIHANDLE record)
{
    auto* r = handleObject<RecordObject>(record);
    if (!r)
        return kInvalidHandle;
    for (std::string& field : r->fields)
        field.clear();
    return kSuccess;
}

QM_MSI_EXPORT MSIUINT MsiCloseHandle(MSIHANDLE handle)
{
    // Closing 0 is allowed and does nothing.
    if (handle == 0 || closeHandle(handle))
        return kSuccess;
    return kInvalidHandle;
}

QM_MSI_EXPORT MSIUINT MsiCloseAllHandles()
{
    closeAllHandles();
    return kSuccess;
}

QM_MSI_EXPORT MSIHANDLE MsiGetLastErrorRecord()
{
    std::unique_ptr<RecordObject> record = takeLastError();
    return record ? addHandle(std::move(record)) : 0;
}

// Field 0 is the template with [n] standing for field n; without a template
// the fields are listed as "1: a 2: b ".
QM_MSI_EXPORT MSIUINT MsiFormatRecordW(MSIHANDLE, MSIHANDLE record, char16_t* buffer, MSIDWORD* size)
{
    auto* r = handleObject<RecordObject>(record);
    if (!r)
        return kInvalidHandle;
    std::string text;
    const std::string& pattern = r->fields.empty() ? std::string() : r->fields[0];
    if (pattern.empty()) {
        for (size_t i = 1; i < r->fields.size(); ++i)
            text += std::to_string(i) + ": " + r->fields[i] + " ";
    } else {
        for (size_t i = 0; i < pattern.size(); ++i) {
            const size_t close = pattern[i] == '[' ? pattern.find(']', i) : std::string::npos;
            if (close != std::string::npos) {
                const std::string inner = pattern.substr(i + 1, close - i - 1);
                if (!inner.empty() && inner.find_first_not_of("0123456789") == std::string::npos && inner.size() < 6) {
                    const size_t index = std::stoul(inner);
                    text += index < r->fields.size() ? r->fields[index] : std::string();
                    i = close;
                    continue;
                }
            }
            text += pattern[i];
        }
    }
    return copyOut(text, buffer, size);
}

QM_MSI_EXPORT MSIUINT MsiGetSummaryInformationW(MSIHANDLE database, const char16_t* path, MSIUINT updateCount,
                                                MSIHANDLE* summary)
{
    if (!summary)
        return kInvalidParameter;
    LibmsiDatabase* source = nullptr;
    LibmsiDatabase* own = nullptr;
    if (auto* db = handleObject<DatabaseObject>(database)) {
        source = db->database;
    } else if (database == 0 && path) {
        GError* error = nullptr;
        own = openPackageDatabase(fileName(path), &error);
        if (!own)
            return fail(kInstallPackageOpenFailed, error);
        source = own;
    } else {
        return kInvalidHandle;
    }
    GError* error = nullptr;
    LibmsiSummaryInfo* info = libmsi_summary_info_new(source, updateCount, &error);
    if (own)
        g_object_unref(own);
    if (!info)
        return fail(kFunctionFailed, error);
    auto object = std::make_unique<SummaryObject>();
    object->summary = info;
    *summary = addHandle(std::move(object));
    return kSuccess;
}

QM_MSI_EXPORT MSIUINT MsiSummaryInfoGetPropertyW(MSIHANDLE summary, MSIUINT property, MSIUINT* type, int* value,
                                                 MSIFILETIME* time, char16_t* buffer, MSIDWORD* size)
{
    auto* s = handleObject<SummaryObject>(summary);
    if (!s)
        return kInvalidHandle;
    if (property > LIBMSI_PROPERTY_SECURITY)
        return kUnknownProperty;
    const auto id = static_cast<LibmsiProperty>(property);
    GError* error = nullptr;
    const LibmsiPropertyType kind = libmsi_summary_info_get_property_type(s->summary, id, &error);
    if (error) {
        g_error_free(error);
        if (type)
            *type = kVtEmpty;
        return kSuccess;
    }
    switch (kind) {
    case LIBMSI_PROPERTY_TYPE_INT:
        if (type)
            *type = property == LIBMSI_PROPERTY_CODEPAGE ? kVtI2 : kVtI4;
        if (value)
            *value = libmsi_summary_info_get_int(s->summary, id, nullptr);
        return kSuccess;
    case LIBMSI_PROPERTY_TYPE_STRING: {
        if (type)
            *type = kVtLpstr;
        const gchar* text = libmsi_summary_info_get_string(s->summary, id, nullptr);
        return copyOut(text ? text : "", buffer, size);
    }
    case LIBMSI_PROPERTY_TYPE_FILETIME:
        if (type)
            *type = kVtFiletime;
        if (time)
            *time = fileTime(libmsi_summary_info_get_filetime(s->summary, id, nullptr));
        return kSuccess;
    default:
        if (type)
            *type = kVtEmpty;
        return kSuccess;
    }
}

QM_MSI_EXPORT MSIUINT MsiSummaryInfoPersist(MSIHANDLE summary)
{
    // Packages are opened read-only; there is nothing to write back.
    return handleObject<SummaryObject>(summary) ? kFunctionFailed : kInvalidHandle;
}

QM_MSI_EXPORT MSIUINT MsiEnableLogW(MSIDWORD, const char16_t*, MSIDWORD) { return kSuccess; }
