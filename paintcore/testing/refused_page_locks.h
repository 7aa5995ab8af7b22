#pragma once

// Smart-image services for tests whose images answer one chosen page lock
// as refused page memory, with no page evicted to give its own: a way to
// reach a refusal part-way through an operation that refused memory alone
// cannot reach (the cache evicts the pages it has just written instead).
// A page that is not locked may be out of memory whenever it is asked for
// (another allocation may evict it), so its lock may be refused; a page
// already locked stays in memory and never is. Locks are counted from 0 over
// every image the services made, from `Arm` on.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page.h"
#include "paintcore/ops/smart_image_services.h"

namespace paintcore_test {

class RefusedPageLocks : public paintcore::SmartImageServices {
public:
    // Installed while it lives, in place of the services in force.
    RefusedPageLocks() : plain(paintcore::GetSmartImageServices()) { paintcore::SetSmartImageServices(this); }
    ~RefusedPageLocks() override { paintcore::SetSmartImageServices(nullptr); }
    RefusedPageLocks(const RefusedPageLocks&) = delete;
    RefusedPageLocks& operator=(const RefusedPageLocks&) = delete;

    // The `lock`-th page lock from now on is refused; -1 refuses none.
    void Arm(int lock)
    {
        refusedLock = lock;
        locksSeen = 0;
        refused = false;
    }
    // Whether the lock chosen was reached and refused.
    bool Refused() const { return refused; }

    bool isSmartImage(ilImage* image) override { return plain.isSmartImage(image); }
    ilSmartImage* newSmartImage(const ilPixel& fill) override { return new Image(fill, *this); }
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
        int lockPages(ilPageRequest* requests, int flags, int count) override
        {
            for (int i = 0; i < count; ++i) {
                ilPageRequest& r = requests[i];
                SmartPageRef* entry = pageDirectory().PageAtPoint(r.x, r.y, false);
                const bool locked = entry && entry->page && entry->page->useCount > 0;
                if (!locked && owner.refusedLock >= 0 && owner.locksSeen++ == owner.refusedLock) {
                    owner.refused = true;
                    r.status = ilNoMemory;
                    r.page = nullptr;
                    r.solid = false;
                    continue;
                }
                ilSmartImage::lockPages(&r, flags, 1);
            }
            return 0;
        }

    private:
        RefusedPageLocks& owner;
    };

    paintcore::SmartImageServices& plain;
    int refusedLock = -1;
    int locksSeen = 0;
    bool refused = false;
};

}  // namespace paintcore_test
