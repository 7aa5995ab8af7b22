/*
 * Finds the dab image for a stamp's shape, or generates it, and evicts the least recently used
 * entries once the bytes pass the budget. An entry sits in two structures: a hash chain that finds
 * it by key, and a circular list that starts at the latest used, so that head->prev is the oldest.
 * The cache owns entries and index nodes alike, so both links must be gone before an entry is
 * deleted.
 */
#include "paintcore/stamps/stamp_image_cache.h"

#include <algorithm>

namespace paintcore {

StampImageCache::StampImageCache() : index(kBuckets, nullptr) {}

StampImageCache::~StampImageCache() { Clear(); }

StampImageEntry* StampImageCache::Lookup(Stamp& stamp, float fx, float fy)
{
    // Made without the paint source, so stamps that differ only in that share one entry, and
    // SyncPaintSource then switches the entry's copy over.
    const StampImageKey key = MakeStampImageKey(stamp, fx, fy, true);
    // A reference to the slot itself, so that a new node can go in front of the chain.
    IndexNode*& bucket = Bucket(key);
    StampImageEntry* entry = nullptr;
    for (IndexNode* node = bucket; node; node = node->next)
        if (key.Matches(node->key)) {
            entry = node->entry;
            break;
        }
    if (entry) {
        SyncPaintSource(entry, stamp);
    } else {
        entry = new StampImageEntry(stamp, fx, fy, &key);
        bucket = new IndexNode{key, entry, bucket};
        ++count;
        bytes += entry->SizeInBytes();
        // The new entry is not in the list yet, so it survives its own
        // insertion even when it alone exceeds the budget.
        Trim();
    }
    MoveToHead(entry);
    return entry;
}

StampImageEntry* StampImageCache::Revisit(StampImageEntry* entry, uint32_t removalsThen, Stamp& stamp)
{
    // Once the removal count has moved, the entry may be deleted, so the pointer must not be
    // followed.
    if (!entry || removalsThen != removals || stamp.GetBatchDepth() != 0)
        return nullptr;
    SyncPaintSource(entry, stamp);
    MoveToHead(entry);
    return entry;
}

void StampImageCache::SyncPaintSource(StampImageEntry* entry, Stamp& stamp)
{
    if (entry->GetStamp()->GetPaintSource() != stamp.GetPaintSource())
        entry->GetStamp()->SetPaintSource(stamp.GetPaintSource());
}

void StampImageCache::Unlink(StampImageEntry* entry)
{
    // A self-linked entry is either the only one in the list or not in it yet; only the first is
    // the head.
    if (entry->next == entry) {
        if (head == entry)
            head = nullptr;
        return;
    }
    entry->prev->next = entry->next;
    entry->next->prev = entry->prev;
    if (head == entry)
        head = entry->next;
    entry->next = entry->prev = entry;
}

void StampImageCache::MoveToHead(StampImageEntry* entry)
{
    if (head == entry)
        return;
    Unlink(entry);
    if (head) {
        // Goes between the oldest entry and the old head, so head->prev stays the oldest.
        entry->next = head;
        entry->prev = head->prev;
        head->prev->next = entry;
        head->prev = entry;
    }
    head = entry;
}

void StampImageCache::Unindex(StampImageEntry* entry)
{
    for (IndexNode** link = &Bucket(entry->GetKey()); *link; link = &(*link)->next)
        if ((*link)->entry == entry) {
            IndexNode* node = *link;
            *link = node->next;
            delete node;
            return;
        }
}

void StampImageCache::Trim()
{
    while (head && bytes > budget) {
        StampImageEntry* oldest = head->prev;
        Unindex(oldest);
        Unlink(oldest);
        --count;
        ++removals;
        // The size is measured again here, not remembered from insertion; the clamp keeps the
        // total from going negative if the two differ.
        bytes = std::max(0, bytes - oldest->SizeInBytes());
        delete oldest;
    }
}

void StampImageCache::ClearIndex()
{
    for (IndexNode*& bucket : index)
        while (bucket) {
            IndexNode* node = bucket;
            bucket = node->next;
            delete node;
        }
}

void StampImageCache::Clear()
{
    ClearIndex();
    while (head) {
        StampImageEntry* entry = head;
        Unlink(entry);
        delete entry;
        // Counted so that Revisit refuses pointers handed out before the clear.
        ++removals;
    }
    count = 0;
    bytes = 0;
}

StampImageCache& GetStampImageCache()
{
    static StampImageCache cache;
    return cache;
}

void ClearStampImageCache() { GetStampImageCache().Clear(); }

void SetStampImageCacheBudget(int32_t bytes)
{
    if (bytes <= 0)
        return;
    StampImageCache& cache = GetStampImageCache();
    cache.SetBudget(bytes);
    // A smaller budget applies at once and may evict even the latest entry.
    cache.Trim();
}

int32_t GetStampImageCacheBudget() { return GetStampImageCache().GetBudget(); }

}  // namespace paintcore
