#pragma once
// Shared helpers of the pen-file tests: a private scratch folder, captured
// log lines, file access and the output of outside tools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace penfiles_test {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Collects every line the log sends to its debug output while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    // "LEVEL message" of each line, the time, thread and caller left out.
    std::vector<std::string> messages() const;
    bool contains(const std::string& levelAndMessage, const std::string& caller) const;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// Standard output of a program (no shell); exit status in *status.
std::string runProgram(const std::vector<std::string>& argv, int* status = nullptr);

}  // namespace penfiles_test
