#pragma once
// A file of the report folder opened at start-up for the signal handler,
// which may not open files, and given its name only once the handler has
// written it. It is an unnamed file (O_TMPFILE) linked in at the end, so a
// running or killed program leaves nothing in the folder; where the file
// system has no unnamed files, a hidden temporary that is renamed.
#include <string>

namespace kyDRX {

class ReservedFile {
public:
    ReservedFile() = default;
    ReservedFile(const ReservedFile&) = delete;
    ReservedFile& operator=(const ReservedFile&) = delete;
    ~ReservedFile() = default;  // a crash may still need it: discard says when not

    // Not signal-safe. False when no file could be opened (or the names do
    // not fit), and nothing is reserved.
    bool open(const std::string& folder, const std::string& name);
    // The descriptor to write to; -1 when none is reserved.
    int fd() const { return m_fd; }
    // Signal-safe: ends the file and gives it its name, replacing a file of
    // that name. False when there was no file or the name could not be given.
    bool publish();
    // Closes the file and removes what it left.
    void discard();

private:
    int m_fd = -1;
    bool m_unnamed = false;
    char m_source[4096] = {};  // "/proc/self/fd/<n>", or the temporary's path
    char m_target[4096] = {};
};

}  // namespace kyDRX
