#include "paintcore/fills/pixel_page_cache.h"
#include "paintcore/fills/tests/fill_test_images.h"
#include "paintcore/memory/smart/smart_fault.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace paintcore {
namespace {

constexpr ptrdiff_t kPageBytes = 128 * 128 * 4;

TEST(PixelPageCacheTest, MissesLoadTheEntryBeforeTheCurrentAndEvictCyclically)
{
    ilImageRef image = NewSmartImage(4);
    PixelPageCache cache(image.get());
    EXPECT_EQ(cache.CurrentIndex(), 0);
    for (int page = 0; page < 33; ++page) {
        const int x = page * 128 + 5, y = 7;
        uint8_t* p = cache.Pixel(x, y);
        const int expectedIndex = (32 - 1 - page + 32) % 32;
        ASSERT_EQ(cache.CurrentIndex(), expectedIndex) << page;
        const PixelPageCache::Entry& entry = cache.EntryAt(expectedIndex);
        EXPECT_EQ(entry.originX, page * 128);
        EXPECT_EQ(entry.originY, 0);
        ASSERT_GE(p - entry.data, 0);
        ASSERT_LT(p - entry.data, kPageBytes);
        EXPECT_EQ(p - entry.data, (7 * 128 + 5) * 4);
    }
    // Page 0 went with the 33rd lookup; page 1 is still held in entry 30.
    EXPECT_EQ(cache.EntryAt(31).originX, 32 * 128);
    cache.Pixel(128 + 1, 1);
    EXPECT_EQ(cache.CurrentIndex(), 30);
    cache.Pixel(3, 3);
    EXPECT_EQ(cache.CurrentIndex(), 29);
    EXPECT_EQ(cache.EntryAt(29).originX, 0);
    EXPECT_FALSE(cache.Failed());
}

// Lookups at random over more pages than entries, among them pages 32
// columns or 16 rows apart (which share a place in the search's hints) and
// pages left of and above the origin, against a model of the cache: each
// lookup answers from the entry holding the page, wherever it is, else loads
// it into the entry before the current one. Which entry answers, what every
// entry holds and the address within the page all follow the model.
TEST(PixelPageCacheTest, EveryLookupAnswersFromTheEntryThatHoldsThePage)
{
    for (int channels : {4, 1}) {
        ilImageRef image = NewSmartImage(channels);
        PixelPageCache cache(image.get());
        struct Origin {
            int32_t x = PixelPageCache::kNoPosition, y = PixelPageCache::kNoPosition;
        };
        Origin model[PixelPageCache::kEntries];
        int current = 0;
        // 48 pages: columns -2..1 and 30..33 of rows -1, 0, 15 and 16, and
        // some beside them, so the cache keeps missing and hitting.
        std::vector<std::pair<int32_t, int32_t>> pages;
        for (int32_t row : {-1, 0, 15, 16})
            for (int32_t column : {-2, -1, 0, 1, 30, 31, 32, 33})
                pages.push_back({column * 128, row * 128});
        for (int32_t i = 0; i < 16; ++i)
            pages.push_back({(i % 8 + 2) * 128, (i / 8 + 1) * 128});
        uint32_t random = 12345;
        auto next = [&] {
            random = random * 1103515245u + 12345u;
            return random >> 8;
        };
        for (int step = 0; step < 20000; ++step) {
            const auto& page = pages[next() % pages.size()];
            const int32_t x = page.first + int32_t(next() % 128), y = page.second + int32_t(next() % 128);
            // Every third lookup reads once: it answers as the others do.
            const uint8_t* p = step % 3 == 0 ? cache.Peek(x, y) : cache.Pixel(x, y);
            auto holds = [&](const Origin& o) {
                return o.x != PixelPageCache::kNoPosition && x >= o.x && x < o.x + 128 && y >= o.y && y < o.y + 128;
            };
            if (!holds(model[current])) {
                int found = -1;
                for (int i = 0; i < PixelPageCache::kEntries; ++i)
                    if (holds(model[i]))
                        found = i;
                if (found >= 0) {
                    current = found;
                } else {
                    current = (current + PixelPageCache::kEntries - 1) % PixelPageCache::kEntries;
                    model[current] = {page.first, page.second};
                }
            }
            ASSERT_EQ(cache.CurrentIndex(), current) << channels << " channels, step " << step;
            for (int i = 0; i < PixelPageCache::kEntries; ++i) {
                ASSERT_EQ(cache.EntryAt(i).originX, model[i].x) << i;
                ASSERT_EQ(cache.EntryAt(i).originY, model[i].y) << i;
            }
            const PixelPageCache::Entry& entry = cache.EntryAt(current);
            ASSERT_EQ(p - entry.data, ptrdiff_t((y - page.second) * 128 + (x - page.first)) * channels);
        }
        EXPECT_FALSE(cache.Failed());
    }
}

TEST(PixelPageCacheTest, WalkersCrossPagesAndWritesLandInTheImage)
{
    ilImageRef image = NewSmartImage(4);
    FillBox(image.get(), ilTile(120, -2, 0, 20, 4, 1), 0x11223344u);
    {
        PixelPageCache cache(image.get());
        uint8_t* p = cache.Pixel(126, -1);
        EXPECT_EQ(p[0], 0x44);
        p[0] = 1;
        // A read on the same page does not move the walk.
        EXPECT_EQ(cache.Peek(120, -2)[0], 0x44);
        cache.NextRight()[0] = 2;
        uint8_t* crossed = cache.NextRight();
        EXPECT_EQ(crossed, cache.Pixel(128, -1));
        crossed[0] = 3;
        cache.NextLeft();
        EXPECT_EQ(cache.NextLeft()[0], 1);
        EXPECT_EQ(cache.NextLeft()[1], 0x33);
    }
    EXPECT_EQ(PixelAt(image.get(), 126, -1), 0x11223301u);
    EXPECT_EQ(PixelAt(image.get(), 127, -1), 0x11223302u);
    EXPECT_EQ(PixelAt(image.get(), 128, -1), 0x11223303u);
    EXPECT_EQ(PixelAt(image.get(), 129, -1), 0x11223344u);
}

TEST(PixelPageCacheTest, ARefusedPageSetsTheErrorFlagsAndGivesNoPageAddress)
{
    ilImageRef image(new RefusingImage);
    PixelPageCache cache(image.get());
    EXPECT_NE(cache.Pixel(10, 10), nullptr);
    EXPECT_FALSE(cache.Failed());
    uint8_t* refused = cache.Pixel(130, 10);
    ASSERT_NE(refused, nullptr);
    for (int i = 0; i < 32; ++i) {
        const uint8_t* data = cache.EntryAt(i).data;
        EXPECT_FALSE(data && refused >= data && refused < data + kPageBytes) << i;
    }
    EXPECT_TRUE(cache.Failed());
    EXPECT_TRUE(SidCheckFailed);
}

// Pages of one value (more kinds than entries, values repeating, one and
// four channels) beside pages of many, walked back and forth so that
// entries are dropped and reloaded: every pixel reads as the image holds
// it, and the pages of one value are still held as their value.
TEST(PixelPageCacheTest, AReadOnlyCacheReadsPagesOfOneValueAsThatValue)
{
    for (int channels : {4, 1}) {
        ilImageRef image = NewSmartImage(channels);
        constexpr int kPages = 40;
        auto valueOf = [&](int page) {
            const uint32_t word = 0x01020304u * uint32_t(page % 13 + 1);
            return channels == 1 ? word & 0xffu : word;
        };
        for (int page = 0; page < kPages; ++page)
            FillBox(image.get(), ilTile(page * 128, 0, 0, 128, 128, 1), valueOf(page));
        // Every fifth page holds many values.
        for (int page = 0; page < kPages; page += 5)
            FillBox(image.get(), ilTile(page * 128 + 3, 5, 0, 1, 1, 1), 0x5a5a5a5au);
        auto expected = [&](int x, int y) {
            const int page = x / 128;
            const uint32_t stamp = channels == 1 ? 0x5au : 0x5a5a5a5au;
            return page % 5 == 0 && x % 128 == 3 && y == 5 ? stamp : valueOf(page);
        };
        PixelPageCache cache(image.get(), 0, 0, PixelPageCache::Access::ReadOnly);
        for (int pass = 0; pass < 3; ++pass)
            for (int step = 0; step < kPages * 4; ++step) {
                const int page = pass == 1 ? kPages - 1 - step / 4 : (step * 7) % kPages;
                const int x = page * 128 + (step * 37) % 128, y = step % 4 == 0 ? 5 : (step * 11) % 128;
                const uint8_t* p = cache.Pixel(x, y);
                uint32_t word = 0;
                std::memcpy(&word, p, size_t(channels));
                ASSERT_EQ(word, expected(x, y)) << channels << " channels, " << x << "," << y;
                if (page % 5 == 0) {
                    word = 0;
                    std::memcpy(&word, cache.Pixel(page * 128 + 3, 5), size_t(channels));
                    ASSERT_EQ(word, expected(page * 128 + 3, 5));
                }
            }
        EXPECT_FALSE(cache.Failed());
        cache.ReleaseAll();
        SmartPageDirectory& pages = static_cast<ilSmartImage*>(image.get())->pageDirectory();
        EXPECT_EQ(pages.PageAt(128, 0, false)->page->state, PageSolid);
        EXPECT_EQ(pages.PageAt(128 * 39, 0, false)->page->state, PageSolid);
    }
}

}  // namespace
}  // namespace paintcore
