#pragma once
// kyOS::ModulePaths: where the running program lives, the folders searched
// for plug-ins, the program's arguments, and a search list built from PATH
// (read once, on first use).
//
// The foundation is linked into the program itself, so the module is the
// program: module queries answer for the program's own file.
#include "foundation/containers/container_array_of.h"
#include "foundation/core/stopwatch.h"
#include "foundation/files/search_path.h"
#include "foundation/strings/istring.h"

namespace kyOS {

class ModulePaths {
public:
    using Texts = kyContainer::ArrayOf<kyString::IString>;

    static ModulePaths& instance();

    // Records the program's arguments (not copied: they must outlive this
    // object, as main's do). Narrow arguments are UTF-8.
    void setArguments(int count, char** arguments, char** environment);
    void setArguments(int count, char16_t** arguments, char16_t** environment);
    bool argumentsUnset() const { return m_argumentCount < 0; }
    // Empty while unset.
    Texts arguments() const;

    // The program's file, asked anew on each call; empty when unknown.
    kyString::IString programFileName();
    // Cached once known.
    const kyString::IString& programDirectory();
    const kyString::IString& moduleDirectory();
    const kyString::IString& moduleParentDirectory();
    // The folder above the module's parent folder; false when there is none.
    bool installRoot(kyString::IString& out);

    // Existing "plug-ins" folders next to and above the module and program,
    // each once, appended to out.
    void pluginDirectories(Texts& out);

    // The PATH folder in which the name is found, or empty.
    kyString::IString directoryInPath(const kyString::IString& name);
    bool addToPath(const kyString::IString& directory);
    bool removeFromPath(const kyString::IString& directory);

    // Seconds since this object was made (on the program clock).
    double uptime() const { return m_uptime.elapsed(); }

    ModulePaths(const ModulePaths&) = delete;
    ModulePaths& operator=(const ModulePaths&) = delete;

private:
    ModulePaths();
    ~ModulePaths();
    void loadPathList();

    int m_argumentCount = -1;
    char** m_narrowArguments = nullptr;
    char** m_narrowEnvironment = nullptr;
    char16_t** m_wideArguments = nullptr;
    char16_t** m_wideEnvironment = nullptr;
    kyString::IString m_programDirectory;
    kyString::IString m_moduleDirectory;
    kyString::IString m_moduleParentDirectory;
    kyString::IString m_installRoot;
    SearchPath m_pathList;
    Stopwatch m_uptime;
};

}  // namespace kyOS
