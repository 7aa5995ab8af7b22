// Where a guide picture holds paint: the boxes its marked cells come back
// as.
#include "guides/snap/guide_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

bool inside(const std::vector<ilTile>& boxes, int x, int y)
{
    for (const ilTile& box : boxes)
        if (x >= box.x && x < box.x + box.nx && y >= box.y && y < box.y + box.ny)
            return true;
    return false;
}

std::int64_t pixels(const std::vector<ilTile>& boxes)
{
    std::int64_t sum = 0;
    for (const ilTile& box : boxes)
        sum += std::int64_t(box.nx) * box.ny;
    return sum;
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
    // Slanted (the cells hold fewer pixels than the segment's box) and
    // along an axis (the box holds fewer).
    const float segments[][4] = {{x0, y0, x1, y1}, {13.0f, 150.5f, 390.0f, 150.5f}, {200.25f, -9.0f, 200.25f, 299.0f}};
    for (const auto& s : segments) {
        cells.reset(400, 300);
        cells.markSegment(s[0], s[1], s[2], s[3], margin);
        for (const std::vector<ilTile>& boxes : {cells.boxes(), cells.coverBoxes()})
            for (int i = 0; i <= 1000; ++i) {
                const float t = float(i) / 1000.0f;
                const float x = s[0] + (s[2] - s[0]) * t, y = s[1] + (s[3] - s[1]) * t;
                for (float dx : {-margin, 0.0f, margin})
                    for (float dy : {-margin, 0.0f, margin}) {
                        const int px = int(std::floor(x + dx)), py = int(std::floor(y + dy));
                        if (px >= 0 && py >= 0 && px < 400 && py < 300) {
                            ASSERT_TRUE(inside(boxes, px, py)) << x + dx << ", " << y + dy;
                        }
                    }
            }
    }
    cells.reset(400, 300);
    cells.markSegment(0.0f, std::nanf(""), 10.0f, 10.0f, margin);
    EXPECT_TRUE(cells.boxes().empty()) << "no number, no cell";
    EXPECT_TRUE(cells.coverBoxes().empty());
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
        // Each box's own blocks hold every marked cell too, in no more pixels.
        const std::vector<ilTile> blocks = cells.blockBoxes(128);
        for (int r = 0; r < 7; ++r)
            for (int col = 0; col < 10; ++col)
                if (cells.marked(col, r)) {
                    EXPECT_TRUE(inside(blocks, col * ZnGuideCells::kCell, r * ZnGuideCells::kCell));
                    EXPECT_TRUE(inside(blocks, col * ZnGuideCells::kCell + 31, r * ZnGuideCells::kCell + 31));
                }
        if (c.bounds.empty()) {
            EXPECT_TRUE(bounds.empty());
            EXPECT_TRUE(blocks.empty());
            continue;
        }
        EXPECT_LE(pixels(blocks), std::int64_t(bounds.nx) * bounds.ny);
        EXPECT_EQ(bounds.x, c.bounds.x);
        EXPECT_EQ(bounds.y, c.bounds.y);
        EXPECT_EQ(bounds.nx, c.bounds.nx);
        EXPECT_EQ(bounds.ny, c.bounds.ny);
    }
}

ilTile box(int x, int y, int nx, int ny) { return ilTile(x, y, 0, nx, ny, 1); }

// The axes of a 1000 x 600 picture as the symmetry guide marks them.
ZnGuideCells axes(float shift)
{
    ZnGuideCells cells;
    cells.reset(1000, 600);
    cells.markSegment(500.0f + shift, 0.0f, 500.0f + shift, 600.0f, 6.0f);
    cells.markSegment(0.0f, 300.0f + shift, 1000.0f, 300.0f + shift, 6.0f);
    return cells;
}

TEST(GuideCells, LinesAlongTheAxesAreCoveredByTheirOwnThinBoxes)
{
    // Each axis in the box of its pieces, 13 pixels across.
    const std::vector<ilTile> cross = axes(0.0f).coverBoxes();
    ASSERT_EQ(cross.size(), 2u);
    EXPECT_EQ(cross[0], box(494, 0, 13, 600));
    EXPECT_EQ(cross[1], box(0, 294, 1000, 13));
    EXPECT_LT(pixels(cross), pixels(axes(0.0f).boxes()));

    // The same axes again add nothing; axes a pixel on join the last ones.
    ZnGuideCells twice = axes(0.0f);
    twice.unite(axes(0.0f));
    EXPECT_EQ(twice.coverBoxes(), cross);
    ZnGuideCells moved = axes(0.0f);
    moved.unite(axes(1.0f));
    const std::vector<ilTile> joined = moved.coverBoxes();
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0], box(494, 0, 14, 600));
    EXPECT_EQ(joined[1], box(0, 294, 1000, 14));

    // Whole pages about each axis, fewer than the pages about both.
    EXPECT_EQ(axes(0.0f).blockBoxes(128), (std::vector<ilTile>{box(384, 0, 128, 640), box(0, 256, 1024, 128)}));
    EXPECT_EQ(axes(0.0f).blockBounds(128), box(0, 0, 1024, 640));
}

TEST(GuideCells, TheCellsServeWhereTheBoxesWouldHoldMoreOrAreTooMany)
{
    // A long slanted segment: its box holds far more than its cells.
    ZnGuideCells slanted;
    slanted.reset(1000, 600);
    slanted.markSegment(0.0f, 0.0f, 1000.0f, 600.0f, 6.0f);
    EXPECT_EQ(slanted.coverBoxes(), slanted.boxes());
    EXPECT_EQ(slanted.blockBoxes(128), std::vector<ilTile>{slanted.blockBounds(128)});

    // Dots apart from one another, more of them than are kept.
    ZnGuideCells dots;
    dots.reset(1000, 600);
    for (int i = 0; i < 12; ++i)
        dots.mark(box(80 * i, 40 * i, 3, 3));
    EXPECT_EQ(dots.coverBoxes(), dots.boxes());
    EXPECT_EQ(dots.blockBoxes(128), std::vector<ilTile>{dots.blockBounds(128)});
    ZnGuideCells joined = axes(0.0f);
    joined.unite(dots);
    EXPECT_EQ(joined.coverBoxes(), joined.boxes()) << "what the other forgot is not known";

    // Marking everything covers the picture once.
    ZnGuideCells all = axes(0.0f);
    all.markAll();
    EXPECT_EQ(all.coverBoxes(), std::vector<ilTile>{box(0, 0, 1000, 600)});
}

}  // namespace
