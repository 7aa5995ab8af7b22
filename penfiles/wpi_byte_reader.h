#pragma once
// The WPI reader's input: bytes in memory, read front to back.
#include <cstddef>
#include <cstdint>

namespace Epos {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_position >= m_size; }
    size_t remaining() const { return m_size - m_position; }
    uint8_t peek() const { return m_data[m_position]; }
    // 0 past the end.
    uint8_t read() { return atEnd() ? 0 : m_data[m_position++]; }
    void back()
    {
        if (m_position > 0)
            --m_position;
    }
    void skip(size_t count) { m_position += count < remaining() ? count : remaining(); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

}  // namespace Epos
