// The memory manager's way into the smart-image cache: when its regions run
// out it has pages evicted, or moved out of a region it wants to empty.

#include "paintcore/memory/manager/pcore_mem_page_cache.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/smart_page_locks.h"

namespace {

class SmartCacheReclaimer : public PCoreMemPageCache {
public:
    // Pages are moved and evicted only while no other thread is locking
    // pages; a region left full is one the manager does not empty now.
    void EvacuateRange(void* start, void* end, int count) override
    {
        const SmartPageLocksIfFree guard;
        if (guard.held())
            SmartImageCache::Instance()->MovePagesOutOfRange(start, end, count);
    }
    // Null, as when no page can go, while another thread is locking pages.
    void* ReclaimPageMemory() override
    {
        const SmartPageLocksIfFree guard;
        return guard.held() ? SmartImageCache::Instance()->EvictForPageMemory() : nullptr;
    }
    void* ReclaimBigPage() override
    {
        const SmartPageLocksIfFree guard;
        return guard.held() ? SmartImageCache::Instance()->EvictForBigPage() : nullptr;
    }
    int InMemoryPageCount() const override { return SmartImageCache::Instance()->bigPageCount(); }
    int SwapObjectCount() const override { return SmartImageCache::Instance()->swappedPageCount(); }
};

}  // namespace

PCoreMemPageCache* SmartCacheReclaimerInstance(bool create)
{
    static SmartCacheReclaimer reclaimer;
    if (!create && !SmartImageCache::Existing())
        return nullptr;
    SmartImageCache::Instance();
    return &reclaimer;
}
