#pragma once
// The byte-stream interface, the status record of a file, and the transport
// interface through which a kyOS::File reaches one kind of storage. The
// transport base also holds the algorithms that work over any transport:
// copying, renaming, and removing or copying a directory's contents.
#include "foundation/containers/container_array_of.h"
#include "foundation/core/error.h"
#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"

#include <cstdint>

namespace kyOS {

class IOStream {
public:
    virtual ~IOStream();
    // count, when given, receives the number of bytes moved.
    virtual kyUtil::Error read(void* buffer, int size, int* count = nullptr) = 0;
    virtual kyUtil::Error write(const void* data, int size, int* count = nullptr) = 0;
};

// Mode bits of FileTransport::open. Callers also pass 2 and 32, which mean
// nothing to the local transport.
enum OpenMode {
    ModeText = 1,
    ModeRead = 4,
    ModeWrite = 8,
    ModeAppend = 16,
};

// Flags of File::remove: one entry only, or a whole tree.
enum RemoveFlags {
    RemoveEntryOnly = 64,
    RemoveTree = 128,
};

class FileInfo {
public:
    FileInfo() { clear(); }
    void clear();

    bool exists;  // a directory or a regular file
    bool readable;
    bool writable;
    bool isDirectory;
    bool isFile;
    bool isLink;         // the path itself is a symbolic link (the rest describes its target)
    int64_t size;        // bytes
    int64_t createTime;  // seconds since 1970-01-01 UTC
    int64_t modifyTime;
    kyString::CString owner;  // account name, or "Unknown"
    kyString::CString group;
};

class FileTransport : public IOStream {
public:
    using Names = kyContainer::ArrayOf<kyString::IString>;

    ~FileTransport() override;

    virtual kyUtil::Error open(int mode) = 0;
    virtual kyUtil::Error openTemporary(int mode);
    virtual kyUtil::Error close() = 0;
    virtual kyUtil::Error makeDirectory() = 0;
    virtual kyUtil::Error makeTemporaryDirectory();
    virtual kyUtil::Error makeDirectories();
    virtual kyUtil::Error list(Names& names, bool fullPaths) = 0;
    virtual kyUtil::Error copyTo(FileTransport& target);
    virtual kyUtil::Error rename(FileTransport& target);
    virtual kyUtil::Error remove() = 0;
    virtual bool isDirectory() = 0;
    // A symbolic link is removed as an entry, never entered.
    virtual bool isSymbolicLink();
    virtual bool isOpen() = 0;
    virtual kyString::IString path() = 0;
    // The path up to and including its last separator, and the rest.
    virtual kyString::IString parentText() = 0;
    virtual kyString::IString leafName() = 0;
    virtual char16_t separator() = 0;
    virtual kyString::IString typeName() = 0;
    virtual kyUtil::Error stat(FileInfo& info) = 0;
    virtual kyUtil::Error queryOwner(FileInfo& info);

    // Removes every entry below this directory (subdirectories first), then
    // the directory itself. Failures of single entries are passed over.
    virtual kyUtil::Error removeRecursively();
    // Copies (or moves) every entry of this directory into the target
    // directory; goes on after a failed entry and returns the first failure.
    kyUtil::Error copyDirectoryContents(FileTransport& target, bool move);

protected:
    // This path with its separator at the end.
    kyString::IString pathWithSeparator();
};

}  // namespace kyOS
