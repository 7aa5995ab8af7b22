#include "paintcore/fills/locked_page_grid.h"

#include "paintcore/fills/pixel_page_cache.h"

namespace paintcore {

LockedPageGrid::LockedPageGrid(ilImage* img, const ilTile& area) : image(img), box(area)
{
    if (!image || image->getCsize() != 1) {
        failed = true;
        return;
    }
    if (box.nx <= 0 || box.ny <= 0)
        return;
    // Arithmetic shifts: pages left of or above the origin have negative
    // numbers.
    firstColumn = box.x >> 7;
    firstRow = box.y >> 7;
    columns = ((box.x + box.nx - 1) >> 7) - firstColumn + 1;
    const int32_t rows = ((box.y + box.ny - 1) >> 7) - firstRow + 1;
    locks.resize(size_t(columns) * size_t(rows));
    pages.assign(locks.size(), nullptr);
    for (size_t i = 0; i < locks.size() && !failed; ++i) {
        ilPageRequest& lock = locks[i];
        lock.x = (firstColumn + int32_t(i % size_t(columns))) * kPageSize;
        lock.y = (firstRow + int32_t(i / size_t(columns))) * kPageSize;
        image->lockPages(&lock, PixelPageCache::kWriteLockMode, 1);
        pages[i] = lock.page ? static_cast<uint8_t*>(lock.page->getData()) : nullptr;
        // Addresses are worked out from the page grid: a page that comes
        // back elsewhere is as good as one refused.
        if (!pages[i] || lock.x != (firstColumn + int32_t(i % size_t(columns))) * kPageSize ||
            lock.y != (firstRow + int32_t(i / size_t(columns))) * kPageSize)
            failed = true;
    }
}

LockedPageGrid::~LockedPageGrid()
{
    for (ilPageRequest& lock : locks)
        if (lock.page)
            image->unlockPages(&lock, 1);
}

}  // namespace paintcore
