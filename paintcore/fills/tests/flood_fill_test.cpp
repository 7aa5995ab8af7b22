/*
 * Runs the tolerance fill on small pictures drawn with characters and checks which pixels turn
 * red, which box is reported and whether the bounds were reached. Picture draws the rows, RunFill
 * fills within a box, and Filled turns the result back into rows to compare. Pixels outside a
 * drawn picture start at 0, so a 0 read there later shows that the fill left them alone. The
 * refused page test sets up its own cache and operation, because it asks the operation about its
 * failure afterwards.
 */
#include "paintcore/fills/flood_fill.h"
#include "paintcore/fills/align_box_to_128.h"
#include "paintcore/fills/tests/fill_test_images.h"

#include "paintcore/memory/smart/smart_fault.h"

#include <gtest/gtest.h>

#include <string>

namespace paintcore {
namespace {

constexpr uint32_t kWhite = 0xffffffffu;
constexpr uint32_t kBlack = 0xff000000u;
const kyColorRGBA kRed{1.0f, 0.0f, 0.0f, 1.0f};
// kRed as stored, first channel in the low byte. The two must stay in step, as Filled knows a
// filled pixel only by this word.
constexpr uint32_t kRedWord = 0xff0000ffu;

// Pictures drawn with characters: '.' white, '#' black, 'a' white but for an
// alpha of 254, 'r' red.
ilImageRef Picture(const std::vector<std::string>& rows)
{
    ilImageRef image = NewSmartImage(4);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            const uint32_t word = c == '#' ? kBlack : c == 'a' ? 0xfeffffffu : c == 'r' ? kRedWord : kWhite;
            FillBox(image.get(), ilTile(int(x), int(y), 0, 1, 1, 1), word);
        }
    return image;
}

std::vector<std::string> Filled(ilImage* image, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        // White, black and untouched pixels all come out as '.', and a pixel that was red
        // beforehand counts as filled.
        for (int x = 0; x < width; ++x)
            row += PixelAt(image, x, y) == kRedWord ? 'r' : '.';
        rows.push_back(row);
    }
    return rows;
}

struct FillResult {
    ilTile filled;
    bool reached;
};

// Turns the box into the inclusive edges Fill takes and the filled edges back into a box: x = 1
// with nx = 3 becomes 1 to 3, and 3 - 1 + 1 gives 3 again.
FillResult RunFill(ilImage* image, int x, int y, float tolerance, const ilTile& bounds, bool closeBorder,
                   const kyColorRGBA& color = kRed)
{
    PixelPageCache cache(image);
    FloodFillOperation fill(x, y, tolerance, color, &cache, image->getCsize() == 1);
    fill.Fill(x, y, bounds.x, bounds.y, bounds.x + bounds.nx - 1, bounds.y + bounds.ny - 1, closeBorder);
    return {ilTile(fill.filledLeft, fill.filledTop, 0, fill.filledRight - fill.filledLeft + 1,
                   fill.filledBottom - fill.filledTop + 1, 1),
            fill.ReachedBounds()};
}

TEST(FloodFillTest, ToleranceZeroStopsAtAnAlphaOnlyDifference)
{
    ilImageRef image = Picture({"....#", "..a.#", "....#"});
    RunFill(image.get(), 0, 0, 0.0f, ilTile(0, 0, 0, 5, 3, 1), false);
    // The pixel with alpha 254 stays, and the fill goes round it.
    EXPECT_EQ(Filled(image.get(), 5, 3), (std::vector<std::string>{"rrrr.", "rr.r.", "rrrr."}));
}

TEST(FloodFillTest, TheSeedIsWrittenEvenAtNegativeTolerance)
{
    ilImageRef image = Picture({"...", "...", "..."});
    RunFill(image.get(), 1, 1, -0.1f, ilTile(0, 0, 0, 3, 3, 1), true);
    EXPECT_EQ(Filled(image.get(), 3, 3), (std::vector<std::string>{"...", ".r.", "..."}));
    // Closing the border was asked for, but the lone seed pixel touches no bound, so nothing is
    // filled outside.
    EXPECT_EQ(PixelAt(image.get(), 500, 500), 0u);
}

