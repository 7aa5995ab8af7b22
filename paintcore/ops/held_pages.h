#pragma once

// Pages locked ahead of the writes that need them and unlocked together: a
// locked page of a smart image stays in memory and is its image's own, so
// what is written or read through it later needs no page memory, and an
// operation that has every page it needs before it starts cannot be refused
// part-way.

#include "paintcore/memory/image/il_image.h"

#include <vector>

namespace paintcore {

// Locks the page of `image` holding (x, y); `status` is 0 or the status of
// the lock (ilNoMemory when page memory was refused).
ilPage* LockPageAt(ilImage* image, int x, int y, int& status, int flags);

class HeldPages {
public:
    HeldPages() = default;
    HeldPages(const HeldPages&) = delete;
    HeldPages& operator=(const HeldPages&) = delete;
    ~HeldPages() { release(); }

    // 0, or the status of the lock that failed.
    int lock(ilImage* image, int x, int y, int flags);
    // Every page of `image` that `box` reaches and that is not held yet:
    // 0, or the status of the first lock that failed (the pages locked
    // before it stay held).
    int lock_box(ilImage* image, const ilTile& box, int flags);
    void release();
    bool empty() const { return pages.empty(); }

private:
    // Locks and holds the page at (x, y): 0, the lock's status, or -1 for a
    // page without pixels; a page that does not exist is -1 when needed.
    int hold(ilImage* image, int x, int y, int flags, bool needed);

    struct Held {
        ilImage* image;
        ilPage* page;
        int x, y;
    };
    std::vector<Held> pages;
};

}  // namespace paintcore
