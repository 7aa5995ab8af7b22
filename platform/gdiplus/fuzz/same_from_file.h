#pragma once
// The input held in an anonymous file and decoded by the decoder that reads
// a file as it goes: it must answer exactly as the decoder of the whole
// input in memory did, or the process stops for the fuzzer to report it.

#include "platform/gdiplus/picture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace fuzz_support {

inline void expectSameFromFile(const std::uint8_t* data, std::size_t size, Gdiplus::Status memoryStatus,
                               const Gdiplus::Picture& inMemory,
                               Gdiplus::Status (*decodeFile)(const Gdiplus::FileSource&, Gdiplus::Picture&,
                                                             const Gdiplus::DecodeLimits&),
                               const Gdiplus::DecodeLimits& limits)
{
    const int fd = ::memfd_create("fuzz-input", MFD_CLOEXEC);
    if (fd < 0)
        return;
    Gdiplus::FileSource file;
    file.fd = fd;
    file.size = size;
    if (size == 0 || ::write(fd, data, size) == ssize_t(size)) {
        Gdiplus::Picture fromFile;
        const Gdiplus::Status status = decodeFile(file, fromFile, limits);
        if (status != memoryStatus || fromFile.error != inMemory.error || fromFile.width != inMemory.width ||
            fromFile.height != inMemory.height || fromFile.dpiX != inMemory.dpiX || fromFile.dpiY != inMemory.dpiY ||
            fromFile.words != inMemory.words)
            std::abort();
    }
    ::close(fd);
}

}  // namespace fuzz_support
