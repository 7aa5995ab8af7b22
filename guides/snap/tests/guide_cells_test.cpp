// Where a guide picture holds paint: the boxes its marked cells come back
// as, and the row bands of a picture's paint.
#include "guides/snap/guide_cells.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool inside(const std::vector<ilTile>& boxes, int x, int y)
{
    for (const ilTile& box : boxes)
        if (x >= box.x && x < box.x + box.nx && y >= box.y && y < box.y + box.ny)
            return true;
    return false;
}

int coverCount(const std::vector<ilTile>& boxes, int x, int y)
{
    int count = 0;
    for (const ilTile& box : boxes)
        count += x >= box.x && x < box.x + box.nx && y >= box.y && y < box.y + box.ny ? 1 : 0;
    return count;
}

TEST(GuideCells, TheBoxesCoverEveryMarkedCellOnceAndNothingElse)
{
    // A picture whose size is no multiple of the cell, a slanted segment
    // running off it, a box at its far corner.
    ZnGuideCells cells;
    cells.reset(150, 100);
    cells.markSegment(-40.0f, 10.0f, 120.0f, 70.0f, 3.0f);
    cells.mark(ilTile(140, 90, 0, 30, 30, 1));
    const std::vector<ilTile> boxes = cells.boxes();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x) {
            const bool marked = cells.marked(x / ZnGuideCells::kCell, y / ZnGuideCells::kCell);
            ASSERT_EQ(coverCount(boxes, x, y), marked ? 1 : 0) << x << ", " << y;
        }
    EXPECT_TRUE(cells.marked(0, 0)) << "the segment's part inside the picture";
    EXPECT_TRUE(cells.marked(4, 3)) << "the corner box";
    EXPECT_FALSE(cells.marked(4, 0));
}

TEST(GuideCells, EverySegmentPointWithinTheMarginLiesInAMarkedCell)
{
    ZnGuideCells cells;
    cells.reset(400, 300);
    const float x0 = 13.0f, y0 = 280.0f, x1 = 390.0f, y1 = 7.0f, margin = 5.0f;
    cells.markSegment(x0, y0, x1, y1, margin);
    const std::vector<ilTile> boxes = cells.boxes();
    for (int i = 0; i <= 1000; ++i) {
        const float t = float(i) / 1000.0f;
        const float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        for (float dx : {-margin, 0.0f, margin})
            for (float dy : {-margin, 0.0f, margin})
                ASSERT_TRUE(inside(boxes, int(x + dx), int(y + dy))) << x + dx << ", " << y + dy;
    }
    cells.reset(400, 300);
    cells.markSegment(0.0f, std::nanf(""), 10.0f, 10.0f, margin);
    EXPECT_TRUE(cells.boxes().empty()) << "no number, no cell";
}

TEST(GuideCells, BlockBoundsHoldEveryMarkedCellInWholeBlocks)
{
    // Over a picture of 300 x 200 in blocks of 128: which boxes are marked,
    // and the bounds of whole blocks expected.
    struct Case {
        std::vector<ilTile> marks;
        ilTile bounds;
    };
    const Case cases[] = {
        {{}, ilTile()},
        {{ilTile(0, 0, 0, 1, 1, 1)}, ilTile(0, 0, 0, 128, 128, 1)},
        {{ilTile(127, 127, 0, 2, 2, 1)}, ilTile(0, 0, 0, 256, 256, 1)},
        {{ilTile(130, 10, 0, 5, 5, 1), ilTile(290, 190, 0, 10, 10, 1)}, ilTile(128, 0, 0, 256, 256, 1)},
        {{ilTile(160, 140, 0, 1, 1, 1)}, ilTile(128, 128, 0, 128, 128, 1)},
    };
    for (const Case& c : cases) {
        ZnGuideCells cells;
        cells.reset(300, 200);
        for (const ilTile& box : c.marks)
            cells.mark(box);
        const ilTile bounds = cells.blockBounds(128);
        if (c.bounds.empty()) {
            EXPECT_TRUE(bounds.empty());
            continue;
        }
        EXPECT_EQ(bounds.x, c.bounds.x);
        EXPECT_EQ(bounds.y, c.bounds.y);
        EXPECT_EQ(bounds.nx, c.bounds.nx);
        EXPECT_EQ(bounds.ny, c.bounds.ny);
    }
}

TEST(PaintedRowBands, EveryPaintedPixelLiesInABand)
{
    const int w = 90, h = 75;
    ilMBMemoryImg picture(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved);
    auto* pixels = static_cast<std::uint32_t*>(picture.getBuffer());
    std::memset(pixels, 0, std::size_t(w) * h * 4);
    // A slanted strip, and lone pixels at the edges of the picture.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::abs(x - y) < 6)
                pixels[y * w + x] = 0x80404040u;
    pixels[0] = 0x01000000u;
    pixels[40 * w + w - 1] = 0x00000001u;
    pixels[(h - 1) * w + 50] = 0xff000000u;
    const std::vector<ilTile> bands = paintedRowBands(&picture);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[y * w + x] != 0) {
                ASSERT_TRUE(inside(bands, x, y)) << x << ", " << y;
            }
    int area = 0;
    for (const ilTile& band : bands)
        area += band.nx * band.ny;
    EXPECT_LT(area, w * h) << "clear rows' ends are left out";
}

}  // namespace
