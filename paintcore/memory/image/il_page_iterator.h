#pragma once

// Walks the pages that a box touches: x fastest, then y, then z, with channel
// pages outermost.

#include "paintcore/memory/image/il_tile.h"

#include <cstdint>

struct ilTileConfig;

class ilPageIterator {
public:
    void init(const ilTile& box, int pageX, int pageY, int pageZ, int pageC, int channelCount,
              const ilTileConfig* config, bool unaligned);
    void setOverlap(int x, int y, int z, bool extend);
    // Advances to the next page; its origin is then (x, y, z, c).
    int next();
    int getPageCount();

    int32_t x = 0, y = 0, z = 0, c = 0;

private:
    void setup();
    bool channelPageListed(int start) const;
    bool advanceChannelPage();

    int32_t pageX = 0, pageY = 0, pageZ = 0, pageC = 1;
    int32_t firstX = 0, firstY = 0, firstZ = 0, firstC = 0;
    int32_t endX = 0, endY = 0, endZ = 0, endC = 0;
    int32_t listLength = 0;
    const int32_t* list = nullptr;
    int32_t stepX = 1, stepY = 1, stepZ = 1;
    int32_t overlapX = 0, overlapY = 0, overlapZ = 0;
    int32_t boxX = 0, boxY = 0, boxZ = 0;
    int32_t boxEndX = 0, boxEndY = 0, boxEndZ = 0;
    bool extend = true;
    bool unaligned = false;
    bool needsSetup = true;
    bool finished = false;
    int32_t pageCount = 0;
};
