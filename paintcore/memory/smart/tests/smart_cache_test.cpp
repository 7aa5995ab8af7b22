/*
 * Exercises a process-wide page cache at its limits: how large it may grow, what an eviction
 * writes to the swap file, and what remains when memory, records or the disk refuse. A test
 * typically makes a page solid through a SmartPageRef, realizes it into memory, pushes it out and
 * checks its state, slot and count. Memory that PageOut or an Evict call detaches passes to the
 * caller, who hands it to SmartPageMemoryFree. Cache, record pool and swap descriptor are shared,
 * so checks such as zero resident bytes assume no earlier page is resident.
 */
#include "foundation/files/temp_files.h"
#include "paintcore/memory/image/premultiplied_repair.h"
#include "paintcore/memory/smart/fixed_record_pool.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart/smart_page_ref.h"
#include "paintcore/memory/smart/tests/smart_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <random>

namespace {

TEST(SmartBudget, FollowsInstalledMemory)
{
    // The budget rises from 16 MB on a 60 MB machine to 1536 MB at 2048 MB and stays there, as
    // 8192 MB gets no more. The share changes on the way: half at 384 MB, three quarters at 1024
    // MB.
    const struct {
        int physical, budget;
    } cases[] = {{1024, 768}, {8192, 1536}, {60, 16}, {2048, 1536}, {80, 32}, {128, 48}, {384, 192}};
    for (const auto& c : cases)
        EXPECT_EQ(SmartImageBudgetForPhysicalMB(c.physical), c.budget) << c.physical;
}

TEST(SmartBudget, WithoutHostCallbacksTheCacheStartsAtOneGigabyte)
{
    // For 2048 MB the table above gives a budget of 1536 MB, yet the cache starts at 0x40000000
    // bytes, which is 1024 MB, so the starting size lies below the budget.
    EXPECT_EQ(PhysicalMemoryMB(), 2048);
    EXPECT_EQ(SmartImageCache::Instance()->maxCacheBytes(), 0x40000000u);
}

TEST(SmartBudget, SetMaxCacheSizeKeepsFloorAndBudget)
{
    // Floor and budget are both 32 MB here, so a request of 1 is raised to that size and one of 3
    // GB is cut to it. The 3 needs its 64-bit suffix because 3 << 30 does not fit a signed int.
    smart_test::useSmallBudget();
    SmartImageCache* cache = SmartImageCache::Instance();
    cache->SetMaxCacheSize(1);
    EXPECT_EQ(cache->maxCacheBytes(), 32u << 20);
    cache->SetMaxCacheSize(3ull << 30);
    EXPECT_EQ(cache->maxCacheBytes(), 32u << 20) << "limited by the 32 MB budget";
}

// Alike whether the pool's own mutex or its callers' lock guards it.
TEST(RecordPool, RaisesTinyRecordsAndReusesFreedOnes)
{
    // Pools never give their blocks back.
    static FixedRecordPool own(2, 64, FixedRecordPool::Guard::Own);
    static FixedRecordPool byCaller(2, 64, FixedRecordPool::Guard::Caller);
    for (FixedRecordPool* pool : {&own, &byCaller}) {
        SCOPED_TRACE(pool == &own ? "own mutex" : "caller's lock");
        // Records of 2 bytes are raised to 4, and fresh ones come side by side, so b lies 4 bytes
        // past a. A freed record goes out before a fresh one: Free(a) takes the free count to 1,
        // and the next Alloc returns a and takes it back to 0.
        EXPECT_EQ(pool->recordBytes(), 4u);
        void* a = pool->Alloc();
        void* b = pool->Alloc();
        EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 4);
        pool->Free(a);
        EXPECT_EQ(pool->freeCount(), 1);
        EXPECT_EQ(pool->Alloc(), a);
        EXPECT_EQ(pool->inUse(), 2);
        EXPECT_EQ(pool->freeCount(), 0);
    }
}

