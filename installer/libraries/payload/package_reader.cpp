// Finding a package's trailer and indexing its directory. Every count, offset
// and size is checked against the file before anything is read or allocated.
#include <sys/types.h>
#include <cstring>
#include <vector>

#include "installer/libraries/payload/guarded_memory.h"
#include "installer/libraries/payload/offset_field.h"
#include "installer/libraries/payload/package_context.h"
#include "installer/libraries/payload/package_format.h"
#include "installer/libraries/payload/payload_log.h"
#include "installer/libraries/payload/text_encodings.h"

namespace payload {
namespace {

using namespace format;

bool readAt(std::FILE* f, std::int64_t offset, void* out, std::size_t bytes)
{
    return ::fseeko(f, offset, SEEK_SET) == 0 && std::fread(out, 1, bytes, f) == bytes;
}

bool markerMatches(const std::uint8_t* trailerBytes, const PayloadString* marker)
{
    const void* end = std::memchr(trailerBytes, 0, kMarkerWidth);
    if (!end)
        return false;
    return std::strcmp(reinterpret_cast<const char*>(trailerBytes), pstrText(marker)) == 0;
}

// The trailer's position, or -1: at the end of the file, else where this
// program's offset text says.
std::int64_t findTrailer(std::FILE* f, std::int64_t fileSize, const PayloadString* marker, std::uint8_t* out)
{
    if (fileSize < kTrailerSize)
        return -1;
    if (readAt(f, fileSize - kTrailerSize, out, kTrailerSize) && markerMatches(out, marker))
        return fileSize - kTrailerSize;
    const long offset = ownTrailerOffset();
    if (offset > 0 && offset <= fileSize - kTrailerSize && readAt(f, offset, out, kTrailerSize) &&
        markerMatches(out, marker))
        return offset;
    return -1;
}

int damaged(const char* what) { return payloadLog(kLogError, "Payload directory is damaged: %s\n", what); }

bool recordFits(std::int64_t position, int size, std::int64_t directorySize)
{
    return position >= 0 && position + size <= directorySize;
}

struct DirectoryIndexer {
    PackageContext* context;
    const std::vector<std::uint8_t>& directory;
    std::int64_t dataEnd;    // file data lies before the directory
    std::int32_t filesLeft;  // the trailer's file count bounds every chain

    std::uint8_t* copyRecord(std::int64_t position, int size)
    {
        std::uint8_t* record = static_cast<std::uint8_t*>(guardedAllocate(size));
        if (record)
            std::memcpy(record, directory.data() + position, size);
        return record;
    }

    int indexFile(std::int64_t position)
    {
        if (filesLeft-- <= 0)
            return damaged("more file records than the trailer counts");
        if (!recordFits(position, kFileRecordSize, std::int64_t(directory.size())))
            return damaged("file record outside the directory");
        const std::uint8_t* raw = directory.data() + position;
        const std::int64_t offset = getI32(raw, file::kDataOffset);
        const std::int64_t size = getI32(raw, file::kDataSize);
        if (offset < 0 || size < 0 || offset + size > dataEnd)
            return damaged("file data outside the package");
        PayloadString* key = getText(raw, file::kName, kNameWidth, kAscii7);
        const bool repeated = hashContains(context->files, key);
        std::uint8_t* record = repeated ? nullptr : copyRecord(position, kFileRecordSize);
        if (record) {
            // The run-time flag belongs to this object's unpacks, never to the file.
            putI32(record, file::kFlags, getI32(record, file::kFlags) & ~kCreatedByUnpack);
            hashInsert(context->files, key, record);
        }
        pstrFree(key);
        return repeated ? damaged("file name repeated") : (record ? kOk : kLogged);
    }

