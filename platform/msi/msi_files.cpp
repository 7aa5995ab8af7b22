/*
 * Writes, copies and removes files for an installation and keeps a journal from which a run can be
 * undone. InstallTransaction walks to the target folder through open descriptors, writes beside
 * the target under a temporary name and renames the result into place. It records the folders it
 * made, the files it wrote and the old files it moved into the staging folder; rollback replays
 * these lists backwards. The staging folder must therefore exist until commit or rollback has run.
 */
#include "platform/msi/msi_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace msi {

// The NUL test matters because the name is later passed as a C string, which would end at that
// byte and name a different file than the one checked.
bool isSafeName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string longName(const std::string& field)
{
    // "APP~1|My App:SRC" is cut to "APP~1|My App" and then to "My App". Without a colon or bar the
    // text stays whole, so "." remains ".".
    std::string target = field.substr(0, field.find(':'));
    const size_t bar = target.find('|');
    return bar == std::string::npos ? target : target.substr(bar + 1);
}

bool makeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // The search starts at 1 to pass over a leading slash: "/a/b" makes "/a", then "/a/b". EEXIST
    // is accepted for a file as well, which is why the last step checks that the result is a
    // folder.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool removeTree(const std::string& path)
{
    struct stat info;
    // lstat looks at a link itself, so a link to a folder is unlinked and its target's contents
    // stay. A path that is already gone counts as removed.
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return unlink(path.c_str()) == 0;
    if (DIR* folder = opendir(path.c_str())) {
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            // A failed child is not reported here; it leaves the folder non-empty, and the rmdir
            // below then returns false.
            if (name != "." && name != "..")
                removeTree(path + "/" + name);
        }
        closedir(folder);
    }
    return rmdir(path.c_str()) == 0;
}

namespace {

bool copyFd(int from, int to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than offered, so the rest is offered again from where it
        // stopped.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += put;
        }
    }
}

}  // namespace

bool copyFile(const std::string& from, const std::string& to)
{
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // The copy grows under a second name in the same folder, so a failure halfway leaves an
    // existing target as it was.
    const std::string temporary = to + ".part";
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = out >= 0 && copyFd(in, out);
    close(in);
    // close can report a delayed write error, so its result counts too; it stands first so that it
    // runs even when the copy failed.
    if (out >= 0)
        ok = close(out) == 0 && ok;
    ok = ok && rename(temporary.c_str(), to.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

InstallTransaction::~InstallTransaction()
{
    if (!done_)
        rollback();
}

// Returns an open descriptor of the last folder, which the caller closes, or -1. For {"bin", "x",
// "a.txt"} it enters root/bin/x and leaves a.txt to place(). The root itself must already exist.
int InstallTransaction::openFolder(const std::string& root, const std::vector<std::string>& relative,
                                   std::string& where)
{
    int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    where = root;
    // Every component but the last is a folder, entered without following a link.
    for (size_t i = 0; folder >= 0 && i + 1 < relative.size(); ++i) {
        const std::string& name = relative[i];
        if (!isSafeName(name)) {
            close(folder);
            return -1;
        }
        where += "/" + name;
        // Only a folder made by this run is recorded; with EEXIST it was there before, and
        // rollback must leave it.
        if (mkdirat(folder, name.c_str(), 0755) == 0)
            createdFolders_.push_back(where);
        else if (errno != EEXIST) {
            close(folder);
            return -1;
        }
        // The next folder is opened relative to the current one before that is closed. A link or a
        // plain file under this name makes openat fail, which ends the loop with -1.
        const int next = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(folder);
        folder = next;
    }
    return folder;
}

bool InstallTransaction::place(int sourceFd, const std::string& root, const std::vector<std::string>& relative,
                               bool executable)
{
    if (relative.empty() || !isSafeName(relative.back()))
        return false;
    std::string where;
    const int folder = openFolder(root, relative, where);
    if (folder < 0)
        return false;
    const std::string& name = relative.back();
    const std::string temporary = "." + name + ".qmmsi-part";
    const int out = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           executable ? 0755 : 0644);
    bool ok = out >= 0 && copyFd(sourceFd, out);
    if (out >= 0)
        ok = close(out) == 0 && ok;
    const std::string target = where + "/" + name;
    struct stat existing;
    // The old entry is moved only after the new content is completely written, so a failed copy
    // leaves it in place.
    if (ok && fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            ok = false;
        } else {
            // The old file (or link) is kept aside, never followed.
            const std::string backup = staging_ + "/backup-" + std::to_string(++backups_);
            ok = renameat(folder, name.c_str(), AT_FDCWD, backup.c_str()) == 0;
            if (ok)
                keptAside_.emplace_back(backup, target);
        }
    }
    // If this rename fails, the target is missing from written_ but its backup is already in
    // keptAside_, so rollback still restores the old file.
    ok = ok && renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
    if (!ok)
        unlinkat(folder, temporary.c_str(), 0);
    else
        written_.push_back(target);
    close(folder);
    return ok;
}

bool InstallTransaction::install(const std::string& staged, const std::string& root,
                                 const std::vector<std::string>& relative, bool executable)
{
    const int in = open(staged.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    const bool ok = place(in, root, relative, executable);
    close(in);
    return ok;
}

bool InstallTransaction::writeText(const std::string& text, const std::string& root,
                                   const std::vector<std::string>& relative)
{
    // The counter is shared with the backups, so no number is used twice in the staging folder.
    // The staged text is left there for the folder's owner to remove.
    const std::string staged = staging_ + "/text-" + std::to_string(++backups_);
    FILE* file = fopen(staged.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    if (fclose(file) != 0 || !ok)
        return false;
    return install(staged, root, relative, false);
}

void InstallTransaction::commit()
{
    // Set first so that the destructor does not undo a committed run.
    done_ = true;
    for (const auto& aside : keptAside_)
        unlink(aside.first.c_str());
}

void InstallTransaction::rollback()
{
    done_ = true;
    // New files go first, then old ones return, then folders are removed from the deepest up.
    // rmdir refuses a folder that still holds something, so other files are kept.
    for (auto it = written_.rbegin(); it != written_.rend(); ++it)
        unlink(it->c_str());
    // Reverse order matters when one target was written twice: backup-2 holds this run's first
    // version and backup-1 the original, which has to be renamed last to win.
    for (auto it = keptAside_.rbegin(); it != keptAside_.rend(); ++it)
        rename(it->first.c_str(), it->second.c_str());
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it)
        rmdir(it->c_str());
    written_.clear();
    keptAside_.clear();
    createdFolders_.clear();
}

}  // namespace msi
