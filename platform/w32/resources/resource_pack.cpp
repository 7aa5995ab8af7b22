/*
 * Serialises resources into one flat run of bytes and parses such a run back into entries. The
 * writer lays down a zeroed directory, appends the texts and then the data, and patches each
 * offset into the directory as it becomes known. The reader walks the same directory, copies the
 * texts but leaves the data where it lies, and hands over its entries once all have passed.
 */
#include "platform/w32/resources/resource_pack.h"

#include <cstring>

namespace w32 {
namespace {

// Layout, little-endian:
//   header:    "QMRS", u32 version, u32 entry count
//   directory: per entry u16 type id, u16 name id, u32 type text offset,
//              u32 name text offset, u16 language, u16 zero, u32 data
//              offset, u32 data size (a text offset of 0 means "by number")
//   texts:     u16 length, then that many UTF-16 units
//   data:      each entry's bytes, starting on a 4-byte boundary
constexpr char kMagic[4] = {'Q', 'M', 'R', 'S'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kEntrySize = 24;
// A pack never holds more than this many entries or bytes.
constexpr std::uint64_t kMaxEntries = 1u << 16;
constexpr std::uint64_t kMaxPackSize = 1u << 30;

// Overwrites bytes that must already exist; growing the vector is left to the caller.
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v)
{
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The offset counts from the pack's start. 0 is free to mean no text, since the header occupies
// it.
std::uint32_t appendText(std::vector<std::uint8_t>& out, const std::u16string& text)
{
    if (text.empty())
        return 0;
    const std::size_t at = out.size();
    out.resize(at + 2 + 2 * text.size());
    put16(out, at, static_cast<std::uint16_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i)
        put16(out, at + 2 + 2 * i, text[i]);
    return static_cast<std::uint32_t>(at);
}

bool readText(const std::uint8_t* bytes, std::size_t size, std::uint32_t offset, std::u16string& text)
{
    if (offset == 0)
        return true;
    // The sums are made in 64 bits, so an offset near 4 GiB cannot wrap round and pass.
    if (offset < kHeaderSize || std::uint64_t(offset) + 2 > size)
        return false;
    const std::uint16_t length = get16(bytes + offset);
    // A length of 0 is refused because the writer marks an empty text by offset 0 instead.
    if (length == 0 || std::uint64_t(offset) + 2 + 2 * std::uint64_t(length) > size)
        return false;
    text.resize(length);
    for (std::uint16_t i = 0; i < length; ++i)
        text[i] = get16(bytes + offset + 2 + 2 * i);
    return true;
}

}  // namespace

std::vector<std::uint8_t> writeResourcePack(const std::vector<PackedResource>& resources)
{
    std::vector<std::uint8_t> out(kHeaderSize + kEntrySize * resources.size());
    std::memcpy(out.data(), kMagic, 4);
    put32(out, 4, kVersion);
    put32(out, 8, static_cast<std::uint32_t>(resources.size()));
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const PackedResource& r = resources[i];
        const std::size_t at = kHeaderSize + kEntrySize * i;
        // A text wins over a number, whose field is then 0, because the reader accepts exactly one
        // of the two.
        put16(out, at, r.type.text.empty() ? r.type.id : 0);
        put16(out, at + 2, r.name.text.empty() ? r.name.id : 0);
        // Appending may move the vector's storage, so the directory is addressed by index and not
        // by pointer.
        put32(out, at + 4, appendText(out, r.type.text));
        put32(out, at + 8, appendText(out, r.name.text));
        put16(out, at + 12, r.language);
    }
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const std::size_t at = kHeaderSize + kEntrySize * i;
        // Rounds up to a multiple of 4, with zero bytes as padding: 45 becomes 48.
        out.resize((out.size() + 3) & ~std::size_t(3));
        put32(out, at + 16, static_cast<std::uint32_t>(out.size()));
        put32(out, at + 20, static_cast<std::uint32_t>(resources[i].bytes.size()));
        out.insert(out.end(), resources[i].bytes.begin(), resources[i].bytes.end());
    }
    return out;
}

bool readResourcePack(const std::uint8_t* bytes, std::size_t size, std::vector<PackEntry>& entries)
{
    entries.clear();
    if (!bytes || size < kHeaderSize || size > kMaxPackSize || std::memcmp(bytes, kMagic, 4) != 0 ||
        get32(bytes + 4) != kVersion)
        return false;
    const std::uint64_t count = get32(bytes + 8);
    // Bounds the count before it sizes an allocation: 2 entries need at least 12 + 48 = 60 bytes.
    if (count > kMaxEntries || kHeaderSize + kEntrySize * count > size)
        return false;
    std::vector<PackEntry> read(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::uint8_t* e = bytes + kHeaderSize + kEntrySize * i;
        PackEntry& entry = read[i];
        // 0 means no number here, so an entry with number 5 must come without a text, and one with
        // number 0 must bring a text.
        entry.type.id = get16(e);
        entry.name.id = get16(e + 2);
        if (!readText(bytes, size, get32(e + 4), entry.type.text) ||
            !readText(bytes, size, get32(e + 8), entry.name.text))
            return false;
        // A number and a text at once, or neither, is not a name.
        if ((entry.type.id == 0) == entry.type.text.empty() || (entry.name.id == 0) == entry.name.text.empty())
            return false;
        entry.language = get16(e + 12);
        const std::uint64_t offset = get32(e + 16);
        entry.size = get32(e + 20);
        // Data may not overlap the header or the directory. An empty entry may start right at the
        // pack's end.
        if (offset < kHeaderSize + kEntrySize * count || offset + entry.size > size)
            return false;
        // Borrowed, not copied: the pack's bytes must outlive the entries.
        entry.data = bytes + offset;
    }
    entries = std::move(read);
    return true;
}

}  // namespace w32
