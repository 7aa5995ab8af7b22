#pragma once

// The storage record of one 128 x 128 page of a smart image: in memory,
// reduced to one solid value, written out to a swap file, or still to be
// copied from another image. Records come from a fixed-size pool.

#include "paintcore/memory/image/il_tile.h"

#include <cstddef>
#include <cstdint>

class ilImage;
struct SwapSlot;

enum PageState : int32_t {
    PageNew = 0,
    PageInMemory = 1,
    PageSwapped = 2,
    PageSolid = 3,
    PageDeferred = 6,
    PageFreed = 7,
    PageUnrealized = 8,
    PageReleased = 9,
};

enum AlphaClass : int32_t {
    AlphaMixed = 0,
    AlphaClear = 1,
    AlphaOpaque = 2,
};

constexpr int kSmartPageSide = 128;
constexpr int kSmartPagePixels = kSmartPageSide * kSmartPageSide;
constexpr int kSmallPageBytes = 16384;
constexpr int kBigPageBytes = 65536;

// Where a deferred page takes its pixels from on first use.
struct SmartPageDeferred {
    uint32_t magic;
    ilImage* image;  // not counted
    int32_t x, y;
};

struct SmartPage {
    static constexpr uint32_t kMagic = 0xf00dfaceu;
    static constexpr uint32_t kDead = 0xdeadbeefu;
    // `clean` of a solid page given memory only while it is read-locked.
    static constexpr uint8_t kExpandedForLock = 255;

    uint32_t magic = kMagic;
    void* pixels = nullptr;
    SmartPageDeferred* deferred = nullptr;
    uint32_t solidValue = 0;
    SwapSlot* swapSlot = nullptr;
    SmartPage* next = nullptr;  // toward the least recently used end
    SmartPage* prev = nullptr;
    SmartPage* dirtyNext = nullptr;
    SmartPage* dirtyPrev = nullptr;
    SmartPage* source = nullptr;
    int32_t refCount = 1;
    int32_t stamp;
    int32_t useCount = 0;  // page locks held by images
    int16_t pinCount = 0;
    int32_t state = PageNew;
    uint8_t pinMark = 0;
    uint8_t bytesPerPixel = 0;
    uint8_t formatCode = 0;
    uint8_t copiedUnchanged = 0;
    uint8_t unchanged = 1;
    uint8_t clean = 1;
    int32_t alphaClass = AlphaMixed;

    explicit SmartPage(int32_t stamp);

    // A fresh record from the pool; null (reported) when the pool is empty.
    static SmartPage* Create(int32_t stamp);
    // The copying, Destroy, Pin, Unpin and Compact reach the cache's lists and
    // are defined above it, in smart_page_residency.cpp.
    // A copy of `source`: in memory when the source is, else solid; null
    // (reported) when it cannot be had.
    static SmartPage* CreateCopy(SmartPage* source, int32_t stamp);
    // Takes the format and content of `source` into a fresh record.
    void copyContentFrom(SmartPage* source, int32_t stamp);
    // Destroy and give the record back to the pool.
    static void Dispose(SmartPage* page);

    void Destroy();
    SmartPage* Pin();
    void Unpin();
    int ClassifyAlpha(const ilTile* box);
    int Compact(const ilTile* box);
    int CompactIfUnpinned(const ilTile* box);
    int AlphaClassOf(const ilTile* box, bool force);

    bool valid() const { return magic == kMagic; }
    // Checks the signature, printing the invalid-page line when it is wrong.
    bool checkMagic() const;
    int byteSize() const { return kSmallPageBytes << formatCode; }
    bool isBig() const { return bytesPerPixel == 4; }
    bool isPinned() const { return pinMark == 255; }
    bool onDirtyList() const { return clean == 0; }
};

// True for no box or the whole page (0, 0, 128, 128).
bool isWholePageBox(const ilTile* box);

// Alpha class of a page of 16384 pixel words, tested on a few samples first.
int pageAlphaClass(const uint32_t* words, const ilTile* box);

// Whether the pixels of a page (or of a box of it) are all equal.
int pageIsUniform(const void* pixels, int bytesPerPixel, const ilTile* box);

// Both answers a compaction asks of a whole page of pixel words, in one
// pass: 1 when every word equals the first; else 0, with the page's alpha
// class (as pageAlphaClass gives it) in *alphaClass.
int pageUniformOrAlphaClass(const uint32_t* words, int* alphaClass);

// The strokes in progress: a shared page is compacted before it is copied
// only while none is.
int SmartPageStrokeDepth();
