#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/manager/pcore_mem_page_cache.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/smart_page_locks.h"
#include "paintcore/memory/smart/smart_page_memory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

constexpr int kSide = kSmartPageSide;
constexpr int kPagesAcross = 6;
constexpr int kPagesDown = 4;
constexpr int kPages = kPagesAcross * kPagesDown;
constexpr int kThreads = 6;
constexpr int kRounds = 13;

int pageX(int page) { return (page % kPagesAcross) * kSide - 2 * kSide; }
int pageY(int page) { return (page / kPagesAcross) * kSide - kSide; }

// Every third page of the source holds one value, the others a pattern.
bool solidPage(int page) { return page % 3 == 0; }
uint32_t sourceWord(int page, int i)
{
    return solidPage(page) ? 0x80402010u + uint32_t(page) : uint32_t(page * 40503 + i * 2654435761u);
}

// The three ways a thread writes its pages, round by round: a write lock
// that sees the pixels before it, one for a holder that replaces them all,
// and a fill of the page with one value.
enum class Writing { Lock, Overwrite, Fill };
Writing writingIn(int round)
{
    return round % 3 == 0 ? Writing::Lock : round % 3 == 1 ? Writing::Overwrite : Writing::Fill;
}
uint32_t contentAfter(int page, int round, int i)
{
    const uint32_t word = uint32_t(page) << 24 | uint32_t(round) << 16;
    return writingIn(round) == Writing::Fill ? word : word | uint32_t(i & 0xffff);
}

ilTile pageBox(int page) { return ilTile(pageX(page), pageY(page), 0, kSide, kSide, 1); }

std::vector<uint32_t> readPage(ilSmartImage* image, int page)
{
    std::vector<uint32_t> words(kSmartPagePixels);
    image->readTile(pageBox(page), words.data(), pageBox(page));
    return words;
}

// The words of a locked page that differ from `expected`; a lent value
// stands for every word of its page.
template <typename Expected>
int mismatches(const ilPageRequest& r, Expected expected)
{
    if (!r.page)
        return r.solid && r.solidValue == expected(0) ? 0 : kSmartPagePixels;
    const auto* words = static_cast<const uint32_t*>(r.page->getData());
    int wrong = 0;
    for (int i = 0; i < kSmartPagePixels; ++i)
        wrong += words[i] != expected(i);
    return wrong;
}

class PageLocksOnThreads : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = ilImageRef(new ilSmartImage(ilPixel(ilUInt8, 4, nullptr)));
        auto* s = smartSource();
        for (int page = 0; page < kPages; ++page) {
            if (solidPage(page)) {
                ASSERT_EQ(s->fillPage(pageX(page), pageY(page), sourceWord(page, 0)), 0);
                continue;
            }
            std::vector<uint32_t> words(kSmartPagePixels);
            for (int i = 0; i < kSmartPagePixels; ++i)
                words[size_t(i)] = sourceWord(page, i);
            ASSERT_EQ(s->writeTile(pageBox(page), words.data(), pageBox(page)), 0);
        }
        // Made over the source, it shares the source's pages until it
        // writes its own.
        written = ilImageRef(new ilSmartImage(s));
    }
    ilSmartImage* smartSource() { return static_cast<ilSmartImage*>(source.get()); }
    ilSmartImage* smartWritten() { return static_cast<ilSmartImage*>(written.get()); }

    ilImageRef source;
    ilImageRef written;
};

