#include "foundation/strings/string_hash_roads.h"

#if defined(__x86_64__)

#include <immintrin.h>

namespace kyString {
namespace {

#include "foundation/strings/string_hash_boxes.inc"

// The xor of a register's sixteen 32-bit lanes, as the blocks' values are
// mixed into the hash.
__attribute__((target("avx512f"))) inline std::uint32_t xorOfLanes(__m512i h)
{
    const __m256i h8 =
        _mm256_xor_si256(_mm512_maskz_extracti64x4_epi64(0xF, h, 0), _mm512_maskz_extracti64x4_epi64(0xF, h, 1));
    const __m128i h4 = _mm_xor_si128(_mm256_castsi256_si128(h8), _mm256_extracti128_si256(h8, 1));
    const __m128i h2 = _mm_xor_si128(h4, _mm_unpackhi_epi64(h4, h4));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(h2) ^ _mm_extract_epi32(h2, 1));
}

// The block program over sixteen blocks at once, v[p] holding position p's
// values: the four groups mixed into the running xor `h`.
__attribute__((target("avx512f"))) inline __m512i mixPositions(__m512i h, const __m512i (&v)[15])
{
    const __m512i g1 = _mm512_add_epi32(_mm512_xor_si512(v[0], v[1]), v[2]);
    const __m512i g2 = _mm512_xor_si512(_mm512_add_epi32(_mm512_sub_epi32(v[3], v[4]), v[5]), v[6]);
    const __m512i g3 = _mm512_sub_epi32(_mm512_xor_si512(_mm512_add_epi32(v[7], v[8]), v[9]), v[10]);
    const __m512i g4 = _mm512_add_epi32(_mm512_sub_epi32(_mm512_xor_si512(v[11], v[12]), v[13]), v[14]);
    h = _mm512_ternarylogic_epi32(h, g1, g2, 0x96);
    return _mm512_ternarylogic_epi32(h, g3, g4, 0x96);
}

// Each table split into its four byte planes, so that one plane is looked
// up for a register of 64 indices at once: two permutes over the plane's
// 128-byte halves, picked between by each index's top bit.
struct BytePlanes {
    alignas(64) unsigned char plane[4][4][256];  // [box S1..S4][byte of the value][index]
};

const BytePlanes& bytePlanes()
{
    static const BytePlanes planes = [] {
        const std::uint32_t* const boxes[4] = {HashBoxS1, HashBoxS2, HashBoxS3, HashBoxS4};
        BytePlanes p{};
        for (int box = 0; box < 4; ++box)
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 256; ++i)
                    p.plane[box][k][i] = static_cast<unsigned char>(boxes[box][i] >> (8 * k));
        return p;
    }();
    return planes;
}

// Sixteen blocks are taken together. For each table, the block positions
// that look it up (up to four, r = 0..3) gather into one 64-byte register
// whose byte 16L + 4r + t holds position r of block 4L + t. After the lookup,
// unpacking the four planes gives four registers of 32-bit values, register
// r holding position r of the blocks 0..15 in one fixed order; every
// position ends in the same order, so the block program runs lane-wise.
//
// The blocks 0..7 lie in bytes 0..119 and the blocks 8..15 in bytes
// 120..239; one two-register permute reaches 128 bytes, so each half of a
// register comes from its own window, bytes 0..127 or 112..239, and one
// permute fills the halves of two tables' registers at once.
static_assert(ByteBlocksStep == 16, "the register layout holds sixteen blocks");

constexpr int Positions[4][4] = {
    {6, 9, 12, 12},  // S1; it is used three times, the fourth is ignored
    {0, 3, 10, 13},  // S2
    {1, 4, 7, 14},   // S3
    {2, 5, 8, 11},   // S4
};

struct WindowIndex {
    alignas(64) unsigned char pair[2][2][64];  // [S2+S3, S4+S1][window]
};

constexpr WindowIndex makeWindowIndex()
{
    WindowIndex w{};
    const int boxes[2][2] = {{1, 2}, {3, 0}};
    for (int pair = 0; pair < 2; ++pair)
        for (int window = 0; window < 2; ++window)
            for (int i = 0; i < 64; ++i) {
                const int box = boxes[pair][i / 32];
                const int slot = i % 32;
                const int block = 4 * (slot / 16) + slot % 4;
                const int r = (slot % 16) / 4;
                w.pair[pair][window][i] = static_cast<unsigned char>(15 * block + Positions[box][r] + 8 * window);
            }
    return w;
}

