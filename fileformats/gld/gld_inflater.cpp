/*
 * Feeds a compressed file through zlib in 64 KiB windows and hands out the inflated bytes strictly
 * forward. The typed readers all go through read(), which loops over inflateSome(), the one place
 * that advances the file, the zlib state and the position. End of data, damage and the inflate
 * limit look alike there, a count of 0, which read() and skip() turn into the caller's message.
 */
#include "fileformats/gld/gld_inflater.h"

#include "fileformats/gld/data_stream.h"
#include "foundation/core/error.h"

#include <sys/stat.h>

#include <algorithm>

GldInflater::GldInflater(const std::string& path)
{
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return;
    struct stat status;
    if (::fstat(::fileno(m_file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
        return;
    // m_z is zeroed by its initializer, so zlib takes its default allocators and starts without
    // input. After an early return m_open is false though m_file may be set, so the destructor
    // tests the two apart.
    m_open = inflateInit(&m_z) == Z_OK;
}

GldInflater::~GldInflater()
{
    if (m_open)
        inflateEnd(&m_z);
    if (m_file)
        std::fclose(m_file);
}

std::size_t GldInflater::inflateSome(std::uint8_t* destination, std::size_t n)
{
    if (!m_open || m_ended)
        return 0;
    const std::uint64_t limit = kyDataStream::uncompressLimit();
    if (m_position >= limit)
        return 0;
    // The check above keeps limit - m_position from wrapping. The 1 GiB cap fits zlib's 32-bit
    // counts; a larger read takes more rounds.
    n = std::size_t(std::min<std::uint64_t>({n, limit - m_position, 0x40000000u}));
    m_z.next_out = destination;
    m_z.avail_out = uInt(n);
    while (m_z.avail_out > 0) {
        // Refilled only when used up: next_in points into m_input, so an earlier fread would
        // overwrite bytes not yet inflated.
        if (m_z.avail_in == 0) {
            const std::size_t got = std::fread(m_input, 1, sizeof m_input, m_file);
            if (got == 0)
                break;
            m_z.next_in = m_input;
            m_z.avail_in = uInt(got);
        }
        const int result = inflate(&m_z, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            m_ended = true;
            break;
        }
        if (result != Z_OK) {
            m_ended = true;
            break;
        }
    }
    const std::size_t produced = n - m_z.avail_out;
    m_position += produced;
    return produced;
}

void GldInflater::read(void* destination, std::size_t n, const char* message)
{
    auto* at = static_cast<std::uint8_t*>(destination);
    while (n > 0) {
        const std::size_t got = inflateSome(at, n);
        if (got == 0)
            throw kyUtil::Error(0, message);
        at += got;
        n -= got;
    }
}

// Deflated data cannot be jumped over, so skipped bytes are inflated too and count towards the
// limit.
void GldInflater::skip(std::uint64_t n, const char* message)
{
    std::uint8_t scratch[65536];
    while (n > 0) {
        const std::size_t got = inflateSome(scratch, std::size_t(std::min<std::uint64_t>(n, sizeof scratch)));
        if (got == 0)
            throw kyUtil::Error(0, message);
        n -= got;
    }
}

std::uint8_t GldInflater::readByte()
{
    std::uint8_t value = 0;
    read(&value, 1, "kyDataStream::readByte, Out of range!");
    return value;
}

std::uint16_t GldInflater::readUShort()
{
    std::uint8_t b[2];
    read(b, 2, "kyDataStream::readUShort, Out of range!");
    return std::uint16_t(b[0] << 8 | b[1]);
}

std::uint32_t GldInflater::readUInt32()
{
    std::uint8_t b[4];
    read(b, 4, "kyDataStream::readUInt32, Out of range!");
    // Widened before shifting, because b[0] << 24 as an int overflows from 0x80 up.
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

std::string GldInflater::readUTF()
{
    std::uint8_t b[2];
    read(b, 2, "kyDataStream::readShort, Out of range!");
    std::string text(std::size_t(b[0] << 8 | b[1]), '\0');
    if (!text.empty())
        read(&text[0], text.size(), "kyDataStream::readUTF, Out of range!");
    return text;
}

void GldInflater::readColors(std::uint32_t* destination, std::size_t n)
{
    // The words arrive in their own buffer and are turned in place.
    read(destination, n * 4, "kyDataStream::readColors, Out of range!");
    auto* bytes = reinterpret_cast<const std::uint8_t*>(destination);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = bytes + i * 4;
        // Word i covers exactly its own four source bytes, and all are read before it is stored.
        destination[i] = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    }
}
