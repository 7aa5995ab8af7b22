/*
 * Turns a box, a page size and a channel selection into a sequence of page origins. init and
 * setOverlap only record the request; the first next or getPageCount runs setup, which works out
 * the first origin, the steps and the ends. next then advances like an odometer and leaves the
 * origin in x, y, z and c. init clears the overlap, so setOverlap has to come after it, and
 * calling it in mid-walk starts the walk over.
 */
#include "paintcore/memory/image/il_page_iterator.h"

#include "paintcore/memory/image/il_tile_config.h"

#include <algorithm>
#include <climits>

namespace {

int32_t floorTo(int32_t value, int32_t step)
{
    // The remainder of a negative value is negative in C++, so it is moved up to round down and
    // not towards zero: -5 with step 4 gives r = 3 and the result -8.
    int32_t r = value % step;
    if (r < 0)
        r += step;
    return value - r;
}

}  // namespace

void ilPageIterator::init(const ilTile& box, int px, int py, int pz, int pc, int channelCount,
                          const ilTileConfig* config, bool unalignedWalk)
{
    pageX = px, pageY = py, pageZ = pz, pageC = pc > 0 ? pc : 1;
    boxX = box.x, boxY = box.y, boxZ = box.z;
    boxEndX = box.x + box.nx, boxEndY = box.y + box.ny, boxEndZ = box.z + box.nz;
    list = nullptr;
    listLength = 0;
    if (config && config->channelList) {
        // The list is not copied, so it must stay alive until the walk is over.
        list = config->channelList + config->channelOffset;
        listLength = config->channelCount;
        firstC = 0, endC = 0;
    } else if (config) {
        firstC = config->channelOffset;
        endC = config->channelOffset + config->channelCount;
    } else {
        firstC = 0;
        endC = channelCount;
    }
    pageCount = (box.nx > 0 && box.ny > 0 && box.nz > 0) ? 1 : 0;
    overlapX = overlapY = overlapZ = 0;
    extend = true;
    unaligned = unalignedWalk;
    needsSetup = true;
}

void ilPageIterator::setOverlap(int ox, int oy, int oz, bool extendFlag)
{
    overlapX = ox, overlapY = oy, overlapZ = oz;
    extend = extendFlag;
    needsSetup = true;
}

bool ilPageIterator::channelPageListed(int start) const
{
    if (!list)
        return true;
    // With four channels to a page and the list 0, 9, the pages at 0 and 8 are visited and the one
    // at 4 is skipped.
    for (int i = 0; i < listLength; ++i)
        if (list[i] >= start && list[i] < start + pageC)
            return true;
    return false;
}

void ilPageIterator::setup()
{
    needsSetup = false;
    finished = false;
    if (boxEndX <= boxX || boxEndY <= boxY || boxEndZ <= boxZ) {
        pageCount = 0;
        finished = true;
        return;
    }
    if (list) {
        int32_t lo = INT_MAX, hi = INT_MIN;
        for (int i = 0; i < listLength; ++i) {
            if (list[i] < 0)
                continue;
            int32_t start = floorTo(list[i], pageC);
            lo = std::min(lo, start);
            hi = std::max(hi, start + pageC);
        }
        // No entry was usable: the list is empty or holds negative entries alone.
        if (lo > hi) {
            pageCount = 0;
            finished = true;
            return;
        }
        firstC = lo, endC = hi;
    }
    // Neighbouring pages share twice the overlap. With 64-pixel pages and an overlap of 2 the step
    // is 60, and a box from x = 130 starts at 120 - 2 = 118, then 178. The minimum of 1 keeps the
    // walk moving when the overlap uses up the page.
    stepX = std::max(1, pageX - 2 * overlapX);
    stepY = std::max(1, pageY - 2 * overlapY);
    stepZ = std::max(1, pageZ - 2 * overlapZ);
    int32_t cStart = firstC;
    if (!unaligned) {
        firstX = floorTo(boxX, stepX) - overlapX;
        firstY = floorTo(boxY, stepY) - overlapY;
        firstZ = floorTo(boxZ, stepZ) - overlapZ;
        cStart = floorTo(firstC, pageC);
    } else {
        firstX = boxX - overlapX;
        firstY = boxY - overlapY;
        firstZ = boxZ - overlapZ;
    }
    int32_t ex = boxEndX, ey = boxEndY, ez = boxEndZ;
    // Without extension, no page starts within the last overlap pixels of the box.
    if (!extend)
        ex -= overlapX, ey -= overlapY, ez -= overlapZ;
    endX = ex, endY = ey, endZ = ez;
    firstC = cStart;
    auto pages = [](int32_t first, int32_t end, int32_t step) { return std::max(0, (end - first - 1) / step + 1); };
    pageCount = pages(firstX, endX, stepX) * pages(firstY, endY, stepY) * pages(firstZ, endZ, stepZ) *
                pages(firstC, endC, pageC);
    // Starts one step before the first page in x and c, because next steps before it reports.
    x = firstX - stepX;
    y = firstY;
    z = firstZ;
    c = firstC - pageC;
    if (!advanceChannelPage())
        finished = true;
}

bool ilPageIterator::advanceChannelPage()
{
    do {
        c += pageC;
        if (c >= endC)
            return false;
    } while (!channelPageListed(c));
    return true;
}

int ilPageIterator::next()
{
    if (needsSetup)
        setup();
    if (finished || pageCount == 0)
        return 0;
    x += stepX;
    if (x >= endX) {
        x = firstX;
        y += stepY;
        if (y >= endY) {
            y = firstY;
            z += stepZ;
            if (z >= endZ) {
                z = firstZ;
                if (!advanceChannelPage()) {
                    finished = true;
                    return 0;
                }
            }
        }
    }
    return 1;
}

int ilPageIterator::getPageCount()
{
    if (needsSetup)
        setup();
    return pageCount;
}
