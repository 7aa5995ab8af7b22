/*
 * Turns pixel coordinates into addresses by keeping locked pages in a fixed ring of entries. A
 * request outside the current page goes to LookUp, which tries one hinted entry, then to Search
 * and FindPage, which compare the others and at last have LoadPage lock the page. Page keys, hints
 * and the current entry must change together: a key may match only while its entry has that page's
 * memory. In a read-only cache, pages of one value share memory whose users LendPage and
 * ReleaseEntry count.
 */
#include "paintcore/fills/pixel_page_cache.h"

#include "paintcore/memory/smart/smart_fault.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace paintcore {
namespace {

// Rounded down to a multiple of the page size, negative values too.
int32_t PageOrigin(int32_t v) { return v & ~(PixelPageCache::kPageSize - 1); }

}  // namespace

PixelPageCache::PixelPageCache(ilImage* img, int32_t ox, int32_t oy, Access mode)
    : access(mode), image(img), offsetX(ox), offsetY(oy), current(&entries[0])
{
    sidCheck(image != nullptr);
    for (uint64_t& key : pageKeys)
        key = kNoPageKey;
}

PixelPageCache::~PixelPageCache() { ReleaseAll(); }

// Does not touch the entry's page key, so whoever calls this must renew it: ReleaseAll clears all
// the keys, and FindPage sets the key once LoadPage returns.
void PixelPageCache::ReleaseEntry(Entry& entry)
{
    if (entry.image && (entry.lock.page || entry.lock.solid))
        entry.image->unlockPages(&entry.lock, 1);
    // The memory stays in lentPages at zero uses, ready to be lent again.
    if (entry.lentIndex >= 0)
        --lentPages[size_t(entry.lentIndex)].uses;
    entry.lentIndex = -1;
    entry.lock = ilPageRequest();
    entry.data = nullptr;
    entry.walkPointer = nullptr;
    entry.originX = entry.originY = kNoPosition;
    entry.walkPageX = kNoPosition;
}

void PixelPageCache::ReleaseAll()
{
    for (Entry& entry : entries)
        ReleaseEntry(entry);
    // The hints may stay as they are: with no key left to match, none of them can lead to a
    // released entry.
    for (uint64_t& key : pageKeys)
        key = kNoPageKey;
    currentIndex = 0;
    current = &entries[0];
}

PixelPageCache::Entry* PixelPageCache::FindPage(int32_t x, int32_t y)
{
    // No two entries hold the same page, so the order of the search does not
    // change which entry answers.
    if (unalignedOrigin) {
        // The current entry is left out because Search has just tested it.
        for (int i = (currentIndex + 1) % kEntries; i != currentIndex; i = (i + 1) % kEntries)
            if (entries[i].Holds(x, y)) {
                currentIndex = static_cast<uint8_t>(i);
                return &entries[i];
            }
    } else {
        const int32_t originX = PageOrigin(x), originY = PageOrigin(y);
        const uint64_t key = PageKey(originX, originY);
        const size_t hint = HintOf(originX, originY);
        if (const int i = pageHints[hint]; pageKeys[i] == key && i != currentIndex) {
            currentIndex = static_cast<uint8_t>(i);
            return &entries[i];
        }
        // Pages are loaded into descending entries, so a walk along a row of
        // pages that are all held finds the next one beside the current one.
        for (int i : {(currentIndex + kEntries - 1) % kEntries, (currentIndex + 1) % kEntries})
            if (pageKeys[i] == key) {
                currentIndex = static_cast<uint8_t>(i);
                return &entries[i];
            }
        for (int i = 0; i < kEntries; ++i)
            if (pageKeys[i] == key && i != currentIndex) {
                currentIndex = static_cast<uint8_t>(i);
                // Another page sharing this hint may have overwritten it; pointing it back lets
                // the next lookup skip the scan.
                pageHints[hint] = currentIndex;
                return &entries[i];
            }
    }
    // The entry before the current one gives way, wrapping round: from 5 it is 4, from 0 it is 31.
    currentIndex = static_cast<uint8_t>((currentIndex + kEntries - 1) % kEntries);
    LoadPage(entries[currentIndex], x, y);
    const Entry& loaded = entries[currentIndex];
    // A failed load leaves the entry current but without a key, so no later search can match it.
    pageKeys[currentIndex] = loaded.originX == kNoPosition ? kNoPageKey : PageKey(loaded.originX, loaded.originY);
    if (loaded.originX != kNoPosition && !unalignedOrigin)
        pageHints[HintOf(loaded.originX, loaded.originY)] = currentIndex;
    return &entries[currentIndex];
}

