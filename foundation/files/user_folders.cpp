/*
 * Turns a CSIDL number and an optional sub-path into a UTF-16 path in the caller's buffer.
 * folderOf picks the base folder, from the environment or by running xdg-user-dir, and both ways
 * fall back on the home folder. The path is joined in UTF-8 and converted for the length check and
 * the copy. The buffer is written last, so a false result leaves it untouched.
 */
#include "foundation/files/user_folders.h"

#include "foundation/strings/istring.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    // Never empty, which the look at the last character in getSpecialFolderPath relies on.
    return home && *home ? home : "/";
}

std::string configFolder()
{
    // An empty or relative value counts as unset.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return config;
    return homeFolder() + "/.config";
}

// The answer of xdg-user-dir for one of its folder names; the home folder
// when the tool is missing or says nothing.
std::string xdgUserFolder(const char* which)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return homeFolder();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    char program[] = "xdg-user-dir";
    std::string argument = which;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    const int started = ::posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string answer;
    if (started == 0) {
        char buffer[512];
        ssize_t got;
        // End of file comes only when no write end is left open, so the parent's own copy had to
        // be closed first. Reading comes before waitpid because a child blocked on a full pipe
        // would never exit.
        while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0)
                answer.append(buffer, static_cast<size_t>(got));
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(fds[0]);
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
        answer.pop_back();
    // Also covers a failed start, which leaves the answer empty.
    return answer.empty() || answer[0] != '/' ? homeFolder() : answer;
}

bool folderOf(int csidl, std::string& folder)
{
    switch (csidl) {
    case CSIDL_APPDATA:
        folder = configFolder();
        return true;
    case CSIDL_PERSONAL:
        folder = xdgUserFolder("DOCUMENTS");
        return true;
    case CSIDL_MYPICTURES:
        folder = xdgUserFolder("PICTURES");
        return true;
    case CSIDL_DESKTOPDIRECTORY:
        folder = xdgUserFolder("DESKTOP");
        return true;
    default:
        return false;
    }
}

bool isFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates every missing folder along the path.
bool makeFolders(const std::string& path)
{
    // The search starts at 1 to skip the root slash: "/a/b" gives the prefixes "/a" and then, with
    // npos, "/a/b".
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST is also the answer for a plain file, so the end result is checked here.
    return isFolder(path);
}

}  // namespace

bool getSpecialFolderPath(int csidl, const char16_t* subPath, char16_t* path, bool create)
{
    std::string folder;
    if (!path || !folderOf(csidl, folder))
        return false;
    if (create && !makeFolders(folder))
        return false;
    std::string result = folder;
    const kyString::IString sub(subPath);
    if (!sub.isEmpty()) {
        // A home folder of "/" already ends in the separator.
        if (result.back() != '/')
            result += '/';
        result += sub.asUTF8();
    }
    const kyString::IString wide(result.c_str(), kyString::UTF8Encoding);
    // At most 259 units fit, as the terminator takes the last place. This comes before the
    // sub-path is created, so one that is too long leaves no folders of its own behind.
    if (wide.length() >= kSpecialFolderPathCapacity)
        return false;
    if (create && !sub.isEmpty() && !isFolder(result) && !makeFolders(result))
        return false;
    std::copy(wide.c_str(), wide.c_str() + wide.length() + 1, path);
    return true;
}
