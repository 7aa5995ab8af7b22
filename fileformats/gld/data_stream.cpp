/*
 * Moves numbers, texts and colour words between a byte buffer and the program, and deflates or
 * inflates the buffer as a whole. A read checks the bytes left before it moves m_position, so one
 * that throws leaves the position where it was. A write makes room through reserve and raises
 * m_size only when it ends past the old size, so a field can be overwritten without losing what
 * follows it. m_position never exceeds m_size, and the range checks rely on that. compress and
 * uncompress fill a second buffer and swap it in only on success.
 */
#include "fileformats/gld/data_stream.h"

#include "foundation/containers/container_allocation.h"
#include "foundation/core/error.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

constexpr std::size_t kMinimumBuffer = 2097152;
// 1310720000 bytes by default. Atomic, because one thread may set it while another inflates;
// uncompress reads it once at its start.
std::atomic<std::size_t> g_uncompressLimit{8u * 40960000u * 4u};

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    // The upper bytes are widened before the shift: as an int, a first byte of 128 or more would
    // be shifted into the sign bit. 00 00 01 02 gives 258.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void storeBigEndian32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

// A word between the machine's order and big-endian (either way), with
// whole-word loads and stores and shifts, so that loops over many words
// vectorise.
inline std::uint32_t bigEndianWord(std::uint32_t w)
{
    if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
        return w;
    // 0x11223344 becomes 0x44332211; applied twice it gives the word back, so reading and writing
    // share it.
    return w << 24 | (w << 8 & 0x00FF0000u) | (w >> 8 & 0x0000FF00u) | w >> 24;
}

// Allocates `wanted` bytes (or grows `old` to them), retrying with 0.8 times
// the request while it stays at least `minimum`; 0 when nothing could be had.
std::size_t allocateWithRetry(std::uint8_t*& buffer, std::size_t wanted, std::size_t minimum)
{
    // With 1000 wanted and 600 as the minimum, 1000, 800 and 640 are tried; 512 is under the
    // minimum and ends the loop. The n > 0 test matters when the minimum is 0, where n would
    // otherwise stay 0 for ever.
    for (std::size_t n = wanted; n >= minimum && n > 0; n = std::size_t(double(n) * 0.8)) {
        if (void* p = buffer ? kyContainer::reallocate(buffer, n) : kyContainer::allocate(n)) {
            buffer = static_cast<std::uint8_t*>(p);
            return n;
        }
        if (n == minimum)
            break;
    }
    return 0;
}

}  // namespace

// Null data gives an empty stream, whatever n says.
kyDataStream::kyDataStream(void* data, std::size_t n)
    : m_data(static_cast<std::uint8_t*>(data)), m_capacity(data ? n : 0), m_size(data ? n : 0)
{}

kyDataStream::~kyDataStream() { kyContainer::deallocate(m_data); }

void kyDataStream::setUncompressLimit(std::size_t bytes) { g_uncompressLimit.store(bytes); }

std::size_t kyDataStream::uncompressLimit() { return g_uncompressLimit.load(); }

void kyDataStream::reserve(std::size_t n)
{
    if (m_capacity >= m_position + n)
        return;
    // Doubling keeps many small writes cheap: at capacity 4096 and position 4000, 5000 more bytes
    // need 9000, so the capacity goes by way of 8192 to 16384.
    std::size_t capacity = m_capacity == 0 ? 4096 : m_capacity * 2;
    while (capacity < m_position + n)
        capacity *= 2;
    void* grown = m_data ? kyContainer::reallocate(m_data, capacity) : kyContainer::allocate(capacity);
    if (!grown)
        throw kyUtil::Error(0, "kyDataStream::readInt32, Out of memory!");
    m_data = static_cast<std::uint8_t*>(grown);
    m_capacity = capacity;
}

void kyDataStream::need(std::size_t n, const char* message) const
{
    // Compared with the bytes left and not as m_position + n, which could wrap for a huge n.
    if (n > m_size - m_position)
        throw kyUtil::Error(0, message);
}

kyDataStream& kyDataStream::readUInt32(std::uint32_t& value)
{
    need(4, "kyDataStream::readUInt32, Out of range!");
    value = bigEndian32(m_data + m_position);
    m_position += 4;
    return *this;
}

kyDataStream& kyDataStream::readInt32(std::int32_t& value)
{
    need(4, "kyDataStream::readInt32, Out of range!");
    value = std::int32_t(bigEndian32(m_data + m_position));
    m_position += 4;
    return *this;
}

