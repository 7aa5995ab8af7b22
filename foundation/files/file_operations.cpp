#include "foundation/files/file_operations.h"

#include "foundation/files/file_descriptor.h"
#include "foundation/files/file_error.h"
#include "foundation/files/scratch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <string>

namespace kyOS {

using kyString::IString;
using kyUtil::Error;

namespace {

Filename nameOf(const char16_t* path) { return Filename(IString(path)); }

int copyFailureCode(int errorNumber)
{
    if (errorNumber == ENOENT)
        return 2;
    if (errorNumber == EEXIST)
        return 3;
    return 1;
}

// Copies all bytes from one descriptor to another; errno on failure.
int copyBytes(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

// 0 or an errno value.
int copyContents(const char* source, const char* target, bool overwrite)
{
    FileDescriptor in(::open(source, O_RDONLY | O_CLOEXEC));
    if (!in.isOpen())
        return errno;
    struct ::stat st;
    if (::fstat(in.get(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    const mode_t mode = st.st_mode & 07777;

    if (!overwrite) {
        FileDescriptor out(::open(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!out.isOpen())
            return errno;
        int e = copyBytes(in.get(), out.get());
        int closed = out.close();
        if (e == 0)
            e = closed;
        if (e != 0)
            ::unlink(target);
        return e;
    }

    std::string scratch;
    FileDescriptor out = openScratchBeside(target, mode, scratch);
    if (!out.isOpen())
        return errno;
    int e = copyBytes(in.get(), out.get());
    int closed = out.close();
    if (e == 0)
        e = closed;
    if (e == 0 && ::rename(scratch.c_str(), target) != 0)
        e = errno;
    if (e != 0)
        ::unlink(scratch.c_str());
    return e;
}

}  // namespace

Error deleteFile(const Filename& name)
{
    if (::unlink(name.path().asUTF8()) == 0)
        return Error();
    return Error(1, lastErrorText());
}

Error deleteFile(const char* path) { return deleteFile(Filename(path)); }
Error deleteFile(const char16_t* path) { return deleteFile(nameOf(path)); }

Error copyFile(const Filename& source, const Filename& target, bool overwrite)
{
    int e = copyContents(source.path().asUTF8(), target.path().asUTF8(), overwrite);
    if (e == 0)
        return Error();
    return Error(copyFailureCode(e), u"Error copying %S to %S: %S", source.path().c_str(), target.path().c_str(),
                 systemErrorText(e).c_str());
}

Error copyFile(const char* source, const char* target, bool overwrite)
{
    return copyFile(Filename(source), Filename(target), overwrite);
}

Error copyFile(const char16_t* source, const char16_t* target, bool overwrite)
{
    return copyFile(nameOf(source), nameOf(target), overwrite);
}

Error copyAndDeleteFile(const Filename& source, const Filename& target, bool overwrite)
{
    Error copied = copyFile(source, target, overwrite);
    if (copied.code() == 0)
        deleteFile(source);
    return copied;
}

Error copyAndDeleteFile(const char* source, const char* target, bool overwrite)
{
    return copyAndDeleteFile(Filename(source), Filename(target), overwrite);
}

Error copyAndDeleteFile(const char16_t* source, const char16_t* target, bool overwrite)
{
    return copyAndDeleteFile(nameOf(source), nameOf(target), overwrite);
}

Error moveFile(const Filename& source, const Filename& target)
{
    if (source.directory() != target.directory())
        return copyAndDeleteFile(source, target, true);
    if (::rename(source.path().asUTF8(), target.path().asUTF8()) == 0)
        return Error();
    switch (errno) {
    case ENOENT:
        return Error(6, u"File or path specified by %S name not found.", target.path().c_str());
    case EACCES:
        return Error(6, "A component of either path prefix deniessearch permission");
    case EINVAL:
        return Error(6,
                     "source is a parent directory of target, or an attempt is made to rename "
                     "the .  or ..  directory.");
    default:
        return Error(6, "Unkown system error.");
    }
}

Error moveFile(const char* source, const char* target) { return moveFile(Filename(source), Filename(target)); }

Error moveFile(const char16_t* source, const char16_t* target) { return moveFile(nameOf(source), nameOf(target)); }

}  // namespace kyOS
