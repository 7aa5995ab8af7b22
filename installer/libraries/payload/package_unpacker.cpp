// Unpacking files of a package into a target folder, and removing again what
// an unpack created. Every name from the package that becomes part of a path
// is checked to stay below the target, and below the target nothing that is
// already there is followed as a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "foundation/files/confined_extract.h"
#include "foundation/files/write_all.h"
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

// The folders below the target on the way to a file: their names, and
// while unpacking the folder reached so far, open. Folders are entered one
// step at a time without following links, so a link already in the target
// never leads a write outside it.
struct Walk {
    Walk() = default;
    ~Walk()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    int fd = -1;
    std::vector<std::string> folders;
};

// The steps of a directory text of the package ("\" or "/" separated).
std::vector<std::string> stepsOf(const char* directory)
{
    std::vector<std::string> steps;
    std::string step;
    for (const char* at = directory;; ++at) {
        if (*at == '\\' || *at == '/' || *at == '\0') {
            if (!step.empty() && step != ".")
                steps.push_back(step);
            step.clear();
            if (*at == '\0')
                break;
        } else {
            step.push_back(*at);
        }
    }
    return steps;
}

// Appends the directories of the group's ancestors and of the group to path
// and to the walk, creating missing levels when create is set.
int resolveGroup(const PackageContext* c, std::uint8_t* g, PayloadString* path, Walk& walk, bool create, int depth)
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
        if (const int code = resolveGroup(c, parent, path, walk, create, depth + 1))
            return code;
    }
    Text directory(getText(g, group::kDirectory, kPathWidth, kAscii7));
    if (!staysBelow(directory.c_str()))
        return refuse("group directory", directory.c_str());
    pathJoin(path, directory.get());
    const std::vector<std::string> steps = stepsOf(directory.c_str());
    walk.folders.insert(walk.folders.end(), steps.begin(), steps.end());
    if (create && !steps.empty()) {
        bool created = false;
        const int next = walk.fd < 0 ? -1 : kyConfinedExtract::openFolders(walk.fd, steps, &created, 0777);
        if (walk.fd >= 0)
            ::close(walk.fd);
        walk.fd = next;
        if (next < 0)
            return payloadLog(kLogError, "Could not open folder for write: %s\n", pstrText(path));
        if (created)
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
// and the last part of its source path, which goes to leaf.
int targetPathOf(const PackageContext* c, std::uint8_t* f, const PayloadString* target, bool create,
                 PayloadString* path, Walk& walk, std::string& leaf)
{
    pstrAssign(path, target);
    Text groupName(getText(f, file::kGroup, kNameWidth, kUtf8));
    std::uint8_t* g = findGroup(c, groupName.c_str());
    if (!g)
        return payloadLog(kLogError, "File record names a missing group: %s\n", groupName.c_str());
    if (const int code = resolveGroup(c, g, path, walk, create, 0))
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
    leaf = tail.c_str();
    return kOk;
}

// Executable bits follow the packaged file's mode word; the owner keeps read and write.
void restoreMode(int fd, std::int32_t mode)
{
    if (mode & 0111)
        ::fchmod(fd, mode_t((mode & 0755) | 0600));
}

// Copies the file's data from the package into fd.
int copyData(std::uint8_t* f, std::FILE* package, int fd)
{
    std::vector<unsigned char> block(kBlockBytes);
    std::int64_t left = getI32(f, file::kDataSize);
    if (::fseeko(package, getI32(f, file::kDataOffset), SEEK_SET) != 0)
        left = -1;
    while (left != 0) {
        const std::size_t want = left < 0 ? 0 : std::size_t(std::min<std::int64_t>(left, kBlockBytes));
        const std::size_t got = want ? std::fread(block.data(), 1, want, package) : 0;
        if (got != want || want == 0)
            return payloadLog(kLogError, "error copying file: 0X%08X\n", 0u);
        if (!kyOS::writeAll(fd, block.data(), got))
            return payloadLog(kLogError, "error writing to file during copy: 0X%08X\n", unsigned(errno));
        left -= std::int64_t(got);
    }
    restoreMode(fd, getI32(f, file::kMode));
    return kOk;
}

// The file is written under a fresh name in its folder and renamed over
// its target only when complete: a link at the target is replaced, never
// written through.
int unpackFile(PackageContext* c, std::uint8_t* f, int targetFd, const PayloadString* target, std::FILE* package)
{
    Text path(pstrNew());
    Walk walk;
    walk.fd = ::fcntl(targetFd, F_DUPFD_CLOEXEC, 0);
    std::string leaf;
    int code = targetPathOf(c, f, target, true, path.get(), walk, leaf);
    if (code != kOk)
        return code;
    if (walk.fd < 0)
        return payloadLog(kLogError, "Could not open output file for write: %s", path.c_str());
    Text source(getText(f, file::kSourcePath, kPathWidth, kAscii7));
    reportProgress(c, "payload unpacking file: %s to %s", source.c_str(), path.c_str());
    struct stat existing;
    if (::fstatat(walk.fd, leaf.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0)
        putI32(f, file::kFlags, getI32(f, file::kFlags) | kCreatedByUnpack);
    int copied = kOk;
    const bool written =
        kyConfinedExtract::writeFile(walk.fd, leaf, [&](int fd) { return (copied = copyData(f, package, fd)) == kOk; });
    if (copied != kOk)
        return copied;
    if (!written)
        return payloadLog(kLogError, "Could not write output file: %s\n", path.c_str());
    return kOk;
}

bool fileInGroup(const std::uint8_t* f, const char* groupName)
{
    Text name(getText(f, file::kGroup, kNameWidth, kUtf8));
    return std::string(name.c_str()) == groupName;
}

void removeFile(const PackageContext* c, std::uint8_t* f, const PayloadString* target, int targetFd)
{
    Text path(pstrNew());
    Walk walk;
    std::string leaf;
    if (targetPathOf(c, f, target, false, path.get(), walk, leaf) != kOk ||
        !(getI32(f, file::kFlags) & kCreatedByUnpack))
        return;
    const int folderFd = kyConfinedExtract::openExistingFolders(targetFd, walk.folders);
    if (folderFd < 0)
        return;
    ::unlinkat(folderFd, leaf.c_str(), 0);
    ::close(folderFd);
}

void removeGroup(const PackageContext* c, std::uint8_t* g, const PayloadString* target, int targetFd)
{
    Text name(getText(g, group::kName, kNameWidth, kUtf8));
    for (HashIterator it = hashBegin(c->files); it != hashEnd(c->files); it = hashNext(it)) {
        std::uint8_t* f = static_cast<std::uint8_t*>(hashValueAt(it));
        if (fileInGroup(f, name.c_str()))
            removeFile(c, f, target, targetFd);
    }
    Text path(pstrCopy(target));
    Walk walk;
    if (resolveGroup(c, g, path.get(), walk, false, 0) != kOk || walk.folders.empty() ||
        !(getI32(g, group::kFlags) & kCreatedByUnpack))
        return;
    // Its ancestors contain it, so only the folder itself can go, and only
    // when it is empty.
    const std::string last = walk.folders.back();
    walk.folders.pop_back();
    const int parentFd = kyConfinedExtract::openExistingFolders(targetFd, walk.folders);
    if (parentFd < 0)
        return;
    ::unlinkat(parentFd, last.c_str(), AT_REMOVEDIR);
    ::close(parentFd);
}

}  // namespace

int unpack(PackageContext* c, const PayloadString* name, const PayloadString* target, std::FILE* package)
{
    if (!c->isOpen)
        return kNotOpen;
    std::uint8_t* f = pstrIsEmpty(name) ? nullptr : findFile(c, pstrText(name));
    std::uint8_t* g = pstrIsEmpty(name) ? nullptr : findGroup(c, pstrText(name));
    if (!pstrIsEmpty(name) && !f && !g)
        return kNoSuchGroup;
    const int targetFd = pathOpenFolder(target, true);
    if (targetFd < 0)
        return payloadLog(kLogError, "Could not open the target folder: %s\n", pstrText(target));
    std::FILE* opened = nullptr;
    if (!package)
        package = opened = pathOpen(c->packagePath, "rb");
    int code =
        package ? kOk : payloadLog(kLogError, "Could not open package file for read:%s", pstrText(c->packagePath));
    if (code == kOk && f)
        code = unpackFile(c, f, targetFd, target, package);
    if (package && (!f || (code != kOk && g))) {
        // Every file goes even when one fails; any failure fails the unpack.
        code = kOk;
        for (HashIterator it = hashBegin(c->files); it != hashEnd(c->files); it = hashNext(it)) {
            std::uint8_t* file = static_cast<std::uint8_t*>(hashValueAt(it));
            if (!g || fileInGroup(file, pstrText(name))) {
                const int fileCode = unpackFile(c, file, targetFd, target, package);
                if (code == kOk)
                    code = fileCode;
            }
        }
    }
    if (opened)
        std::fclose(opened);
    ::close(targetFd);
    return code;
}

void removeUnpacked(PackageContext* c, const PayloadString* name, const PayloadString* target)
{
    if (!c->isOpen)
        return;
    const int targetFd = pathOpenFolder(target, false);
    if (targetFd < 0)
        return;
    if (!pstrIsEmpty(name)) {
        if (std::uint8_t* f = findFile(c, pstrText(name)))
            removeFile(c, f, target, targetFd);
        else if (std::uint8_t* g = findGroup(c, pstrText(name)))
            removeGroup(c, g, target, targetFd);
        ::close(targetFd);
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
        removeGroup(c, entry.second, target, targetFd);
    ::close(targetFd);
}

}  // namespace payload