    int indexGroup(std::int64_t position)
    {
        if (!recordFits(position, kGroupRecordSize, std::int64_t(directory.size())))
            return damaged("group record outside the directory");
        const std::uint8_t* raw = directory.data() + position;
        PayloadString* key = getText(raw, group::kName, kNameWidth, kUtf8);
        const bool repeated = hashContains(context->groups, key);
        std::uint8_t* record = repeated ? nullptr : copyRecord(position, kGroupRecordSize);
        if (record) {
            putI32(record, group::kFlags, getI32(record, group::kFlags) & ~kCreatedByUnpack);
            hashInsert(context->groups, key, record);
        }
        pstrFree(key);
        if (repeated)
            return damaged("group name repeated");
        if (!record)
            return kLogged;
        std::int64_t filePosition = position + getI32(raw, group::kFirstFile);
        for (std::int32_t i = getI32(raw, group::kFileCount); i > 0; --i) {
            if (const int code = indexFile(filePosition))
                return code;
            const std::int32_t next = getI32(directory.data() + filePosition, file::kNext);
            if (next == 0)
                break;
            filePosition += next;
        }
        return kOk;
    }
};

}  // namespace

int readPackage(PackageContext* c, std::FILE* f)
{
    contextReset(c);
    if (!f)
        return kNoPackage;
    if (::fseeko(f, 0, SEEK_END) != 0)
        return kNoPackage;
    const std::int64_t fileSize = ::ftello(f);
    std::uint8_t trailerBytes[kTrailerSize];
    const std::int64_t trailerAt = findTrailer(f, fileSize, c->marker, trailerBytes);
    if (trailerAt < 0)
        return kNoPackage;

    const std::int64_t directorySize = getI32(trailerBytes, trailer::kDirectorySize);
    const std::int64_t fileCount = getI32(trailerBytes, trailer::kFileCount);
    const std::int64_t groupCount = getI32(trailerBytes, trailer::kGroupCount);
    const std::int64_t customSize = getI32(trailerBytes, trailer::kCustomSize);
    if (directorySize < 0 || directorySize > trailerAt || fileCount < 0 || groupCount < 0 || customSize < 0 ||
        fileCount * kFileRecordSize + groupCount * kGroupRecordSize + customSize > directorySize)
        return damaged("counts and sizes do not fit the file");

    const std::int64_t directoryAt = trailerAt - directorySize;
    std::vector<std::uint8_t> directory(static_cast<std::size_t>(directorySize));
    if (::fseeko(f, directoryAt, SEEK_SET) != 0)
        return payloadLog(kLogError, "Could not seek to start of directory:\n");
    if (std::fread(directory.data(), 1, directory.size(), f) != directory.size())
        return payloadLog(kLogError, "Could not read directory\n");

    std::uint8_t* custom = static_cast<std::uint8_t*>(guardedAllocate(customSize));
    if (!custom)
        return kLogged;
    if (customSize > 0)
        std::memcpy(custom, directory.data() + (directorySize - customSize), customSize);
    guardedRelease(c->customData);
    c->customData = custom;
    c->customSize = customSize;

    DirectoryIndexer indexer{c, directory, directoryAt, static_cast<std::int32_t>(fileCount)};
    const std::int32_t groupsOffset = getI32(trailerBytes, trailer::kGroupsOffset);
    std::int64_t groupPosition = groupsOffset != 0 ? directorySize + groupsOffset : 0;
    for (std::int64_t i = 0; i < groupCount; ++i) {
        if (const int code = indexer.indexGroup(groupPosition)) {
            contextReset(c);
            return code;
        }
        const std::int32_t next = getI32(directory.data() + groupPosition, group::kNextGroup);
        if (next == 0)
            break;
        groupPosition += next;
    }
    c->trailer = static_cast<std::uint8_t*>(guardedAllocate(kTrailerSize));
    if (!c->trailer) {
        contextReset(c);
        return kLogged;
    }
    std::memcpy(c->trailer, trailerBytes, kTrailerSize);
    c->isOpen = true;
    return kOk;
}

}  // namespace payload
