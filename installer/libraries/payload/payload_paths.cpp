#include "installer/libraries/payload/payload_paths.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace payload {
namespace {

PayloadString* normalisedCopy(const PayloadString* path)
{
    PayloadString* copy = pstrCopy(path);
    pathNormalise(copy);
    return copy;
}

std::string fsPath(const PayloadString* path)
{
    PayloadString* copy = normalisedCopy(path);
    std::string result = posixPath(copy);
    pstrFree(copy);
    return result;
}

}  // namespace

void pathNormalise(PayloadString* path)
{
    if (!path || !path->data)
        return;
    std::replace(path->data, path->data + pstrLength(path), '/', '\\');
}

std::string posixPath(const PayloadString* path)
{
    std::string text = pstrText(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bool pathExists(const PayloadString* path)
{
    struct stat status;
    return pathStatus(path, &status);
}

bool pathStatus(const PayloadString* path, struct stat* status)
{
    return !pstrIsEmpty(path) && ::stat(fsPath(path).c_str(), status) == 0;
}

std::FILE* pathOpen(const PayloadString* path, const char* mode)
{
    if (pstrIsEmpty(path))
        return nullptr;
    return std::fopen(fsPath(path).c_str(), mode);
}

PayloadString* pathFileName(const PayloadString* path)
{
    PayloadString* copy = normalisedCopy(path);
    PayloadString* name = pstrTailAfterLast(copy, kPathSeparator);
    pstrFree(copy);
    return name;
}

PayloadString* pathDirectoryPart(const PayloadString* path)
{
    PayloadString* copy = normalisedCopy(path);
    pstrFree(pstrTailAfterLast(copy, kPathSeparator));
    return copy;
}

PayloadString* pathTakeExtension(PayloadString* path) { return pstrTailAfterLast(path, "."); }

void pathJoin(PayloadString* path, const PayloadString* part)
{
    pathNormalise(path);
    PayloadString* normal = normalisedCopy(part);
    pstrJoin(path, normal, kPathSeparator);
    pstrFree(normal);
}

void pathPrepend(PayloadString* path, const PayloadString* part)
{
    pathNormalise(path);
    PayloadString* normal = normalisedCopy(part);
    pstrPrepend(path, normal, kPathSeparator);
    pstrFree(normal);
}

PayloadString* pathSplitFirst(PayloadString* path)
{
    pathNormalise(path);
    return pstrSplitAtFirst(path, kPathSeparator);
}

PayloadString* pathSplitLast(PayloadString* path)
{
    pathNormalise(path);
    return pstrTailAfterLast(path, kPathSeparator);
}

bool pathMakeDirectories(const PayloadString* path)
{
    if (pstrIsEmpty(path))
        return false;
    const std::string full = fsPath(path);
    for (std::size_t at = full.find('/', 1); at != std::string::npos; at = full.find('/', at + 1))
        ::mkdir(full.substr(0, at + 1).c_str(), 0777);
    return ::mkdir(full.c_str(), 0777) == 0;
}

int pathOpenFolder(const PayloadString* path, bool create)
{
    if (pstrIsEmpty(path))
        return -1;
    const std::string folder = fsPath(path);
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    int fd = ::open(folder.c_str(), flags);
    if (fd < 0 && errno == ENOENT && create) {
        pathMakeDirectories(path);
        fd = ::open(folder.c_str(), flags);
    }
    return fd;
}

bool pathChangeDirectory(const PayloadString* path) { return !pstrIsEmpty(path) && ::chdir(fsPath(path).c_str()) == 0; }

}  // namespace payload
