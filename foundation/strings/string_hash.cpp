#include "foundation/strings/string_hash.h"

#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/string_hash_program.h"
#include "foundation/strings/string_hash_roads.h"

#include <cstring>

namespace kyString {
namespace {

#include "foundation/strings/string_hash_boxes.inc"

const std::uint32_t* const Boxes[4] = {HashBoxS1, HashBoxS2, HashBoxS3, HashBoxS4};

enum class Op { Assign, Xor, Add, Sub };

struct Step {
    int box;  // 0..3 for S1..S4
    Op op;
    bool groupEnd;  // h ^= g after this step
};

inline std::uint32_t apply(Op op, std::uint32_t g, std::uint32_t v)
{
    switch (op) {
    case Op::Assign:
        return v;
    case Op::Xor:
        return g ^ v;
    case Op::Add:
        return g + v;
    case Op::Sub:
        return g - v;
    }
    return g;
}

// One block of the byte hash: 15 positions in groups of 3, 4, 4 and 4.
const Step ByteBlock[15] = {
    {1, Op::Assign, false}, {2, Op::Xor, false},    {3, Op::Add, true},     {1, Op::Assign, false}, {2, Op::Sub, false},
    {3, Op::Add, false},    {0, Op::Xor, true},     {2, Op::Assign, false}, {3, Op::Add, false},    {0, Op::Xor, false},
    {1, Op::Sub, true},     {3, Op::Assign, false}, {0, Op::Xor, false},    {1, Op::Sub, false},    {2, Op::Add, true},
};

// One block of the word hash: 16 positions in four groups of 4.
const Step WordBlock[16] = {
    {0, Op::Assign, false}, {1, Op::Xor, false}, {2, Op::Sub, false}, {3, Op::Add, true},
    {1, Op::Assign, false}, {2, Op::Sub, false}, {3, Op::Add, false}, {0, Op::Xor, true},
    {2, Op::Assign, false}, {3, Op::Add, false}, {0, Op::Xor, false}, {1, Op::Sub, true},
    {3, Op::Assign, false}, {0, Op::Xor, false}, {1, Op::Sub, false}, {2, Op::Add, true},
};

// Runs the block program over count items. A last, partial block uses the
// last positions of a block, with g = 0 where it starts; valueAt(i, box)
// gives the table value mixed in for item i.
template <int BlockSize, typename ValueAt>
std::uint32_t runBlocks(const Step (&block)[BlockSize], int count, ValueAt valueAt)
{
    std::uint32_t h = 0;
    int i = 0;
    while (i < count) {
        int inBlock = count - i < BlockSize ? count - i : BlockSize;
        std::uint32_t g = 0;
        for (int p = BlockSize - inBlock; p < BlockSize; ++p, ++i) {
            const Step& s = block[p];
            g = apply(s.op, g, valueAt(i, s.box));
            if (s.groupEnd)
                h ^= g;
        }
    }
    return h;
}

// One whole block of the byte hash as straight-line code: the same program
// as ByteBlock, with the 15 table lookups independent of each other so they
// overlap. Bytes 0..7 are loaded one by one and bytes 8..14 shifted out of
// one 8-byte load (bytes 7..14, inside the block): byte loads cost no
// arithmetic and the shifts no loads, so taking about half each way keeps
// both kinds of unit busy beside the lookups.
inline std::uint32_t byteBlock(const unsigned char* b)
{
    std::uint64_t hi;
    std::memcpy(&hi, b + 7, sizeof hi);
    auto byteAt = [b, hi](int i) {
        return i < 8 ? unsigned(b[i]) : static_cast<unsigned>(hi >> (8 * (i - 7))) & 0xFFu;
    };
    const std::uint32_t g1 = (HashBoxS2[byteAt(0)] ^ HashBoxS3[byteAt(1)]) + HashBoxS4[byteAt(2)];
    const std::uint32_t g2 =
        ((HashBoxS2[byteAt(3)] - HashBoxS3[byteAt(4)]) + HashBoxS4[byteAt(5)]) ^ HashBoxS1[byteAt(6)];
    const std::uint32_t g3 =
        ((HashBoxS3[byteAt(7)] + HashBoxS4[byteAt(8)]) ^ HashBoxS1[byteAt(9)]) - HashBoxS2[byteAt(10)];
    const std::uint32_t g4 =
        ((HashBoxS4[byteAt(11)] ^ HashBoxS1[byteAt(12)]) - HashBoxS2[byteAt(13)]) + HashBoxS3[byteAt(14)];
    return g1 ^ g2 ^ g3 ^ g4;
}

}  // namespace

std::uint32_t hashBytesByProgram(const void* data, int len)
{
    if (!data || len <= 0)
        return 0;
    const unsigned char* b = static_cast<const unsigned char*>(data);
    return runBlocks(ByteBlock, len, [b](int i, int box) { return Boxes[box][b[i]]; });
}

std::uint32_t byteBlocksScalar(const unsigned char* b, int blocks)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a block's bytes are taken from little-endian loads");
    // The groups of a block are xor-ed into h, so two blocks may be mixed in
    // either order; two chains keep more lookups in flight.
    std::uint32_t h0 = 0;
    std::uint32_t h1 = 0;
    int k = 0;
    for (; k + 1 < blocks; k += 2, b += 30) {
        h0 ^= byteBlock(b);
        h1 ^= byteBlock(b + 15);
    }
    if (k < blocks)
        h0 ^= byteBlock(b);
    return h0 ^ h1;
}