TEST(RecordPool, ExhaustionIsReportedNotWrittenThrough)
{
    // With this allocator the pool can get no new block, so makeSolid has to report failure and
    // leave the ref empty. The pool must hold no spare record at this point, since it serves those
    // without asking the allocator. The allocator is put back at the end because the pool is
    // shared with other code.
    pageRecordPool().setBlockAllocator([](size_t) -> void* { return nullptr; });
    SmartPageRef ref;
    EXPECT_FALSE(ref.makeSolid(0x12345678u, 4));
    EXPECT_TRUE(ref.empty());
    pageRecordPool().setBlockAllocator(&std::malloc);
}

// A page in memory whose pixels are a pattern (never uniform).
SmartPage* patternedPage(SmartPageRef& ref, uint32_t seed)
{
    // EXPECT rather than ASSERT, as a function that returns a value cannot use the ASSERT macros.
    // The value 0 is only a start: realizing for writing gives the page memory, which the
    // generator then fills with 16384 words. The same seed gives the same words, and the returned
    // page still belongs to the caller's ref.
    EXPECT_TRUE(ref.makeSolid(0, 4));
    EXPECT_TRUE(ref.realize(RealizeWrite));
    auto* words = static_cast<uint32_t*>(ref.page->pixels);
    std::mt19937 gen(seed);
    for (int i = 0; i < kSmartPagePixels; ++i)
        words[i] = uint32_t(gen());
    return ref.page;
}

TEST(SmartCache, EvictionWritesOnlyWhatIsNeeded)
{
    // Three outcomes in turn: a uniform page collapses to its value, a varied page is written
    // once, and a page unchanged since it was read back goes out without another write. The end
    // offset of the swap file is the witness for whether anything was appended.
    SmartImageCache* cache = SmartImageCache::Instance();
    SmartPageRef uniform;
    ASSERT_TRUE(uniform.makeSolid(0x80402010u, 4));
    ASSERT_TRUE(uniform.realize(RealizeWrite));
    ASSERT_EQ(uniform.page->state, PageInMemory);
    const int64_t endBefore = cache->bigSwapFile().endOffset;
    // The uniform page must be the one the cache picks, so the noisy page is made only after this
    // eviction has been checked.
    void* reclaimed = cache->EvictForBigPage();
    ASSERT_TRUE(reclaimed != nullptr);
    SmartPageMemoryFree(reclaimed, true);
    EXPECT_EQ(uniform.page->state, PageSolid) << "an all-equal page becomes solid";
    EXPECT_EQ(uniform.page->solidValue, 0x80402010u);
    EXPECT_EQ(cache->bigSwapFile().endOffset, endBefore) << "nothing written";

    SmartPageRef noisy;
    SmartPage* p = patternedPage(noisy, 1);
    std::vector<uint32_t> pixels(static_cast<uint32_t*>(p->pixels),
                                 static_cast<uint32_t*>(p->pixels) + kSmartPagePixels);
    // The pointer is taken before PageOut because a swapped page no longer holds its memory, and
    // the caller still has to free it.
    void* memory = p->pixels;
    ASSERT_TRUE(cache->PageOut(p));
    SmartPageMemoryFree(memory, true);
    EXPECT_EQ(p->state, PageSwapped);
    const int64_t end = cache->bigSwapFile().endOffset;
    // Reading back keeps the slot, so the next PageOut finds a valid copy on disk. Realizing for
    // writing drops the slot, since the pixels may then differ from that copy.
    ASSERT_TRUE(noisy.realize(RealizeRead));
    EXPECT_EQ(std::memcmp(p->pixels, pixels.data(), kBigPageBytes), 0);
    memory = p->pixels;
    ASSERT_TRUE(cache->PageOut(p));
    SmartPageMemoryFree(memory, true);
    EXPECT_EQ(cache->bigSwapFile().endOffset, end) << "a clean page keeps its slot and is not rewritten";
    ASSERT_TRUE(noisy.realize(RealizeWrite));
    EXPECT_EQ(noisy.page->swapSlot, nullptr) << "writing makes the swap copy stale";
    noisy.release(1);
    uniform.release(1);
    EXPECT_FALSE(SidCheckFailed);
}

