#pragma once

// Reading, writing and converting single elements of every data type. Nothing
// is scaled or clamped: integers convert as two's-complement values (narrowing
// keeps the low bits, widening extends by the source's signedness), floating
// values become integers by truncation toward zero, integers become floating
// values by value. Bit elements are packed most significant bit first.

#include "paintcore/memory/image/il_data_type.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace il_element {

template <int Type>
struct Traits;

template <typename T, bool Floating>
struct ByteTraits {
    static constexpr bool floating = Floating;
    using Read = typename std::conditional<Floating, double, int64_t>::type;
    static Read read(const uint8_t* base, ptrdiff_t i)
    {
        T v;
        std::memcpy(&v, base + i * static_cast<ptrdiff_t>(sizeof(T)), sizeof(T));
        return static_cast<Read>(v);
    }
    static void write(uint8_t* base, ptrdiff_t i, T v)
    {
        std::memcpy(base + i * static_cast<ptrdiff_t>(sizeof(T)), &v, sizeof(T));
    }
};

template <>
struct Traits<ilBit> {
    static constexpr bool floating = false;
    using Read = int64_t;
    static Read read(const uint8_t* base, ptrdiff_t i) { return (base[i >> 3] >> (7 - (i & 7))) & 1; }
    static void write(uint8_t* base, ptrdiff_t i, bool bit)
    {
        uint8_t mask = static_cast<uint8_t>(0x80 >> (i & 7));
        if (bit)
            base[i >> 3] |= mask;
        else
            base[i >> 3] &= static_cast<uint8_t>(~mask);
    }
    static void fromInt(uint8_t* b, ptrdiff_t i, int64_t v) { write(b, i, (v & 0xff) != 0); }
    static void fromFloat(uint8_t* b, ptrdiff_t i, double v) { write(b, i, (truncToInt32(v) & 0xff) != 0); }
};

template <typename T>
struct NarrowIntTraits : ByteTraits<T, false> {
    static void fromInt(uint8_t* b, ptrdiff_t i, int64_t v) { ByteTraits<T, false>::write(b, i, static_cast<T>(v)); }
    static void fromFloat(uint8_t* b, ptrdiff_t i, double v)
    {
        ByteTraits<T, false>::write(b, i, static_cast<T>(truncToInt32(v)));
    }
};

template <>
struct Traits<ilUInt8> : NarrowIntTraits<uint8_t> {};
template <>
struct Traits<ilInt8> : NarrowIntTraits<int8_t> {};
template <>
struct Traits<ilUInt16> : NarrowIntTraits<uint16_t> {};
template <>
struct Traits<ilInt16> : NarrowIntTraits<int16_t> {};
template <>
struct Traits<ilInt32> : NarrowIntTraits<int32_t> {};

template <>
struct Traits<ilUInt32> : ByteTraits<uint32_t, false> {
    static void fromInt(uint8_t* b, ptrdiff_t i, int64_t v) { write(b, i, static_cast<uint32_t>(v)); }
    static void fromFloat(uint8_t* b, ptrdiff_t i, double v) { write(b, i, static_cast<uint32_t>(truncToInt64(v))); }
};

template <typename T>
struct FloatTraits : ByteTraits<T, true> {
    static void fromInt(uint8_t* b, ptrdiff_t i, int64_t v) { ByteTraits<T, true>::write(b, i, static_cast<T>(v)); }
    static void fromFloat(uint8_t* b, ptrdiff_t i, double v) { ByteTraits<T, true>::write(b, i, static_cast<T>(v)); }
};

template <>
struct Traits<ilFloat32> : FloatTraits<float> {};
template <>
struct Traits<ilFloat64> : FloatTraits<double> {};

// Converts element `si` of the source into element `di` of the destination.
template <int D, int S>
inline void convert(uint8_t* dst, ptrdiff_t di, const uint8_t* src, ptrdiff_t si)
{
    if constexpr (Traits<S>::floating)
        Traits<D>::fromFloat(dst, di, Traits<S>::read(src, si));
    else
        Traits<D>::fromInt(dst, di, Traits<S>::read(src, si));
}

}  // namespace il_element