TEST(FloodFillTest, ASeedOnABoundFillsAndNothingBeyondTheBoundsIsWritten)
{
    ilImageRef image = Picture({".....", ".....", "....."});
    const FillResult result = RunFill(image.get(), 1, 0, 0.0f, ilTile(1, 0, 0, 3, 2, 1), false);
    EXPECT_EQ(Filled(image.get(), 5, 3), (std::vector<std::string>{".rrr.", ".rrr.", "....."}));
    EXPECT_EQ(result.filled, ilTile(1, 0, 0, 3, 2, 1));
    // The region touches all four bounds, yet this is false; the run doesn't ask for the border to
    // be closed.
    EXPECT_FALSE(result.reached);
    // A seed outside the bounds writes nothing.
    ilImageRef other = Picture({"..."});
    // The seed's x = 2 is just past the last column, 1. Even a tolerance that accepts any pixel
    // and a closed border don't make it write.
    RunFill(other.get(), 2, 0, 1.0f, ilTile(0, 0, 0, 2, 1, 1), true);
    EXPECT_EQ(Filled(other.get(), 3, 1), (std::vector<std::string>{"..."}));
}

TEST(FloodFillTest, ClosingTheBorderFillsAroundTheReachedBoxAndTheFillValue)
{
    // The ring encloses a pocket that the fill does not reach; the region
    // outside the ring touches the bounds.
    ilImageRef image = Picture({".......", ".#####.", ".#...##", ".#####.", "......."});
    const FillResult result = RunFill(image.get(), 0, 0, 0.0f, ilTile(0, 0, 0, 7, 5, 1), true);
    EXPECT_TRUE(result.reached);
    // This black pixel cuts the right-hand column in two, so the fill gets to the lower part by
    // way of the left column and the bottom row. It lies inside the filled box and must not be
    // painted when the surroundings are.
    EXPECT_EQ(PixelAt(image.get(), 6, 2), kBlack);
    // The pocket and the ring keep their pixels, the last column and row of
    // the filled box included.
    EXPECT_EQ(PixelAt(image.get(), 3, 2), kWhite);
    EXPECT_EQ(PixelAt(image.get(), 5, 3), kBlack);
    EXPECT_EQ(PixelAt(image.get(), 6, 4), kRedWord);
    // Around the box, up to whole pages, and beyond the stored area.
    EXPECT_EQ(PixelAt(image.get(), 127, 127), kRedWord);
    EXPECT_EQ(PixelAt(image.get(), 50, 3), kRedWord);
    EXPECT_EQ(PixelAt(image.get(), -5000, 9000), kRedWord);

    // Strictly inside the bounds: neither happens.
    ilImageRef inner = Picture({".......", ".#####.", ".#...#.", ".#####.", "......."});
    const FillResult pocket = RunFill(inner.get(), 3, 2, 0.0f, ilTile(0, 0, 0, 7, 5, 1), true);
    EXPECT_FALSE(pocket.reached);
    EXPECT_EQ(PixelAt(inner.get(), 3, 2), kRedWord);
    // Still 0 although closing was requested: the pocket covers only x = 2 to 4 in row 2 and
    // touches no bound.
    EXPECT_EQ(PixelAt(inner.get(), 50, 3), 0u);
    EXPECT_EQ(PixelAt(inner.get(), 0, 0), kWhite);
}

