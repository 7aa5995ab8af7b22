#pragma once
// The raw pixel file that carries rows between the program and the bridge,
// and the checks an answer's pixel file must pass before it is opened or
// deleted: a regular file of ours, no link, directly in the temporary
// folder with the "QMP" prefix, of exactly the expected size.

#include <cstddef>
#include <cstdint>
#include <string>

class BridgePixelFile {
public:
    BridgePixelFile() = default;
    ~BridgePixelFile();
    BridgePixelFile(const BridgePixelFile&) = delete;
    BridgePixelFile& operator=(const BridgePixelFile&) = delete;

    // Opens for writing, emptying an existing file (our reserved name).
    bool create(const std::string& path);
    // Opens a file an answer names, for reading, when it passes the checks.
    bool openAnswer(const std::string& path, std::uint64_t expectedSize);
    // Opens a regular file for reading (the bridge's side); a FIFO, device
    // or folder is refused without waiting.
    bool openForReading(const std::string& path);

    // Whole transfers: false on an error or a short count.
    bool read(void* target, std::size_t bytes);
    bool write(const void* source, std::size_t bytes);
    // False when closing reported an error.
    bool close();
    // Closes and removes the file (only a file that openAnswer accepted or
    // that this object created).
    void closeAndDelete();

private:
    int m_fd = -1;
    std::string m_path;
};