TEST(SmartCache, AFailedReadBackNeverLeavesGarbageResident)
{
    SmartImageCache* cache = SmartImageCache::Instance();
    SmartPageRef ref;
    SmartPage* p = patternedPage(ref, 2);
    void* memory = p->pixels;
    ASSERT_TRUE(cache->PageOut(p));
    SmartPageMemoryFree(memory, true);
    // Emptying the file makes the read of the slot come up short. Forgetting the read-ahead
    // matters too, as data buffered earlier could otherwise satisfy the read and the failure would
    // not happen.
    ASSERT_EQ(ftruncate(cache->bigSwapFile().descriptor, 0), 0);
    SwapFileForgetReadAhead();
    EXPECT_FALSE(ref.realize(RealizeRead));
    // After the failure the page is still swapped and holds no pixels, so a later realize starts
    // from the same state and no half-read memory is taken for content.
    EXPECT_EQ(p->state, PageSwapped);
    EXPECT_EQ(p->pixels, nullptr);
    EXPECT_TRUE(cache->listsAreConsistent());
}

TEST(SmartCache, AFailedAllocationLeavesThePageAsItWas)
{
    SmartImageCache* cache = SmartImageCache::Instance();
    SmartPageRef ref;
    ASSERT_TRUE(ref.makeSolid(7, 4));
    // Arranges for the very next page allocation to fail and for one failure only: the first
    // realize below fails, and the second, with nothing reset in between, succeeds. In between the
    // page must still be solid with its value 7 and count no resident bytes.
    SmartPageMemoryFailAfter(0, 1);
    EXPECT_FALSE(ref.realize(RealizeWrite));
    EXPECT_EQ(ref.page->state, PageSolid);
    EXPECT_EQ(ref.page->solidValue, 7u);
    EXPECT_EQ(cache->residentBytes(), 0u);
    EXPECT_TRUE(ref.realize(RealizeWrite));
    EXPECT_EQ(ref.page->state, PageInMemory);
}

TEST(SmartCache, APageThatCannotBeWrittenOutStaysResident)
{
    SmartImageCache* cache = SmartImageCache::Instance();
    SmartPageRef ref;
    SmartPage* p = patternedPage(ref, 8);
    // The file is opened first so that there is a descriptor to replace. dup2 then puts a
    // read-only /dev/null under the same number, so a write through it fails. The page is
    // patterned because a uniform one would turn solid and need no write.
    ASSERT_GE(cache->bigSwapFile().Open(), 0);
    const int readOnly = open("/dev/null", O_RDONLY);
    ASSERT_GE(dup2(readOnly, cache->bigSwapFile().descriptor), 0);
    close(readOnly);
    // Null means that no memory was reclaimed. The page keeps its pixels and gets no slot, for a
    // slot would promise a copy on disk that was never written.
    EXPECT_EQ(cache->EvictForBigPage(), nullptr);
    EXPECT_EQ(p->state, PageInMemory);
    EXPECT_EQ(p->swapSlot, nullptr);
    cache->SetMaxCacheSize(1);  // would evict it; returns instead of retrying forever
    EXPECT_EQ(p->state, PageInMemory);
    EXPECT_TRUE(cache->listsAreConsistent());
}

