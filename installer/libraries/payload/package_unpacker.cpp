// Unpacking files of a package into a target folder, and removing again what
// an unpack created. Every name from the package that becomes part of a path
// is checked to stay below the target.
#include <sys/stat.h>
#include <sys/types.h>
#include <algorithm>
#include <string>
#include <vector>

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
// Longest chain of parent groups that a package may have; a longer one is a cycle or damage.
constexpr int kMaxGroupDepth = 32;

class Text {
public:
    explicit Text(PayloadString* s) : s_(s ? s : pstrNew()) {}
    ~Text() { pstrFree(s_); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    PayloadString* get() const { return s_; }
    const char* c_str() const { return pstrText(s_); }
    bool empty() const { return pstrIsEmpty(s_); }

private:
    PayloadString* s_;
};

int refuse(const char* what, const char* name)
{
    return payloadLog(kLogError, "Payload %s leads outside the target: %s\n", what, name);
}

// Appends the directories of the group's ancestors and of the group to path,
// creating missing levels when create is set.
int resolveGroup(const PackageContext* c, std::uint8_t* g, PayloadString* path, bool create, int depth)
{
    Text name(getText(g, group::kName, kNameWidth, kUtf8));
    if (depth > kMaxGroupDepth)
        return payloadLog(kLogError, "Payload group chain is too deep or cyclic :%s\n", name.c_str());
    Text parentName(getText(g, group::kParent, kNameWidth, kUtf8));
    if (!parentName.empty()) {
        if (!staysBelow(parentName.c_str()))
            return refuse("group parent", parentName.c_str());
        std::uint8_t* parent = findGroup(c, parentName.c_str());
        if (!parent) {
            payloadLog(kLogError, "Payload group does not exist :%s\n", parentName.c_str());
            return kOk;
        }
        if (const int code = resolveGroup(c, parent, path, create, depth + 1))
            return code;
    }
    Text directory(getText(g, group::kDirectory, kPathWidth, kAscii7));
    if (!staysBelow(directory.c_str()))
        return refuse("group directory", directory.c_str());
    pathJoin(path, directory.get());
    if (create && !pstrIsEmpty(path) && !pathExists(path)) {
        pathMakeDirectories(path);
        putI32(g, group::kFlags, getI32(g, group::kFlags) | kCreatedByUnpack);
    }
    return kOk;
}

int depthOf(const PackageContext* c, const std::uint8_t* g)
{
    int depth = 0;
    for (Text parent(getText(g, group::kParent, kNameWidth, kUtf8)); !parent.empty() && depth <= kMaxGroupDepth;) {
        const std::uint8_t* p = findGroup(c, parent.c_str());
        if (!p)
            break;
        ++depth;
        PayloadString* next = getText(p, group::kParent, kNameWidth, kUtf8);
        pstrAssign(parent.get(), next);
        pstrFree(next);
    }
    return depth;
}

// The path a file record unpacks to: the target, its group's directory chain
// and the last part of its source path.
int targetPathOf(const PackageContext* c, std::uint8_t* f, const PayloadString* target, bool create,
                 PayloadString* path)
{
    pstrAssign(path, target);
    Text groupName(getText(f, file::kGroup, kNameWidth, kUtf8));
    std::uint8_t* g = findGroup(c, groupName.c_str());
    if (!g)
        return payloadLog(kLogError, "File record names a missing group: %s\n", groupName.c_str());
    if (const int code = resolveGroup(c, g, path, create, 0))
        return code;
    Text source(getText(f, file::kSourcePath, kPathWidth, kAscii7));
    if (!staysBelow(source.c_str()))
        return refuse("file path", source.c_str());
    pathNormalise(source.get());
    Text tail(pstrTailAfterLast(source.get(), kPathSeparator));
    reportProgress(c, "filename tail:%s", tail.c_str());
    if (!isPlainFileName(tail.c_str()))
        return refuse("file name", tail.c_str());
    pathJoin(path, tail.get());
    return kOk;
}

// Executable bits follow the packaged file's mode word; the owner keeps read and write.
void restoreMode(std::FILE* out, std::int32_t mode)
{
    if (mode & 0111)
        ::fchmod(fileno(out), mode_t((mode & 0755) | 0600));
}

int unpackFile(PackageContext* c, std::uint8_t* f, const PayloadString* target, std::FILE* package)
{
    std::FILE* opened = nullptr;
    if (!package) {
        package = opened = pathOpen(c->packagePath, "rb");
        if (!package)
            return payloadLog(kLogError, "Could not open package file for read:%s", pstrText(c->packagePath));
    }
    Text path(pstrNew());
    int code = targetPathOf(c, f, target, true, path.get());
    std::FILE* out = nullptr;
    if (code == kOk) {
        Text source(getText(f, file::kSourcePath, kPathWidth, kAscii7));
        reportProgress(c, "payload unpacking file: %s to %s", source.c_str(), path.c_str());
        if (!pathExists(path.get()))
            putI32(f, file::kFlags, getI32(f, file::kFlags) | kCreatedByUnpack);
        out = pathOpen(path.get(), "wb");
        if (!out)
            code = payloadLog(kLogError, "Could not open output file for write: %s", path.c_str());
    }
    if (code == kOk) {
        std::vector<unsigned char> block(kBlockBytes);
        std::int64_t left = getI32(f, file::kDataSize);
        if (::fseeko(package, getI32(f, file::kDataOffset), SEEK_SET) != 0)
            left = -1;
        while (code == kOk && left != 0) {
            const std::size_t want = left < 0 ? 0 : std::size_t(std::min<std::int64_t>(left, kBlockBytes));
            const std::size_t got = want ? std::fread(block.data(), 1, want, package) : 0;
            if (got != want || want == 0)
                code = payloadLog(kLogError, "error copying file: 0X%08X\n", 0u);
            else if (std::fwrite(block.data(), 1, got, out) != got)
                code = payloadLog(kLogError, "error writing to file during copy: 0X%08X\n", 0u);
            left -= std::int64_t(got);
        }
        if (code == kOk)
            restoreMode(out, getI32(f, file::kMode));
        if (std::fclose(out) != 0 && code == kOk)
            code = payloadLog(kLogError, "error writing to file during copy: 0X%08X\n", 0u);
    }
    if (opened)
        std::fclose(opened);
    return code;
}

bool fileInGroup(const std::uint8_t* f, const char* groupName)
{
    Text name(getText(f, file::kGroup, kNameWidth, kUtf8));
    return std::string(name.c_str()) == groupName;
}

void removeFile(const PackageContext* c, std::uint8_t* f, const PayloadString* target)
{
    Text path(pstrNew());
    if (targetPathOf(c, f, target, false, path.get()) == kOk && !path.empty() &&
        (getI32(f, file::kFlags) & kCreatedByUnpack))
        pathRemoveFile(path.get());
}

void removeGroup(const PackageContext* c, std::uint8_t* g, const PayloadString* target)
{
    Text name(getText(g, group::kName, kNameWidth, kUtf8));
    for (HashIterator it = hashBegin(c->files); it != hashEnd(c->files); it = hashNext(it)) {
        std::uint8_t* f = static_cast<std::uint8_t*>(hashValueAt(it));
        if (fileInGroup(f, name.c_str()))
            removeFile(c, f, target);
    }
    Text path(pstrCopy(target));
    if (resolveGroup(c, g, path.get(), false, 0) == kOk && !path.empty() &&
        (getI32(g, group::kFlags) & kCreatedByUnpack))
        pathRemoveDirectories(path.get());
}

}  // namespace

