#include "foundation/files/file.h"

#include "foundation/core/initializer.h"
#include "foundation/files/file_local_transport.h"

namespace kyOS {

using kyString::IString;
using kyUtil::Error;

namespace {

class FileFactoryImpl : public FileFactory {
public:
    File* createFile(const IString& path) override
    {
        FileTransport* transport = createTransport(path);
        return transport ? new File(transport) : nullptr;
    }

    FileTransport* createTransport(const IString& path) override
    {
        for (FileTransportFactory* factory : m_factories) {
            if (FileTransport* transport = factory->createTransport(path))
                return transport;
        }
        return m_local.createTransport(path);
    }

    void addTransportFactory(FileTransportFactory* factory) override { m_factories.pushBack(factory); }

private:
    kyContainer::ArrayOf<FileTransportFactory*> m_factories;
    LocalFileTransportFactory m_local;
};

// Makes the factory during the start-up run of initializers, before other
// threads exist; instance() makes it on first use in any case.
class FileFactoryInitializer : public kyUtil::Initializer {
public:
    Error initialize() override
    {
        FileFactory::instance();
        return Error();
    }
};

FileFactoryInitializer fileFactoryInitializer;

// Operations on a file without a transport have nothing to act on.
Error noTransport() { return makeError(ErrNotImplemented); }

IString fromUtf8(const char* text) { return IString(text, kyString::UTF8Encoding); }

}  // namespace

FileTransportFactory::~FileTransportFactory() = default;
FileFactory::~FileFactory() = default;

FileFactory& FileFactory::instance()
{
    static FileFactoryImpl factory;
    return factory;
}

File::File(const IString& path) : m_transport(FileFactory::instance().createTransport(path)) {}

File::File(const Filename& name) : File(name.path()) {}

File::File(FileTransport* transport) : m_transport(transport) {}

File::~File() { delete m_transport; }

// Operations that change the file run only while it is not open.
template <typename Operation>
Error File::whenClosed(Operation operation)
{
    if (!m_transport)
        return noTransport();
    if (m_transport->isOpen())
        return makeError(ErrFileOpen);
    return operation();
}

Error File::read(void* buffer, int size, int* count)
{
    return m_transport ? m_transport->read(buffer, size, count) : noTransport();
}

Error File::write(const void* data, int size, int* count)
{
    return m_transport ? m_transport->write(data, size, count) : noTransport();
}

Error File::open(int mode)
{
    return whenClosed([this, mode] { return m_transport->open(mode); });
}

Error File::openTemporary(int mode)
{
    return whenClosed([this, mode] { return m_transport->openTemporary(mode); });
}

Error File::close()
{
    if (!m_transport)
        return noTransport();
    if (!m_transport->isOpen())
        return makeError(ErrFileNotOpen);
    return m_transport->close();
}

Error File::list(FileTransport::Names& names, bool fullPaths)
{
    if (!m_transport)
        return noTransport();
    if (!m_transport->isDirectory())
        return makeError(ErrNotADirectory);
    names.clear();
    return m_transport->list(names, fullPaths);
}

Error File::copyTo(File& target)
{
    if (!target.m_transport)
        return noTransport();
    return whenClosed([this, &target] { return m_transport->copyTo(*target.m_transport); });
}

Error File::rename(File& target)
{
    if (!target.m_transport)
        return noTransport();
    return whenClosed([this, &target] { return m_transport->rename(*target.m_transport); });
}

Error File::remove(int flags)
{
    return whenClosed([this, flags] {
        if (!m_transport->isDirectory() || (flags & RemoveEntryOnly) || m_transport->isSymbolicLink())
            return m_transport->remove();
        return m_transport->removeRecursively();
    });
}

Error File::makeDirectory()
{
    return whenClosed([this] { return m_transport->makeDirectory(); });
}

Error File::makeTemporaryDirectory()
{
    return whenClosed([this] { return m_transport->makeTemporaryDirectory(); });
}

Error File::makeDirectories()
{
    return whenClosed([this] { return m_transport->makeDirectories(); });
}

Error File::stat(FileInfo& info, bool withOwner)
{
    info.clear();
    if (!m_transport)
        return noTransport();
    Error result = m_transport->stat(info);
    if (result.code() == ErrNone && withOwner)
        result = m_transport->queryOwner(info);
    return result;
}

bool File::isDirectory() { return m_transport && m_transport->isDirectory(); }
bool File::isOpen() { return m_transport && m_transport->isOpen(); }
IString File::path() { return m_transport ? m_transport->path() : IString(); }
IString File::parentText() { return m_transport ? m_transport->parentText() : IString(); }
IString File::leafName() { return m_transport ? m_transport->leafName() : IString(); }
char16_t File::separator() { return m_transport ? m_transport->separator() : pathSeparator(); }
IString File::typeName() { return m_transport ? m_transport->typeName() : IString(); }

Error stat(const IString& path, FileInfo& info)
{
    File file(path);
    if (!file.isValid())
        return Error(1, "Not Implemented");
    return file.stat(info, false);
}

Error stat(const Filename& name, FileInfo& info) { return stat(name.path(), info); }

bool exists(const Filename& name)
{
    FileInfo info;
    return stat(name, info).code() == ErrNone && info.exists;
}

bool isDirectoryPath(const IString& path)
{
    FileInfo info;
    return stat(path, info).code() == ErrNone && info.isDirectory;
}

bool isWritable(const Filename& name)
{
    FileInfo info;
    return stat(name, info).code() == ErrNone && info.writable;
}

bool fileExists(const char16_t* path) { return exists(Filename(IString(path))); }
bool fileExists(const char* path) { return exists(Filename(path)); }
bool isWritable(const char16_t* path) { return isWritable(Filename(IString(path))); }
bool isWritable(const char* path) { return isWritable(Filename(path)); }

bool pathExists(const char* path)
{
    FileInfo info;
    stat(fromUtf8(path), info);
    return info.exists;
}

int readFile(const char16_t* path, void* buffer, int size)
{
    if (!buffer || size < 0)
        return -1;
    if (size == 0)
        return 0;
    File file{IString(path)};
    if (!file.isValid() || file.open(ModeRead).code() != ErrNone)
        return -1;
    int got = 0;
    Error read = file.read(buffer, size, &got);
    file.close();
    return read.code() == ErrNone ? got : -1;
}

int readFile(const char* path, void* buffer, int size) { return readFile(fromUtf8(path).c_str(), buffer, size); }

bool copyFile(const char16_t* source, const char16_t* target)
{
    File from{IString(source)};
    File to{IString(target)};
    if (!from.isValid() || !to.isValid())
        return false;
    return from.copyTo(to).code() == ErrNone;
}

bool copyFile(const char* source, const char* target)
{
    return copyFile(fromUtf8(source).c_str(), fromUtf8(target).c_str());
}

}  // namespace kyOS