namespace {

using ByteBlocksRoad = std::uint32_t (*)(const unsigned char*, int);

ByteBlocksRoad chosenByteBlocks()
{
    // A function-local static: chosen exactly once, safely across threads.
    static const ByteBlocksRoad road = processorHasAvx512Vbmi() ? byteBlocksAvx512
                                       : processorHasAvx512Bw() ? byteBlocksAvx512Bw
                                                                : byteBlocksScalar;
    return road;
}

}  // namespace

std::uint32_t hashBytes(const void* data, int len)
{
    if (!data || len <= 0)
        return 0;
    const unsigned char* b = static_cast<const unsigned char*>(data);
    const int whole = len / 15;
    // A run shorter than a vector step goes straight to the scalar road,
    // which a short text then reaches without the call through the choice.
    const std::uint32_t blocks = whole < ByteBlocksStep ? byteBlocksScalar(b, whole) : chosenByteBlocks()(b, whole);
    // The last, partial block runs the tail of the block program.
    return blocks ^ hashBytesByProgram(b + 15 * whole, len - whole * 15);
}

std::uint32_t hashBytes(const void* first, const void* last)
{
    return hashBytes(
        first, static_cast<int>(static_cast<const unsigned char*>(last) - static_cast<const unsigned char*>(first)));
}

std::uint32_t hashUnits(const char16_t* units, int count)
{
    if (!units || count <= 0)
        return 0;
    // In little-endian memory a unit's low byte comes first, as the hash takes it.
    return hashBytes(units, 2 * count);
}

std::uint32_t hashCString(const char* text)
{
    std::uint32_t h = 0;
    if (!text)
        return h;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    while (*b) {
        std::uint32_t g = HashBoxS1[*b++];
        if (*b) {
            g += HashBoxS2[*b++];
            if (*b) {
                g -= HashBoxS3[*b++];
                if (*b)
                    g ^= HashBoxS4[*b++];
            }
        }
        h ^= g;
    }
    return h;
}

std::uint32_t hashWords(const unsigned* words, int count)
{
    if (!words || count <= 0)
        return 0;
    return runBlocks(WordBlock, count, [words](int i, int box) { return Boxes[box][i & 0xFF] ^ words[i]; });
}

std::uint32_t hash(const CString& s) { return hashBytes(s.asChar(), static_cast<int>(s.length())); }

std::uint32_t hash(const IString& s) { return hashUnits(s.asWChar(), static_cast<int>(s.length())); }

}  // namespace kyString