kyDataStream& kyDataStream::readUShort(std::uint16_t& value)
{
    need(2, "kyDataStream::readUShort, Out of range!");
    value = std::uint16_t(m_data[m_position] << 8 | m_data[m_position + 1]);
    m_position += 2;
    return *this;
}

kyDataStream& kyDataStream::readShort(std::int16_t& value)
{
    need(2, "kyDataStream::readShort, Out of range!");
    // Goes through the unsigned 16-bit type, so that FF FE becomes 65534 and then -2.
    value = std::int16_t(std::uint16_t(m_data[m_position] << 8 | m_data[m_position + 1]));
    m_position += 2;
    return *this;
}

kyDataStream& kyDataStream::readChar(char& value)
{
    need(1, "kyDataStream::readChar, Out of range!");
    value = char(m_data[m_position++]);
    return *this;
}

kyDataStream& kyDataStream::readBool(bool& value)
{
    need(1, "kyDataStream::readBool, Out of range!");
    value = m_data[m_position++] != 0;
    return *this;
}

kyDataStream& kyDataStream::readByte(std::uint8_t& value)
{
    need(1, "kyDataStream::readByte, Out of range!");
    value = m_data[m_position++];
    return *this;
}

kyDataStream& kyDataStream::readBuffer(void* destination, std::size_t n)
{
    need(n, "kyDataStream::readBuffer, Out of range!");
    if (n)
        std::memcpy(destination, m_data + m_position, n);
    m_position += n;
    return *this;
}

kyDataStream& kyDataStream::readUTF(std::string& text)
{
    // The count is unsigned: texts of 32768 bytes and more are legal.
    need(2, "kyDataStream::readShort, Out of range!");
    const std::size_t n = std::size_t(m_data[m_position] << 8 | m_data[m_position + 1]);
    // The count's own 2 bytes are taken off too; need has made sure of them, so this cannot wrap.
    // The position is still at the count if this throws.
    if (n > m_size - m_position - 2)
        throw kyUtil::Error(0, "kyDataStream::readUTF, Out of range!");
    text.assign(reinterpret_cast<const char*>(m_data + m_position + 2), n);
    m_position += 2 + n;
    return *this;
}

kyDataStream& kyDataStream::readColors(std::uint32_t* destination, std::size_t n)
{
    // Divides what is left instead of multiplying n by 4, which could overflow.
    if (n > (m_size - m_position) / 4)
        throw kyUtil::Error(0, "kyDataStream::readColors, Out of range!");
    const std::uint8_t* at = m_data + m_position;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t w;
        // memcpy, because the words may start at any byte of the buffer and a direct load could be
        // misaligned.
        std::memcpy(&w, at + 4 * i, 4);
        destination[i] = bigEndianWord(w);
    }
    m_position += 4 * n;
    return *this;
}

kyDataStream& kyDataStream::writeUInt32(std::uint32_t value)
{
    std::uint8_t b[4];
    storeBigEndian32(b, value);
    return writeBuffer(b, 4);
}

kyDataStream& kyDataStream::writeUShort(std::uint16_t value)
{
    const std::uint8_t b[2] = {std::uint8_t(value >> 8), std::uint8_t(value)};
    return writeBuffer(b, 2);
}

kyDataStream& kyDataStream::writeByte(std::uint8_t value) { return writeBuffer(&value, 1); }

kyDataStream& kyDataStream::writeBuffer(const void* source, std::size_t n)
{
    // reserve may move the buffer, so source must not point into this stream.
    reserve(n);
    if (n)
        std::memcpy(m_data + m_position, source, n);
    m_position += n;
    m_size = std::max(m_size, m_position);
    return *this;
}

kyDataStream& kyDataStream::writeUTF(const std::string& text)
{
    const std::size_t n = std::min<std::size_t>(text.size(), 0xFFFF);
    writeUShort(std::uint16_t(n));
    return writeBuffer(text.data(), n);
}

kyDataStream& kyDataStream::writeColors(const std::uint32_t* source, std::size_t n)
{
    reserve(4 * n);
    std::uint8_t* at = m_data + m_position;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t w = bigEndianWord(source[i]);
        std::memcpy(at + 4 * i, &w, 4);
    }
    m_position += 4 * n;
    m_size = std::max(m_size, m_position);
    return *this;
}