TEST(FloodFillTest, OneChannelImagesCompareBytesAndTakeTheAlphaByte)
{
    ilImageRef image = NewSmartImage(1);
    FillBox(image.get(), ilTile(0, 0, 0, 6, 1, 1), 100);
    FillBox(image.get(), ilTile(3, 0, 0, 1, 1, 1), 110);
    FillBox(image.get(), ilTile(5, 0, 0, 1, 1, 1), 120);
    RunFill(image.get(), 0, 0, 10.0f / 255.0f, ilTile(0, 0, 0, 6, 1, 1), false, kyColorRGBA(0.2f, 0.4f, 0.6f, 0.8f));
    // 110 is exactly 10 away from the seed's 100 and is filled, which also opens the way to the
    // pixel behind it; 120 is 20 away and stays. The value written is 0.8 * 255 = 204, from alpha
    // alone.
    EXPECT_EQ(PixelsOf(image.get(), 6, 1), (std::vector<uint32_t>{204, 204, 204, 204, 204, 120}));
}

TEST(FloodFillTest, ReachesOnePixelChannelsFromOnePixelRunsAndRunEnds)
{
    // Each pocket hangs off the region through a channel one pixel wide: off
    // a run of one pixel, and off the right end of a longer run.
    ilImageRef image = Picture({"#.#####", "#.#####", "#.....#", "#####.#", "#.....#", "#######"});
    // The way leads down column 1 in runs of one pixel, along row 2 from x = 1 to 5, through (5,
    // 3) under that run's right end, and back along row 4.
    RunFill(image.get(), 1, 0, 0.0f, ilTile(0, 0, 0, 7, 6, 1), false);
    EXPECT_EQ(Filled(image.get(), 7, 6),
              (std::vector<std::string>{".r.....", ".r.....", ".rrrrr.", ".....r.", ".rrrrr.", "......."}));
}

TEST(FloodFillTest, FillingWithTheRegionsOwnValueStopsAfterTheSeedsRun)
{
    ilImageRef image = Picture({"rrrr", "rrrr", "rrrr"});
    const FillResult result = RunFill(image.get(), 1, 1, 0.0f, ilTile(0, 0, 0, 4, 3, 1), false);
    // Only row 1 is reported, four pixels wide, though the rows above and below match too.
    EXPECT_EQ(result.filled, ilTile(0, 1, 0, 4, 1, 1));
}

TEST(FloodFillTest, ARefusedPageStopsTheFillAndReportsFailure)
{
    ilImageRef image(new RefusingImage(kWhite));
    PixelPageCache cache(image.get());
    FloodFillOperation fill(5, 5, 0.0f, kRed, &cache, false);
    // The bounds run to x = 299, past the first refused page at 128.
    EXPECT_FALSE(fill.Fill(5, 5, 0, 0, 299, 19, true));
    EXPECT_TRUE(fill.Failed());
    EXPECT_TRUE(SidCheckFailed);
    // The region meets the top and left bounds and closing is on, but after a failure this stays
    // false.
    EXPECT_FALSE(fill.ReachedBounds());
    // What was written before the refusal is kept, not undone.
    EXPECT_EQ(PixelAt(image.get(), 5, 5), kRedWord);
    EXPECT_EQ(PixelAt(image.get(), 200, 5), kWhite);
}

TEST(FloodFillTest, AlignBoxTo128CoversTheBoxWithWholePages)
{
    ilTile box(130, 5, 0, 10, 300, 1);
    // x 130 to 139 fits in one page, 128 to 255; y 5 to 304 needs three, 0 to 383.
    EXPECT_EQ(AlignBoxTo128(box), ilTile(128, 0, 0, 128, 384, 1));
    ilTile negative(-1, -129, 2, 1, 2, 3);
    // Negative edges round down, away from zero: x = -1 belongs to the page at -128, and rows -129
    // and -128 lie on two pages, giving a height of 256. The z position 2 and depth 3 pass through
    // unchanged.
    EXPECT_EQ(AlignBoxTo128(negative), ilTile(-128, -256, 2, 128, 256, 3));
}

}  // namespace
}  // namespace paintcore