TEST(SmartCache, NoRecordForACopyLeavesTheSharedPageUntouched)
{
    SmartPageRef a, b;
    SmartPage* p = patternedPage(a, 9);
    // Both refs now hold one page with a count of 2, so a write through b needs a second record
    // for the copy. The steps below use up the records: first the freed ones, then those not yet
    // handed out, until Alloc answers null.
    b.assign(p);
    pageRecordPool().setBlockAllocator([](size_t) -> void* { return nullptr; });
    while (pageRecordPool().freeCount() > 0)
        pageRecordPool().Alloc();
    // Drain what is left of the newest block.
    std::vector<void*> drained;
    while (void* r = pageRecordPool().Alloc())
        drained.push_back(r);
    // The failed write must not detach b first: it still points at the shared page, and the count
    // is still 2.
    EXPECT_FALSE(b.realize(RealizeWrite));
    EXPECT_EQ(b.page, p);
    EXPECT_EQ(p->refCount, 2);
    pageRecordPool().setBlockAllocator(&std::malloc);
}

TEST(SmartCache, CopyOnWriteLeavesTheOtherHolderAlone)
{
    SmartPageRef a, b;
    SmartPage* p = patternedPage(a, 3);
    const uint32_t first = static_cast<uint32_t*>(p->pixels)[0];
    // Sharing raises the count to 2. Realizing b for writing gives it a copy and brings the count
    // of a's page back to 1. Writing ~first changes every bit of the word, so the two holders
    // cannot agree by chance.
    b.assign(p);
    ASSERT_TRUE(b.realize(RealizeWrite));
    ASSERT_NE(b.page, a.page);
    static_cast<uint32_t*>(b.page->pixels)[0] = ~first;
    EXPECT_EQ(a.pixel(0, 0), first);
    EXPECT_EQ(b.pixel(0, 0), ~first);
    EXPECT_EQ(a.page->refCount, 1);
}

TEST(SmartCache, PinningIsNotNestedAndAReleasedPinnedPageLivesUntilUnpinned)
{
    SmartImageCache* cache = SmartImageCache::Instance();
    SmartPageRef a;
    SmartPage* p = patternedPage(a, 4);
    // The second Pin adds nothing, so a single unpin later is enough to let the page go.
    p->Pin();
    p->Pin();
    EXPECT_EQ(p->pinCount, 1);
    EXPECT_EQ(cache->pinnedPageCount(), 1);
    SmartPageRef holder;
    // Setting the field directly takes no reference, so a's release drops the only counted one.
    // The pin alone keeps the page alive until holder.unpin() destroys it and empties the ref.
    holder.page = p;
    a.release(5);
    EXPECT_EQ(p->magic, SmartPage::kMagic);
    holder.unpin();
    EXPECT_TRUE(holder.empty());
    EXPECT_EQ(cache->pinnedPageCount(), 0);
    EXPECT_EQ(cache->residentBytes(), 0u);
}

TEST(SmartCache, PinnedListWarningCadence)
{
    SmartImageCache* cache = SmartImageCache::Instance();
    // One-channel pages need 16 KB each, so 1100 of them take about 18 MB. Only 771 are pinned in
    // the end.
    std::vector<SmartPageRef> refs(1100);
    for (SmartPageRef& r : refs)
        ASSERT_TRUE(r.makeSolid(0, 1) && r.realize(RealizeWrite));
    testing::internal::CaptureStdout();
    // The first warning comes with pin 513. The next 257 pins, up to 770, stay silent, and pin 771
    // is the 258th since that warning and prints again.
    for (int i = 0; i < 513; ++i)
        refs[size_t(i)].pin();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("SID: WARNING -- SmartImage Locked list count =  513,   0"), std::string::npos) << out;
    testing::internal::CaptureStdout();
    for (int i = 513; i < 513 + 257; ++i)
        refs[size_t(i)].pin();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    refs[770].pin();  // the 258th addition since the last warning
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("count =  771, 257"), std::string::npos) << out;
    EXPECT_EQ(cache->pinnedPageCount(), 771);
}

