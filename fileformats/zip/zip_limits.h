#pragma once
// Checks the sizes that an archive's items declare against kyZipLimits
// before any of them is extracted.
#include "fileformats/zip/zip_file.h"

#include <cstdint>
#include <string>

class kyZipLimitCheck {
public:
    // archiveBytes is the archive file's size: no item can have more
    // compressed bytes than that, whatever its header says.
    kyZipLimitCheck(const kyZipLimits& limits, std::uint64_t archiveBytes)
        : m_limits(limits), m_archiveBytes(archiveBytes)
    {}

    // Holds the archive's item count against the limit; false, with the
    // message, when there are too many.
    bool itemCount(std::uint64_t count);
    // Counts one item; false, with the message, once the items counted
    // break a limit.
    bool add(const std::string& name, std::uint64_t compressedBytes, std::uint64_t uncompressedBytes);
    // Why the limits are broken (UTF-8), empty while they hold.
    const std::string& message() const { return m_message; }

private:
    kyZipLimits m_limits;
    std::uint64_t m_archiveBytes;
    std::uint64_t m_total = 0;
    std::string m_message;
};
