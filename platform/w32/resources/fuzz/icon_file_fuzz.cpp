// Reads arbitrary bytes as an icon or cursor file and writes back what it accepts.
#include "platform/w32/resources/icon_file.h"

#include <cstddef>
#include <cstdint>

// Keeps the reads of the pixels from being optimised away.
volatile std::size_t g_writtenBytes;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    w32::IconFileImage image;
    for (int wanted : {0, 32})
        if (w32::readIconFile(data, size, wanted, image))
            g_writtenBytes = w32::writeIconFile(image).size();
    return 0;
}
