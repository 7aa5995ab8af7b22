// Every pair of the nine data types through the copy engine, one table.

#include "paintcore/memory/image/il_copy_buffer.h"
#include "paintcore/memory/image/il_data_type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// One element stored in a type, read back as a double (Bit: 0 or 1).
struct Sample {
    int type;
    double value;
};

// Writes one value in the memory form of the given type, through memcpy because a byte buffer
// promises no alignment for wider types. A Bit goes to the top bit of the byte, the place of
// element 0. The integer cases are plain casts, so the value must fit the type: converting a
// double that is out of range is undefined in C++.
void store(int type, double v, uint8_t* out)
{
    switch (type) {
    case ilBit:
        out[0] = v != 0 ? 0x80 : 0;
        break;
    case ilUInt8:
        out[0] = static_cast<uint8_t>(v);
        break;
    case ilInt8:
        // The step through int8_t matters: a negative double cast straight to uint8_t is
        // undefined, while -1 becomes int8_t -1 and then byte 255.
        out[0] = static_cast<uint8_t>(static_cast<int8_t>(v));
        break;
    case ilUInt16: {
        uint16_t x = static_cast<uint16_t>(v);
        std::memcpy(out, &x, 2);
        break;
    }
    case ilInt16: {
        int16_t x = static_cast<int16_t>(v);
        std::memcpy(out, &x, 2);
        break;
    }
    case ilUInt32: {
        uint32_t x = static_cast<uint32_t>(v);
        std::memcpy(out, &x, 4);
        break;
    }
    case ilInt32: {
        int32_t x = static_cast<int32_t>(v);
        std::memcpy(out, &x, 4);
        break;
    }
    case ilFloat32: {
        float x = static_cast<float>(v);
        std::memcpy(out, &x, 4);
        break;
    }
    case ilFloat64:
        std::memcpy(out, &v, 8);
        break;
    }
}

// Inverse of store. A double holds each of these types exactly, so results can be compared without
// a tolerance. Int8 needs its signed cast, or byte 0xFF would read as 255 and not -1. An unlisted
// type gives -12345, which no table row expects.
double load(int type, const uint8_t* in)
{
    switch (type) {
    case ilBit:
        return (in[0] >> 7) & 1;
    case ilUInt8:
        return in[0];
    case ilInt8:
        return static_cast<int8_t>(in[0]);
    case ilUInt16: {
        uint16_t x;
        std::memcpy(&x, in, 2);
        return x;
    }
    case ilInt16: {
        int16_t x;
        std::memcpy(&x, in, 2);
        return x;
    }
    case ilUInt32: {
        uint32_t x;
        std::memcpy(&x, in, 4);
        return x;
    }
    case ilInt32: {
        int32_t x;
        std::memcpy(&x, in, 4);
        return x;
    }
    case ilFloat32: {
        float x;
        std::memcpy(&x, in, 4);
        return x;
    }
    case ilFloat64: {
        double x;
        std::memcpy(&x, in, 8);
        return x;
    }
    }
    return -12345;
}

// Sends one pixel of one channel through ilCopyBuffer: store fills the source bytes, two 1 x 1 x 1
// descriptors at the origin wrap the buffers, and load reads the result. Eight bytes are enough
// for the widest type, Float64.
double convertOne(int to, int from, double value)
{
    uint8_t src[8] = {}, dst[8] = {};
    store(from, value, src);
    ilBufferDesc s(src, from, ilInterleaved, 1, nullptr, 1, 1, 1, 0, 0, 0, 0);
    ilBufferDesc d(dst, to, ilInterleaved, 1, nullptr, 1, 1, 1, 0, 0, 0, 0);
    ilCopyBuffer(d, s);
    return load(to, dst);
}

// The columns of Case::expected follow this order, and the NaN test takes the first seven entries
// as the integer types, so the two floating types must stay last.
const int kTypes[9] = {ilBit, ilUInt8, ilInt8, ilUInt16, ilInt16, ilUInt32, ilInt32, ilFloat32, ilFloat64};

struct Case {
    int from;
    // store narrows this to the source type first, so 2.9 from Float32 is really 2.9f, and the
    // Float64 column expects 2.9f too.
    double value;
    // Expected result for each destination, in kTypes order.
    double expected[9];
};

// Exact as a double but not as a float: the nearest float is 4294967296, which the Float32 column
// expects.
constexpr double kU32Max = 4294967295.0;

