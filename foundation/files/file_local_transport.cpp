#include "foundation/files/file_local_transport.h"

#include "foundation/files/file_descriptor.h"
#include "foundation/files/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kyOS {

using kyString::IString;
using kyUtil::Error;

namespace {

const char* utf8(const IString& s) { return s.asUTF8(); }
IString fromUtf8(const char* text) { return IString(text, kyString::UTF8Encoding); }

// The C library's mode text for the mode bits. Reading together with
// writing (without append) has no mode text of its own: it is refused
// rather than quietly opened for reading only.
bool modeText(int mode, std::string& out)
{
    std::string m;
    if (mode & ModeRead)
        m += 'r';
    if (mode & ModeWrite)
        m += 'w';
    if (mode & ModeAppend)
        m = "a+";
    if (m.empty() || m == "rw")
        return false;
    // Binary and text are the same here; descriptors never leak into
    // programs the process starts.
    out = m + "be";
    return true;
}

Error openFailure(int errorNumber)
{
    if (errorNumber == ENOENT)
        return makeError(ErrFileDoesNotExist);
    if (errorNumber == EEXIST)
        return makeError(ErrFileExists);
    return makeError(ErrIO);
}

// The directory that temporary entries of a path go to, and the prefix of
// temporary file names made from it.
IString temporaryDirectoryFor(const Filename& name)
{
    return name.directory().isEmpty() ? tempDirectory().path() : name.directory();
}

IString temporaryPrefixFor(const Filename& name)
{
    IString prefix = name.fileName() + name.extension();
    if (prefix.isEmpty() || prefix.text() == u".")
        return IString(u"OQT");
    return prefix.substring(0, 3);
}

std::string templateIn(const IString& directory, const char* name)
{
    std::string t = utf8(directory);
    if (t.empty() || t.back() != '/')
        t += '/';
    return t + name;
}

// Removes everything below the open folder by the names the file system
// holds, byte for byte: an entry whose name is no UTF-8 text (a zip item
// named in another code page, say) goes too. Links are removed, never
// followed. Failures of single entries are passed over.
void removeEntriesBelow(int folderFd)
{
    DIR* dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.emplace_back(entry->d_name);
    const int fd = ::dirfd(dir);
    for (const std::string& name : names) {
        const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) {
            removeEntriesBelow(child);
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

class LocalFileTransport : public FileTransport {
public:
    explicit LocalFileTransport(const IString& path) : m_path(path) {}
    ~LocalFileTransport() override
    {
        if (m_file)
            std::fclose(m_file);
    }

    Error read(void* buffer, int size, int* count) override
    {
        if (!m_file)
            return makeError(ErrIO);
        size_t got = size > 0 ? std::fread(buffer, 1, static_cast<size_t>(size), m_file) : 0;
        if (count)
            *count = static_cast<int>(got);
        if (std::ferror(m_file))
            return makeError(ErrIO);
        return std::feof(m_file) ? makeError(ErrEndOfFile) : Error();
    }

    Error write(const void* data, int size, int* count) override
    {
        if (!m_file)
            return makeError(ErrIO);
        size_t put = size > 0 ? std::fwrite(data, 1, static_cast<size_t>(size), m_file) : 0;
        if (count)
            *count = static_cast<int>(put);
        return static_cast<int>(put) < size ? makeError(ErrIO) : Error();
    }

    Error open(int mode) override
    {
        closeStream();
        std::string m;
        if (!modeText(mode, m))
            return makeError(ErrIO);
        m_file = std::fopen(utf8(m_path), m.c_str());
        return m_file ? Error() : openFailure(errno);
    }

    Error openTemporary(int mode) override
    {
        closeStream();
        std::string m;
        if (!modeText(mode, m))
            return makeError(ErrIO);
        const Filename name(m_path);
        std::string path = templateIn(temporaryDirectoryFor(name),
                                      (utf8(temporaryPrefixFor(name)) + std::string("XXXXXX.tmp")).c_str());
        FileDescriptor fd(::mkostemps(&path[0], 4, O_CLOEXEC));
        if (!fd.isOpen())
            return openFailure(errno);
        m_file = ::fdopen(fd.get(), m.c_str());
        if (!m_file) {
            int e = errno;
            fd.close();
            ::unlink(path.c_str());
            return openFailure(e);
        }
        fd.release();  // the stream owns it now
        m_path = fromUtf8(path.c_str());
        return Error();
    }

    // A failure that only shows when buffered data is written out is a
    // failure of the write, so it is reported.
    Error close() override { return closeStream() ? Error() : makeError(ErrIO); }

    Error makeDirectory() override
    {
        if (::mkdir(utf8(m_path), 0777) == 0)
            return Error();
        return makeError(errno == EEXIST ? ErrFileExists : ErrIO);
    }

    Error makeTemporaryDirectory() override
    {
        std::string path = templateIn(temporaryDirectoryFor(Filename(m_path)), "tmpXXXXXX");
        if (!::mkdtemp(&path[0]))
            return makeError(errno == EEXIST ? ErrFileExists : ErrIO);
        m_path = fromUtf8(path.c_str());
        return Error();
    }

    Error makeDirectories() override
    {
        if (isDirectory())
            return Error();
        IString trimmed = m_path;
        while (trimmed.length() > 1 && trimmed.charAt(trimmed.length() - 1) == u'/')
            trimmed.erase(trimmed.length() - 1);
        unsigned cut = trimmed.rfind(u'/');
        if (cut != IString::npos && cut != 0) {
            LocalFileTransport parent(trimmed.substring(0, cut));
            Error made = parent.makeDirectories();
            if (made.code() != ErrNone)
                return made;
        }
        return makeDirectory();
    }

    Error list(Names& names, bool fullPaths) override
    {
        names.clear();
        IString directory = m_path;
        if (!directory.isEmpty() && directory.charAt(directory.length() - 1) != u'/')
            directory.append(u'/');
        if (directory.length() > maxPathLength())
            return makeError(ErrPathTooLong);
        DIR* dir = ::opendir(directory.isEmpty() ? "." : utf8(directory));
        if (!dir)
            return makeError(ErrIO);
        while (const dirent* entry = ::readdir(dir)) {
            IString name = fromUtf8(entry->d_name);
            names.pushBack(fullPaths ? directory + name : name);
        }
        ::closedir(dir);
        return Error();
    }

    Error rename(FileTransport& target) override
    {
        FileInfo mine, theirs;
        Error status = stat(mine);
        if (status.code() != ErrNone)
            return status;
        target.stat(theirs);
        if (!mine.exists)
            return makeError(ErrFileExists);
        const bool otherKind = theirs.exists && theirs.isDirectory != mine.isDirectory;
        if (typeName() == target.typeName() && !otherKind && ::rename(utf8(m_path), utf8(target.path())) == 0)
            return Error();
        return FileTransport::rename(target);
    }

    Error removeRecursively() override
    {
        const int folderFd = ::open(utf8(m_path), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folderFd < 0)
            return FileTransport::removeRecursively();
        removeEntriesBelow(folderFd);
        return remove();
    }

    Error remove() override
    {
        struct ::stat st;
        const bool isDir = ::lstat(utf8(m_path), &st) == 0 && S_ISDIR(st.st_mode);
        if (isDir) {
            if (::rmdir(utf8(m_path)) == 0)
                return Error();
            return makeError(errno == ENOTEMPTY || errno == EEXIST ? ErrDirectoryNotEmpty : ErrIO);
        }
        return ::unlink(utf8(m_path)) == 0 ? Error() : makeError(ErrIO);
    }

    bool isDirectory() override
    {
        if (m_directoryKnown)
            return m_isDirectory;
        IString probe = m_path;
        if (probe.length() > 1 && probe.charAt(probe.length() - 1) == u'/' &&
            !(probe.length() == 3 && probe.charAt(1) == u':'))
            probe.erase(probe.length() - 1);
        struct ::stat st;
        if (::stat(utf8(probe), &st) != 0)
            return false;
        m_directoryKnown = true;
        m_isDirectory = S_ISDIR(st.st_mode);
        return m_isDirectory;
    }

    bool isSymbolicLink() override
    {
        struct ::stat st;
        return ::lstat(utf8(m_path), &st) == 0 && S_ISLNK(st.st_mode);
    }

    bool isOpen() override { return m_file != nullptr; }
    IString path() override { return m_path; }

    IString parentText() override
    {
        unsigned cut = m_path.rfind(u'/');
        return cut == IString::npos ? IString() : m_path.substring(0, cut + 1);
    }

    IString leafName() override
    {
        unsigned cut = m_path.rfind(u'/');
        return cut == IString::npos ? IString() : m_path.substring(cut + 1);
    }

    char16_t separator() override { return u'/'; }
    IString typeName() override { return IString(u"LocalFileTransport"); }

    Error stat(FileInfo& info) override
    {
        struct ::statx sx;
        if (::statx(AT_FDCWD, utf8(m_path), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return Error();
            return Error(ErrIO, lastErrorText());
        }
        info.isDirectory = S_ISDIR(sx.stx_mode);
        info.isFile = S_ISREG(sx.stx_mode);
        info.exists = info.isDirectory || info.isFile;
        info.isLink = isSymbolicLink();
        info.size = static_cast<int64_t>(sx.stx_size);
        // Not every file system keeps a birth time; the last status change
        // is the nearest it has.
        info.createTime = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec;
        info.modifyTime = sx.stx_mtime.tv_sec;
        if (info.exists) {
            info.readable = ::access(utf8(m_path), R_OK) == 0;
            info.writable = ::access(utf8(m_path), W_OK) == 0;
        }
        return Error();
    }

    Error queryOwner(FileInfo& info) override
    {
        info.owner = "Unknown";
        info.group = "Unknown";
        const Error failed(-1, "Failed to query Owner/Group of %s", utf8(m_path));
        IString full = m_path;
        Error result = longPath(m_path, full);
        struct ::stat st;
        if (::stat(utf8(full), &st) != 0)
            return failed;
        std::vector<char> buffer(16384);
        struct passwd pw, *pwFound = nullptr;
        if (::getpwuid_r(st.st_uid, &pw, buffer.data(), buffer.size(), &pwFound) == 0 && pwFound)
            info.owner = pw.pw_name;
        struct group gr, *grFound = nullptr;
        if (::getgrgid_r(st.st_gid, &gr, buffer.data(), buffer.size(), &grFound) == 0 && grFound)
            info.group = gr.gr_name;
        return result;
    }

private:
    bool closeStream()
    {
        if (!m_file)
            return true;
        bool ok = std::fclose(m_file) == 0;
        m_file = nullptr;
        return ok;
    }

    IString m_path;
    std::FILE* m_file = nullptr;
    bool m_directoryKnown = false;
    bool m_isDirectory = false;
};

}  // namespace

FileTransport* LocalFileTransportFactory::createTransport(const IString& path)
{
    const std::u16string& t = path.text();
    if (t.compare(0, 5, u"file:") == 0) {
        // file:///home/x names /home/x, file:///C:/x names C:/x.
        std::u16string rest = t.substr(5);
        const bool rooted = !rest.empty() && rest[0] == u'/';
        rest.erase(0,
                   rest.find_first_not_of(u'/') == std::u16string::npos ? rest.size() : rest.find_first_not_of(u'/'));
        const bool drive = rest.size() >= 2 && rest[1] == u':';
        if (rooted && !drive)
            rest.insert(0, 1, u'/');
        return new LocalFileTransport(IString(rest.c_str(), static_cast<unsigned>(rest.size())));
    }
    return new LocalFileTransport(path);
}

Error longPath(const IString& path, IString& out)
{
    Filename name(path);
    if (name.isAbsolute()) {
        out = path;
        return Error();
    }
    Filename cwd;
    if (!cwd.setToCurrentDirectory())
        return Error(ErrSyscall, lastErrorText());
    out = joinPath(cwd.path(), path);
    return Error();
}

}  // namespace kyOS
