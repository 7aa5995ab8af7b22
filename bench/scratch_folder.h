#pragma once
// A benchmark's private folder for the files it writes: made once under
// $TMPDIR (else /tmp) with a name nobody else can take, and removed with
// everything in it when the program ends, so runs leave nothing behind.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

class BenchScratchFolder {
public:
    // prefix names the folder, e.g. "svcbench"; the program ends with a
    // message when no folder can be made.
    explicit BenchScratchFolder(const char* prefix)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
        if (!::mkdtemp(&pattern[0])) {
            std::perror(("cannot make the benchmark's folder " + pattern).c_str());
            std::exit(1);
        }
        m_path = pattern;
    }
    ~BenchScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BenchScratchFolder(const BenchScratchFolder&) = delete;
    BenchScratchFolder& operator=(const BenchScratchFolder&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
