// Writing a package: the stub, the file data, the file and group records, the
// custom area and the trailer, with the trailer's offset patched into the
// stub's offset text.
#include <sys/types.h>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/files/safe_save.h"
#include "installer/libraries/payload/guarded_memory.h"
#include "installer/libraries/payload/offset_field.h"
#include "installer/libraries/payload/package_context.h"
#include "installer/libraries/payload/package_format.h"
#include "installer/libraries/payload/payload_log.h"
#include "installer/libraries/payload/payload_paths.h"
#include "installer/libraries/payload/safe_names.h"
#include "installer/libraries/payload/text_encodings.h"

namespace payload {
namespace {

using namespace format;
constexpr std::size_t kBlockBytes = 65536;

// The first element of the ";"-separated search path in which name exists, or
// the name itself when it exists relative to the working directory.
PayloadString* findAlongPath(const PayloadString* searchPath, const PayloadString* name)
{
    if (pstrIsEmpty(searchPath))
        return pathExists(name) ? pstrCopy(name) : nullptr;
    PayloadString* rest = pstrCopy(searchPath);
    PayloadString* found = nullptr;
    while (!found && !pstrIsEmpty(rest)) {
        PayloadString* element = pstrSplitAtFirst(rest, ";");
        PayloadString* candidate = pstrCopy(element);
        pathJoin(candidate, name);
        if (!pstrIsEmpty(element) && pathExists(candidate))
            found = pstrCopy(candidate);
        else if (pathExists(name))
            found = pstrCopy(name);
        pstrFree(candidate);
        pstrFree(element);
    }
    pstrFree(rest);
    return found;
}

// Finds the first occurrence of a pattern in a stream of blocks, keeping a
// partial match across block boundaries.
class PatternSearch {
public:
    explicit PatternSearch(std::string pattern) : pattern_(std::move(pattern)), fallback_(pattern_.size() + 1, 0)
    {
        // Knuth-Morris-Pratt fallbacks: the first occurrence is the same as with
        // a naive restart after each mismatch.
        std::size_t k = 0;
        for (std::size_t i = 1; i < pattern_.size(); ++i) {
            while (k > 0 && pattern_[i] != pattern_[k])
                k = fallback_[k];
            if (pattern_[i] == pattern_[k])
                ++k;
            fallback_[i + 1] = k;
        }
    }
    // Feeds a block that starts at file offset base.
    void feed(const unsigned char* bytes, std::size_t count, std::int64_t base)
    {
        for (std::size_t i = 0; i < count && foundAt_ < 0 && !pattern_.empty(); ++i) {
            while (matched_ > 0 && char(bytes[i]) != pattern_[matched_])
                matched_ = fallback_[matched_];
            if (char(bytes[i]) == pattern_[matched_])
                ++matched_;
            if (matched_ == pattern_.size())
                foundAt_ = base + std::int64_t(i) + 1 - std::int64_t(pattern_.size());
        }
    }
    std::int64_t foundAt() const { return foundAt_; }

private:
    std::string pattern_;
    std::vector<std::size_t> fallback_;
    std::size_t matched_ = 0;
    std::int64_t foundAt_ = -1;
};

// Copies a whole stream; answers the bytes copied, or -1 on an error.
std::int64_t copyStream(std::FILE* from, std::FILE* to, PatternSearch* search, std::int64_t base)
{
    std::vector<unsigned char> block(kBlockBytes);
    std::int64_t copied = 0;
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), from);
        if (got == 0)
            return std::ferror(from) ? -1 : copied;
        if (search)
            search->feed(block.data(), got, base + copied);
        if (std::fwrite(block.data(), 1, got, to) != got)
            return -1;
        copied += std::int64_t(got);
    }
}

struct Writer {
    PackageContext* c;
    std::FILE* out = nullptr;
    std::int64_t position = 0;

    bool put(const void* bytes, std::size_t count)
    {
        if (std::fwrite(bytes, 1, count, out) != count)
            return false;
        position += std::int64_t(count);
        return true;
    }
};

// Writes the trailer's offset over the stub's offset text: the digits, then
// zeros over what is left of a longer old number.
bool patchOffset(std::FILE* out, std::int64_t patchAt, std::int64_t patchEnd, const std::string& digits)
{
    if (patchAt < 0)
        return true;
    std::string patch = digits;
    patch.resize(std::size_t(std::max(patchEnd - patchAt, std::int64_t(digits.size()))), '\0');
    return ::fseeko(out, patchAt, SEEK_SET) == 0 && std::fwrite(patch.data(), 1, patch.size(), out) == patch.size();
}

