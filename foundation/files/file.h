#pragma once
// kyOS::File: a byte stream over the transport that the process-wide file
// factory chooses for a path, with guards on the file's state; the factory
// itself; and small free functions built on files (status by name, reading
// a whole file, copying by name).
#include "foundation/files/file_error.h"
#include "foundation/files/file_transport.h"
#include "foundation/files/filename.h"

namespace kyOS {

class FileTransportFactory {
public:
    virtual ~FileTransportFactory();
    // A new transport, or null when this factory does not serve the path.
    virtual FileTransport* createTransport(const kyString::IString& path) = 0;
};

class File;

class FileFactory {
public:
    // The process-wide factory, made on first use.
    static FileFactory& instance();

    virtual ~FileFactory();
    virtual File* createFile(const kyString::IString& path) = 0;
    // Registered factories are asked in registration order; the local file
    // system serves every path none of them takes.
    virtual FileTransport* createTransport(const kyString::IString& path) = 0;
    // The factory is not owned and must live as long as the process.
    virtual void addTransportFactory(FileTransportFactory* factory) = 0;
};

class File : public IOStream {
public:
    explicit File(const kyString::IString& path);
    explicit File(const Filename& name);
    // Takes ownership of the transport (which may be null).
    explicit File(FileTransport* transport);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isValid() const { return m_transport != nullptr; }

    kyUtil::Error read(void* buffer, int size, int* count = nullptr) override;
    kyUtil::Error write(const void* data, int size, int* count = nullptr) override;

    kyUtil::Error open(int mode);
    kyUtil::Error openTemporary(int mode);
    kyUtil::Error close();
    // Clears the array first; it stays as it was when this is no directory.
    kyUtil::Error list(FileTransport::Names& names, bool fullPaths);
    kyUtil::Error copyTo(File& target);
    kyUtil::Error rename(File& target);
    // A directory is removed with its whole tree unless RemoveEntryOnly is
    // given; a symbolic link is always removed as the link alone.
    kyUtil::Error remove(int flags);
    kyUtil::Error makeDirectory();
    kyUtil::Error makeTemporaryDirectory();
    kyUtil::Error makeDirectories();
    kyUtil::Error stat(FileInfo& info, bool withOwner);

    bool isDirectory();
    bool isOpen();
    kyString::IString path();
    kyString::IString parentText();
    kyString::IString leafName();
    char16_t separator();
    kyString::IString typeName();
    FileTransport* transport() { return m_transport; }

private:
    template <typename Operation>
    kyUtil::Error whenClosed(Operation operation);

    FileTransport* m_transport;
};

kyUtil::Error stat(const kyString::IString& path, FileInfo& info);
kyUtil::Error stat(const Filename& name, FileInfo& info);
bool exists(const Filename& name);
// The path names a directory (or a link to one).
bool isDirectoryPath(const kyString::IString& path);
bool isWritable(const Filename& name);
bool fileExists(const char16_t* path);
bool fileExists(const char* path);
bool isWritable(const char16_t* path);
bool isWritable(const char* path);
bool pathExists(const char* path);

// Reads exactly size bytes from the start of the file. Returns size, 0 for a
// size of 0 (the file is not opened), and -1 for a null buffer, a negative
// size, a file that cannot be opened, or one shorter than size.
int readFile(const char16_t* path, void* buffer, int size);
int readFile(const char* path, void* buffer, int size);

// Copies through the file transports; true when the copy succeeded.
bool copyFile(const char16_t* source, const char16_t* target);
bool copyFile(const char* source, const char* target);

}  // namespace kyOS
