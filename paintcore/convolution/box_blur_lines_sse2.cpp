#include "paintcore/convolution/box_blur_lines_sse2.h"

#ifdef __SSE2__

#include <emmintrin.h>
#include <cstring>

namespace paintcore {
namespace {

// The four bytes of one pixel as four 32-bit lanes.
inline __m128i LoadPixel(const uint8_t* p)
{
    int32_t word;
    std::memcpy(&word, p, 4);
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
}

// The signed 16-bit lanes of the low (high) half widened to 32 bits.
inline __m128i WidenLow(__m128i v) { return _mm_unpacklo_epi16(v, _mm_srai_epi16(v, 15)); }
inline __m128i WidenHigh(__m128i v) { return _mm_unpackhi_epi16(v, _mm_srai_epi16(v, 15)); }

// (sum * reciprocal) >> 32 in each 32-bit lane, as SampleDivider does it.
inline __m128i DivideFour(__m128i sum, __m128i reciprocal)
{
    const __m128i even = _mm_mul_epu32(sum, reciprocal);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(sum, 32), reciprocal);
    const __m128i highWords = _mm_set_epi32(-1, 0, -1, 0);
    return _mm_or_si128(_mm_srli_epi64(even, 32), _mm_and_si128(odd, highWords));
}

// Four quotients of at most 255 each as four bytes.
inline void StorePixel(uint8_t* p, __m128i quotients)
{
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(quotients, quotients), quotients);
    const int32_t word = _mm_cvtsi128_si32(bytes);
    std::memcpy(p, &word, 4);
}

// Sixteen quotients of at most 255 each as sixteen bytes.
inline void StoreSixteen(uint8_t* p, __m128i q0, __m128i q1, __m128i q2, __m128i q3)
{
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q0, q1), _mm_packs_epi32(q2, q3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), bytes);
}

// The run of equal bytes of a line that the last question found, so that a
// long run is scanned once: whether [from, to) lies within one run, and its
// value.
class UniformRun {
public:
    UniformRun(const uint8_t* line, int length) : line(line), length(length) {}

    bool Covers(int from, int to, uint8_t& value)
    {
        if (from < start || from >= end) {
            // A new run from `from`: its end, sixteen bytes at a time.
            start = from;
            end = RunEnd(from);
        }
        value = line[start];
        return to <= end;
    }

private:
    int RunEnd(int from) const
    {
        const uint8_t v = line[from];
        const __m128i all = _mm_set1_epi8(char(v));
        int i = from + 1;
        for (; i + 16 <= length; i += 16) {
            const unsigned equal = unsigned(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i)), all)));
            if (equal != 0xffffu)
                return i + __builtin_ctz(~equal);
        }
        while (i < length && line[i] == v)
            ++i;
        return i;
    }

    const uint8_t* line;
    int length;
    int start = 0, end = 0;
};

}  // namespace

