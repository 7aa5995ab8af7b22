#pragma once

// Smart-image services for tests whose images answer one chosen page lock
// or page write as refused page memory, with no page evicted to give its
// own: a way to reach a refusal part-way through an operation that refused
// memory alone cannot reach (the cache evicts the pages it has just written
// instead). A page that is not locked may be out of memory whenever it is
// asked for (another allocation may evict it), so its lock, or a write of a
// part of it, may be refused; a page already locked stays in memory and
// never is. A write reaching several pages writes them one by one and stops
// at the refused one, as a smart image short of a page does. Locks and page
// writes are counted from 0 over every image the services made, from `Arm`
// on. A sticky refusal goes on refusing the page it refused, as a page
// that found no memory finds none the next time it is asked for either,
// while other pages are given theirs.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page.h"
#include "paintcore/ops/smart_image_services.h"

#include <algorithm>
#include <vector>

namespace paintcore_test {

class RefusedPageLocks : public paintcore::SmartImageServices {
public:
    // Installed while it lives, in place of the services in force.
    RefusedPageLocks() : plain(paintcore::GetSmartImageServices()) { paintcore::SetSmartImageServices(this); }
    ~RefusedPageLocks() override { paintcore::SetSmartImageServices(nullptr); }
    RefusedPageLocks(const RefusedPageLocks&) = delete;
    RefusedPageLocks& operator=(const RefusedPageLocks&) = delete;

    // The `lock`-th page lock from now on is refused; -1 refuses none.
    // `sticky`: every later lock of the same page is refused too.
    void Arm(int lock, bool sticky = false)
    {
        refusedLock = lock;
        locksSeen = 0;
        refused = false;
        stickyRefusal = sticky;
        refusedImage = nullptr;
    }
    // Whether the lock chosen was reached and refused.
    bool Refused() const { return refused; }

    bool isSmartImage(ilImage* image) override { return plain.isSmartImage(image); }
    ilSmartImage* newSmartImage(const ilPixel& fill) override { return new Image(fill, *this); }
    ilSmartImage* newSeededImage(ilImage* seed) override { return new Image(seed, *this); }
    ilImage* createImage(ilImage* like, const ilPixel& fill) override
    {
        auto* image = new Image(fill, *this);
        if (like)
            image->setValidBox(ilTile(0, 0, 0, like->getWidth(), like->getHeight(), 1), true);
        return image;
    }
    bool fixedBounds(ilImage* image, ilTile& box) override { return plain.fixedBounds(image, box); }
    ilTile dataBounds(ilImage* image) override { return plain.dataBounds(image); }
    void clearToFill(ilImage* image, const ilTile& box) override { plain.clearToFill(image, box); }
    void shrinkWrap(ilImage* image) override { plain.shrinkWrap(image); }

private:
    class Image : public ilSmartImage {
    public:
        Image(const ilPixel& fill, RefusedPageLocks& owner) : ilSmartImage(fill), owner(owner) {}
        Image(ilImage* seed, RefusedPageLocks& owner) : ilSmartImage(seed), owner(owner) {}
        int lockPages(ilPageRequest* requests, int flags, int count) override
        {
            for (int i = 0; i < count; ++i) {
                ilPageRequest& r = requests[i];
                if (refuse(r.x, r.y)) {
                    r.status = ilNoMemory;
                    r.page = nullptr;
                    r.solid = false;
                    continue;
                }
                ilSmartImage::lockPages(&r, flags, 1);
            }
            return 0;
        }

    protected:
        int writeTileBoxes(const ilTile& box, const void* buffer, const ilTile& bufferBox,
                           const ilTileConfig* config) override
        {
            return pageByPage(
                box, [&](const ilTile& part) { return ilSmartImage::writeTileBoxes(part, buffer, bufferBox, config); });
        }
        int copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                          int intoThis) override
        {
            if (!intoThis)
                return ilSmartImage::copyTileBoxes(box, other, otherBox, config, intoThis);
            return pageByPage(box, [&](const ilTile& part) {
                const ilTile there(otherBox.x + part.x - box.x, otherBox.y + part.y - box.y, otherBox.z, part.nx,
                                   part.ny, part.nz);
                return ilSmartImage::copyTileBoxes(part, other, there, config, intoThis);
            });
        }
        int fillTileBoxes(const ilTile& box, const void* data, const ilTileConfig* config,
                          const ilTile* keepBox) override
        {
            return pageByPage(
                box, [&](const ilTile& part) { return ilSmartImage::fillTileBoxes(part, data, config, keepBox); });
        }

    private:
        bool refuse(int x, int y)
        {
            SmartPageRef* entry = pageDirectory().PageAtPoint(x, y, false);
            const bool locked = entry && entry->page && entry->page->useCount > 0;
            if (locked || owner.refusedLock < 0)
                return false;
            const int px = down(x), py = down(y);
            if (owner.refused)
                return owner.stickyRefusal && owner.refusedImage == this && owner.refusedX == px &&
                       owner.refusedY == py;
            if (owner.locksSeen++ != owner.refusedLock)
                return false;
            owner.refused = true;
            owner.refusedImage = this;
            owner.refusedX = px;
            owner.refusedY = py;
            return true;
        }
        static int down(int c)
        {
            return c >= 0 ? c / kSmartPageSide * kSmartPageSide
                          : -((-c + kSmartPageSide - 1) / kSmartPageSide) * kSmartPageSide;
        }
        // Writes `box` whole when no page of it is refused; else its parts
        // on each page in turn, row by row of pages, up to the refused one.
        // The status of the first write that fails.
        template <typename Write>
        int pageByPage(const ilTile& box, const Write& write)
        {
            if (owner.refusedLock < 0 || (owner.refused && !owner.stickyRefusal) || box.nx <= 0 || box.ny <= 0)
                return write(box);
            std::vector<ilTile> parts;
            int refusedPart = -1;
            for (int y = down(box.y); y < box.y + box.ny; y += kSmartPageSide)
                for (int x = down(box.x); x < box.x + box.nx; x += kSmartPageSide) {
                    const int x0 = std::max(x, box.x), y0 = std::max(y, box.y);
                    const int x1 = std::min(x + kSmartPageSide, box.x + box.nx);
                    const int y1 = std::min(y + kSmartPageSide, box.y + box.ny);
                    parts.push_back(ilTile(x0, y0, box.z, x1 - x0, y1 - y0, box.nz));
                    if (refusedPart < 0 && refuse(x, y))
                        refusedPart = int(parts.size()) - 1;
                }
            if (refusedPart < 0)
                return write(box);
            for (int i = 0; i < refusedPart; ++i)
                if (const int status = write(parts[size_t(i)]))
                    return status;
            return ilNoMemory;
        }

    private:
        RefusedPageLocks& owner;
    };

    paintcore::SmartImageServices& plain;
    int refusedLock = -1;
    int locksSeen = 0;
    bool refused = false;
    bool stickyRefusal = false;
    const ilImage* refusedImage = nullptr;
    int refusedX = 0, refusedY = 0;
};

}  // namespace paintcore_test
