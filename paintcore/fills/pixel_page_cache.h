#pragma once

// The address of any pixel of a paged image, keeping up to 32 of its
// 128 x 128 pages locked. A lookup outside the current page searches the
// entries cyclically from the one after the current; a miss loads the page
// into the entry before the current one, releasing what it held. Walkers step
// one pixel right or left without a lookup while they stay inside the page.
//
// Pixels are read and written in place through the returned pointers; the
// image is not told that they changed. A cache made for reading only locks
// pages for reading and takes a page of one value as that value: it answers
// such a page from memory of its own holding that value, so nothing may be
// written through it. A page that cannot be locked sets the
// image-error flag and the cache's failure flag, and the lookup answers a
// scratch pixel instead of an address in a page that is not there; callers
// stop on Failed().

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace paintcore {

class BandWorkers;
class LockedPageGrid;
struct KnownPageValues;

class PixelPageCache {
public:
    static constexpr int kEntries = 32;
    static constexpr int kPageSize = 128;
    static constexpr int32_t kNoPosition = static_cast<int32_t>(0x80000001u);
    static constexpr int kWriteLockMode = 0x200;

    struct Entry {
        uint8_t* data = nullptr;
        uint8_t* walkPointer = nullptr;
        int32_t originX = kNoPosition, originY = kNoPosition;
        int32_t walkPageX = kNoPosition;
        ilImage* image = nullptr;
        ilPageRequest lock;
        uint8_t channels = 0;
        uint8_t shift = 0;
        // The lent page whose memory `data` is, or -1.
        int8_t lentIndex = -1;

        bool Holds(int32_t x, int32_t y) const { return originX != kNoPosition && InPage(x, y); }
        // Holds for an entry with a page: its origin is then a real one.
        bool InPage(int32_t x, int32_t y) const
        {
            return uint32_t(x) - uint32_t(originX) < uint32_t(kPageSize) &&
                   uint32_t(y) - uint32_t(originY) < uint32_t(kPageSize);
        }
    };

    enum class Access { ReadWrite, ReadOnly };

    // The image must outlive the cache; a null image sets the error flag.
    explicit PixelPageCache(ilImage* image, int32_t offsetX = 0, int32_t offsetY = 0,
                            Access access = Access::ReadWrite);
    ~PixelPageCache();
    PixelPageCache(const PixelPageCache&) = delete;
    PixelPageCache& operator=(const PixelPageCache&) = delete;

    // The current page answers inline; anything else goes to the search.
    uint8_t* Pixel(int32_t x, int32_t y)
    {
        x -= offsetX;
        y -= offsetY;
        Entry& entry = *current;
        if (entry.data && entry.InPage(x, y)) {
            walkX = x;
            walkY = y;
            entry.walkPageX = x;
            entry.walkPointer =
                entry.data +
                (static_cast<ptrdiff_t>((y - entry.originY) * kPageSize + (x - entry.originX)) << entry.shift);
            return entry.walkPointer;
        }
        return LookUp(x, y);
    }
    // The pixel at (x, y) for reading once: Pixel, but within the current
    // page the walk is left where it stood, so no step may follow.
    const uint8_t* Peek(int32_t x, int32_t y)
    {
        x -= offsetX;
        y -= offsetY;
        const Entry& entry = *current;
        if (entry.data && entry.InPage(x, y))
            return entry.data +
                   (static_cast<ptrdiff_t>((y - entry.originY) * kPageSize + (x - entry.originX)) << entry.shift);
        return LookUp(x, y);
    }
    // The address of (x, y) and, in `count`, the number of pixels from x to
    // the right (left) end of its page, x included: a span that can be
    // walked with plain pointer steps. A refused page gives a count of 1:
    // a lookup that finds no page leaves the current entry without a walk
    // pointer, one that finds it points the walk at the pixel.
    uint8_t* SpanRight(int32_t x, int32_t y, int32_t& count)
    {
        uint8_t* p = Pixel(x, y);
        count = current->walkPointer ? current->originX + kPageSize - walkX : 1;
        return p;
    }
    uint8_t* SpanLeft(int32_t x, int32_t y, int32_t& count)
    {
        uint8_t* p = Pixel(x, y);
        count = current->walkPointer ? walkX - current->originX + 1 : 1;
        return p;
    }
    // The address `dy` rows below the last pixel answered when that row lies
    // in the same page, else null: where a walker will read soon, for a
    // prefetch.
    const uint8_t* RowsAway(int32_t dy) const
    {
        const Entry& entry = *current;
        if (!entry.data || entry.walkPageX != walkX || !entry.walkPointer)
            return nullptr;
        // In 64 bits: an empty entry's origin lies far off, and a walk near
        // the edge of the coordinate range must not wrap into the page.
        const int64_t row = int64_t(walkY) - entry.originY + dy;
        if (row < 0 || row >= kPageSize)
            return nullptr;
        // dy may be negative: the row's stride is shifted, never dy.
        return entry.walkPointer + static_cast<ptrdiff_t>(dy) * (static_cast<ptrdiff_t>(kPageSize) << entry.shift);
    }
    uint8_t* NextRight() { return Step(1); }
    uint8_t* NextLeft() { return Step(-1); }
    void ReleaseAll();

    // Raises a separate ramp image along the stair-steps of the mask's
    // pixels at or above `threshold` inside `box` and composites it over the
    // mask. The cache must be over a one-channel mask. `byChanges` visits
    // only where a pair of lines changes state, a row of bits at a time;
    // off, every pixel of every pair is walked (the general path). Within
    // `clearFringe` (inside the box) the mask's marked fringe is cleared
    // first (marked_fringe.h), each row before the smoothing reads it.
    // `workers` share out the work (null: threads of its own); `locked`,
    // when it holds every page of the box, saves locking them again.
    // `known`, when given, gets the pages of the box the smoothed mask holds
    // one value on, where the smoothing learnt it on its way (else empty).
    void SmoothMaskEdges(uint8_t threshold, const ilTile& box, bool byChanges = true,
                         const ilTile& clearFringe = ilTile(), BandWorkers* workers = nullptr,
                         const LockedPageGrid* locked = nullptr, KnownPageValues* known = nullptr);

    bool Failed() const { return failed; }
    ilImage* GetImage() const { return image; }
    int CurrentIndex() const { return currentIndex; }
    const Entry& EntryAt(int i) const { return entries[i]; }

private:
    Entry* FindPage(int32_t x, int32_t y);
    void LoadPage(Entry& entry, int32_t x, int32_t y);
    void ReleaseEntry(Entry& entry);
    // The index of memory holding a whole page of `value`, counted once
    // more as used.
    int8_t LendPage(uint32_t value, uint8_t channels);
    // Pixel for coordinates less the offsets, outside the current page.
    uint8_t* LookUp(int32_t x, int32_t y);
    // LookUp past the page's hint: the search, loading the page if no entry
    // holds it. Kept out of LookUp, whose hint path would otherwise pay for
    // the registers the search needs.
    [[gnu::noinline]] uint8_t* Search(int32_t x, int32_t y);
    uint8_t* Step(int direction)
    {
        Entry& entry = *current;
        const int32_t nextX = walkX + direction;
        if (entry.walkPointer && entry.walkPageX == walkX && nextX - entry.originX >= 0 &&
            nextX - entry.originX < kPageSize) {
            entry.walkPointer += direction * static_cast<int>(entry.channels);
            entry.walkPageX = nextX;
            walkX = nextX;
            return entry.walkPointer;
        }
        return Pixel(nextX + offsetX, walkY + offsetY);
    }

    // Each entry's page origin as one word, for a search that compares one
    // word per entry; entries without a page hold a key no origin gives.
    static uint64_t PageKey(int32_t originX, int32_t originY)
    {
        return uint64_t(uint32_t(originY)) << 32 | uint32_t(originX);
    }
    static constexpr uint64_t kNoPageKey = ~uint64_t(0);
    // Where a page was last loaded, by its page column modulo 32 and page
    // row modulo 16: a hint that one key comparison confirms. Walks keep a
    // few rows of pages held, up to a row of 32 pages across, so a held page
    // is nearly always found at its hint; a stale or shared hint only sends
    // the search on to the entries one by one.
    static constexpr int kHintColumns = 32, kHintRows = 16;
    static size_t HintOf(int32_t originX, int32_t originY)
    {
        return size_t((originX >> 7) & (kHintColumns - 1)) | size_t((originY >> 7) & (kHintRows - 1)) << 5;
    }
    uint8_t pageHints[kHintColumns * kHintRows] = {};

    // Memory for pages of one value of a cache made for reading only: at
    // most one per entry, each filled for the value it holds while used.
    struct LentPage {
        uint32_t value = 0;
        uint8_t channels = 0;
        int uses = 0;
        std::unique_ptr<uint8_t[]> pixels;
    };
    std::vector<LentPage> lentPages;
    Access access;
    Entry entries[kEntries];
    uint64_t pageKeys[kEntries];
    // Set when an image gave a page whose origin is not a multiple of the
    // page size; the search then tests every entry's extent instead.
    bool unalignedOrigin = false;
    ilImage* image;
    int32_t walkX = kNoPosition, walkY = kNoPosition;
    int32_t offsetX, offsetY;
    Entry* current;
    uint8_t currentIndex = 0;
    PixelPageCache* rampCache = nullptr;
    bool failed = false;
    // Answered for pixels of pages that could not be locked.
    uint32_t scratch = 0;
};

}  // namespace paintcore