TEST(PageAlpha, ClassesOfSolidAndResidentPages)
{
    SmartPageRef clear, opaque, mask;
    ASSERT_TRUE(clear.makeSolid(0x00ffffffu, 4));
    ASSERT_TRUE(opaque.makeSolid(0xff000000u, 4));
    ASSERT_TRUE(mask.makeSolid(128, 1));
    // Only alpha decides the class: 0x00ffffff is clear although its colour is white, and
    // 0xff000000 is opaque although it is black. A one-channel value of 128 is mixed.
    EXPECT_EQ(clear.page->ClassifyAlpha(nullptr), AlphaClear);
    EXPECT_EQ(opaque.page->ClassifyAlpha(nullptr), AlphaOpaque);
    EXPECT_EQ(mask.page->ClassifyAlpha(nullptr), AlphaMixed);
    std::vector<uint32_t> zeros(kSmartPagePixels, 0);
    EXPECT_EQ(pageAlphaClass(zeros.data(), nullptr), AlphaClear);
    // The same zeros that are clear as a whole page are answered as mixed when only a 64 by 64
    // part is asked about, so a caller cannot take a part's answer as proof of varied alpha.
    const ilTile part(0, 0, 0, 64, 64, 1);
    EXPECT_EQ(pageAlphaClass(zeros.data(), &part), AlphaMixed);
}

TEST(PageAlpha, AResidentPageIsClearOrOpaqueOnlyWhenEveryPixelsAlphaIs)
{
    // Clear and opaque pages with colour in them, and either with one pixel
    // of another alpha at the edges of the blocks the scan reads, at the
    // spots it looks at first and at the last pixel.
    for (const uint32_t fill : {0x00123456u, 0xff654321u}) {
        std::vector<uint32_t> page(kSmartPagePixels);
        // The shift binds tighter than the |, so the product is cut to 24 bits of colour before
        // the page's alpha is put above it. Colour thus varies while alpha stays at 0x00 or 0xff.
        for (int i = 0; i < kSmartPagePixels; ++i)
            page[std::size_t(i)] = (fill & 0xff000000u) | uint32_t(i * 2654435761u) >> 8;
        const int whole = fill >> 24 ? AlphaOpaque : AlphaClear;
        EXPECT_EQ(pageAlphaClass(page.data(), nullptr), whole);
        for (const int at : {0, 1, 63, 64, 127, 3584, 4031, 8191, 8192, 16255, 16320, 16383}) {
            // The last alpha is the opposite extreme of the page's own, 0x00 in an opaque page and
            // 0xff in a clear one. Each word is restored before the next try, and the final check
            // confirms it.
            for (const uint32_t alpha : {0x01u, 0x80u, 0xfeu, fill >> 24 ? 0x00u : 0xffu}) {
                const uint32_t kept = page[std::size_t(at)];
                page[std::size_t(at)] = (kept & 0x00ffffffu) | alpha << 24;
                EXPECT_EQ(pageAlphaClass(page.data(), nullptr), AlphaMixed) << at << " " << alpha;
                page[std::size_t(at)] = kept;
            }
        }
        EXPECT_EQ(pageAlphaClass(page.data(), nullptr), whole);
    }
}

TEST(PageAlpha, TheOnePassAnswersWhatTheUniformityTestAndTheAlphaScanAnswer)
{
    // Uniform pages of each kind of alpha, and pages differing from their
    // first word in colour or in alpha (or both, the colour first and the
    // other a block on or at the end) at the spots looked at first, at block
    // edges and at the last pixel.
    const int spots[] = {1, 63, 64, 127, 2816, 4031, 8159, 16256, 16320, 16383};
    for (const uint32_t first : {0x00000000u, 0x00405060u, 0x80404040u, 0xff102030u}) {
        std::vector<std::vector<uint32_t>> pages(1, std::vector<uint32_t>(kSmartPagePixels, first));
        for (const int at : spots)
            for (const uint32_t change : {0x00000001u, 0x01000000u, 0x7f000000u}) {
                // The untouched page stays at the front as the pattern for each copy. With ten
                // spots, three changes and the two later positions, less those past the end, each
                // first word gives 85 pages. For example, 0x7f000000 turns an alpha of 0x80 into
                // 0xff.
                pages.push_back(pages.front());
                pages.back()[std::size_t(at)] ^= change;
                for (const int later : {at + 64, kSmartPagePixels - 1}) {
                    if (later >= kSmartPagePixels)
                        continue;
                    pages.push_back(pages.front());
                    pages.back()[std::size_t(at)] ^= 0x00000100u;
                    pages.back()[std::size_t(later)] ^= change;
                }
            }
        for (const std::vector<uint32_t>& page : pages) {
            // The class is compared only when the page is not uniform, so -1 shows up as a
            // mismatch if the call leaves it unset there.
            int alphaClass = -1;
            const int uniform = pageUniformOrAlphaClass(page.data(), &alphaClass);
            ASSERT_EQ(uniform, pageIsUniform(page.data(), 4, nullptr));
            if (!uniform) {
                ASSERT_EQ(alphaClass, pageAlphaClass(page.data(), nullptr)) << std::hex << first;
            }
        }
    }
}