constexpr WindowIndex Windows = makeWindowIndex();

struct Values {
    __m512i v[4];
};

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline Values lookUp(__m512i index,
                                                                            const unsigned char (*plane)[256])
{
    const __mmask64 high = _mm512_movepi8_mask(index);
    __m512i p[4];
    for (int k = 0; k < 4; ++k) {
        const unsigned char* t = plane[k];
        const __m512i low = _mm512_permutex2var_epi8(_mm512_load_si512(t), index, _mm512_load_si512(t + 64));
        const __m512i up = _mm512_permutex2var_epi8(_mm512_load_si512(t + 128), index, _mm512_load_si512(t + 192));
        p[k] = _mm512_mask_blend_epi8(high, low, up);
    }
    const __m512i a = _mm512_unpacklo_epi8(p[0], p[1]);
    const __m512i b = _mm512_unpackhi_epi8(p[0], p[1]);
    const __m512i c = _mm512_unpacklo_epi8(p[2], p[3]);
    const __m512i d = _mm512_unpackhi_epi8(p[2], p[3]);
    return Values{{_mm512_unpacklo_epi16(a, c), _mm512_unpackhi_epi16(a, c), _mm512_unpacklo_epi16(b, d),
                   _mm512_unpackhi_epi16(b, d)}};
}

}  // namespace

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::uint32_t byteBlocksAvx512(const unsigned char* b,
                                                                                      int blocks)
{
    // A run shorter than one step costs the scalar road no vector set-up.
    if (blocks < ByteBlocksStep)
        return byteBlocksScalar(b, blocks);
    const BytePlanes& planes = bytePlanes();
    const __m512i index[2][2] = {
        {_mm512_load_si512(Windows.pair[0][0]), _mm512_load_si512(Windows.pair[0][1])},
        {_mm512_load_si512(Windows.pair[1][0]), _mm512_load_si512(Windows.pair[1][1])},
    };
    __m512i h = _mm512_setzero_si512();
    int k = 0;
    for (; k + ByteBlocksStep <= blocks; k += ByteBlocksStep, b += 15 * ByteBlocksStep) {
        const __m512i w0a = _mm512_loadu_si512(b);
        const __m512i w0b = _mm512_loadu_si512(b + 64);
        const __m512i w1a = _mm512_loadu_si512(b + 112);
        const __m512i w1b = _mm512_loadu_si512(b + 176);
        const __m512i q0 = _mm512_permutex2var_epi8(w0a, index[0][0], w0b);
        const __m512i q1 = _mm512_permutex2var_epi8(w1a, index[0][1], w1b);
        const __m512i q2 = _mm512_permutex2var_epi8(w0a, index[1][0], w0b);
        const __m512i q3 = _mm512_permutex2var_epi8(w1a, index[1][1], w1b);
        const Values s2 = lookUp(_mm512_maskz_shuffle_i64x2(0xFF, q0, q1, 0x44), planes.plane[1]);
        const Values s3 = lookUp(_mm512_maskz_shuffle_i64x2(0xFF, q0, q1, 0xEE), planes.plane[2]);
        const Values s4 = lookUp(_mm512_maskz_shuffle_i64x2(0xFF, q2, q3, 0x44), planes.plane[3]);
        const Values s1 = lookUp(_mm512_maskz_shuffle_i64x2(0xFF, q2, q3, 0xEE), planes.plane[0]);
        // Position p's values, looked up by table and r.
        const __m512i v[15] = {s2.v[0], s3.v[0], s4.v[0], s2.v[1], s3.v[1], s4.v[1], s1.v[0], s3.v[2],
                               s4.v[2], s1.v[1], s2.v[2], s4.v[3], s1.v[2], s2.v[3], s3.v[3]};
        h = mixPositions(h, v);
    }
    return xorOfLanes(h) ^ byteBlocksScalar(b, blocks - k);
}

bool processorHasAvx512Vbmi()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