// Writes the whole package to the file at path.
int writePackageTo(PackageContext* c, const std::string& path, const PayloadString* outputPath)
{
    Writer w{c};
    w.out = std::fopen(path.c_str(), "wb");
    int code = kOk;
    std::int64_t patchAt = -1;
    std::int64_t patchEnd = -1;
    std::int64_t trailerAt = 0;
    if (!w.out)
        code = payloadLog(kLogError, "Could not open temp file for write: %s\n", path.c_str());

    // The stub, searched for this program's own offset text while it is copied.
    if (code == kOk) {
        PayloadString* stub = findAlongPath(c->stubSearchPath, c->stubName);
        std::FILE* in = stub ? pathOpen(stub, "rb") : nullptr;
        if (!stub) {
            code = payloadLog(kLogError, "Could not find stub file: %s in path %s \n", pstrText(c->stubName),
                              pstrText(c->stubSearchPath));
        } else if (!in) {
            code = payloadLog(kLogError, "Could not open stub file for read : %s\n", pstrText(stub));
        } else {
            const std::string pattern = ownOffsetText();
            PatternSearch search(pattern);
            const std::int64_t copied = copyStream(in, w.out, &search, 0);
            std::fclose(in);
            if (copied < 0)
                code = payloadLog(kLogError, "Could not copy stub file: %s\n", pstrText(stub));
            w.position = copied;
            if (search.foundAt() >= 0) {
                patchAt = search.foundAt() + std::int64_t(pattern.rfind(':') + 1);
                patchEnd = search.foundAt() + std::int64_t(pattern.size());
            }
        }
        pstrFree(stub);
    }

    std::uint8_t trailerBytes[kTrailerSize] = {};
    std::vector<std::uint8_t*> fileRecords;
    std::vector<std::uint8_t*> groupRecords;
    for (HashIterator it = hashBegin(c->groups); it != hashEnd(c->groups); it = hashNext(it)) {
        std::uint8_t* g = static_cast<std::uint8_t*>(hashValueAt(it));
        putI32(g, group::kFirstFile, 0);
        putI32(g, group::kFileCount, 0);
        putI32(g, group::kDataTotal, 0);
        groupRecords.push_back(g);
    }
    std::memcpy(trailerBytes, pstrText(c->marker), std::min<std::size_t>(pstrLength(c->marker), kMarkerWidth));
    putI32(trailerBytes, trailer::kSize, kTrailerSize);
    putU16(trailerBytes, trailer::kVersion, kVersion);
    putI32(trailerBytes, trailer::kFileCount, std::int32_t(hashCount(c->files)));
    putI32(trailerBytes, trailer::kGroupCount, std::int32_t(hashCount(c->groups)));
    putI32(trailerBytes, trailer::kCustomSize, std::int32_t(c->customSize));

    // File data, in the order of the file table.
    std::unordered_map<std::uint8_t*, std::uint8_t*> lastFileOfGroup;
    std::int64_t dataTotal = 0;
    for (HashIterator it = hashBegin(c->files); code == kOk && it != hashEnd(c->files); it = hashNext(it)) {
        std::uint8_t* f = static_cast<std::uint8_t*>(hashValueAt(it));
        const std::int32_t index = std::int32_t(fileRecords.size());
        fileRecords.push_back(f);
        PayloadString* groupName = getText(f, file::kGroup, kNameWidth, kUtf8);
        std::uint8_t* g = pstrIsEmpty(groupName) ? nullptr : findGroup(c, pstrText(groupName));
        PayloadString* source = getText(f, file::kSourcePath, kPathWidth, kUtf8);
        PayloadString* directory = g ? getText(g, group::kDirectory, kPathWidth, kUtf8) : pstrNew();
        PayloadString* found = nullptr;
        std::FILE* in = nullptr;
        if (!g) {
            code = payloadLog(kLogError, "File contains invalid group name: %s\n", pstrText(groupName));
        } else if (!staysBelow(pstrText(directory)) || !staysBelow(pstrText(source))) {
            code = payloadLog(kLogError, "Payload path leads outside its folder: %s\n", pstrText(source));
        } else {
            PayloadString* searchPath = pstrCopy(c->stubSearchPath);
            if (!pstrIsEmpty(directory)) {
                pstrAppendText(searchPath, ";");
                pstrAppend(searchPath, directory);
            }
            found = findAlongPath(searchPath, source);
            pstrFree(searchPath);
            struct stat status;
            if (!found || !pathStatus(found, &status)) {
                code = payloadLog(kLogError, "Could not find payload file: %s\n", pstrText(source));
            } else if (!(in = pathOpen(found, "rb"))) {
                code = payloadLog(kLogError, "Could not open payload file for read :%s\n", pstrText(found));
            } else {
                putI32(f, file::kMode, std::int32_t(status.st_mode & 0xFFFF));
                putI32(f, file::kDataOffset, std::int32_t(w.position));
                putI32(f, file::kNext, 0);
                putI32(g, group::kFileCount, getI32(g, group::kFileCount) + 1);
                const std::int64_t copied = copyStream(in, w.out, nullptr, 0);
                std::fclose(in);
                w.position += copied < 0 ? 0 : copied;
                if (copied < 0 || w.position > kMaxPackageBytes) {
                    code = payloadLog(kLogError, "Could not copy payload file: %s\n", pstrText(found));
                } else {
                    putI32(f, file::kDataSize, std::int32_t(copied));
                    putI32(g, group::kDataTotal, getI32(g, group::kDataTotal) + std::int32_t(copied));
                    dataTotal += copied;
                    // Links hold record positions relative to the first file record
                    // until the records are written.
                    std::uint8_t*& last = lastFileOfGroup[g];
                    if (!last)
                        putI32(g, group::kFirstFile, index * kFileRecordSize);
                    else
                        putI32(last, file::kNext, index * kFileRecordSize);
                    last = f;
                }
            }
        }
        pstrFree(found);
        pstrFree(directory);
        pstrFree(source);
        pstrFree(groupName);
    }
    putI32(trailerBytes, trailer::kDataTotal, std::int32_t(dataTotal));

    const std::int64_t filesAt = w.position;
    for (std::uint8_t* f : fileRecords) {
        if (code != kOk)
            break;
        const std::int32_t next = getI32(f, file::kNext);
        if (next != 0)
            putI32(f, file::kNext, std::int32_t(filesAt + next - w.position));
        if (!w.put(f, kFileRecordSize))
            code = payloadLog(kLogError, "Could not write file record\n");
    }
    const std::int64_t groupsAt = w.position;
    for (std::size_t i = 0; code == kOk && i < groupRecords.size(); ++i) {
        std::uint8_t* g = groupRecords[i];
        putI32(g, group::kFirstFile, std::int32_t(filesAt + getI32(g, group::kFirstFile) - w.position));
        putI32(g, group::kNextGroup, i + 1 < groupRecords.size() ? kGroupRecordSize : 0);
        if (!w.put(g, kGroupRecordSize))
            code = payloadLog(kLogError, "Could not write group record\n");
    }
    const std::int64_t customAt = w.position;
    if (code == kOk && c->customSize > 0 && !w.put(c->customData, c->customSize))
        code = payloadLog(kLogError, "Could not write custom data\n");
    trailerAt = w.position;
    if (code == kOk && trailerAt > kMaxPackageBytes - kTrailerSize)
        code = payloadLog(kLogError, "Package is larger than 2 GiB: %s\n", pstrText(outputPath));
    if (code == kOk) {
        putI32(trailerBytes, trailer::kDirectorySize, std::int32_t(trailerAt - filesAt));
        putI32(trailerBytes, trailer::kGroupsOffset, std::int32_t(groupsAt - trailerAt));
        putI32(trailerBytes, trailer::kCustomOffset, std::int32_t(customAt - trailerAt));
        if (!w.put(trailerBytes, kTrailerSize))
            code = payloadLog(kLogError, "Could not write trailer\n");
    }
    if (code == kOk && !patchOffset(w.out, patchAt, patchEnd, std::to_string(trailerAt)))
        code = payloadLog(kLogError, "Could not write temp file: %s\n", path.c_str());
    if (w.out && std::fclose(w.out) != 0 && code == kOk)
        code = payloadLog(kLogError, "Could not write temp file: %s\n", path.c_str());
    return code;
}

}  // namespace

