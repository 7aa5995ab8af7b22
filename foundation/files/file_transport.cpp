#include "foundation/files/file_transport.h"

#include "foundation/files/file.h"
#include "foundation/files/file_error.h"

namespace kyOS {

using kyString::IString;
using kyUtil::Error;

namespace {

const char* const NotImplementedText = "This function is not implemented.";

bool isDotEntry(const IString& name)
{
    const std::u16string& t = name.text();
    return t == u"." || t == u"..";
}

IString withSeparator(const IString& path, char16_t separator)
{
    IString out = path;
    if (out.isEmpty() || out.charAt(out.length() - 1) != separator)
        out.append(separator);
    return out;
}

constexpr int CopyChunk = 4096;

}  // namespace

IOStream::~IOStream() = default;

void FileInfo::clear()
{
    exists = readable = writable = isDirectory = isFile = isLink = false;
    size = createTime = modifyTime = 0;
    owner = "";
    group = "";
}

FileTransport::~FileTransport() = default;

Error FileTransport::openTemporary(int) { return Error(-1, NotImplementedText); }
Error FileTransport::makeTemporaryDirectory() { return Error(-1, NotImplementedText); }
Error FileTransport::makeDirectories() { return Error(-1, NotImplementedText); }
bool FileTransport::isSymbolicLink() { return false; }

Error FileTransport::queryOwner(FileInfo& info)
{
    info.owner = "Unknown";
    info.group = "Unknown";
    return Error(-1, "This function still not supported.");
}

IString FileTransport::pathWithSeparator() { return withSeparator(path(), separator()); }

Error FileTransport::copyTo(FileTransport& target)
{
    if (isOpen() || target.isOpen())
        return makeError(ErrFileOpen);
    if (path() == target.path())
        return makeError(ErrNoOverwritePermission);

    if (isDirectory()) {
        Error made = target.makeDirectory();
        if (made.code() != ErrNone && made.code() != ErrFileExists)
            return made;
        return copyDirectoryContents(target, false);
    }

    if (target.open(ModeWrite | 32).code() != ErrNone)
        return makeError(ErrIO);
    Error opened = open(ModeRead | 2);
    if (opened.code() != ErrNone) {
        target.close();
        return opened;
    }

    char buffer[CopyChunk];
    Error readError, writeError;
    for (;;) {
        int got = 0;
        Error r = read(buffer, CopyChunk, &got);
        const bool atEnd = r.code() == ErrEndOfFile;
        if (r.code() != ErrNone && !atEnd) {
            readError = r;
            break;
        }
        if (got > 0) {
            Error w = target.write(buffer, got);
            if (w.code() != ErrNone) {
                writeError = w;
                break;
            }
        }
        if (atEnd)
            break;
    }
    Error closedSource = close();
    Error closedTarget = target.close();
    for (const Error* e : {&readError, &writeError, &closedSource, &closedTarget}) {
        if (e->code() != ErrNone)
            return *e;
    }
    return Error();
}

Error FileTransport::rename(FileTransport& target)
{
    if (isOpen())
        return makeError(ErrFileOpen);
    if (path() == target.path())
        return makeError(ErrNoOverwritePermission);
    Error copied = copyTo(target);
    if (copied.code() != ErrNone)
        return copied;
    // A copied directory is full, so its source goes as a whole tree.
    if (isDirectory() && !isSymbolicLink())
        return removeRecursively();
    return remove();
}

Error FileTransport::removeRecursively()
{
    const IString base = pathWithSeparator();
    Names names;
    Error listed = list(names, false);
    if (listed.code() != ErrNone)
        return listed;
    for (const IString& name : names) {
        if (isDotEntry(name))
            continue;
        File entry(base + name);
        entry.remove(RemoveTree);
    }
    return remove();
}

Error FileTransport::copyDirectoryContents(FileTransport& target, bool move)
{
    if (!isDirectory() || !target.isDirectory())
        return makeError(ErrNotADirectory);
    Names names;
    Error listed = list(names, false);
    if (listed.code() != ErrNone)
        return listed;

    const char16_t from = separator();
    const char16_t to = target.separator();
    const IString sourceBase = pathWithSeparator();
    IString targetBase = withSeparator(target.path(), to);
    if (from != to && targetBase.charAt(targetBase.length() - 1) == from)
        targetBase.replace(targetBase.length() - 1, 1, to);

    Error first;
    for (const IString& name : names) {
        if (isDotEntry(name))
            continue;
        File source(sourceBase + name);
        File copy(targetBase + name);
        Error copied = source.copyTo(copy);
        if (copied.code() == ErrNone && move)
            copied = source.remove(RemoveEntryOnly);
        if (copied.code() != ErrNone && first.code() == ErrNone)
            first = copied;
    }
    return first;
}

}  // namespace kyOS