namespace {

// Without byte permutes the tables are looked up a 16-bit plane at a time:
// one two-register word permute reaches 64 entries, so four of them cover a
// plane, picked between by bits 6 and 7 of each index.
struct WordPlanes {
    alignas(64) std::uint16_t plane[4][2][256];  // [box S1..S4][low, high half of the value][index]
};

const WordPlanes& wordPlanes()
{
    static const WordPlanes planes = [] {
        const std::uint32_t* const boxes[4] = {HashBoxS1, HashBoxS2, HashBoxS3, HashBoxS4};
        WordPlanes p{};
        for (int box = 0; box < 4; ++box)
            for (int i = 0; i < 256; ++i) {
                p.plane[box][0][i] = static_cast<std::uint16_t>(boxes[box][i]);
                p.plane[box][1][i] = static_cast<std::uint16_t>(boxes[box][i] >> 16);
            }
        return p;
    }();
    return planes;
}

// Sixteen blocks are taken together, block 4L + j's bytes in 128-bit lane L
// of register j. Two rounds of unpacking turn them round, so that byte
// 4r + t of lane L of quad q holds position 4q + r of block 4L + t. A byte
// shuffle widens two positions into one register of 16-bit indices, the
// first in words 0..3 of each lane and the second in words 4..7; after the
// lookup, unpacking the two planes gives each position's 32-bit values with
// lane L, value t for block 4L + t, one order for every position.
struct Quads {
    __m512i q[4];
};

__attribute__((target("avx512f,avx512bw"))) inline __m128i blockAt(const unsigned char* b, int block)
{
    if (block == 15) {
        // A 16-byte load here would read one byte past the sixteenth block,
        // which may be past the input: it is loaded one byte early and shifted.
        return _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 15 * block - 1)), 1);
    }
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 15 * block));
}

__attribute__((target("avx512f,avx512bw"))) inline __m512i blockLanes(const unsigned char* b, int j)
{
    __m512i r = _mm512_zextsi128_si512(blockAt(b, j));
    r = _mm512_inserti32x4(r, blockAt(b, 4 + j), 1);
    r = _mm512_inserti32x4(r, blockAt(b, 8 + j), 2);
    return _mm512_inserti32x4(r, blockAt(b, 12 + j), 3);
}

__attribute__((target("avx512f,avx512bw"))) inline Quads quads(const unsigned char* b)
{
    const __m512i r0 = blockLanes(b, 0);
    const __m512i r1 = blockLanes(b, 1);
    const __m512i r2 = blockLanes(b, 2);
    const __m512i r3 = blockLanes(b, 3);
    const __m512i a = _mm512_unpacklo_epi8(r0, r1);
    const __m512i c = _mm512_unpacklo_epi8(r2, r3);
    const __m512i e = _mm512_unpackhi_epi8(r0, r1);
    const __m512i g = _mm512_unpackhi_epi8(r2, r3);
    return Quads{{_mm512_unpacklo_epi16(a, c), _mm512_unpackhi_epi16(a, c), _mm512_unpacklo_epi16(e, g),
                  _mm512_unpackhi_epi16(e, g)}};
}

struct WidenMasks {
    alignas(64) unsigned char mask[2][4][64];  // [first, second position][r]
};

constexpr WidenMasks makeWidenMasks()
{
    WidenMasks w{};
    for (int half = 0; half < 2; ++half)
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < 64; ++i) {
                const int word = (i % 16) / 2;
                const bool low = i % 2 == 0 && word / 4 == half;
                w.mask[half][r][i] = low ? static_cast<unsigned char>(4 * r + word % 4) : 0x80;
            }
    return w;
}

constexpr WidenMasks Widen = makeWidenMasks();

// The 16-bit indices of positions p (words 0..3 of each lane) and p2 (words 4..7).
__attribute__((target("avx512f,avx512bw"))) inline __m512i wordIndex(const Quads& q, int p, int p2)
{
    const __m512i first = _mm512_shuffle_epi8(q.q[p / 4], _mm512_load_si512(Widen.mask[0][p % 4]));
    const __m512i second = _mm512_shuffle_epi8(q.q[p2 / 4], _mm512_load_si512(Widen.mask[1][p2 % 4]));
    return _mm512_or_si512(first, second);
}