bool kyDataStream::compress()
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    // The zeroed z_stream makes zlib use its own allocation functions; the init call needs those
    // fields set or null.
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw kyUtil::Error(0, "kyDataStream::compress, failed to compress data!");
    std::size_t capacity = std::max(m_size, kMinimumBuffer);
    std::uint8_t* out = static_cast<std::uint8_t*>(kyContainer::allocate(capacity));
    const auto fail = [&](const char* message) {
        deflateEnd(&z);
        kyContainer::deallocate(out);
        throw kyUtil::Error(0, message);
    };
    if (!out)
        fail("kyDataStream::readInt32, Out of memory!");
    z.next_in = m_data;
    std::size_t consumed = 0, produced = 0;
    for (;;) {
        // zlib counts in 32 bits; larger buffers go through in chunks.
        const std::size_t inChunk = std::min<std::size_t>(m_size - consumed, 0x40000000u);
        const std::size_t outChunk = std::min<std::size_t>(capacity - produced, 0x40000000u);
        z.next_in = m_data + consumed;
        z.avail_in = uInt(inChunk);
        z.next_out = out + produced;
        z.avail_out = uInt(outChunk);
        // True once this chunk reaches the end of the input, and still true in later rounds, as
        // zlib wants Z_FINISH repeated until Z_STREAM_END.
        const bool last = consumed + inChunk == m_size;
        const int result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        consumed += inChunk - z.avail_in;
        produced += outChunk - z.avail_out;
        if (result == Z_STREAM_END)
            break;
        // Z_BUF_ERROR only says that no progress was possible; when the output buffer is full, the
        // growth below clears it.
        if (result != Z_OK && result != Z_BUF_ERROR)
            fail("kyDataStream::compress, failed to compress data!");
        if (produced == capacity) {
            std::uint8_t* grown = static_cast<std::uint8_t*>(kyContainer::reallocate(out, capacity * 2));
            if (!grown)
                fail("kyDataStream::readInt32, Out of memory!");
            out = grown;
            capacity *= 2;
        }
    }
    deflateEnd(&z);
    kyContainer::deallocate(m_data);
    m_data = out;
    m_size = produced;
    m_capacity = capacity;
    m_position = 0;
    return true;
}

bool kyDataStream::uncompress()
{
    const std::size_t limit = uncompressLimit();
    // Starts from one and a half times the input, at least kMinimumBuffer, held to the default
    // limit or a set one: 1000000 bytes start with 2097152, 4000000 with 6000000.
    std::size_t capacity = std::min(std::max(m_size + m_size / 2, kMinimumBuffer), std::max(limit, m_size));
    std::uint8_t* out = nullptr;
    capacity = allocateWithRetry(out, capacity, std::min(capacity, m_size));
    if (!capacity)
        return false;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK) {
        kyContainer::deallocate(out);
        return false;
    }
    std::size_t consumed = 0, produced = 0;
    bool ok = false;
    for (;;) {
        const std::size_t inChunk = std::min<std::size_t>(m_size - consumed, 0x40000000u);
        const std::size_t outChunk = std::min<std::size_t>(capacity - produced, 0x40000000u);
        z.next_in = m_data + consumed;
        z.avail_in = uInt(inChunk);
        z.next_out = out + produced;
        z.avail_out = uInt(outChunk);
        const int result = inflate(&z, Z_SYNC_FLUSH);
        consumed += inChunk - z.avail_in;
        produced += outChunk - z.avail_out;
        // Z_BUF_ERROR is accepted only with a full output buffer, which more room cures; other
        // errors end the loop with ok still false.
        if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && produced == capacity))
            break;
        if (result == Z_STREAM_END || consumed == m_size) {
            ok = true;
            break;
        }
        if (produced < capacity)
            continue;
        // Grow by what the input read so far projects, at least by a tenth.
        if (capacity >= limit)
            break;
        // With 4000000 bytes filled from 800000 of 1000000 input bytes, projected is 5000000,
        // under the doubled 8000000, so 5000000 is asked for (the floor is 4800000). After only
        // 200000 input bytes projected is 20000000 and the doubling stands.
        std::size_t next = capacity * 2;
        const double projected = double(m_size) / double(consumed ? consumed : 1) * double(capacity);
        if (double(next) >= projected)
            next = std::max(std::size_t(projected), std::size_t(double(capacity) * 1.2));
        next = std::min(next, limit);
        const std::size_t grown = allocateWithRetry(out, next, std::min(next, capacity + capacity / 10 + 1));
        if (!grown)
            break;
        capacity = grown;
    }
    inflateEnd(&z);
    if (!ok) {
        kyContainer::deallocate(out);
        return false;
    }
    kyContainer::deallocate(m_data);
    m_data = out;
    m_capacity = capacity;
    m_size = produced;
    // The inflated data may be shorter than the old position; with a position beyond the size, the
    // subtraction in need would wrap.
    m_position = std::min(m_position, m_size);
    return true;
}
