// The bands of rows a run of changes fell in: every changed pixel lies in one
// of the boxes given, the boxes lie in the box around the changes and share
// no row, and a thin line across a large box gives little more than the line.

#include "paintcore/ops/damage_bands.h"

#include <gtest/gtest.h>

#include <vector>

namespace paintcore {
namespace {

struct Case {
    const char* name;
    std::vector<ilTile> added;
};

ilTile Box(int x, int y, int w, int h) { return ilTile(x, y, 0, w, h, 1); }

// The corners lie on x = y, two pixels apart: Diagonal(0, 200, 10) is 101 boxes, the last one
// ending at row 209.
std::vector<ilTile> Diagonal(int from, int to, int size)
{
    std::vector<ilTile> boxes;
    for (int at = from; at <= to; at += 2)
        boxes.push_back(Box(at, at, size, size));
    return boxes;
}

bool Inside(const std::vector<ilTile>& boxes, int x, int y)
{
    for (const ilTile& box : boxes)
        if (x >= box.x && x < box.x + box.nx && y >= box.y && y < box.y + box.ny)
            return true;
    return false;
}

TEST(DamageBands, EveryChangedPixelIsInOneOfTheBoxesAndTheBoxesStayInsideTheirBounds)
{
    // The rows sit around band edges: with 16 rows to a band, rows 15 and 16 fall in different
    // bands. So do rows -1 and 0, which a division rounding toward zero would put together.
    const std::vector<Case> cases = {
        {"OneBox", {Box(3, 5, 10, 7)}},
        {"OnABandEdge", {Box(0, 15, 4, 1), Box(0, 16, 4, 1), Box(20, 31, 3, 2)}},
        {"AboveRowZero", {Box(-40, -37, 9, 9), Box(-20, -17, 9, 9), Box(-3, -1, 5, 3)}},
        {"ManyBandsTall", {Box(10, -60, 3, 250)}},
        {"ADiagonalOfDabs", Diagonal(-30, 200, 10)},
        {"ADiagonalBackAndForth",
         [] {
             std::vector<ilTile> boxes = Diagonal(0, 120, 6);
             const std::vector<ilTile> back = Diagonal(3, 90, 9);
             // Added in reverse, the rows climb again, so bands that already hold changes have to
             // take more.
             boxes.insert(boxes.end(), back.rbegin(), back.rend());
             return boxes;
         }()},
        {"TwoFarClusters", {Box(0, 0, 5, 5), Box(2, 3, 6, 6), Box(200, 180, 7, 7), Box(198, 185, 5, 9)}},
        {"EmptyBoxesAddNothing", {Box(5, 5, 0, 9), Box(5, 5, 9, 0), Box(50, 60, 4, 4)}},
    };
    for (const Case& c : cases) {
        DamageBands bands;
        ilTile around;
        for (const ilTile& box : c.added) {
            bands.add(box);
            // Empty boxes are left out of the union as well. In the last case around is then just
            // (50, 60, 4, 4), and a band box reaching back to (5, 5) fails the containment check
            // below.
            if (box.nx > 0 && box.ny > 0)
                around = around.nx > 0 ? ilTile::unite(around, box) : box;
        }
        std::vector<ilTile> boxes;
        bands.boxes(boxes);
        ASSERT_TRUE(bands.trusted()) << c.name;
        // Gathered in runs, the boxes come out the same.
        DamageBands gathered;
        {
            // The run is destroyed at the end of this scope, before gathered is read, so whatever
            // it hands over on destruction is counted.
            DamageBandRun run(&gathered);
            for (const ilTile& box : c.added)
                run.add(box);
        }
        std::vector<ilTile> fromRuns;
        gathered.boxes(fromRuns);
        EXPECT_EQ(fromRuns, boxes) << c.name;
        for (const ilTile& box : c.added)
            for (int y = box.y; y < box.y + box.ny; ++y)
                for (int x = box.x; x < box.x + box.nx; ++x)
                    ASSERT_TRUE(Inside(boxes, x, y)) << c.name << " " << x << "," << y;
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(Box(around.x, around.y, around.nx, around.ny).contains(boxes[i])) << c.name;
            if (i > 0) {
                // The boxes must come top down and may touch but not overlap: after a box of rows
                // 0 to 15 the next starts at row 16 or lower.
                EXPECT_GT(boxes[i].y, boxes[i - 1].y + boxes[i - 1].ny - 1) << c.name;
            }
        }
    }
}

TEST(DamageBands, ADiagonalLineGivesAFractionOfItsBox)
{
    DamageBands bands;
    for (const ilTile& box : Diagonal(0, 200, 10))
        bands.add(box);
    std::vector<ilTile> boxes;
    bands.boxes(boxes);
    int64_t area = 0;
    for (const ilTile& box : boxes)
        area += int64_t(box.nx) * box.ny;
    // A band of 16 rows of the line is 16 + 2 * 10 pixels wide.
    EXPECT_LE(area, int64_t(210) * (DamageBands::kRows + 20));
    // The whole box is 210 * 210 = 44100 pixels, so the bands must cover fewer than 11025.
    EXPECT_LT(area * 4, int64_t(210) * 210);
}

TEST(DamageBands, BandsOfEqualSpansJoinIntoOneBox)
{
    DamageBands bands;
    // Both boxes touch the band that holds row 100. The joined box must end at row 104, the last
    // changed row, and not at the end of that band.
    bands.add(Box(0, 0, 300, 100));
    bands.add(Box(0, 100, 300, 5));
    std::vector<ilTile> boxes;
    bands.boxes(boxes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Box(0, 0, 300, 105));
}

TEST(DamageBands, ChangesTooFarApartStopTheBandsUntilTheyAreCleared)
{
    DamageBands bands;
    bands.add(Box(0, 0, 4, 4));
    // Counted from row 0, this is the first row beyond kMaxBands bands, so the two boxes need one
    // band too many.
    bands.add(Box(0, DamageBands::kRows * DamageBands::kMaxBands, 4, 4));
    EXPECT_FALSE(bands.trusted());
    // The list starts with a stale box, to show that boxes() empties it when the bands are not
    // trusted.
    std::vector<ilTile> boxes{Box(1, 1, 1, 1)};
    bands.boxes(boxes);
    EXPECT_TRUE(boxes.empty());
    bands.add(Box(0, 0, 4, 4));
    EXPECT_FALSE(bands.trusted());
    bands.clear();
    bands.add(Box(7, 8, 4, 4));
    bands.boxes(boxes);
    EXPECT_TRUE(bands.trusted());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Box(7, 8, 4, 4));
}

}  // namespace
}  // namespace paintcore