void BoxBlurRow4Sse2(const BoxHalfWidths& half, int width, const uint8_t* in, uint8_t* out)
{
    const BoxWalk walk{half, width};
    if (walk.FullCount() >= SampleDivider::kExactBelow) {
        BoxBlurRow4Plain(half, width, in, out);
        return;
    }
    const int begin = walk.InteriorBegin(), end = walk.InteriorEnd();
    __m128i total = _mm_setzero_si128();
    auto add = [&](int i) { total = _mm_add_epi32(total, LoadPixel(in + 4 * i)); };
    auto remove = [&](int i) { total = _mm_sub_epi32(total, LoadPixel(in + 4 * i)); };
    SampleDivider divide;
    uint32_t count = walk.Start(add);
    auto step = [&](int o) {
        count += walk.Enter(o, add);
        divide.SetCount(count);
        StorePixel(out + 4 * o, DivideFour(total, _mm_set1_epi32(int32_t(divide.Reciprocal()))));
        count -= walk.Leave(o, remove);
    };
    int o = 0;
    for (; o < begin; ++o)
        step(o);
    if (o < end) {
        // The first interior position the plain way; after it the total
        // is kept as the previous output's, so that four outputs need only
        // the samples that entered at each and left after the one before.
        count += walk.Enter(o, add);
        divide.SetCount(count);
        const __m128i reciprocal = _mm_set1_epi32(int32_t(divide.Reciprocal()));
        StorePixel(out + 4 * o, DivideFour(total, reciprocal));
        const __m128i zero = _mm_setzero_si128();
        for (++o; o + 4 <= end; o += 4) {
            __m128i low = zero, high = zero;  // 16-bit changes of o, o+1 and o+2, o+3
            for (int w : half) {
                const __m128i entering = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * (o + w)));
                const __m128i leaving = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * (o - 1 - w)));
                low = _mm_add_epi16(low,
                                    _mm_sub_epi16(_mm_unpacklo_epi8(entering, zero), _mm_unpacklo_epi8(leaving, zero)));
                high = _mm_add_epi16(
                    high, _mm_sub_epi16(_mm_unpackhi_epi8(entering, zero), _mm_unpackhi_epi8(leaving, zero)));
            }
            const __m128i t0 = _mm_add_epi32(total, WidenLow(low));
            const __m128i t1 = _mm_add_epi32(t0, WidenHigh(low));
            const __m128i t2 = _mm_add_epi32(t1, WidenLow(high));
            total = _mm_add_epi32(t2, WidenHigh(high));
            StoreSixteen(out + 4 * o, DivideFour(t0, reciprocal), DivideFour(t1, reciprocal),
                         DivideFour(t2, reciprocal), DivideFour(total, reciprocal));
        }
        // Back to the plain state: the last output's leaving samples off.
        count -= walk.Leave(o - 1, remove);
    }
    for (; o < width; ++o)
        step(o);
}

void BoxBlurRow1Sse2(const BoxHalfWidths& half, int width, const uint8_t* in, uint8_t* out)
{
    const BoxWalk walk{half, width};
    if (walk.FullCount() >= SampleDivider::kExactBelow) {
        BoxBlurRow1Plain(half, width, in, out);
        return;
    }
    const int begin = walk.InteriorBegin(), end = walk.InteriorEnd();
    uint32_t total = 0;
    auto add = [&](int i) { total += in[i]; };
    auto remove = [&](int i) { total -= in[i]; };
    SampleDivider divide;
    uint32_t count = walk.Start(add);
    auto step = [&](int o) {
        count += walk.Enter(o, add);
        divide.SetCount(count);
        out[o] = static_cast<uint8_t>(divide(total));
        count -= walk.Leave(o, remove);
    };
    int o = 0;
    for (; o < begin; ++o)
        step(o);
    if (o < end) {
        // As in the four-channel form: the total stays the previous
        // output's, and eight outputs take the running sum of their eight
        // changes (each at most four samples in and four out, so the sums
        // fit 16 bits) on top of it.
        count += walk.Enter(o, add);
        divide.SetCount(count);
        const __m128i reciprocal = _mm_set1_epi32(int32_t(divide.Reciprocal()));
        out[o] = static_cast<uint8_t>(divide(total));
        const __m128i zero = _mm_setzero_si128();
        const int reach = half[3];
        UniformRun run(in, width);
        for (++o; o + 8 <= end; o += 8) {
            // Eight outputs whose samples (o - w4 to o + 7 + w4) are all
            // one value: each output is that value, and the total is that
            // value times the count.
            uint8_t value;
            if (run.Covers(o - reach, o + 8 + reach, value)) {
                std::memset(out + o, value, 8);
                total = uint32_t(value) * count;
                continue;
            }
            __m128i change = zero;
            for (int w : half) {
                const __m128i entering = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + o + w));
                const __m128i leaving = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + o - 1 - w));
                change = _mm_add_epi16(
                    change, _mm_sub_epi16(_mm_unpacklo_epi8(entering, zero), _mm_unpacklo_epi8(leaving, zero)));
            }
            change = _mm_add_epi16(change, _mm_slli_si128(change, 2));
            change = _mm_add_epi16(change, _mm_slli_si128(change, 4));
            change = _mm_add_epi16(change, _mm_slli_si128(change, 8));
            const __m128i base = _mm_set1_epi32(int32_t(total));
            const __m128i low = _mm_add_epi32(base, WidenLow(change));
            const __m128i high = _mm_add_epi32(base, WidenHigh(change));
            const __m128i q = _mm_packs_epi32(DivideFour(low, reciprocal), DivideFour(high, reciprocal));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + o), _mm_packus_epi16(q, q));
            total = uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(high, 3)));
        }
        for (; o < end; ++o) {
            for (int w : half)
                total += uint32_t(in[o + w]) - uint32_t(in[o - 1 - w]);
            out[o] = static_cast<uint8_t>(divide(total));
        }
        // Back to the plain state: the last output's leaving samples off.
        count -= walk.Leave(o - 1, remove);
    }
    for (; o < width; ++o)
        step(o);
}