// Entries 64k .. 64k + 63 of a plane, by the index's low six bits.
__attribute__((target("avx512f,avx512bw"))) inline __m512i quarter(const std::uint16_t* t, int k, __m512i index)
{
    return _mm512_permutex2var_epi16(_mm512_load_si512(t + 64 * k), index, _mm512_load_si512(t + 64 * k + 32));
}

__attribute__((target("avx512f,avx512bw"))) inline __m512i lookUpPlane(__m512i index, __mmask32 bit6, __mmask32 bit7,
                                                                       const std::uint16_t* t)
{
    const __m512i v0 = quarter(t, 0, index);
    const __m512i v1 = quarter(t, 1, index);
    const __m512i v2 = quarter(t, 2, index);
    const __m512i v3 = quarter(t, 3, index);
    return _mm512_mask_blend_epi16(bit7, _mm512_mask_blend_epi16(bit6, v0, v1), _mm512_mask_blend_epi16(bit6, v2, v3));
}

struct PairValues {
    __m512i first;
    __m512i second;
};

__attribute__((target("avx512f,avx512bw"))) inline PairValues lookUpWords(__m512i index,
                                                                          const std::uint16_t (&planes)[2][256])
{
    const __mmask32 bit6 = _mm512_test_epi16_mask(index, _mm512_set1_epi16(0x40));
    const __mmask32 bit7 = _mm512_test_epi16_mask(index, _mm512_set1_epi16(0x80));
    const __m512i low = lookUpPlane(index, bit6, bit7, planes[0]);
    const __m512i high = lookUpPlane(index, bit6, bit7, planes[1]);
    return PairValues{_mm512_unpacklo_epi16(low, high), _mm512_unpackhi_epi16(low, high)};
}

}  // namespace

__attribute__((target("avx512f,avx512bw"))) std::uint32_t byteBlocksAvx512Bw(const unsigned char* b, int blocks)
{
    // A run shorter than one step costs the scalar road no vector set-up.
    if (blocks < ByteBlocksStep)
        return byteBlocksScalar(b, blocks);
    const WordPlanes& planes = wordPlanes();
    __m512i h = _mm512_setzero_si512();
    int k = 0;
    for (; k + ByteBlocksStep <= blocks; k += ByteBlocksStep, b += 15 * ByteBlocksStep) {
        const Quads q = quads(b);
        // Values named by position; S1 is looked up for three, so position
        // 12 fills both halves of its second register.
        const PairValues v0v3 = lookUpWords(wordIndex(q, 0, 3), planes.plane[1]);
        const PairValues v10v13 = lookUpWords(wordIndex(q, 10, 13), planes.plane[1]);
        const PairValues v1v4 = lookUpWords(wordIndex(q, 1, 4), planes.plane[2]);
        const PairValues v7v14 = lookUpWords(wordIndex(q, 7, 14), planes.plane[2]);
        const PairValues v2v5 = lookUpWords(wordIndex(q, 2, 5), planes.plane[3]);
        const PairValues v8v11 = lookUpWords(wordIndex(q, 8, 11), planes.plane[3]);
        const PairValues v6v9 = lookUpWords(wordIndex(q, 6, 9), planes.plane[0]);
        const PairValues v12 = lookUpWords(wordIndex(q, 12, 12), planes.plane[0]);
        const __m512i v[15] = {v0v3.first,   v1v4.first,  v2v5.first,  v0v3.second,   v1v4.second,
                               v2v5.second,  v6v9.first,  v7v14.first, v8v11.first,   v6v9.second,
                               v10v13.first, v8v11.second, v12.first,  v10v13.second, v7v14.second};
        h = mixPositions(h, v);
    }
    return xorOfLanes(h) ^ byteBlocksScalar(b, blocks - k);
}

bool processorHasAvx512Bw()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

}  // namespace kyString

#else

namespace kyString {

std::uint32_t byteBlocksAvx512(const unsigned char* b, int blocks) { return byteBlocksScalar(b, blocks); }

bool processorHasAvx512Vbmi() { return false; }

std::uint32_t byteBlocksAvx512Bw(const unsigned char* b, int blocks) { return byteBlocksScalar(b, blocks); }

bool processorHasAvx512Bw() { return false; }

}  // namespace kyString

#endif
