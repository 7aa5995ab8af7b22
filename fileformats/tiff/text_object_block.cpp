/*
 * Turns a text-object record into its byte block and back. Building appends fields to a growing
 * vector and patches the total length in last; parsing walks the same field order through a reader
 * that checks the bytes left before each read. The header must fit exactly, but what follows the
 * run count is read leniently: damaged runs or a missing tail leave defaults and still count as
 * success. Any change to the field order has to be made in both functions.
 */
#include "fileformats/tiff/text_object_block.h"

#include <cstring>

namespace {

constexpr std::uint16_t kMagic = 0xAA01;
constexpr std::uint16_t kVersion = 3;

// Each wider type is built from the narrower ones, low half first, so the bytes come out
// little-endian on any host.
class BlockWriter {
public:
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    void f32(float v)
    {
        std::uint32_t bits;
        // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, stored
        // as 00 00 80 3F.
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    // Length (characters and the terminator), the characters, the terminator.
    void text(const std::string& s)
    {
        // "Hi" is written as 03 00 00 00 48 69 00, and an empty text still takes five bytes.
        i32(std::int32_t(s.size() + 1));
        bytes.insert(bytes.end(), s.begin(), s.end());
        u8(0);
    }
    std::vector<std::uint8_t> bytes;
};

// Keeps m_pos at or below m_size, so remaining() cannot wrap around. A failed fixed-size read
// leaves the position where it was; a failed text may already have consumed its count.
class BlockReader {
public:
    BlockReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::size_t remaining() const { return m_size - m_pos; }
    bool u32(std::uint32_t& v)
    {
        if (remaining() < 4)
            return false;
        v = std::uint32_t(m_data[m_pos]) | std::uint32_t(m_data[m_pos + 1]) << 8 |
            std::uint32_t(m_data[m_pos + 2]) << 16 | std::uint32_t(m_data[m_pos + 3]) << 24;
        m_pos += 4;
        return true;
    }
    bool u16(std::uint16_t& v)
    {
        if (remaining() < 2)
            return false;
        v = std::uint16_t(m_data[m_pos] | m_data[m_pos + 1] << 8);
        m_pos += 2;
        return true;
    }
    bool i32(std::int32_t& v)
    {
        std::uint32_t u;
        if (!u32(u))
            return false;
        v = std::int32_t(u);
        return true;
    }
    bool f32(float& v)
    {
        std::uint32_t u;
        if (!u32(u))
            return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    bool bytes(void* out, std::size_t n)
    {
        if (remaining() < n)
            return false;
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }
    // A counted text; the count includes a terminator, which is dropped.
    bool text(std::string& s)
    {
        std::int32_t length;
        // Lengths below 1 are turned away before the cast, which would make a negative one huge.
        if (!i32(length) || length < 1 || std::size_t(length) > remaining())
            return false;
        const char* start = reinterpret_cast<const char*>(m_data + m_pos);
        // The text ends at the first zero byte, or at the count when there is none.
        s.assign(start, strnlen(start, std::size_t(length)));
        // The whole count is skipped even when the text ended sooner, so the next field starts in
        // the right place.
        m_pos += std::size_t(length);
        return true;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

}  // namespace

std::vector<std::uint8_t> buildTextObjectBlock(const kyTextObjectRecord& text, int offsetX, int offsetY, float originX,
                                               float originY)
{
    BlockWriter w;
    w.i32(0);  // the length, filled in at the end
    w.u16(kMagic);
    w.u16(kVersion);
    w.i32(offsetX);
    w.i32(offsetY);
    w.i32(std::int32_t(text.runs.size()));
    for (const kyTextRunRecord& run : text.runs) {
        w.u32(run.color);
        w.f32(run.fontSize);
        for (std::uint8_t flag : run.styleFlags)
            w.u8(flag);
        w.i32(run.styleValue);
        w.text(run.fontName);
        w.text(run.text);
    }
    w.f32(text.scaleX);
    w.f32(text.scaleY);
    w.f32(text.angle);
    // The origin is added only here; parseTextObjectBlock returns the stored sum as the position.
    w.f32(text.positionX + originX);
    w.f32(text.positionY + originY);
    w.f32(text.extentWidth);
    w.f32(text.extentHeight);
    // The total includes the four length bytes themselves, as the parser's comparison with size
    // expects. A block without runs has 48 bytes, patched in as 30 00 00 00.
    const std::uint32_t total = std::uint32_t(w.bytes.size());
    for (int i = 0; i < 4; ++i)
        w.bytes[std::size_t(i)] = std::uint8_t(total >> (8 * i));
    return w.bytes;
}

bool parseTextObjectBlock(const std::uint8_t* data, std::size_t size, float layerX, float layerY,
                          ParsedTextObject& parsed)
{
    BlockReader r(data, size);
    std::int32_t total = 0;
    std::uint16_t magic = 0, version = 0;
    // The tests run left to right: data is checked before the first read and the sign before the
    // cast. A block refused here leaves parsed untouched.
    if (!data || !r.i32(total) || total < 0 || std::size_t(total) != size || !r.u16(magic) || magic != kMagic ||
        !r.u16(version) || version < 1)
        return false;
    parsed = ParsedTextObject();
    parsed.version = version;
    if (version >= 2 && !(r.i32(parsed.offsetX) && r.i32(parsed.offsetY)))
        return false;
    std::int32_t runCount = 0;
    if (!r.i32(runCount))
        return false;
    // Kept as announced, so a caller can compare it with the number of runs actually read.
    parsed.announcedRuns = runCount;
    kyTextObjectRecord& text = parsed.text;
    // Color, size, flags and style value take 16 bytes, so a run with its two texts needs more
    // than that. A negative count reads no runs.
    while (std::int32_t(text.runs.size()) < runCount && r.remaining() > 16) {
        kyTextRunRecord run;
        std::uint8_t flags[4];
        if (!(r.u32(run.color) && r.f32(run.fontSize) && r.bytes(flags, 4) && r.i32(run.styleValue) &&
              r.text(run.fontName) && r.text(run.text)))
            break;
        if (run.fontName.size() > 99)
            run.fontName.resize(99);
        for (int i = 0; i < 4; ++i)
            run.styleFlags[i] = flags[i] ? 1 : 0;
        text.runs.push_back(run);
    }
    text.positionX = layerX;
    text.positionY = layerY;
    if (version >= 3) {
        float scaleX, scaleY, angle, x, y, w, h;
        // All seven values go to locals first, so an incomplete tail changes none of the defaults.
        if (r.f32(scaleX) && r.f32(scaleY) && r.f32(angle) && r.f32(x) && r.f32(y) && r.f32(w) && r.f32(h)) {
            text.scaleX = scaleX;
            text.scaleY = scaleY;
            text.angle = angle;
            text.positionX = x;
            text.positionY = y;
            text.extentWidth = w;
            text.extentHeight = h;
        }
    }
    return true;
}
