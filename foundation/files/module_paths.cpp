#include "foundation/files/module_paths.h"

#include "foundation/files/file.h"
#include "foundation/files/filename.h"

#include <unistd.h>
#include <cstdlib>
#include <vector>

namespace kyOS {

using kyString::IString;

namespace {

void appendOnce(ModulePaths::Texts& out, const IString& candidate)
{
    if (!isDirectoryPath(candidate))
        return;
    for (const IString& known : out) {
        if (known == candidate)
            return;
    }
    out.pushBack(candidate);
}

}  // namespace

ModulePaths& ModulePaths::instance()
{
    static ModulePaths paths;
    return paths;
}

ModulePaths::ModulePaths() { m_uptime.start(); }
ModulePaths::~ModulePaths() = default;

void ModulePaths::setArguments(int count, char** arguments, char** environment)
{
    m_argumentCount = count;
    m_narrowArguments = arguments;
    m_narrowEnvironment = environment;
}

void ModulePaths::setArguments(int count, char16_t** arguments, char16_t** environment)
{
    m_argumentCount = count;
    m_wideArguments = arguments;
    m_wideEnvironment = environment;
}

ModulePaths::Texts ModulePaths::arguments() const
{
    Texts out;
    for (int i = 0; i < m_argumentCount; ++i) {
        if (m_narrowArguments)
            out.pushBack(IString(m_narrowArguments[i], kyString::UTF8Encoding));
        else if (m_wideArguments)
            out.pushBack(IString(m_wideArguments[i]));
    }
    return out;
}

IString ModulePaths::programFileName()
{
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return IString();
        if (static_cast<size_t>(n) < buffer.size())
            return IString(std::string(buffer.data(), static_cast<size_t>(n)).c_str(), kyString::UTF8Encoding);
        buffer.resize(buffer.size() * 2);
    }
}

const IString& ModulePaths::programDirectory()
{
    if (m_programDirectory.isEmpty()) {
        IString program = programFileName();
        if (!program.isEmpty())
            m_programDirectory = Filename(program).directory();
    }
    return m_programDirectory;
}

const IString& ModulePaths::moduleDirectory()
{
    if (m_moduleDirectory.isEmpty())
        m_moduleDirectory = programDirectory();
    return m_moduleDirectory;
}

const IString& ModulePaths::moduleParentDirectory()
{
    if (m_moduleParentDirectory.isEmpty() && !moduleDirectory().isEmpty())
        m_moduleParentDirectory = Filename(moduleDirectory()).directory();
    return m_moduleParentDirectory;
}

bool ModulePaths::installRoot(IString& out)
{
    m_installRoot = moduleParentDirectory().isEmpty() ? IString() : Filename(moduleParentDirectory()).directory();
    out = m_installRoot;
    return !m_installRoot.isEmpty();
}

void ModulePaths::pluginDirectories(Texts& out)
{
    const IString plugins(u"plug-ins");
    const IString bin(u"bin");
    const IString module = moduleDirectory();
    const IString program = programDirectory();
    const IString parent = moduleParentDirectory();
    IString above;
    installRoot(above);

    // A folder that is not known gives no candidate (never one relative to
    // the current folder).
    auto candidate = [&out](const IString& base, const IString& tail) {
        if (!base.isEmpty())
            appendOnce(out, joinPath(base, tail));
    };
    candidate(module, plugins);
    if (program != module)
        candidate(program, plugins);
    candidate(parent, joinPath(bin, plugins));
    candidate(parent, plugins);
    candidate(above, joinPath(bin, plugins));
}

void ModulePaths::loadPathList()
{
    if (m_pathList.isLoaded())
        return;
    const char* path = std::getenv("PATH");
    m_pathList.setFromText(IString(path ? path : "", kyString::UTF8Encoding));
}

IString ModulePaths::directoryInPath(const IString& name)
{
    loadPathList();
    return m_pathList.findDirectory(name);
}

bool ModulePaths::addToPath(const IString& directory)
{
    loadPathList();
    return m_pathList.add(directory);
}

bool ModulePaths::removeFromPath(const IString& directory)
{
    loadPathList();
    return m_pathList.remove(directory);
}

}  // namespace kyOS