int unpack(PackageContext* c, const PayloadString* name, const PayloadString* target, std::FILE* package)
{
    if (!c->isOpen)
        return kNotOpen;
    if (!pstrIsEmpty(name)) {
        std::uint8_t* f = findFile(c, pstrText(name));
        if (f && unpackFile(c, f, target, package) == kOk)
            return kOk;
    }
    std::uint8_t* g = pstrIsEmpty(name) ? nullptr : findGroup(c, pstrText(name));
    if (!pstrIsEmpty(name) && !g)
        return kNoSuchGroup;
    std::FILE* opened = nullptr;
    if (!package) {
        package = opened = pathOpen(c->packagePath, "rb");
        if (!package)
            return payloadLog(kLogError, "Could not open package file for read:%s", pstrText(c->packagePath));
    }
    for (HashIterator it = hashBegin(c->files); it != hashEnd(c->files); it = hashNext(it)) {
        std::uint8_t* f = static_cast<std::uint8_t*>(hashValueAt(it));
        // A file that fails has been logged; the others still go.
        if (!g || fileInGroup(f, pstrText(name)))
            unpackFile(c, f, target, package);
    }
    if (opened)
        std::fclose(opened);
    return kOk;
}

void removeUnpacked(PackageContext* c, const PayloadString* name, const PayloadString* target)
{
    if (!c->isOpen)
        return;
    if (!pstrIsEmpty(name)) {
        if (std::uint8_t* f = findFile(c, pstrText(name))) {
            removeFile(c, f, target);
            return;
        }
        if (std::uint8_t* g = findGroup(c, pstrText(name)))
            removeGroup(c, g, target);
        return;
    }
    // Deeper groups first, so that a parent's directory is empty when its turn comes.
    std::vector<std::pair<int, std::uint8_t*>> groups;
    for (HashIterator it = hashBegin(c->groups); it != hashEnd(c->groups); it = hashNext(it)) {
        std::uint8_t* g = static_cast<std::uint8_t*>(hashValueAt(it));
        groups.emplace_back(depthOf(c, g), g);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : groups)
        removeGroup(c, entry.second, target);
}

}  // namespace payload
