#include "installer/libraries/payload/payload.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "installer/libraries/payload/guarded_memory.h"
#include "installer/libraries/payload/package_format.h"
#include "installer/libraries/payload/payload_log.h"
#include "installer/libraries/payload/payload_paths.h"
#include "installer/libraries/payload/text_encodings.h"

using namespace payload;

TPayloadBuffer::TPayloadBuffer(std::size_t length)
    : data_(length ? new unsigned char[length] : nullptr), length_(length)
{}

TPayload::TPayload(const TStr& marker) : context_(contextCreate(marker.raw())) {}

TPayload::~TPayload() { contextDestroy(context_); }

bool TPayload::keep(int code)
{
    lastError_ = code;
    return code == kOk;
}

bool TPayload::open(const TStr& path)
{
    PayloadString* normal = pstrCopy(path.raw());
    pathNormalise(normal);
    std::FILE* file = pathOpen(normal, "rb");
    if (!file) {
        pstrFree(normal);
        return keep(payloadLog(kLogError, "Could not open payload file\n"));
    }
    const int code = readPackage(context_, file);
    pstrAssign(context_->packagePath, normal);
    pstrFree(normal);
    std::fclose(file);
    return keep(code);
}

bool TPayload::openStream(std::FILE* file) { return keep(readPackage(context_, file)); }

bool TPayload::isOpen() const { return context_->isOpen; }

int TPayload::fileCount() const
{
    return context_->trailer ? format::getI32(context_->trailer, format::trailer::kFileCount) : 0;
}

int TPayload::groupCount() const
{
    return context_->trailer ? format::getI32(context_->trailer, format::trailer::kGroupCount) : 0;
}

int TPayload::groupFileCount(const TStr& group) const
{
    const std::uint8_t* g = context_->trailer ? findGroup(context_, group.utf8()) : nullptr;
    return g ? format::getI32(g, format::group::kFileCount) : 0;
}

long TPayload::size(const TStr& name, long unit) const
{
    if (!context_->isOpen || unit <= 0)
        return 0;
    long bytes = 0;
    if (name.isEmpty())
        bytes = format::getI32(context_->trailer, format::trailer::kDataTotal);
    else if (const std::uint8_t* f = findFile(context_, name.utf8()))
        bytes = format::getI32(f, format::file::kDataSize);
    else if (const std::uint8_t* g = findGroup(context_, name.utf8()))
        bytes = format::getI32(g, format::group::kDataTotal);
    return bytes / unit;
}

TPayloadBuffer TPayload::readFile(const TStr& name)
{
    const std::uint8_t* f = context_->isOpen ? findFile(context_, name.utf8()) : nullptr;
    TPayloadBuffer buffer(f ? std::size_t(std::max(0, format::getI32(f, format::file::kDataSize))) : 0);
    if (!buffer.isValid())
        return buffer;
    std::FILE* package = pathOpen(context_->packagePath, "rb");
    if (!package) {
        payloadLog(kLogError, "Could not open package file for read:%s", pstrText(context_->packagePath));
        return buffer;
    }
    // The sizes were checked against the package when it was opened.
    if (::fseeko(package, format::getI32(f, format::file::kDataOffset), SEEK_SET) == 0)
        std::fread(buffer.data(), 1, buffer.length(), package);
    std::fclose(package);
    return buffer;
}

TStr TPayload::customData() const
{
    if (!context_->customData || context_->customSize == 0)
        return TStr();
    const void* end = std::memchr(context_->customData, 0, context_->customSize);
    const std::size_t length =
        end ? static_cast<const std::uint8_t*>(end) - context_->customData : context_->customSize;
    return TStr(context_->customData, length, kAscii7);
}

void TPayload::customDataRaw(const unsigned char** data, std::size_t* size) const
{
    *data = context_->customData;
    *size = context_->customSize;
}

void TPayload::setProgressCallback(ProgressCallback callback)
{
    context_->callback = callback;
    context_->callbackObject = callback ? this : nullptr;
}

TStr TPayload::targetFor(const TStr& target, bool mayCreate)
{
    if (!target.isEmpty()) {
        lastTarget_ = target;
        return target;
    }
    if (lastTarget_.isEmpty() && mayCreate) {
        // A fresh private folder: never a shared, guessable one.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/payload-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()))
            lastTarget_ = name.data();
    }
    return lastTarget_;
}

bool TPayload::unpack(const TStr& name, const TStr& target) { return unpackStream(name, target, nullptr); }

bool TPayload::unpackStream(const TStr& name, const TStr& target, std::FILE* file)
{
    if (!context_->isOpen)
        return keep(kNotOpen);
    const TStr folder = targetFor(target, true);
    if (folder.isEmpty())
        return keep(payloadLog(kLogError, "Could not create a target folder\n"));
    return keep(payload::unpack(context_, name.raw(), folder.raw(), file));
}

bool TPayload::removeUnpacked(const TStr& name, const TStr& target)
{
    const TStr folder = targetFor(target, false);
    if (!folder.isEmpty())
        payload::removeUnpacked(context_, name.raw(), folder.raw());
    return true;
}

void TPayload::setStubName(const TStr& name) { pstrAssign(context_->stubName, name.raw()); }
void TPayload::setStubSearchPath(const TStr& path) { pstrAssign(context_->stubSearchPath, path.raw()); }

bool TPayload::addGroup(const TStr& name, const TStr& directory, const TStr& parent, std::int32_t mode,
                        std::int32_t flags)
{
    return keep(payload::addGroup(context_, name.raw(), directory.raw(), parent.raw(), mode, flags));
}

bool TPayload::addFile(const TStr& name, const TStr& path, const TStr& group, std::int32_t flags)
{
    return keep(payload::addFile(context_, name.raw(), path.raw(), group.raw(), flags));
}

void TPayload::setGroupText(const TStr& group, const TStr& text)
{
    if (group.isEmpty()) {
        pstrAssign(context_->packageText, text.raw());
        return;
    }
    if (std::uint8_t* g = findGroup(context_, group.utf8())) {
        std::memset(g + format::group::kText, 0, format::kPathWidth);
        std::memcpy(g + format::group::kText, text.utf8(), std::min<std::size_t>(text.length(), format::kPathWidth));
    }
}

void TPayload::setCustomData(void* block, std::size_t size)
{
    clearCustomData();
    context_->customData = static_cast<std::uint8_t*>(block);
    context_->customSize = block ? size : 0;
}

void TPayload::setCustomText(const TStr& text, std::size_t size)
{
    const char* ascii = text.ascii();
    const std::size_t length = std::strlen(ascii);
    const std::size_t bytes = std::max(size, length);
    void* block = guardedAllocate(bytes);
    if (block)
        std::memcpy(block, ascii, length);
    setCustomData(block, bytes);
}

void TPayload::clearCustomData()
{
    guardedRelease(context_->customData);
    context_->customData = nullptr;
    context_->customSize = 0;
}

bool TPayload::write(const TStr& outputPath) { return keep(writePackage(context_, outputPath.raw())); }

bool TPayload::writeCustomData(const TStr& path)
{
    std::FILE* file = pathOpen(path.raw(), "r+b");
    if (!file)
        return keep(payloadLog(kLogError, "Could not open file\n"));
    const bool ok = writeCustomDataStream(file);
    std::fclose(file);
    return ok;
}

bool TPayload::writeCustomDataStream(std::FILE* file) { return keep(payload::writeCustomDataStream(context_, file)); }
