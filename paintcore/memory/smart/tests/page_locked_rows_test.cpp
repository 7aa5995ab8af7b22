#include "paintcore/memory/smart/page_locked_rows.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Case {
    const char* name;
    int channels;
    ilTile box;
    ilTile keep;
};

// The pixels of `region` (channels bytes each, rows top to bottom).
std::vector<uint8_t> Read(ilSmartImage* image, const ilTile& region)
{
    std::vector<uint8_t> out(size_t(region.nx) * size_t(region.ny) * size_t(image->getCsize()));
    image->readTile(region, out.data(), region);
    return out;
}

uint8_t RowByte(int y, size_t i) { return uint8_t(y * 7 + int(i) * 13 + 1); }

bool OnKeptPage(const ilTile& keep, int x, int y)
{
    const ilTile page(x & ~127, y & ~127, 0, 128, 128, 1);
    return !keep.empty() && keep.contains(page);
}

TEST(PageLockedRows, WritesEachRowOverTheBoxAndKeepsTheRest)
{
    const Case cases[] = {
        {"inside one page", 1, ilTile(5, 7, 0, 40, 30, 1), ilTile()},
        {"across page edges", 1, ilTile(100, 90, 0, 300, 200, 1), ilTile()},
        {"four channels", 4, ilTile(-30, 120, 0, 170, 20, 1), ilTile()},
        {"negative coordinates", 1, ilTile(-300, -260, 0, 290, 270, 1), ilTile()},
        {"kept pages left alone", 1, ilTile(10, 10, 0, 500, 400, 1), ilTile(128, 128, 0, 256, 200, 1)},
        {"kept box reaching no whole page", 4, ilTile(10, 10, 0, 300, 300, 1), ilTile(130, 0, 0, 200, 300, 1)},
        {"past the plane's left edge", 1, ilTile(-102400 - 70, 0, 0, 140, 20, 1), ilTile()},
        {"past the plane's right edge", 4, ilTile(102400 - 70, 0, 0, 140, 20, 1), ilTile()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t fill[4] = {3, 3, 3, 3};
        ilImageRef held(new ilSmartImage(ilPixel(ilUInt8, c.channels, fill)));
        auto* image = static_cast<ilSmartImage*>(held.get());
        // Earlier content around the box, a value that differs from every
        // row byte's neighbourhood, over part of a page the box touches.
        const ilTile region =
            clipTileToPlane(ilTile(c.box.x - 140, c.box.y - 140, 0, c.box.nx + 280, c.box.ny + 280, 1));
        std::vector<uint8_t> earlier(size_t(region.nx) * size_t(region.ny) * size_t(c.channels));
        for (size_t i = 0; i < earlier.size(); ++i)
            earlier[i] = uint8_t(200 + i % 37);
        image->writeTile(region, earlier.data(), region);

        const size_t rowBytes = size_t(c.box.nx) * size_t(c.channels);
        std::vector<uint8_t> rows(rowBytes * size_t(c.box.ny));
        for (int r = 0; r < c.box.ny; ++r)
            for (size_t i = 0; i < rowBytes; ++i)
                rows[size_t(r) * rowBytes + i] = RowByte(c.box.y + r, i);
        // Runs of up to five rows, so that runs end inside pages and cross
        // their edges.
        const int status = paintcore::WriteRowsThroughPageLocks(image, c.box, c.keep, [&](int y) {
            const int r = y - c.box.y;
            return paintcore::BoxRows{rows.data() + size_t(r) * rowBytes, ptrdiff_t(rowBytes), 5 - r % 5};
        });
        EXPECT_EQ(status, 0);

        std::vector<uint8_t> expected = earlier;
        const ilTile written = ilTile::intersect(c.box, region);
        for (int y = written.y; y < written.y + written.ny; ++y)
            for (int x = written.x; x < written.x + written.nx; ++x) {
                if (OnKeptPage(c.keep, x, y))
                    continue;
                for (int k = 0; k < c.channels; ++k)
                    expected[(size_t(y - region.y) * size_t(region.nx) + size_t(x - region.x)) * size_t(c.channels) +
                             size_t(k)] = RowByte(y, size_t(x - c.box.x) * size_t(c.channels) + size_t(k));
            }
        EXPECT_EQ(Read(image, region), expected);
        EXPECT_TRUE(image->getBounds().contains(written));
    }
}

TEST(PageLockedRows, PagesOfOneValueKeepItAroundTheBoxAtEveryAlignment)
{
    // Pages never written (the fill value), pages made solid with another
    // value and a page of varied pixels, written through boxes that cover them wholly, in part, by one
    // pixel, by whole rows or columns, across corners and past the plane.
    const ilTile boxes[] = {
        ilTile(0, 0, 0, 128, 128, 1),
        ilTile(1, 1, 0, 1, 1, 1),
        ilTile(127, 127, 0, 2, 2, 1),
        ilTile(0, 5, 0, 128, 3, 1),
        ilTile(5, 0, 0, 3, 128, 1),
        ilTile(0, 0, 0, 1, 128, 1),
        ilTile(127, 0, 0, 1, 128, 1),
        ilTile(0, 127, 0, 128, 1, 1),
        ilTile(-128, -128, 0, 384, 384, 1),
        ilTile(-127, -1, 0, 382, 258, 1),
        ilTile(64, 64, 0, 128, 128, 1),
        ilTile(-102400 - 5, 3, 0, 70, 140, 1),
        ilTile(102400 - 60, -200, 0, 90, 330, 1),
        ilTile(130, 10, 0, 50, 100, 1),
        ilTile(100, -40, 0, 100, 120, 1),
    };
    const ilTile solidPages(-128, 0, 0, 256, 256, 1), variedPage(128, 0, 0, 128, 128, 1);
    for (int channels : {1, 4})
        for (const ilTile& box : boxes) {
            SCOPED_TRACE(::testing::Message()
                         << channels << " channels, box " << box.x << "," << box.y << " " << box.nx << "x" << box.ny);
            const uint8_t fill[4] = {3, 4, 5, 6}, solid[4] = {200, 201, 202, 203};
            ilImageRef held(new ilSmartImage(ilPixel(ilUInt8, channels, fill)));
            auto* image = static_cast<ilSmartImage*>(held.get());
            image->fillTile(solidPages, solid);
            // And one page of varied pixels.
            std::vector<uint8_t> varied(size_t(128 * 128) * size_t(channels));
            for (size_t i = 0; i < varied.size(); ++i)
                varied[i] = uint8_t(100 + i % 29);
            image->writeTile(variedPage, varied.data(), variedPage);
            // The upper half's rows each their own, the lower half one row
            // repeated.
            const int half = box.ny / 2;
            auto sourceRow = [&](int y) { return y - box.y < half ? y : box.y + half; };
            const size_t rowBytes = size_t(box.nx) * size_t(channels);
            std::vector<uint8_t> rows(rowBytes * size_t(box.ny));
            for (int r = 0; r < box.ny; ++r)
                for (size_t i = 0; i < rowBytes; ++i)
                    rows[size_t(r) * rowBytes + i] = RowByte(sourceRow(box.y + r), i);
            EXPECT_EQ(paintcore::WriteRowsThroughPageLocks(
                          image, box, ilTile(),
                          [&](int y) {
                              const int r = y - box.y;
                              const uint8_t* row = rows.data() + size_t(r) * rowBytes;
                              if (r < half)
                                  return paintcore::BoxRows{row, ptrdiff_t(rowBytes), half - r};
                              return paintcore::BoxRows{row, 0, box.ny - r};
                          }),
                      0);
            const ilTile region = clipTileToPlane(ilTile(box.x - 130, box.y - 130, 0, box.nx + 260, box.ny + 260, 1));
            const std::vector<uint8_t> back = Read(image, region);
            size_t wrong = 0;
            for (int y = region.y; y < region.y + region.ny; ++y)
                for (int x = region.x; x < region.x + region.nx; ++x)
                    for (int k = 0; k < channels; ++k) {
                        const bool inside = x >= box.x && x < box.x + box.nx && y >= box.y && y < box.y + box.ny;
                        const bool onSolid = x >= solidPages.x && x < solidPages.x + solidPages.nx &&
                                             y >= solidPages.y && y < solidPages.y + solidPages.ny;
                        const bool onVaried = variedPage.contains(ilTile(x, y, 0, 1, 1, 1));
                        const size_t inPage = (size_t(y & 127) * 128 + size_t(x & 127)) * size_t(channels) + size_t(k);
                        const uint8_t want =
                            inside ? RowByte(sourceRow(y), size_t(x - box.x) * size_t(channels) + size_t(k))
                                   : (onVaried  ? varied[inPage]
                                      : onSolid ? solid[k]
                                                : fill[k]);
                        const size_t at =
                            (size_t(y - region.y) * size_t(region.nx) + size_t(x - region.x)) * size_t(channels) +
                            size_t(k);
                        if (back[at] != want && wrong++ == 0)
                            ADD_FAILURE() << "first wrong byte at " << x << "," << y << " channel " << k << ": "
                                          << int(back[at]) << ", not " << int(want);
                    }
            EXPECT_EQ(wrong, 0u);
        }
}

TEST(PageLockedRows, RepeatsARowOverUnwrittenPagesAndKeepsTheFillValueAround)
{
    const uint8_t fill = 9;
    ilImageRef held(new ilSmartImage(ilPixel(ilUInt8, 1, &fill)));
    auto* image = static_cast<ilSmartImage*>(held.get());
    const ilTile box(120, 250, 0, 20, 10, 1);
    const std::vector<uint8_t> row(20, 77);
    // One row for all, its run reaching past the box.
    EXPECT_EQ(paintcore::WriteRowsThroughPageLocks(image, box, ilTile(),
                                                   [&](int) {
                                                       return paintcore::BoxRows{row.data(), 0, 1000};
                                                   }),
              0);
    const ilTile region(0, 128, 0, 256, 256, 1);
    const std::vector<uint8_t> back = Read(image, region);
    for (int y = region.y; y < region.y + region.ny; ++y)
        for (int x = region.x; x < region.x + region.nx; ++x) {
            const bool inside = x >= box.x && x < box.x + box.nx && y >= box.y && y < box.y + box.ny;
            ASSERT_EQ(back[size_t(y - region.y) * size_t(region.nx) + size_t(x - region.x)], inside ? 77 : 9)
                << x << "," << y;
        }
}

}  // namespace
