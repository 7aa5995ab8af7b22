#pragma once
// kyDataStream: a growable in-memory byte buffer with one position for
// reading and writing, numbers big-endian, and whole-buffer zlib
// compression. Reads past the end throw kyUtil::Error (code 0) naming the
// read; writes grow the buffer.
#include <cstddef>
#include <cstdint>
#include <string>

class kyDataStream {
public:
    kyDataStream() = default;
    // Takes ownership of data (from kyContainer::allocate), n bytes of it.
    kyDataStream(void* data, std::size_t n);
    ~kyDataStream();
    kyDataStream(const kyDataStream&) = delete;
    kyDataStream& operator=(const kyDataStream&) = delete;

    std::size_t getPosition() const { return m_position; }
    // Ignored past the size.
    void setPosition(std::size_t position)
    {
        if (position <= m_size)
            m_position = position;
    }
    const std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    // Position and size 0; the buffer is kept.
    void clear() { m_position = m_size = 0; }
    // Room for n bytes at the position.
    void reserve(std::size_t n);

    kyDataStream& readUInt32(std::uint32_t& value);
    kyDataStream& readInt32(std::int32_t& value);
    kyDataStream& readUShort(std::uint16_t& value);
    kyDataStream& readShort(std::int16_t& value);
    kyDataStream& readChar(char& value);
    kyDataStream& readBool(bool& value);
    kyDataStream& readByte(std::uint8_t& value);
    kyDataStream& readBuffer(void* destination, std::size_t n);
    // A 16-bit unsigned byte count, then that many bytes.
    kyDataStream& readUTF(std::string& text);
    // n big-endian words into machine order.
    kyDataStream& readColors(std::uint32_t* destination, std::size_t n);

    kyDataStream& writeUInt32(std::uint32_t value);
    kyDataStream& writeInt32(std::int32_t value) { return writeUInt32(std::uint32_t(value)); }
    kyDataStream& writeUShort(std::uint16_t value);
    kyDataStream& writeShort(std::int16_t value) { return writeUShort(std::uint16_t(value)); }
    kyDataStream& writeChar(char value) { return writeByte(std::uint8_t(value)); }
    kyDataStream& writeBool(bool value) { return writeByte(value ? 1 : 0); }
    kyDataStream& writeByte(std::uint8_t value);
    kyDataStream& writeBuffer(const void* source, std::size_t n);
    // The text's length as a 16-bit count (at most 65535 bytes), then its bytes.
    kyDataStream& writeUTF(const std::string& text);
    kyDataStream& writeColors(const std::uint32_t* source, std::size_t n);

    // Replaces the data by its zlib form; the position becomes 0. Throws
    // when zlib fails or memory runs out.
    bool compress();
    // Replaces the data by its inflated form (the position is kept); false,
    // with the stream unchanged, when the data does not inflate or would
    // inflate beyond uncompressLimit().
    bool uncompress();

    // The most bytes uncompress produces; by default room for eight images
    // of the largest size the paint core allows.
    static void setUncompressLimit(std::size_t bytes);
    static std::size_t uncompressLimit();

private:
    // Throws the read's out-of-range message unless n bytes are left.
    void need(std::size_t n, const char* message) const;

    std::uint8_t* m_data = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_position = 0;
    std::size_t m_size = 0;
};
