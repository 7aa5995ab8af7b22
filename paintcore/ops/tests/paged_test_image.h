/*
 * Backs the image interface with a map from page origin to a byte vector, which is made and zeroed
 * when first touched. Tile reads and writes and locked pages all end in storage(), so what is
 * written one way is read back the other. A test sets pixels with setWord, runs an operation, then
 * looks at word() and the counters. Lock pointers go straight into the vectors; they stay good
 * because a map does not move its elements and a vector is sized only once.
 */
#pragma once

// An 8-bit image kept in separately allocated pages of a chosen size, which
// counts page locks and copies so tests can see how the paint operations
// reach it.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_image.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class PagedTestImage : public ilImage {
public:
    // Channels must be 1 to 4: the fill value is read from four bytes here, and word() and
    // setWord() copy one byte per channel to or from a 32-bit word.
    PagedTestImage(int width, int height, int channels, int pageWidth, int pageHeight) : pw(pageWidth), ph(pageHeight)
    {
        xsize = width, ysize = height, zsize = 1, csize = channels;
        dataType = ilUInt8;
        order = ilInterleaved;
        coordSpace = 4;
        colorModel = channels == 4 ? 5 : 1;
        const uint8_t zeros[4] = {0, 0, 0, 0};
        ilImage::setFillValue(ilPixel(ilUInt8, channels, zeros));
    }

    // The page size given here has to be pw x ph, the grid that storage() is keyed by, because
    // lockPages uses the requested origins as keys just as they come.
    void resetAttributes() override
    {
        setDefaultColorModel(false);
        setDefaultMinMax(false);
        setDefaultPageSize(pw, ph, 1, 0);
        ilImage::resetAttributes();
    }

    // Finds the page by rounding both coordinates down to the grid, then the place within it. With
    // 8 x 8 pages of 4 channels, (10, 3) is in page {8, 0} at byte (3 * 8 + 2) * 4 = 104. The
    // image size is not checked here, so a pixel outside it gets a page too.
    uint8_t* pixel(int x, int y)
    {
        std::vector<uint8_t>& page = storage(x - floorTo(x, pw), y - floorTo(y, ph), floorTo(x, pw), floorTo(y, ph));
        return page.data() + (size_t((y - floorTo(y, ph))) * pw + size_t(x - floorTo(x, pw))) * csize;
    }
    uint32_t word(int x, int y)
    {
        // Starting from 0 leaves the upper bytes clear for an image of fewer than four channels.
        uint32_t w = 0;
        std::memcpy(&w, pixel(x, y), size_t(csize));
        return w;
    }
    void setWord(int x, int y, uint32_t w) { std::memcpy(pixel(x, y), &w, size_t(csize)); }

