/*
 * Finds a cached page by a pixel it holds and trims the list to the pages the rest of a copy still
 * reads, without itself locking or unlocking a page.
 */
#include "paintcore/ops/page_cache.h"

#include <cstddef>

namespace paintcore {

int PageCache::findContaining(int x, int y, int pageWidth, int pageHeight) const
{
    for (int i = count() - 1; i >= 0; --i) {
        const CachedPage& p = pages[static_cast<size_t>(i)];
        if (p.originX <= x && p.originY <= y && x - p.originX < pageWidth && y - p.originY < pageHeight)
            return i;
    }
    return -1;
}

bool PageCache::keepOrDrop(const CachedPage& page, const ilTile& pageBox, int index, int left, int bandTop, int right,
                           int bottom, int column, int bandEnd)
{
    const ilTile restOfBand(column, bandTop, 0, right - column + 1, bandEnd - bandTop, 1);
    // With bottom 299 and bandEnd 128 this is 172 rows tall; when bandEnd is bottom + 1 it has no
    // rows.
    const ilTile below(left, bandEnd, 0, right - left + 1, bottom - bandEnd + 1, 1);
    // Both areas lie at z 0 and are one deep, so the page's box is flattened to match before they
    // are intersected.
    ilTile box = pageBox;
    box.z = 0;
    box.nz = 1;
    const bool needed = !ilTile::intersect(box, restOfBand).empty() || !ilTile::intersect(box, below).empty();
    if (needed && index < 0)
        append(page);
    else if (!needed && index >= 0)
        remove(index);
    return needed;
}

}  // namespace paintcore
