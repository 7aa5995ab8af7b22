#pragma once
// The remainder of a 32-bit hash by a bucket count, by two multiplications
// with a constant made once per count instead of a division on every lookup
// and on every move of a rehash. For every 32-bit hash and count it is the
// remainder that % gives (the constant is floor((2^64 - 1) / count) + 1,
// and 64 bits of fraction are exact for 32-bit operands).
#include <cstdint>

namespace kyContainer {

inline std::uint64_t bucketRemainderConstant(std::uint32_t count) { return UINT64_MAX / count + 1; }

inline std::uint32_t bucketRemainder(std::uint32_t hash, std::uint32_t count, std::uint64_t constant)
{
    const std::uint64_t fraction = constant * hash;
    return static_cast<std::uint32_t>((static_cast<unsigned __int128>(fraction) * count) >> 64);
}

}  // namespace kyContainer
