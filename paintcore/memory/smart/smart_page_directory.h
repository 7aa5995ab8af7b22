#pragma once

// The map from page positions to page handles of one smart image: a home
// block of 16 x 16 pages at the origin, further blocks made on demand over a
// plane of -102400 .. 102400 pixels, a shared solid page for every page
// never written, and walks over the pages of a box.

#include "paintcore/memory/image/il_tile.h"
#include "paintcore/memory/smart/smart_page_ref.h"

#include <cstdint>
#include <vector>

class ilImage;
class SmartPageDirectory;

constexpr int kSmartPlaneLimit = 102400;
constexpr int kSmartBlockSide = 2048;

// A 2D box of the page plane.
struct SmartBox {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool meets(const SmartBox& o) const
    {
        return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool contains(const SmartBox& o) const { return x <= o.x && y <= o.y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    static SmartBox intersect(const SmartBox& a, const SmartBox& b);
};

// A box cut to the addressable plane (extents at least 0).
SmartBox clipBoxToPlane(const SmartBox& box);
ilTile clipTileToPlane(const ilTile& box);

// Each coordinate rounded down (toward minus infinity) to a multiple of 2048.
void SmartPageBlockOrigin(int x, int y, int& bx, int& by);
inline int alignToPage(int v) { return v & ~127; }

struct SmartPageBlock {
    int32_t originX = 0, originY = 0;
    SmartPageBlock* next = nullptr;
    SmartPageBlock* previous = nullptr;
    SmartPageRef slots[256];

    // The slot of pixel (x, y); null (and the latch) for a pixel outside.
    SmartPageRef* SlotAt(int x, int y);
    // Brings the pages in line with a new valid box of the image.
    void TrimToBox(const SmartBox& box, SmartPageDirectory& directory);
    void releaseAll(int32_t code);
    SmartBox area() const { return {originX, originY, kSmartBlockSide, kSmartBlockSide}; }
    bool holds(int x, int y) const
    {
        return x >= originX && y >= originY && x - originX < kSmartBlockSide && y - originY < kSmartBlockSide;
    }
};

struct SmartWalkItem {
    int32_t x = 0, y = 0;
    SmartPageRef* entry = nullptr;
    bool hook = false;
};

class SmartPageDirectory {
public:
    static constexpr uint32_t kMagic = 0xf00dfaceu;
    static constexpr uint32_t kDead = 0xdeadbeefu;

    SmartPageDirectory();
    ~SmartPageDirectory();
    SmartPageDirectory(const SmartPageDirectory&) = delete;
    SmartPageDirectory& operator=(const SmartPageDirectory&) = delete;

    void Init(int bytesPerPixel, ilImage* owner);
    void SetFormat(ilImage* image);
    void SetFillValue(uint32_t value);
    // The entry of the page at an aligned position.
    SmartPageRef* PageAt(int x, int y, bool create);
    SmartPageRef* PageAtPoint(int x, int y, bool create) { return PageAt(alignToPage(x), alignToPage(y), create); }
    void SetExtent(SmartBox box, bool growOnly);
    // Fills `items` (null-terminated) with the pages of the box.
    int CollectPages(const SmartBox& box, std::vector<SmartWalkItem>& items, bool create, bool sort);
    // False (nothing written) when the pixel cannot be stored.
    bool SetPixel(int x, int y, uint32_t value);
    uint32_t GetPixel(int x, int y);
    uint32_t GetPixelRelative(int dx, int dy, bool move);
    int ScanRow(int x, int y, int step, uint32_t value, uint32_t mask);
    // The owner's first input, whose pixels unwritten pages show.
    ilImage* SeedImage() const;
    // Where unwritten pages show the seed; shrinking the extent clips it, so
    // a later growth does not bring the seed back there.
    void SetSeedRegion(const ilTile& region) { seedRegion = region; }
    bool isValid() const { return signature1 == kMagic && signature2 == kMagic; }
    bool hasBlockAt(int x, int y) const;

    uint32_t signature1;
    uint32_t signature2;
    SmartBox extent;
    uint32_t fillValue;
    SmartPageRef* fillPage = nullptr;
    SmartPageRef* outOfRangePage = nullptr;
    SmartPageBlock* lastBlock = nullptr;
    int32_t lastPageX = 0, lastPageY = 0;
    SmartPageRef* lastPage = nullptr;
    SmartPageBlock homeBlock;
    SmartPageBlock* blockList = nullptr;
    int32_t cursorX = 0, cursorY = 0;
    uint8_t bytesPerPixel = 4;
    uint8_t sizeClass = 2;
    ilImage* owner = nullptr;
    // The pages of a seed that is itself a smart image, null for any other
    // image: filled in by the smart images, which sit above the directory.
    static SmartPageDirectory* (*pagesOfSmartImage)(ilImage* image);

private:
    ilTile seedRegion;
    SmartBox seedRegionBox() const { return {seedRegion.x, seedRegion.y, seedRegion.nx, seedRegion.ny}; }
    void clipSeedRegion(const SmartBox& box);
    SmartPageBlock* findBlock(int x, int y);
    void dropBlock(SmartPageBlock* block);
    // Lets `entry` show the page that a smart seed holds at (x, y).
    void shareSeedPage(SmartPageRef& entry, SmartPageDirectory& seedPages, int x, int y);
};

// The pages under a box, in an order that limits swapping when sorted.
class SmartPageWalk {
public:
    SmartPageWalk() = default;
    SmartPageWalk(SmartPageDirectory& directory, int x, int y, int w, int h, bool create, bool sort)
    {
        Begin(directory, x, y, w, h, create, sort);
    }
    ~SmartPageWalk() { End(); }
    SmartPageWalk(const SmartPageWalk&) = delete;
    SmartPageWalk& operator=(const SmartPageWalk&) = delete;

    void Begin(SmartPageDirectory& directory, int x, int y, int w, int h, bool create, bool sort);
    SmartPageRef* Next(int& x, int& y);
    void End();
    int count() const { return itemCount; }

private:
    std::vector<SmartWalkItem> items;
    size_t index = 0;
    int itemCount = 0;
    bool createFlag = false;
};
