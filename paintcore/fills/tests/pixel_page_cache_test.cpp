#include "paintcore/fills/pixel_page_cache.h"
#include "paintcore/fills/tests/fill_test_images.h"
#include "paintcore/memory/smart/smart_fault.h"

#include <gtest/gtest.h>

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

TEST(PixelPageCacheTest, WalkersCrossPagesAndWritesLandInTheImage)
{
    ilImageRef image = NewSmartImage(4);
    FillBox(image.get(), ilTile(120, -2, 0, 20, 4, 1), 0x11223344u);
    {
        PixelPageCache cache(image.get());
        uint8_t* p = cache.Pixel(126, -1);
        EXPECT_EQ(p[0], 0x44);
        p[0] = 1;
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

}  // namespace
}  // namespace paintcore