void BoxBlurColumnStepSse2(uint32_t* total, size_t n, const ColumnStep& step, uint8_t* out)
{
    if (step.count >= SampleDivider::kExactBelow) {
        BoxBlurColumnStepPlain(total, n, step, out);
        return;
    }
    SampleDivider divide;
    divide.SetCount(step.count);
    const __m128i reciprocal = _mm_set1_epi32(int32_t(divide.Reciprocal()));
    const __m128i zero = _mm_setzero_si128();
    size_t e = 0;
    for (; e + 16 <= n; e += 16) {
        // At most four rows each way: the change fits in 16 signed bits.
        __m128i low = zero, high = zero;
        for (int r = 0; r < step.enteringRows; ++r) {
            const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step.entering[r] + e));
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(row, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(row, zero));
        }
        for (int r = 0; r < step.leavingRows; ++r) {
            const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step.leaving[r] + e));
            low = _mm_sub_epi16(low, _mm_unpacklo_epi8(row, zero));
            high = _mm_sub_epi16(high, _mm_unpackhi_epi8(row, zero));
        }
        // No total changes: the outputs are the previous row's.
        if (step.previous && _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(low, high), zero)) == 0xffff) {
            std::memcpy(out + e, step.previous + e, 16);
            continue;
        }
        __m128i* sums = reinterpret_cast<__m128i*>(total + e);
        const __m128i s0 = _mm_add_epi32(_mm_loadu_si128(sums), WidenLow(low));
        const __m128i s1 = _mm_add_epi32(_mm_loadu_si128(sums + 1), WidenHigh(low));
        const __m128i s2 = _mm_add_epi32(_mm_loadu_si128(sums + 2), WidenLow(high));
        const __m128i s3 = _mm_add_epi32(_mm_loadu_si128(sums + 3), WidenHigh(high));
        _mm_storeu_si128(sums, s0);
        _mm_storeu_si128(sums + 1, s1);
        _mm_storeu_si128(sums + 2, s2);
        _mm_storeu_si128(sums + 3, s3);
        StoreSixteen(out + e, DivideFour(s0, reciprocal), DivideFour(s1, reciprocal), DivideFour(s2, reciprocal),
                     DivideFour(s3, reciprocal));
    }
    ColumnStep rest = step;
    for (int r = 0; r < rest.enteringRows; ++r)
        rest.entering[r] += e;
    for (int r = 0; r < rest.leavingRows; ++r)
        rest.leaving[r] += e;
    BoxBlurColumnStepPlain(total + e, n - e, rest, out + e);
}

BoxBlurLines Sse2BoxBlurLines(const BoxBlurLines& fallback)
{
    BoxBlurLines lines = fallback;
    lines.row4 = BoxBlurRow4Sse2;
    lines.row1 = BoxBlurRow1Sse2;
    lines.column = BoxBlurColumnStepSse2;
    lines.sse2 = true;
    return lines;
}

}  // namespace paintcore

#endif
