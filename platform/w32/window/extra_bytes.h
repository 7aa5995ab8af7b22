#pragma once
// The extra bytes of a window or a class, read and written as longs at a
// byte offset; false when the long would not fit.

#include <cstring>
#include <vector>

namespace w32::detail {

template <typename T>
bool readExtraBytes(const std::vector<unsigned char>& bytes, int index, T* value)
{
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > bytes.size())
        return false;
    std::memcpy(value, bytes.data() + index, sizeof(T));
    return true;
}

template <typename T>
bool writeExtraBytes(std::vector<unsigned char>& bytes, int index, T value)
{
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > bytes.size())
        return false;
    std::memcpy(bytes.data() + index, &value, sizeof(T));
    return true;
}

}  // namespace w32::detail