TEST(PageAlpha, PremultipliedClassesAndRepairs)
{
    // 0x80404040 has no colour above its alpha and is 0. At alpha 0 an excess of 2 gives 1 and an
    // excess of 3 gives 3, while 0xff over an alpha of 0x80 gives 2.
    const struct {
        uint32_t pixel;
        int cls;
    } cases[] = {{0x80FF0000u, 2}, {0x00000102u, 1}, {0x00000300u, 3}, {0x80404040u, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(classifyPremultiplied(&c.pixel, 1), c.cls) << std::hex << c.pixel;
    uint32_t raise = 0x10203040u;
    raiseAlphaToColor(&raise, 1);
    // Alpha 0x10 rises to the largest colour byte, 0x40. Below, premultiplying at alpha 0x80 takes
    // 0xff to 0x80 and 0x80 to 0x40, since 128 * 128 / 255 is about 64.
    EXPECT_EQ(raise, 0x40203040u);
    uint32_t straight = 0x80ff8000u;
    premultiplyByAlpha(&straight, 1);
    EXPECT_EQ(straight, 0x80804000u);
}

TEST(SwapFilesAtExit, AreRemovedEvenAfterAConsistencyFailure)
{
    std::string pattern = std::string(kyOS::tempDirectory().path().asUTF8()) + "/sidexitXXXXXX";
    // mkdtemp rewrites the X characters in place, so it needs a writable, zero-terminated copy of
    // the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // TMPDIR has to be set before the child opens its swap files, so that they land in the
        // directory the parent inspects.
        setenv("TMPDIR", name.data(), 1);
        SmartImageCache* cache = SmartImageCache::Instance();
        SmartPageRef big, small;
        patternedPage(big, 7);
        ASSERT_TRUE(small.makeSolid(0, 1) && small.realize(RealizeWrite));
        // One differing byte keeps the small page from turning solid, so that it really needs a
        // swap file.
        static_cast<uint8_t*>(small.page->pixels)[9] = 1;
        void* bigMemory = big.page->pixels;
        void* smallMemory = small.page->pixels;
        cache->PageOut(big.page);
        cache->PageOut(small.page);
        SmartPageMemoryFree(bigMemory, true);
        SmartPageMemoryFree(smallMemory, false);
        const bool written = access(cache->bigSwapFile().fileName, F_OK) == 0;
        big.release(1);
        small.release(1);
        // The failed check comes first and then std::exit, which, unlike _exit, still runs exit
        // handlers and static destructors. Exit code 3 tells the parent that the big swap file
        // never existed, in which case an empty directory would prove nothing.
        sidCheck(false);
        std::exit(written ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The -A makes hidden files count as well. No output at all means that the directory is empty,
    // which rmdir needs too.
    const std::string list = "ls -A " + std::string(name.data());
    FILE* ls = popen(list.c_str(), "r");
    char buffer[256] = {};
    const size_t got = fread(buffer, 1, sizeof buffer - 1, ls);
    pclose(ls);
    EXPECT_EQ(got, 0u) << buffer;
    rmdir(name.data());
}

}  // namespace
