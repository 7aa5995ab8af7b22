#include "installer/libraries/payload/package_context.h"

#include <cstring>
#include <new>

#include "installer/libraries/payload/guarded_memory.h"
#include "installer/libraries/payload/package_format.h"
#include "installer/libraries/payload/payload_log.h"
#include "installer/libraries/payload/safe_names.h"
#include "installer/libraries/payload/text_encodings.h"

namespace payload {
namespace {

constexpr std::size_t kTableBuckets = 17;

void releaseValues(HashTable* table)
{
    for (HashIterator it = hashBegin(table); it != hashEnd(table); it = hashNext(it))
        guardedRelease(hashValueAt(it));
    hashClear(table);
}

std::uint8_t* lookup(const HashTable* table, const char* text, int encoding)
{
    PayloadString* key = pstrNewFrom(text, kTerminated, encoding);
    std::uint8_t* record = key ? static_cast<std::uint8_t*>(hashValue(table, key)) : nullptr;
    pstrFree(key);
    return record;
}

std::uint8_t* newRecord(int size, const PayloadString* name)
{
    std::uint8_t* record = static_cast<std::uint8_t*>(guardedAllocate(size));
    if (!record)
        return nullptr;
    format::putI32(record, 0, size);
    format::putU16(record, 4, format::kVersion);
    format::putText(record, 8, format::kNameWidth, name);
    return record;
}

}  // namespace

PackageContext* contextCreate(const PayloadString* marker)
{
    void* memory = guardedAllocate(sizeof(PackageContext));
    if (!memory)
        return nullptr;
    PackageContext* c = new (memory) PackageContext{};
    c->stubName = pstrNew();
    c->marker = pstrCopy(marker);
    c->packageText = pstrNew();
    c->packagePath = pstrNew();
    c->stubSearchPath = pstrNewAscii(".");
    c->groups = hashCreate(kTableBuckets, stringKeyTraits());
    c->files = hashCreate(kTableBuckets, stringKeyTraits());
    return c;
}

void contextReset(PackageContext* c)
{
    releaseValues(c->groups);
    releaseValues(c->files);
    pstrClear(c->stubName);
    pstrClear(c->packageText);
    c->isOpen = false;
    guardedRelease(c->trailer);
    c->trailer = nullptr;
}

void contextDestroy(PackageContext* c)
{
    if (!c)
        return;
    contextReset(c);
    hashDestroy(c->groups);
    hashDestroy(c->files);
    pstrFree(c->stubName);
    pstrFree(c->marker);
    pstrFree(c->packageText);
    pstrFree(c->packagePath);
    pstrFree(c->stubSearchPath);
    guardedRelease(c->customData);
    guardedRelease(c);
}

std::uint8_t* findGroup(const PackageContext* c, const char* utf8Name) { return lookup(c->groups, utf8Name, kUtf8); }
std::uint8_t* findFile(const PackageContext* c, const char* asciiName) { return lookup(c->files, asciiName, kAscii7); }

int addGroup(PackageContext* c, const PayloadString* name, const PayloadString* directory, const PayloadString* parent,
             std::int32_t mode, std::int32_t flags)
{
    if (hashContains(c->groups, name))
        return kAlreadyExists;
    std::uint8_t* record = newRecord(format::kGroupRecordSize, name);
    if (!record)
        return kLogged;
    format::putText(record, format::group::kDirectory, format::kPathWidth, directory);
    format::putText(record, format::group::kParent, format::kNameWidth, parent);
    format::putI32(record, format::group::kMode, mode ? mode : format::kDefaultGroupMode);
    format::putI32(record, format::group::kFlags, flags);
    hashInsert(c->groups, name, record);
    return kOk;
}

int addFile(PackageContext* c, const PayloadString* name, const PayloadString* path, const PayloadString* group,
            std::int32_t flags)
{
    PayloadString* groupName = pstrIsEmpty(group) ? pstrNewAscii("default") : pstrCopy(group);
    if (!hashContains(c->groups, groupName))
        addGroup(c, groupName, nullptr, nullptr, 0, 0);
    int result = kAlreadyExists;
    if (!hashContains(c->files, name)) {
        std::uint8_t* record = newRecord(format::kFileRecordSize, name);
        if (record) {
            format::putText(record, format::file::kGroup, format::kNameWidth, groupName);
            format::putText(record, format::file::kSourcePath, format::kPathWidth, pstrIsEmpty(path) ? name : path);
            format::putI32(record, format::file::kFlags, flags);
            hashInsert(c->files, name, record);
        }
        result = record ? kOk : kLogged;
    }
    pstrFree(groupName);
    return result;
}

void reportProgress(const PackageContext* c, const char* format, ...)
{
    if (!c->callback)
        return;
    va_list args;
    va_start(args, format);
    c->callback(c->callbackObject, 0, format, args);
    va_end(args);
}

}  // namespace payload
