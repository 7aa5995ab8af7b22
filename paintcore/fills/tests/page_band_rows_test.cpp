// Rows moved a band of pages at a time against the pixels themselves, on a
// box off the page grid that crosses page edges, negative coordinates
// included, and wider than the cache holds pages.
#include "paintcore/fills/page_band_rows.h"
#include "paintcore/fills/tests/fill_test_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace paintcore {
namespace {

uint8_t ValueAt(int x, int y) { return uint8_t(x * 7 + y * 13); }

TEST(PageBandRowsTest, ReadsTheRowsAndWritesEachBandOnceItsLastRowIsIn)
{
    for (const ilTile& box : {ilTile(-70, -150, 0, 300, 290, 1), ilTile(5, 3, 0, 33 * 128 + 9, 20, 1)}) {
        ilImageRef image = NewSmartImage(1);
        for (int y = box.y; y < box.y + box.ny; ++y) {
            std::vector<uint8_t> row(size_t(box.nx));
            for (int x = 0; x < box.nx; ++x)
                row[size_t(x)] = ValueAt(box.x + x, y);
            image->writeTileBox(box.x, y, 0, box.nx, 1, 1, row.data());
        }
        PixelPageCache cache(image.get());
        PageBandRows bands(cache, box);
        size_t wrong = 0;
        for (int y = box.y; y < box.y + box.ny; ++y) {
            const uint8_t* row = bands.Read(y);
            for (int x = 0; x < box.nx; ++x)
                wrong += row[x] != ValueAt(box.x + x, y);
        }
        EXPECT_EQ(wrong, 0u);
        // Each row written as the inverse of what it held; the pixels change
        // only when the band is complete.
        for (int y = box.y; y < box.y + box.ny; ++y) {
            uint8_t* row = bands.ToWrite(y);
            for (int x = 0; x < box.nx; ++x)
                row[x] = uint8_t(~ValueAt(box.x + x, y));
            const bool lastOfBand = ((y + 1) & 127) == 0 || y + 1 == box.y + box.ny;
            EXPECT_EQ(*cache.Pixel(box.x, y), ValueAt(box.x, y)) << y;
            bands.Written(y);
            const uint8_t now = *cache.Pixel(box.x + box.nx - 1, y);
            EXPECT_EQ(now, lastOfBand ? uint8_t(~ValueAt(box.x + box.nx - 1, y)) : ValueAt(box.x + box.nx - 1, y)) << y;
        }
        cache.ReleaseAll();
        wrong = 0;
        for (int y = box.y; y < box.y + box.ny; ++y)
            for (int x = box.x; x < box.x + box.nx; ++x)
                wrong += PixelAt(image.get(), x, y) != uint8_t(~ValueAt(x, y));
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(PageBandRowsTest, ClearsTheMarkedFringeInItsBoxAsItReads)
{
    const ilTile box(-20, 100, 0, 200, 60, 1), fringe(30, 110, 0, 140, 20, 1);
    ilImageRef image = NewSmartImage(1);
    // 0, 255 and fringe values in turn.
    auto value = [](int x, int y) { return uint8_t((x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 255 : 77); };
    for (int y = box.y - 1; y <= box.y + box.ny; ++y)
        for (int x = box.x - 1; x <= box.x + box.nx; ++x)
            FillBox(image.get(), ilTile(x, y, 0, 1, 1, 1), value(x, y));
    PixelPageCache cache(image.get());
    PageBandRows bands(cache, box);
    bands.ClearFringeOnRead(fringe);
    size_t wrong = 0;
    for (int y = box.y; y < box.y + box.ny; ++y) {
        const uint8_t* row = bands.Read(y);
        for (int x = box.x; x < box.x + box.nx; ++x) {
            const bool inFringe =
                fringe.x <= x && x < fringe.x + fringe.nx && fringe.y <= y && y < fringe.y + fringe.ny;
            const uint8_t expected = inFringe && value(x, y) == 77 ? 0 : value(x, y);
            wrong += row[x - box.x] != expected;
            wrong += *cache.Pixel(x, y) != expected;
        }
    }
    EXPECT_EQ(wrong, 0u);
    // Outside the box nothing was touched.
    EXPECT_EQ(*cache.Pixel(box.x - 1, 115), value(box.x - 1, 115));
}

}  // namespace
}  // namespace paintcore
