#pragma once
// A scratch folder for fuzz targets that write files: an outer folder under
// $TMPDIR holding only the mutated input file and a "sandbox" folder. After
// each input the target checks that nothing else appeared in the outer folder
// and empties the sandbox; the whole folder is removed at exit.
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qm_fuzz {

class Sandbox {
public:
    // Makes the folder once per process; `tag` names it and the messages.
    Sandbox(const char* tag, const char* inputName) : m_tag(tag), m_inputName(inputName)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + tag + "-fuzz-XXXXXX";
        if (!::mkdtemp(&pattern[0]))
            std::abort();
        m_outer = pattern;
        m_sandbox = m_outer + "/sandbox";
    }
    ~Sandbox() { removeTree(m_outer); }

    const std::string& sandbox() const { return m_sandbox; }
    std::string inputPath() const { return m_outer + "/" + m_inputName; }

    // Writes the input file; false when it cannot be written.
    bool writeInput(const std::uint8_t* data, std::size_t size) const
    {
        std::FILE* file = std::fopen(inputPath().c_str(), "wb");
        if (!file)
            return false;
        std::fwrite(data, 1, size, file);
        return std::fclose(file) == 0;
    }

    [[noreturn]] void escaped(const char* what, const char* path) const
    {
        std::fprintf(stderr, "%s fuzz: %s: %s\n", m_tag.c_str(), what, path);
        std::abort();
    }

    // Aborts when anything but the input and the sandbox is in the outer folder.
    void checkOuterFolder() const
    {
        DIR* dir = ::opendir(m_outer.c_str());
        if (!dir)
            std::abort();
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name != "sandbox" && name != m_inputName)
                escaped("written outside the sandbox", entry->d_name);
        }
        ::closedir(dir);
    }

    void clearSandbox() const { removeTree(m_sandbox); }

private:
    static void removeTree(const std::string& root)
    {
        ::nftw(
            root.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }

    std::string m_tag;
    std::string m_inputName;
    std::string m_outer;
    std::string m_sandbox;
};

}  // namespace qm_fuzz