// The package is written to a temporary file beside the output and takes
// the output's name only when it is complete; a failed write leaves neither
// a partial package nor the temporary file behind.
int writePackage(PackageContext* c, const PayloadString* outputPath)
{
    if (pstrIsEmpty(outputPath))
        return payloadLog(kLogError, "Could not open output file for write: %s\n", pstrText(outputPath));
    int code = kOk;
    const bool saved = kyOS::saveReplacing(posixPath(outputPath), [&](const std::string& temporary) {
        code = writePackageTo(c, temporary, outputPath);
        return code == kOk;
    });
    if (code == kOk && !saved)
        code = payloadLog(kLogError, "Could not write output file: %s\n", pstrText(outputPath));
    return code;
}

int writeCustomDataStream(PackageContext* c, std::FILE* f)
{
    std::uint8_t trailerBytes[kTrailerSize];
    if (!f || ::fseeko(f, -kTrailerSize, SEEK_END) != 0)
        return kNoPackage;
    const std::int64_t trailerAt = ::ftello(f);
    if (std::fread(trailerBytes, 1, kTrailerSize, f) != std::size_t(kTrailerSize))
        return kNoPackage;
    const std::int64_t customAt = trailerAt + getI32(trailerBytes, trailer::kCustomOffset);
    if (std::int64_t(getI32(trailerBytes, trailer::kCustomSize)) < std::int64_t(c->customSize))
        return payloadLog(kLogError, "File custom data area is too small\n");
    if (customAt < 0 || customAt + std::int64_t(c->customSize) > trailerAt)
        return payloadLog(kLogError, "File custom data area is outside the file\n");
    if (c->customSize > 0 &&
        (::fseeko(f, customAt, SEEK_SET) != 0 || std::fwrite(c->customData, 1, c->customSize, f) != c->customSize))
        return payloadLog(kLogError, "Could not write custom data\n");
    return kOk;
}

}  // namespace payload
