#pragma once
// A test's own home: a fresh folder under TMPDIR that becomes HOME, the XDG
// configuration and runtime folders, the registry store and the runtime
// folder of the window layer, so that no test meets another's files.
// Removed with everything in it.
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

class PrivateEnvironment {
public:
    PrivateEnvironment()
    {
        const char* tmp = ::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/app.XXXXXX";
        // Without its folder every path below would start at the root of
        // the file system, where a test's fake tools would overwrite real ones.
        if (!::mkdtemp(&pattern[0]))
            throw std::runtime_error("no private folder could be made from " + pattern + ": " +
                                     std::strerror(errno));
        m_root = pattern;
        ::setenv("HOME", m_root.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder("config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", folder("runtime").c_str(), 1);
        ::setenv("QM_RUNTIME_DIR", (m_root + "/runtime/quillmarch").c_str(), 1);
        ::setenv("QM_REGISTRY_DIR", folder("registry").c_str(), 1);
    }
    ~PrivateEnvironment()
    {
        if (m_root.empty())
            return;
        ::nftw(
            m_root.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    PrivateEnvironment(const PrivateEnvironment&) = delete;
    PrivateEnvironment& operator=(const PrivateEnvironment&) = delete;

    const std::string& root() const { return m_root; }
    // The application folder the program keeps its files in.
    std::string applicationFolder() const { return m_root + "/config/Quillmarch/6.0"; }

private:
    std::string folder(const char* name)
    {
        std::string path = m_root + "/" + name;
        ::mkdir(path.c_str(), 0700);
        return path;
    }

    std::string m_root;
};
