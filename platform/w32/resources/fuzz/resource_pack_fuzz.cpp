// Reads arbitrary bytes as a resource pack and touches every entry it accepts.
#include "platform/w32/resources/resource_pack.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Keeps the reads of the entries from being optimised away.
volatile unsigned g_entrySum;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<w32::PackEntry> entries;
    if (w32::readResourcePack(data, size, entries)) {
        unsigned sum = 0;
        for (const w32::PackEntry& entry : entries)
            for (std::uint32_t i = 0; i < entry.size; ++i)
                sum += entry.data[i];
        g_entrySum = sum;
    }
    return 0;
}
