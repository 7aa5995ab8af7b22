#pragma once
// Refused page memory is memory short only when no other page can be
// evicted to give its own: pinning an image's resident pages holds them.

#include "paintcore/memory/smart/smart_image.h"

#include <vector>

// Pins every page of the image that holds pixels; Unpin each one returned.
inline std::vector<SmartPage*> PinResidentPages(ilSmartImage& image)
{
    std::vector<SmartPage*> pinned;
    const ilTile bounds = image.getBounds();
    const auto down = [](int c) { return c >= 0 ? c / 128 * 128 : -((-c + 127) / 128) * 128; };
    for (int y = down(bounds.y); y < bounds.y + bounds.ny; y += 128)
        for (int x = down(bounds.x); x < bounds.x + bounds.nx; x += 128) {
            SmartPageRef* entry = image.pageDirectory().PageAt(x, y, false);
            if (entry && entry->page && entry->page->state == PageInMemory && !entry->page->isPinned())
                pinned.push_back(entry->page->Pin());
        }
    return pinned;
}
