#pragma once
// Text built in a fixed buffer without allocating or locking, so that a
// signal handler may use it. Text that does not fit is cut.
#include <cstddef>
#include <cstdint>

namespace kyDRX {

class SignalSafeText {
public:
    SignalSafeText(char* buffer, std::size_t capacity) : m_buffer(buffer), m_capacity(capacity) { terminate(); }

    SignalSafeText& text(const char* text);
    SignalSafeText& decimal(std::int64_t value);
    // At least minimumDigits upper-case digits, more when the value needs them.
    SignalSafeText& hex(std::uint64_t value, unsigned minimumDigits);

    const char* c_str() const { return m_buffer; }
    std::size_t length() const { return m_length; }

private:
    void put(char c);
    void terminate() { m_buffer[m_length < m_capacity ? m_length : m_capacity - 1] = '\0'; }

    char* m_buffer;
    std::size_t m_capacity;
    std::size_t m_length = 0;
};

// Writes all of it, retrying after interruptions; false on failure.
bool writeAll(int fd, const char* bytes, std::size_t count);

}  // namespace kyDRX
