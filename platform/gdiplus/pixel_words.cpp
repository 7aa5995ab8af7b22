/*
 * Converts pixel words between two channel orders and between straight and premultiplied alpha,
 * and composites one word over another. The array functions apply the single-word rules to each
 * element; where SSE2 is available, the swapping ones take four words at a time and finish the
 * remainder singly, with identical results.
 */
#include "platform/gdiplus/pixel_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Gdiplus {

namespace {

// Alpha and green stay where they are: 0x80112233 becomes 0x80332211.
std::uint32_t swapped(std::uint32_t w) { return (w & 0xff00ff00u) | ((w >> 16) & 0xffu) | ((w & 0xffu) << 16); }

#if defined(__SSE2__)
// Four words swapped at once, with the same masks and shifts as one word.
__m128i swapped4(__m128i w)
{
    const __m128i keep = _mm_set1_epi32(int(0xff00ff00u)), low = _mm_set1_epi32(0xff);
    // The shift also brings alpha down into bits 8-15, and the mask removes it.
    const __m128i red = _mm_and_si128(_mm_srli_epi32(w, 16), low);
    const __m128i blue = _mm_slli_epi32(_mm_and_si128(w, low), 16);
    return _mm_or_si128(_mm_and_si128(w, keep), _mm_or_si128(red, blue));
}
#endif

std::uint32_t timesAlpha(std::uint32_t c, std::uint32_t a)
{
    // Divides by 255 with rounding, using only shifts, for c and a up to 255. With c = 200 and a =
    // 128, t is 25728, and (25728 + 100) >> 8 gives 100.
    const std::uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

std::uint32_t overAlpha(std::uint32_t c, std::uint32_t a)
{
    // The alpha must not be zero; unpremultiplyWord returns before that case. Adding a / 2 rounds
    // to nearest, and the clamp serves colours above their alpha: 200 at alpha 100 gives 510, held
    // at 255.
    const std::uint32_t v = (c * 255 + a / 2) / a;
    return v > 255 ? 255 : v;
}

}  // namespace

void copySwappingRedBlue(std::uint32_t* target, const std::uint32_t* source, std::size_t count)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        // Each group is loaded whole before it is stored, so target and source may be the same
        // array, as swapRedBlue needs. The unaligned forms accept any word address.
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), swapped4(w));
    }
#endif
    for (; i < count; ++i)
        target[i] = swapped(source[i]);
}

void swapRedBlue(std::uint32_t* words, std::size_t count) { copySwappingRedBlue(words, words, count); }

void premultiplySwappingRedBlue(std::uint32_t* target, const std::uint32_t* source, std::size_t count)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // Four opaque words need no premultiplying: only the swap, four at a
    // time. Any other four go word by word.
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        // The mask has one bit per byte, so 0xffff means all four alphas are 255. A single
        // translucent word sends its whole group through the slower path.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(w, opaque), opaque)) != 0xffff) {
            for (std::size_t k = i; k < i + 4; ++k)
                target[k] = swapped(premultiplyWord(source[k]));
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), swapped4(w));
    }
#endif
    for (; i < count; ++i)
        target[i] = swapped(premultiplyWord(source[i]));
}

std::uint32_t premultiplyWord(std::uint32_t w)
{
    const std::uint32_t a = w >> 24;
    if (a == 255)
        return w;
    if (a == 0)
        return 0;
    return (a << 24) | (timesAlpha((w >> 16) & 0xff, a) << 16) | (timesAlpha((w >> 8) & 0xff, a) << 8) |
           timesAlpha(w & 0xff, a);
}

std::uint32_t unpremultiplyWord(std::uint32_t w)
{
    const std::uint32_t a = w >> 24;
    if (a == 255)
        return w;
    if (a == 0)
        return 0;
    return (a << 24) | (overAlpha((w >> 16) & 0xff, a) << 16) | (overAlpha((w >> 8) & 0xff, a) << 8) |
           overAlpha(w & 0xff, a);
}

std::uint32_t premultipliedOver(std::uint32_t over, std::uint32_t under)
{
    // The upper word must be premultiplied: its channels then never exceed its alpha, so no sum
    // passes 255 and spills into the next byte. 0x80800000 over 0xff0000ff keeps 127 parts of the
    // lower word and gives 0xff80007f.
    const std::uint32_t keep = 255 - (over >> 24);
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= (((over >> shift) & 0xFF) + (((under >> shift) & 0xFF) * keep + 127) / 255) << shift;
    return result;
}

void premultiplyWords(std::uint32_t* target, const std::uint32_t* source, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        target[i] = premultiplyWord(source[i]);
}

void unpremultiplyWords(std::uint32_t* target, const std::uint32_t* source, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        target[i] = unpremultiplyWord(source[i]);
}

}  // namespace Gdiplus
