#pragma once

// The process-wide cache of generated dab images, most recently used first,
// within a byte budget. The dabs of a stroke mostly repeat a few quantised
// shapes, and generating one costs far more than drawing it.

#include "paintcore/stamps/stamp_image_entry.h"

#include <cstdint>
#include <vector>

namespace paintcore {

class StampImageCache {
public:
    static constexpr int32_t kDefaultBudget = 8388608;
    static constexpr int32_t kBuckets = 8192;

    StampImageCache();
    StampImageCache(const StampImageCache&) = delete;
    StampImageCache& operator=(const StampImageCache&) = delete;
    ~StampImageCache();

    // The entry for the stamp's shape; its copy takes the stamp's paint
    // source when that differs.
    StampImageEntry* Lookup(Stamp& stamp, float fx, float fy);
    // What Lookup for the stamp returns again while the stamp has not changed
    // since it returned `entry` and no entry has left the cache since
    // Removals() read `removals`; null otherwise. Skips making the key.
    StampImageEntry* Revisit(StampImageEntry* entry, uint32_t removals, Stamp& stamp);
    // Counts the entries that left the cache.
    uint32_t Removals() const { return removals; }
    // Evicts least recently used entries until the bytes fit the budget.
    void Trim();
    void Clear();

    void SetBudget(int32_t bytes) { budget = bytes; }
    int32_t GetBudget() const { return budget; }
    int32_t GetCount() const { return count; }
    int32_t GetBytes() const { return bytes; }
    StampImageEntry* GetHead() const { return head; }

private:
    struct IndexNode {
        StampImageKey key;
        StampImageEntry* entry;
        IndexNode* next;
    };

    IndexNode*& Bucket(const StampImageKey& key) { return index[key.Hash() & (kBuckets - 1)]; }
    void Unindex(StampImageEntry* entry);
    static void SyncPaintSource(StampImageEntry* entry, Stamp& stamp);
    void Unlink(StampImageEntry* entry);
    void MoveToHead(StampImageEntry* entry);
    void ClearIndex();

    StampImageEntry* head = nullptr;
    int32_t count = 0;
    int32_t bytes = 0;
    int32_t budget = kDefaultBudget;
    uint32_t removals = 0;
    std::vector<IndexNode*> index;
};

StampImageCache& GetStampImageCache();
void ClearStampImageCache();
// Ignored unless positive.
void SetStampImageCacheBudget(int32_t bytes);
int32_t GetStampImageCacheBudget();

}  // namespace paintcore
