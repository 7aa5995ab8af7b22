#include "platform/os/runtime_folder.h"

#include <unistd.h>
#include <cstdlib>

namespace w32 {
namespace runtime {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string();
}

std::string chosenFolder()
{
    std::string folder = environment("QM_RUNTIME_DIR");
    if (!folder.empty())
        return folder;
    folder = environment("XDG_RUNTIME_DIR");
    if (!folder.empty())
        return folder + "/quillmarch";
    std::string tmp = environment("TMPDIR");
    return (tmp.empty() ? std::string("/tmp") : tmp) + "/quillmarch-" + std::to_string(::getuid());
}

}  // namespace

bool isPrivateFolder(const struct stat& info, uid_t uid)
{
    return S_ISDIR(info.st_mode) && info.st_uid == uid && (info.st_mode & 0777) == 0700;
}

std::string runtimeFolder()
{
    std::string folder = chosenFolder();
    // mkdir never follows a link planted at the name; lstat then checks
    // whatever is there, ours or not.
    ::mkdir(folder.c_str(), 0700);
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0 || !isPrivateFolder(info, ::getuid()))
        return std::string();
    return folder;
}

}  // namespace runtime
}  // namespace w32
