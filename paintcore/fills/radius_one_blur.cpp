#include "paintcore/fills/radius_one_blur.h"

#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace paintcore {
namespace {

// A sample b between a and c: (2a + 4b + 2c) / 8 over a count of 8.
inline uint8_t Middle(unsigned a, unsigned b, unsigned c) { return uint8_t((a + 2 * b + c) >> 2); }
// A sample b at a line's end beside c: (4b + 2c) / 6 over a count of 6.
inline uint8_t End(unsigned b, unsigned c) { return uint8_t((2 * b + c) / 3); }

#ifdef __SSE2__
inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// (x + y) / 2 truncated: the byte average rounds up, by the low bit of x ^ y.
inline __m128i FloorAverage(__m128i x, __m128i y)
{
    return _mm_sub_epi8(_mm_avg_epu8(x, y), _mm_and_si128(_mm_xor_si128(x, y), _mm_set1_epi8(1)));
}

// (2b + c) / 3 of eight 16-bit lanes: 2b + c is at most 765, where a multiply
// by 21846 / 65536 (3 * 21846 = 65538) loses nothing of the quotient.
inline __m128i EndLanes(__m128i b, __m128i c)
{
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(b, b), c), _mm_set1_epi16(21846));
}
#endif

// out[i] = Middle(a[i], b[i], c[i]) for n bytes. Truncating twice gives the
// same: (a + 2b + c) / 4 = ((a + c) / 2 + b) / 2, each halving truncated.
void MiddleBytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int n)
{
    int i = 0;
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16)
        Store(out + i, FloorAverage(FloorAverage(Load(a + i), Load(c + i)), Load(b + i)));
#endif
    for (; i < n; ++i)
        out[i] = Middle(a[i], b[i], c[i]);
}

// out[i] = End(b[i], c[i]) for n bytes.
void EndBytes(const uint8_t* b, const uint8_t* c, uint8_t* out, int n)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i vb = Load(b + i), vc = Load(c + i);
        const __m128i low = EndLanes(_mm_unpacklo_epi8(vb, zero), _mm_unpacklo_epi8(vc, zero));
        const __m128i high = EndLanes(_mm_unpackhi_epi8(vb, zero), _mm_unpackhi_epi8(vc, zero));
        Store(out + i, _mm_packus_epi16(low, high));
    }
#endif
    for (; i < n; ++i)
        out[i] = End(b[i], c[i]);
}

// One row along its length into `out`, which is not `in`.
void BlurRow(const uint8_t* in, uint8_t* out, int width)
{
    if (width == 1) {
        out[0] = in[0];
        return;
    }
    out[0] = End(in[0], in[1]);
    MiddleBytes(in, in + 1, in + 2, out + 1, width - 2);
    out[width - 1] = End(in[width - 1], in[width - 2]);
}

}  // namespace

void BlurRadiusOne(const PixelPlane& plane, const uint8_t* source, uint8_t* result)
{
    const int width = plane.width, height = plane.height;
    if (width < 1 || height < 1 || plane.channels != 1)
        return;
    const size_t w = size_t(width);
    // The last three rows blurred along their length, row y at y mod 3. Row
    // y + 1 is blurred before result row y is written, so a result written
    // over its source reads only rows not yet written.
    std::unique_ptr<uint8_t[]> ring(new uint8_t[3 * w]);
    auto blurred = [&](int y) { return ring.get() + size_t(y % 3) * w; };
    auto sourceRow = [&](int y) { return source + size_t(y) * w; };
    auto resultRow = [&](int y) { return result + size_t(y) * w; };
    BlurRow(sourceRow(0), blurred(0), width);
    if (height == 1) {
        std::memcpy(resultRow(0), blurred(0), w);
        return;
    }
    BlurRow(sourceRow(1), blurred(1), width);
    EndBytes(blurred(0), blurred(1), resultRow(0), width);
    for (int y = 1; y + 1 < height; ++y) {
        BlurRow(sourceRow(y + 1), blurred(y + 1), width);
        MiddleBytes(blurred(y - 1), blurred(y), blurred(y + 1), resultRow(y), width);
    }
    EndBytes(blurred(height - 1), blurred(height - 2), resultRow(height - 1), width);
}

}  // namespace paintcore
