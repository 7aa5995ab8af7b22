/*
 * Finds and stores composite snapshots in a vector the caller owns. Store only appends, so entries
 * stay in order of arrival, and Find scans them all for the longest usable one.
 */
#include "paintcore/layers/composite_cache.h"

#include "paintcore/layers/layer_images.h"

namespace paintcore {

namespace CompositeCache {

namespace {

int CopyBounds(ilImage* target, ilImage* source)
{
    const ilTile box = ImageBox(source);
    return box.empty() ? 0 : CopyBox(target, source, box);
}

}  // namespace

Lookup Find(const std::vector<CompositeCacheEntry>& cache, const std::vector<int32_t>& ids, int32_t* lastId,
            ilImage* target)
{
    const CompositeCacheEntry* best = nullptr;
    for (const CompositeCacheEntry& entry : cache) {
        size_t common = 0;
        while (common < entry.layerIds.size() && common < ids.size() && entry.layerIds[common] == ids[common])
            ++common;
        // The entry's whole list must match: 1,2,3 serves the list 1,2,3,4 but not 1,2,4, where
        // only two ids agree. The zero test turns away an entry without ids.
        if (common != entry.layerIds.size() || common == 0)
            continue;
        if (!best || common > best->layerIds.size())
            best = &entry;
    }
    if (!best)
        return Lookup::Nothing;
    *lastId = best->layerIds.back();
    // lastId is already set here, so it changes even when the copy fails.
    if (best->image && CopyBounds(target, best->image.get()) != 0)
        return Lookup::NotCopied;
    return Lookup::Copied;
}

void Store(std::vector<CompositeCacheEntry>& cache, const std::vector<int32_t>& ids, ilImage* image)
{
    const long n = long(ids.size());
    if (n < 3)
        return;
    for (const CompositeCacheEntry& entry : cache) {
        const long distance = long(entry.layerIds.size()) - n;
        // With an entry of 5 layers held, lists of 3, 4, 6 and 7 are refused, while 8 or another 5
        // can be stored.
        if (distance == 1 || distance == -1 || distance == 2 || distance == -2)
            return;
    }
    CompositeCacheEntry entry;
    entry.layerIds = ids;
    // A copy: later drawing into the composite must not reach the snapshot.
    entry.image = CopyToSmartImage(image);
    if (entry.image)
        cache.push_back(std::move(entry));
}

}  // namespace CompositeCache

}  // namespace paintcore
