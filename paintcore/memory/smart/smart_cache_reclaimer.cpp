// The memory manager's way into the smart-image cache: when its regions run
// out it has pages evicted, or moved out of a region it wants to empty.

#include "paintcore/memory/manager/pcore_mem_page_cache.h"
#include "paintcore/memory/smart/smart_image_cache.h"

namespace {

class SmartCacheReclaimer : public PCoreMemPageCache {
public:
    void EvacuateRange(void* start, void* end, int count) override
    {
        SmartImageCache::Instance()->MovePagesOutOfRange(start, end, count);
    }
    void* ReclaimPageMemory() override { return SmartImageCache::Instance()->EvictForPageMemory(); }
    void* ReclaimBigPage() override { return SmartImageCache::Instance()->EvictForBigPage(); }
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
