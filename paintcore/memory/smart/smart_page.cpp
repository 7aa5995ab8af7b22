#include "paintcore/memory/smart/smart_page.h"

#include "paintcore/memory/smart/fixed_record_pool.h"
#include "paintcore/memory/smart/page_words.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/stroke_depth.h"

#include <cstdio>
#include <cstring>
#include <new>

int SmartPageStrokeDepth() { return paintcore::StrokeDepth(); }

bool isWholePageBox(const ilTile* box)
{
    return !box || (box->x == 0 && box->y == 0 && box->nx == kSmartPageSide && box->ny == kSmartPageSide);
}

namespace {

// Spread positions looked at first, so that most mixed pages are told after
// a handful of reads.
constexpr int kFirstLooks[] = {127, 16256, 16383, 4031, 12223, 8095, 8159};

// Pages are read in blocks without an early exit inside, so that the
// compiler can compare many words at once: a page with a little paint on
// clear (a guide's line) is read this way up to its first painted row.
constexpr int kBlock = 64;
static_assert(kSmartPagePixels % kBlock == 0, "a page is whole blocks");
constexpr int kPrefetchAhead = 1024;  // words: 4 KB

// Whether every word from `from` (a block's start) to the page's end has the
// alpha byte of `alpha`.
bool sameAlphaFrom(const uint32_t* words, int from, uint32_t alpha)
{
    for (int i = from; i < kSmartPagePixels; i += kBlock) {
        uint32_t differs = 0;
        for (int k = 0; k < kBlock; ++k)
            differs |= (words[i + k] ^ alpha) & 0xff000000u;
        if (differs != 0)
            return false;
    }
    return true;
}

}  // namespace

int pageAlphaClass(const uint32_t* words, const ilTile* box)
{
    if (!isWholePageBox(box))
        return AlphaMixed;
    const uint32_t alpha = words[0] >> 24;
    if (alpha != 0 && alpha != 255)
        return AlphaMixed;
    for (int i : kFirstLooks)
        if ((words[i] >> 24) != alpha)
            return AlphaMixed;
    if (!sameAlphaFrom(words, 0, alpha << 24))
        return AlphaMixed;
    return alpha == 0 ? AlphaClear : AlphaOpaque;
}

int pageUniformOrAlphaClass(const uint32_t* words, int* alphaClass)
{
    const uint32_t first = words[0];
    const uint32_t alpha = first & 0xff000000u;
    // With another alpha than clear or opaque the class is mixed: only the
    // uniformity is left to find. Else a word of another alpha settles both.
    const uint32_t settles = alpha == 0 || alpha == 0xff000000u ? 0xff000000u : 0xffffffffu;
    *alphaClass = AlphaMixed;
    bool uniform = true;
    for (int at : kFirstLooks) {
        const uint32_t differs = words[at] ^ first;
        if (differs & settles)
            return 0;
        uniform = uniform && differs == 0;
    }
    int i = 0;
    for (; uniform && i < kSmartPagePixels; i += kBlock) {
        // Reads are asked for 4 KB ahead: the processor's own prefetch
        // starts over at every 4 KB of memory, and most pages a compaction
        // reads are read whole.
        if (i + kPrefetchAhead < kSmartPagePixels)
            for (int line = 0; line < kBlock; line += 16)
                __builtin_prefetch(words + i + kPrefetchAhead + line);
        uint32_t differs = 0;
        for (int k = 0; k < kBlock; ++k)
            differs |= words[i + k] ^ first;
        if (differs & settles)
            return 0;
        uniform = differs == 0;
    }
    if (uniform)
        return 1;
    // Not uniform, the alpha the same so far: the rest decides the class.
    if (sameAlphaFrom(words, i, alpha))
        *alphaClass = alpha == 0 ? AlphaClear : AlphaOpaque;
    return 0;
}

int pageIsUniform(const void* pixels, int bytesPerPixel, const ilTile* box)
{
    paintcore::PageRect rect;
    const paintcore::PageRect* r = nullptr;
    if (!isWholePageBox(box)) {
        rect.x = box->x, rect.y = box->y, rect.nx = box->nx, rect.ny = box->ny;
        r = &rect;
    }
    if (bytesPerPixel == 4)
        return paintcore::PageIsUniform32(static_cast<const uint32_t*>(pixels), r);
    return paintcore::PageIsUniform8(static_cast<const uint8_t*>(pixels), r);
}

SmartPage::SmartPage(int32_t tag) { stamp = tag; }

SmartPage* SmartPage::Create(int32_t tag)
{
    void* record = AllocPageRecord();
    if (!record) {
        sidReportError("no page record left");
        return nullptr;
    }
    return new (record) SmartPage(tag);
}

bool SmartPage::checkMagic() const
{
    if (magic == kMagic)
        return true;
    sidReportInvalidPage(stamp, magic);
    return false;
}

int SmartPage::ClassifyAlpha(const ilTile* box)
{
    // A known class, or a resident page classified at its last scan.
    if (alphaClass != AlphaMixed || (clean != 0 && state != PageSolid))
        return alphaClass;
    int result = AlphaMixed;
    if (state == PageSolid) {
        const uint32_t a = bytesPerPixel == 1 ? (solidValue & 0xff) : (solidValue >> 24);
        result = a == 0 ? AlphaClear : a == 255 ? AlphaOpaque : AlphaMixed;
        alphaClass = result;
        return result;
    }
    if (state == PageInMemory) {
        if (bytesPerPixel == 1)
            return AlphaMixed;
        if (!sidCheck(bytesPerPixel == 4))
            return AlphaMixed;
        result = pageAlphaClass(static_cast<const uint32_t*>(pixels), box);
        if (isWholePageBox(box))
            alphaClass = result;
        return result;
    }
    alphaClass = AlphaMixed;
    return AlphaMixed;
}

int SmartPage::AlphaClassOf(const ilTile* box, bool force)
{
    if (clean != 0 && state != PageSolid)
        return alphaClass;
    if (alphaClass != AlphaMixed)
        return alphaClass;
    if (force || state == PageSolid)
        return ClassifyAlpha(box);
    return AlphaMixed;
}
