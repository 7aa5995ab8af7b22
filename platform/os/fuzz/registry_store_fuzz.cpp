// Fuzz target: parses a mutated registry store file. A text that parses
// must serialize to a text that parses to the same tree.
#include "platform/os/registry_hive.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    w32::registry::Key root;
    if (!w32::registry::parse(text, root))
        return 0;
    const std::string written = w32::registry::serialize(root);
    w32::registry::Key again;
    if (!w32::registry::parse(written, again) || w32::registry::serialize(again) != written)
        std::abort();
    return 0;
}
