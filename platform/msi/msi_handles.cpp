/*
 * Keeps the objects behind handles in one mutex-protected table and the last error in a separate
 * slot for each thread. The table owns its objects; lookups lend out plain pointers that closing
 * the handle ends.
 */
#include "platform/msi/msi_handles.h"

#include <libmsi.h>

#include <map>

namespace msi {

namespace {

struct Table {
    std::mutex lock;
    std::map<MSIHANDLE, std::unique_ptr<HandleObject>> objects;
    MSIHANDLE next = 1;
};

Table& table()
{
    static Table instance;
    return instance;
}

thread_local std::unique_ptr<RecordObject> lastError;

}  // namespace

DatabaseObject::~DatabaseObject()
{
    if (database)
        g_object_unref(database);
}

ViewObject::~ViewObject()
{
    if (query)
        g_object_unref(query);
}

SummaryObject::~SummaryObject()
{
    if (summary)
        g_object_unref(summary);
}

MSIHANDLE addHandle(std::unique_ptr<HandleObject> object)
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    // 0 is never a handle, even after the counter wraps.
    while (t.next == 0 || t.objects.count(t.next))
        ++t.next;
    const MSIHANDLE handle = t.next++;
    t.objects[handle] = std::move(object);
    return handle;
}

HandleObject* findHandle(MSIHANDLE handle)
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.objects.find(handle);
    // The lock covers the lookup alone, not the later use of the pointer.
    return it == t.objects.end() ? nullptr : it->second.get();
}

bool closeHandle(MSIHANDLE handle)
{
    // Declared before the guard and so destroyed after it: the object's destructor runs with the
    // table unlocked.
    std::unique_ptr<HandleObject> doomed;
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.objects.find(handle);
    if (it == t.objects.end())
        return false;
    doomed = std::move(it->second);
    t.objects.erase(it);
    return true;
}

void closeAllHandles()
{
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.objects.clear();
}

void setLastError(MSIUINT code, const std::string& text)
{
    lastError = std::make_unique<RecordObject>();
    // Field 0 is the template, as in the installer's own error records.
    lastError->fields = {"[1]: [2]", std::to_string(code), text};
}

// Leaves the slot empty, so a second call without a new error gives null.
std::unique_ptr<RecordObject> takeLastError() { return std::move(lastError); }

}  // namespace msi