void PixelPageCache::LoadPage(Entry& entry, int32_t x, int32_t y)
{
    ReleaseEntry(entry);
    if (!image)
        return;
    entry.image = image;
    entry.lock.x = PageOrigin(x);
    entry.lock.y = PageOrigin(y);
    const bool reading = access == Access::ReadOnly;
    image->lockPages(&entry.lock, reading ? ilLendSolidPages : kWriteLockMode, 1);
    entry.channels = static_cast<uint8_t>(image->getCsize());
    if (reading && entry.lock.status == 0 && entry.lock.solid) {
        entry.lentIndex = LendPage(entry.lock.solidValue, entry.channels);
        entry.data = lentPages[size_t(entry.lentIndex)].pixels.get();
    } else {
        entry.data = entry.lock.page ? static_cast<uint8_t*>(entry.lock.page->getData()) : nullptr;
    }
    entry.shift = entry.channels == 4 ? 2 : 0;
    if (entry.data) {
        // The origin is the one the lock came back with, which may differ from the one asked for;
        // Search therefore tests the pixel against it again.
        entry.originX = entry.lock.x;
        entry.originY = entry.lock.y;
        if (entry.originX != PageOrigin(entry.originX) || entry.originY != PageOrigin(entry.originY))
            unalignedOrigin = true;
    } else {
        // Keep no origin, so that the next lookup tries the page again.
        if (entry.lock.page || entry.lock.solid)
            image->unlockPages(&entry.lock, 1);
        // Forgetting the lock keeps ReleaseEntry from unlocking the page a second time.
        entry.lock = ilPageRequest();
    }
}

// Entries showing the same value with the same channel count share one page. LoadPage releases its
// entry first, so at most 31 others hold a page here and the index fits in int8_t.
int8_t PixelPageCache::LendPage(uint32_t value, uint8_t channels)
{
    int free = -1;
    for (size_t i = 0; i < lentPages.size(); ++i) {
        const LentPage& page = lentPages[i];
        if (page.uses > 0 && page.value == value && page.channels == channels) {
            ++lentPages[i].uses;
            return int8_t(i);
        }
        if (page.uses == 0 && free < 0)
            free = int(i);
    }
    // Every entry holds at most one, so there are never more than kEntries.
    if (free < 0) {
        free = int(lentPages.size());
        // Growing the vector moves only the owning pointers; the pixels stay put, so the data
        // pointers of other entries remain valid.
        lentPages.emplace_back();
        // Sized for four channels (65536 bytes) whatever is asked for, so that a free page can be
        // refilled for either layout.
        lentPages.back().pixels.reset(new uint8_t[size_t(kPageSize) * kPageSize * 4]);
    }
    LentPage& page = lentPages[size_t(free)];
    // A free page that still holds this value needs no filling. Refilling is allowed only because
    // no entry uses the page now.
    if (page.value != value || page.channels != channels) {
        uint8_t* pixels = page.pixels.get();
        if (channels == 1) {
            std::memset(pixels, int(value & 0xffu), size_t(kPageSize) * kPageSize);
        } else {
            for (size_t i = 0; i < size_t(kPageSize) * kPageSize; ++i)
                std::memcpy(pixels + 4 * i, &value, 4);
        }
    }
    page.value = value;
    page.channels = channels;
    page.uses = 1;
    return int8_t(free);
}

uint8_t* PixelPageCache::LookUp(int32_t x, int32_t y)
{
    // The page's hint first, as the search would try it. A key that
    // matches is that of an entry holding the page in memory: keys change
    // only as entries load pages, and all go when all entries are released.
    if (!unalignedOrigin) {
        const int32_t originX = PageOrigin(x), originY = PageOrigin(y);
        if (const int i = pageHints[HintOf(originX, originY)];
            pageKeys[i] == PageKey(originX, originY) && i != currentIndex) {
            walkX = x;
            walkY = y;
            currentIndex = static_cast<uint8_t>(i);
            current = &entries[i];
            Entry& entry = *current;
            // For (130, -1) the origin is (128, -128), so the index is 127 * 128 + 2 = 16258; with
            // four channels the shift of 2 makes that byte 65032.
            const int32_t index = (y - originY) * kPageSize + (x - originX);
            entry.walkPointer = entry.data + (static_cast<ptrdiff_t>(index) << entry.shift);
            entry.walkPageX = x;
            return entry.walkPointer;
        }
    }
    return Search(x, y);
}

uint8_t* PixelPageCache::Search(int32_t x, int32_t y)
{
    walkX = x;
    walkY = y;
    if (!current->Holds(x, y))
        current = FindPage(x, y);
    Entry& entry = *current;
    // Fails when there is no page, and also when the page came back at an origin that does not
    // cover the pixel.
    if (!entry.data || !entry.InPage(x, y)) {
        sidCheck(false);
        // Stays set for the life of the cache; ReleaseAll does not reset it.
        failed = true;
        // Without a walk pointer the next step does a full lookup instead of moving on from the
        // scratch pixel. The scratch is zeroed each time, so a value written to it earlier is not
        // read back.
        entry.walkPointer = nullptr;
        scratch = 0;
        return reinterpret_cast<uint8_t*>(&scratch);
    }
    const int32_t index = (y - entry.originY) * kPageSize + (x - entry.originX);
    entry.walkPointer = entry.data + (static_cast<ptrdiff_t>(index) << entry.shift);
    entry.walkPageX = x;
    return entry.walkPointer;
}

}  // namespace paintcore
