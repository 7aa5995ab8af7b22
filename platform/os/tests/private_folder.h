/*
 * Creates a uniquely named folder and deletes the whole tree on destruction, so the path is good
 * only while the object lives.
 */
#pragma once
// A fresh folder under the test's TMPDIR, removed with everything in it.
#include <ftw.h>
#include <stdlib.h>

#include <string>

class PrivateFolder {
public:
    PrivateFolder()
    {
        const char* tmp = ::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/os.XXXXXX";
        // mkdtemp fills in the X's in place and makes the folder with mode 0700. If it fails,
        // path() stays empty.
        if (::mkdtemp(&pattern[0]))
            m_path = pattern;
    }
    // FTW_DEPTH visits the contents before their folder, since remove() needs it empty. FTW_PHYS
    // removes links without following them.
    ~PrivateFolder()
    {
        ::nftw(
            m_path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