// Columns: Bit, UInt8, Int8, UInt16, Int16, UInt32, Int32, Float32, Float64.
const Case kCases[] = {
    {ilBit, 1, {1, 1, 1, 1, 1, 1, 1, 1.0, 1.0}},
    {ilBit, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {ilUInt8, 200, {1, 200, -56, 200, 200, 200, 200, 200, 200}},
    {ilUInt8, 255, {1, 255, -1, 255, 255, 255, 255, 255, 255}},
    {ilUInt8, 2, {1, 2, 2, 2, 2, 2, 2, 2, 2}},
    {ilInt8, -1, {1, 255, -1, 65535, -1, kU32Max, -1, -1, -1}},
    {ilUInt16, 0x1234, {1, 0x34, 0x34, 0x1234, 0x1234, 0x1234, 0x1234, 0x1234, 0x1234}},
    {ilUInt16, 256, {0, 0, 0, 256, 256, 256, 256, 256, 256}},
    {ilInt16, -2, {1, 254, -2, 65534, -2, kU32Max - 1, -2, -2, -2}},
    {ilUInt32, kU32Max, {1, 255, -1, 65535, -1, kU32Max, -1, 4294967296.0, kU32Max}},
    {ilInt32, -1, {1, 255, -1, 65535, -1, kU32Max, -1, -1, -1}},
    {ilInt32, 16777217, {1, 1, 1, 1, 1, 16777217, 16777217, 16777216, 16777217}},
    {ilFloat32, 2.9, {1, 2, 2, 2, 2, 2, 2, 2.9f, 2.9f}},
    {ilFloat32, -1.7, {1, 255, -1, 65535, -1, kU32Max, -1, -1.7f, -1.7f}},
    {ilFloat32, 300, {1, 44, 44, 300, 300, 300, 300, 300, 300}},
    {ilFloat32, 0.5, {0, 0, 0, 0, 0, 0, 0, 0.5, 0.5}},
    {ilFloat64, 4294967295.0, {1, 255, -1, 65535, -1, kU32Max, 2147483647, 4294967296.0, kU32Max}},
    {ilFloat64, -1.0, {1, 255, -1, 65535, -1, kU32Max, -1, -1, -1}},
    {ilFloat64, 0.1, {0, 0, 0, 0, 0, 0, 0, 0.1f, 0.1}},
    // Values beyond the intermediate integer saturate at its ends; NaN gives 0.
    {ilFloat64, 1e300, {1, 255, -1, 65535, -1, kU32Max, 2147483647, INFINITY, 1e300}},
    {ilFloat64, -1e300, {0, 0, 0, 0, 0, 0, -2147483648.0, -INFINITY, -1e300}},
    {ilFloat64, 1e10, {1, 255, -1, 65535, -1, 1410065408, 2147483647, 1e10, 1e10}},
};

}  // namespace

// Integer destinations keep the low bits: UInt8 200 becomes Int8 200 - 256 = -56, and Float32 300
// becomes UInt8 300 - 256 = 44. Fractions are cut towards zero, so -1.7 gives -1. Bit is 1 when
// the low byte is not zero, so 2 gives 1 but 256 gives 0. For 1e10, Int32 saturates at 2147483647,
// while UInt32 keeps the low 32 bits, 10000000000 - 2 * 4294967296 = 1410065408.
TEST(ConversionTable, EveryPairFollowsTheTable)
{
    for (const Case& c : kCases) {
        for (int i = 0; i < 9; ++i) {
            const double got = convertOne(kTypes[i], c.from, c.value);
            EXPECT_EQ(got, c.expected[i])
                << "from type " << c.from << " value " << c.value << " into type " << kTypes[i];
        }
    }
}

TEST(ConversionTable, NaNGivesZeroForEveryIntegerType)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN has no integer value and a plain cast of it is undefined, so the copy has to settle on 0
    // itself.
    for (int from : {ilFloat32, ilFloat64})
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(convertOne(kTypes[i], from, nan), 0) << "into type " << kTypes[i];
    // NaN is unequal even to itself, so EXPECT_EQ could not check this result.
    EXPECT_TRUE(std::isnan(convertOne(ilFloat32, ilFloat64, nan)));
}

TEST(ConversionTable, BitElementsArePackedMostSignificantFirst)
{
    // Element 0 is bit 7 of byte 0, element 9 is bit 6 of byte 1; writing one
    // bit leaves the other bits of its byte alone.
    uint8_t bits[2] = {0x00, 0x81};
    uint8_t ones[16];
    // With every source byte set to 1, the clip box alone decides which bit gets written.
    std::memset(ones, 1, sizeof ones);
    ilBufferDesc s(ones, ilUInt8, ilInterleaved, 1, nullptr, 16, 1, 1, 0, 0, 0, 0);
    ilBufferDesc d(bits, ilBit, ilInterleaved, 1, nullptr, 16, 1, 1, 0, 0, 0, 0);
    d.setClipBox(0, 0, 0, 1, 1, 1);
    ilCopyBuffer(d, s);
    EXPECT_EQ(bits[0], 0x80);
    // Element 9 is the second bit from the top of byte 1, so 0x81 | 0x40 = 0xC1.
    d.setClipBox(9, 0, 0, 1, 1, 1);
    ilCopyBuffer(d, s);
    EXPECT_EQ(bits[1], 0xC1);

    uint8_t out[16] = {};
    ilBufferDesc readBack(out, ilUInt8, ilInterleaved, 1, nullptr, 16, 1, 1, 0, 0, 0, 0);
    ilBufferDesc bitSource(bits, ilBit, ilInterleaved, 1, nullptr, 16, 1, 1, 0, 0, 0, 0);
    ilCopyBuffer(readBack, bitSource);
    // 0x80 and 0xC1 spelled out bit by bit: elements 0, 8, 9 and 15 are set.
    const uint8_t expected[16] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(out, expected, 16), 0);
}
