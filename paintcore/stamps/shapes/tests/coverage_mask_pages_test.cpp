// A coverage buffer written into a mask reads back byte for byte, whether
// its pages went in as solid pages or as copies, and whether the writer was
// told which pages hold one value or found them.

#include "paintcore/stamps/shapes/coverage_mask_pages.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace paintcore {
namespace {

// What a page of the plane holds: one value, one value but for a single
// byte somewhere, or a ramp.
uint8_t ValueAt(int x, int y)
{
    const int px = x >> 7, py = y >> 7, kind = ((px * 3 + py * 5) % 6 + 6) % 6;
    const int u = x & 127, v = y & 127;
    switch (kind) {
    case 0:
        return 0;
    case 1:
        return 255;
    case 2:
        return 77;
    case 3:  // the last byte of the page differs
        return u == 127 && v == 127 ? 254 : 255;
    case 4:  // a byte of the first row differs
        return u == 90 && v == 0 ? 1 : 0;
    default:
        return uint8_t(u + v);
    }
}

// How the writer is called: told nothing, told which whole pages hold one
// value (every other one), or told that the mask is clear.
enum class Told { kNothing, kUniformPages, kClear };

// A new mask (fill value 0) with the plane's values over `box` written in.
ilImageRef MaskWritten(const ilTile& box, Told told = Told::kNothing)
{
    std::vector<uint8_t> coverage(size_t(box.nx) * size_t(box.ny));
    for (int y = 0; y < box.ny; ++y)
        for (int x = 0; x < box.nx; ++x)
            coverage[size_t(y) * size_t(box.nx) + size_t(x)] = ValueAt(box.x + x, box.y + y);
    const CoveragePageGrid grid(box);
    std::vector<uint8_t> known(grid.Count(), 0);
    for (int j = 0; j < grid.down; ++j)
        for (int i = 0; i < grid.across; ++i) {
            const int px = grid.left + 128 * i, py = grid.top + 128 * j;
            const int kind = (((px >> 7) * 3 + (py >> 7) * 5) % 6 + 6) % 6;
            known[size_t(j) * size_t(grid.across) + size_t(i)] = kind <= 2 && (i + j) % 2 == 0;
        }
    const uint8_t clear = 0;
    ilImageRef mask(new ilSmartImage(ilPixel(ilUInt8, 1, &clear)));
    EXPECT_EQ(WriteCoverageToMask(mask.get(), box, coverage.data(),
                                  told == Told::kUniformPages ? known.data() : nullptr, told == Told::kClear),
              0);
    return mask;
}

TEST(CoverageMaskPages, ReadsBackWhateverTheFormOfEachPage)
{
    const ilTile boxes[] = {ilTile(-300, -200, 0, 900, 700, 1), ilTile(5, 130, 0, 700, 400, 1),
                            ilTile(0, 0, 0, 128, 128, 1), ilTile(0, 0, 0, 40, 300, 1)};
    for (const ilTile& box : boxes)
        for (Told told : {Told::kNothing, Told::kUniformPages, Told::kClear}) {
            SCOPED_TRACE(testing::Message()
                         << box.x << "," << box.y << " " << box.nx << "x" << box.ny << " told " << int(told));
            const ilImageRef held = MaskWritten(box, told);
            auto* mask = static_cast<ilSmartImage*>(held.get());

            const ilTile around(box.x - 130, box.y - 130, 0, box.nx + 260, box.ny + 260, 1);
            std::vector<uint8_t> back(size_t(around.nx) * size_t(around.ny), 0x5a);
            mask->readTile(around, back.data(), around);
            size_t wrong = 0;
            for (int y = around.y; y < around.y + around.ny; ++y)
                for (int x = around.x; x < around.x + around.nx; ++x) {
                    const bool inside = x >= box.x && x < box.x + box.nx && y >= box.y && y < box.y + box.ny;
                    const uint8_t expected = inside ? ValueAt(x, y) : 0;
                    wrong += back[size_t(y - around.y) * size_t(around.nx) + size_t(x - around.x)] != expected;
                }
            EXPECT_EQ(wrong, 0u);
            // Solid pages of the fill value may be left out of the bounds.
            EXPECT_TRUE(box.contains(mask->getBounds()));
        }
}

TEST(CoverageMaskPages, WholePagesOfOneValueBecomeSolid)
{
    const ilTile box(-300, -200, 0, 900, 700, 1);
    for (Told told : {Told::kNothing, Told::kUniformPages, Told::kClear}) {
        SCOPED_TRACE(int(told));
        const ilImageRef held = MaskWritten(box, told);
        auto* mask = static_cast<ilSmartImage*>(held.get());
        int solid = 0, copied = 0;
        for (int py = -128; py + 128 <= box.y + box.ny; py += 128)
            for (int px = -256; px + 128 <= box.x + box.nx; px += 128) {
                const int kind = (((px >> 7) * 3 + (py >> 7) * 5) % 6 + 6) % 6;
                SmartPageRef* page = mask->pageDirectory().PageAt(px, py, false);
                // A clear mask's pages of 0 may stay as they were.
                if (told == Told::kClear && kind == 0) {
                    EXPECT_TRUE(!page || (page->isSolid() && page->solidValue() == 0)) << px << "," << py;
                    continue;
                }
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(page->isSolid(), kind <= 2) << px << "," << py;
                (kind <= 2 ? solid : copied)++;
            }
        EXPECT_GT(solid, 0);
        EXPECT_GT(copied, 0);
    }
}

}  // namespace
}  // namespace paintcore
