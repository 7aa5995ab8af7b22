#pragma once

// The source pages that a rectangle copy keeps locked while later target
// pages still need them, in the order they were locked.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

#include <cstddef>
#include <vector>

namespace paintcore {

struct CachedPage {
    ilPage* page = nullptr;
    int originX = 0, originY = 0;
};

class PageCache {
public:
    PageCache() { pages.reserve(10); }

    // The last cached page holding (x, y), or -1.
    int findContaining(int x, int y, int pageWidth, int pageHeight) const;
    // Whether the page is still needed by the rest of the current band
    // (column .. right, bandTop .. bandEnd - 1) or by the rows below it
    // (left .. right, bandEnd .. bottom); appends a needed page that is not
    // cached and removes an unneeded one that is. Right and bottom are
    // inclusive, bandEnd is the first row after the band.
    bool keepOrDrop(const CachedPage& page, const ilTile& pageBox, int index, int left, int bandTop, int right,
                    int bottom, int column, int bandEnd);

    int count() const { return static_cast<int>(pages.size()); }
    const CachedPage& at(int i) const { return pages.at(static_cast<size_t>(i)); }
    void append(const CachedPage& page) { pages.push_back(page); }
    void remove(int i) { pages.erase(pages.begin() + i); }
    void clear() { pages.clear(); }

private:
    std::vector<CachedPage> pages;
};

}  // namespace paintcore