protected:
    // Pixels outside the image are passed over, so the caller's buffer keeps what it held there.
    // The box must lie within bufferBox, from whose corner the buffer is addressed.
    int readTileBoxes(const ilTile& box, void* buffer, const ilTile& bufferBox, const ilTileConfig*) override
    {
        auto* out = static_cast<uint8_t*>(buffer);
        for (int y = box.y; y < box.y + box.ny; ++y)
            for (int x = box.x; x < box.x + box.nx; ++x)
                if (x >= 0 && y >= 0 && x < xsize && y < ysize)
                    std::memcpy(out + (size_t(y - bufferBox.y) * bufferBox.nx + size_t(x - bufferBox.x)) * csize,
                                pixel(x, y), size_t(csize));
        return 0;
    }
    int writeTileBoxes(const ilTile& box, const void* buffer, const ilTile& bufferBox, const ilTileConfig*) override
    {
        auto* in = static_cast<const uint8_t*>(buffer);
        for (int y = box.y; y < box.y + box.ny; ++y)
            for (int x = box.x; x < box.x + box.nx; ++x)
                if (x >= 0 && y >= 0 && x < xsize && y < ysize)
                    std::memcpy(pixel(x, y),
                                in + (size_t(y - bufferBox.y) * bufferBox.nx + size_t(x - bufferBox.x)) * csize,
                                size_t(csize));
        return 0;
    }
    // Goes through two temporary buffers: the other image's pixels, and the target's own pixels as
    // they were. Only the sign of a channel list entry counts here: a negative one puts the
    // target's byte back, any other keeps the byte at the same position, without reordering.
    int copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                      int) override
    {
        ++copies;
        if (config && config->channelList) {
            // A later copy without a list leaves this as it is, so it holds the last list given,
            // not that of the last copy.
            lastCopyList.assign(config->channelList, config->channelList + config->channelCount);
        }
        // The position comes from otherBox but the size from box, so both buffers have the same
        // layout.
        const ilTile there(otherBox.x, otherBox.y, otherBox.z, box.nx, box.ny, box.nz);
        std::vector<uint8_t> buffer(size_t(box.nx) * box.ny * csize);
        other->readTile(there, buffer.data(), there, nullptr);
        std::vector<uint8_t> before(buffer.size());
        readTileBoxes(box, before.data(), box, nullptr);
        // Channels listed as -1 keep the target's bytes.
        if (config && config->channelList)
            for (size_t p = 0; p < buffer.size() / csize; ++p)
                for (int c = 0; c < csize && c < config->channelCount; ++c)
                    if (config->channelList[c] < 0)
                        buffer[p * csize + c] = before[p * csize + c];
        return writeTileBoxes(box, buffer.data(), box, nullptr);
    }
    // The data is one pixel, repeated over the box; the configuration and the last tile are
    // ignored.
    int fillTileBoxes(const ilTile& box, const void* data, const ilTileConfig*, const ilTile*) override
    {
        ++fills;
        for (int y = box.y; y < box.y + box.ny; ++y)
            for (int x = box.x; x < box.x + box.nx; ++x)
                if (x >= 0 && y >= 0 && x < xsize && y < ysize)
                    std::memcpy(pixel(x, y), data, size_t(csize));
        return 0;
    }

public:
    // Can fail in two ways. With failLocks the call itself returns 5; for a refused page it
    // returns 0, and only the request's status tells. Both stop at that request, with the earlier
    // ones still locked and the later ones untouched, so the caller has to release what it was
    // given.
    int lockPages(ilPageRequest* requests, int flags, int count) override
    {
        refresh();
        for (int k = 0; k < count; ++k) {
            ilPageRequest& r = requests[k];
            if (failLocks) {
                r.status = 5;
                r.page = nullptr;
                return 5;
            }
            if (refusedPages.count({r.x, r.y}) != 0) {
                r.status = ilNoMemory;
                r.page = nullptr;
                return 0;
            }
            ++locks[{r.x, r.y}];
            ++outstanding;
            lastFlags = flags;
            r.status = 0;
            r.page = new ilPage(r.x, r.y, 0, 0, storage(0, 0, r.x, r.y).data());
        }
        return 0;
    }
    // Each request lowers the count, even one whose page is null. Handing back a refused request
    // would therefore take outstanding below zero, where a test for 0 sees it.
    void unlockPages(ilPageRequest* requests, int count) override
    {
        for (int k = 0; k < count; ++k) {
            delete requests[k].page;
            requests[k].page = nullptr;
            --outstanding;
        }
    }

    // Successful locks by page origin; unlocking does not lower these, unlike outstanding.
    std::map<std::pair<int, int>, int> locks;
    int outstanding = 0;
    int copies = 0;
    int fills = 0;
    int lastFlags = 0;
    bool failLocks = false;
    // Page origins whose lock is answered as memory refused.
    std::set<std::pair<int, int>> refusedPages;
    std::vector<int32_t> lastCopyList;

private:
    // Rounds down to a multiple of step for negative values too. Division in C++ goes towards
    // zero, so -3 with step 8 gives 0 and needs the extra step to -8, while -8 divides evenly and
    // stays.
    static int floorTo(int v, int step)
    {
        int q = v / step;
        if (v % step != 0 && v < 0)
            --q;
        return q * step;
    }
    std::vector<uint8_t>& storage(int, int, int originX, int originY)
    {
        auto& page = pages[{originX, originY}];
        if (page.empty())
            page.assign(size_t(pw) * ph * csize, 0);
        return page;
    }

    int pw, ph;
    std::map<std::pair<int, int>, std::vector<uint8_t>> pages;
};