// Each thread writes its own pages of the image made over the source (the
// first write copies a page shared with the source), and every thread reads
// every page of the source (some of them pages that the writes are copying
// at that moment, some of one value that a read lock gives memory for its
// span), each a page at a time and all at once.
TEST_F(PageLocksOnThreads, DisjointWritesAndSharedReadsKeepBytesAndCounts)
{
    ilSmartImage* s = smartSource();
    ilSmartImage* w = smartWritten();
    std::atomic<int> ready{0};
    std::atomic<int> wrongSource{0}, wrongWritten{0}, failedLocks{0};
    const auto work = [&](int thread) {
        ready.fetch_add(1);
        while (ready.load() < kThreads)
            std::this_thread::yield();
        for (int round = 0; round < kRounds; ++round) {
            for (int page = thread; page < kPages; page += kThreads) {
                const Writing way = writingIn(round);
                if (way == Writing::Fill) {
                    if (w->fillPage(pageX(page), pageY(page), contentAfter(page, round, 0)) != 0)
                        failedLocks.fetch_add(1);
                    continue;
                }
                ilPageRequest r;
                r.x = pageX(page), r.y = pageY(page);
                const int status = way == Writing::Lock ? w->lockPages(&r, ilSmartImage::kWriteLock, 1)
                                                        : w->lockPageToWrite(r, pageBox(page));
                if (status != 0 || r.status != 0 || !r.page) {
                    failedLocks.fetch_add(1);
                    w->unlockPages(&r, 1);
                    continue;
                }
                // Before its first write the page shows the source's pixels.
                if (way == Writing::Lock)
                    wrongWritten.fetch_add(mismatches(
                        r, [&](int i) { return round == 0 ? sourceWord(page, i) : contentAfter(page, round - 1, i); }));
                auto* words = static_cast<uint32_t*>(r.page->getData());
                for (int i = 0; i < kSmartPagePixels; ++i)
                    words[i] = contentAfter(page, round, i);
                w->unlockPages(&r, 1);
            }
            std::vector<ilPageRequest> all(kPages);
            for (int page = 0; page < kPages; ++page)
                all[size_t(page)].x = pageX(page), all[size_t(page)].y = pageY(page);
            const int flags = round % 2 ? ilLendSolidPages : 0;
            if (s->lockPages(all.data(), flags, kPages) != 0)
                failedLocks.fetch_add(1);
            for (int page = 0; page < kPages; ++page) {
                if (all[size_t(page)].status != 0)
                    failedLocks.fetch_add(1);
                else
                    wrongSource.fetch_add(mismatches(all[size_t(page)], [&](int i) { return sourceWord(page, i); }));
            }
            s->unlockPages(all.data(), kPages);
            for (int page = (thread + round) % kPages, n = 0; n < kPages; ++n, page = (page + 1) % kPages) {
                ilPageRequest one;
                one.x = pageX(page), one.y = pageY(page);
                if (s->lockPages(&one, 0, 1) != 0 || one.status != 0)
                    failedLocks.fetch_add(1);
                else
                    wrongSource.fetch_add(mismatches(one, [&](int i) { return sourceWord(page, i); }));
                s->unlockPages(&one, 1);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(work, t);
    for (std::thread& t : threads)
        t.join();

    EXPECT_EQ(failedLocks.load(), 0);
    EXPECT_EQ(wrongSource.load(), 0);
    EXPECT_EQ(wrongWritten.load(), 0);
    for (int page = 0; page < kPages; ++page) {
        SCOPED_TRACE(page);
        const std::vector<uint32_t> shown = readPage(w, page);
        const std::vector<uint32_t> kept = readPage(s, page);
        int wrongShown = 0, wrongKept = 0;
        for (int i = 0; i < kSmartPagePixels; ++i) {
            wrongShown += shown[size_t(i)] != contentAfter(page, kRounds - 1, i);
            wrongKept += kept[size_t(i)] != sourceWord(page, i);
        }
        EXPECT_EQ(wrongShown, 0);
        EXPECT_EQ(wrongKept, 0);
        for (ilSmartImage* image : {s, w}) {
            SmartPageRef* entry = image->pageDirectory().PageAt(pageX(page), pageY(page), false);
            ASSERT_TRUE(entry && entry->page);
            EXPECT_EQ(entry->page->useCount, 0);
            EXPECT_EQ(entry->page->pinCount, 0);
        }
        // A page of one value that read locks gave memory is one value again.
        SmartPageRef* entry = s->pageDirectory().PageAt(pageX(page), pageY(page), false);
        if (solidPage(page)) {
            EXPECT_EQ(entry->page->state, PageSolid);
        }
    }
    EXPECT_EQ(SmartImageCache::Instance()->pinnedPageCount(), 0);
    EXPECT_TRUE(SmartImageCache::Instance()->listsAreConsistent());
}

// The memory manager asks for memory back with its own lock held, which a
// page lock on another thread may be waiting for: the cache gives nothing
// then, rather than waiting on that thread, and gives pages again after.
TEST_F(PageLocksOnThreads, MemoryIsNotReclaimedWhileAnotherThreadLocksPages)
{
    PCoreMemPageCache* reclaimer = SmartCacheReclaimerInstance(true);
    ASSERT_NE(reclaimer, nullptr);
    std::atomic<bool> held{false}, done{false};
    std::thread locker([&] {
        const SmartPageLocksHeld guard;
        held.store(true);
        while (!done.load())
            std::this_thread::yield();
    });
    while (!held.load())
        std::this_thread::yield();
    EXPECT_EQ(reclaimer->ReclaimPageMemory(), nullptr);
    EXPECT_EQ(reclaimer->ReclaimBigPage(), nullptr);
    done.store(true);
    locker.join();

    void* memory = reclaimer->ReclaimBigPage();
    EXPECT_NE(memory, nullptr);
    SmartPageMemoryFree(memory, true);
    // The page it came from went to the swap file whole.
    for (int page = 0; page < kPages; ++page) {
        const std::vector<uint32_t> kept = readPage(smartSource(), page);
        int wrong = 0;
        for (int i = 0; i < kSmartPagePixels; ++i)
            wrong += kept[size_t(i)] != sourceWord(page, i);
        EXPECT_EQ(wrong, 0) << page;
    }
}

}  // namespace
