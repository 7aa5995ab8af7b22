#include "foundation/strings/string_hash.h"

#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"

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

}  // namespace

std::uint32_t hashBytes(const void* data, int len)
{
    if (!data || len <= 0)
        return 0;
    const unsigned char* b = static_cast<const unsigned char*>(data);
    return runBlocks(ByteBlock, len, [b](int i, int box) { return Boxes[box][b[i]]; });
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
    // Byte i is the low (even i) or high (odd i) byte of unit i / 2.
    return runBlocks(ByteBlock, 2 * count,
                     [units](int i, int box) { return Boxes[box][(units[i >> 1] >> ((i & 1) * 8)) & 0xFF]; });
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
