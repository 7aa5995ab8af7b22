#pragma once
// Helpers for tests that work on real files: a private scratch folder under
// $TMPDIR that is removed afterwards, small file writers, and the output of
// a system command to check our results against.
#include "foundation/files/temp_files.h"
#include "foundation/strings/istring.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

class ScratchDir {
public:
    ScratchDir()
    {
        m_path = std::string(kyOS::tempDirectory().path().asUTF8()) + "/scratch-XXXXXX";
        if (!::mkdtemp(&m_path[0]))
            ADD_FAILURE() << "mkdtemp failed";
    }
    ~ScratchDir()
    {
        ::nftw(
            m_path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline kyString::IString u8(const std::string& s) { return kyString::IString(s.c_str(), kyString::UTF8Encoding); }

inline void writeText(const std::string& path, const std::string& content)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

inline std::string readText(const std::string& path)
{
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "<missing>";
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    std::fclose(f);
    return out;
}

inline bool pathPresent(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Single quotes for the shell.
inline std::string shellQuoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// The standard output of a shell command.
inline std::string commandOutput(const std::string& command)
{
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    ::pclose(p);
    return out;
}
