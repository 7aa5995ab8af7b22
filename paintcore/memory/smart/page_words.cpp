#include "paintcore/memory/smart/page_words.h"

#include <algorithm>
#include <cstring>

namespace paintcore {

void WordFill(uint32_t* words, uint32_t value, int n)
{
    if (n <= 0)
        return;
    if (value == 0 && n > 7)
        std::memset(words, 0, size_t(n) * sizeof(uint32_t));
    else
        std::fill_n(words, n, value);
}

void PageFill32(uint32_t* page, uint32_t value) { WordFill(page, value, kPagePixels); }

namespace {

bool isWholePage(const PageRect* rect)
{
    return !rect || (rect->x == 0 && rect->y == 0 && rect->nx == kPageSide && rect->ny == kPageSide);
}

// Compares a few spread positions first, so that most non-uniform pages are
// rejected after a handful of reads; the answer is always the full scan's.
template <class T>
int pageIsUniform(const T* page, const PageRect* rect)
{
    if (isWholePage(rect)) {
        const T first = page[0];
        for (int at : {127, 16256, 16383, 4031, 12223, 8095, 8159})
            if (page[at] != first)
                return 0;
        // Blocks without an early exit inside, so that the compiler can
        // compare many words at once.
        constexpr int kBlock = 64;
        static_assert(kPagePixels % kBlock == 0, "a page is whole blocks");
        for (int i = 0; i < kPagePixels; i += kBlock) {
            T differs = 0;
            for (int k = 0; k < kBlock; ++k)
                differs |= T(page[i + k] ^ first);
            if (differs != 0)
                return 0;
        }
        return 1;
    }
    if (rect->nx < 1 || rect->ny < 1)
        return 1;
    const int right = rect->x + rect->nx - 1, bottom = rect->y + rect->ny - 1;
    const T corner = page[rect->y * kPageSide + rect->x];
    if (page[rect->y * kPageSide + right] != corner || page[bottom * kPageSide + rect->x] != corner ||
        page[bottom * kPageSide + right] != corner)
        return 0;
    for (int row = rect->y; row <= bottom; ++row) {
        const T* line = page + row * kPageSide;
        for (int column = rect->x; column <= right; ++column)
            if (line[column] != corner)
                return 0;
    }
    return 1;
}

}  // namespace

int PageIsUniform32(const uint32_t* page, const PageRect* rect) { return pageIsUniform(page, rect); }

int PageIsUniform8(const uint8_t* page, const PageRect* rect) { return pageIsUniform(page, rect); }

}  // namespace paintcore
