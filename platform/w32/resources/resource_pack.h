#pragma once
// The compiled form of resource descriptions: a directory of entries, each
// naming a type, a name and a language, over the entries' bytes. The same
// form is compiled into a program and written to language packs, so one
// reader serves both; it checks every offset and size before using it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace w32 {

// A type or a name: a number, or a text when `text` is not empty.
struct ResourceName {
    std::uint16_t id = 0;
    std::u16string text;
};

struct PackedResource {
    ResourceName type;
    ResourceName name;
    std::uint16_t language = 0;
    std::vector<std::uint8_t> bytes;
};

// One entry of a pack that was read: `data` points into the pack's bytes.
struct PackEntry {
    ResourceName type;
    ResourceName name;
    std::uint16_t language = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
};

std::vector<std::uint8_t> writeResourcePack(const std::vector<PackedResource>& resources);

// False for anything that is not a whole, consistent pack; `entries` is then
// left empty.
bool readResourcePack(const std::uint8_t* bytes, std::size_t size, std::vector<PackEntry>& entries);

}  // namespace w32
