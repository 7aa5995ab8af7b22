#include "paintcore/fills/locked_page_grid.h"
#include "paintcore/fills/pixel_page_cache.h"
#include "paintcore/fills/sketch_flood_fill.h"
#include "paintcore/fills/tests/fill_test_images.h"
#include "paintcore/ops/dither.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace paintcore {
namespace {

constexpr uint32_t kWhite = 0xffffffffu;
constexpr uint32_t kBlack = 0xff000000u;

// A white square of `size` inside a black frame two pixels wide, at
// (left, 0).
ilImageRef FramedSquare(int size, int left = 0)
{
    ilImageRef image = NewSmartImage(4);
    FillBox(image.get(), ilTile(left, 0, 0, size + 4, size + 4, 1), kBlack);
    FillBox(image.get(), ilTile(left + 2, 2, 0, size, size, 1), kWhite);
    return image;
}

std::string RunCapturing(SketchFloodFillOperation& fill, ilImage* source, int x, int y)
{
    testing::internal::CaptureStdout();
    fill.Run(x, y, 0.0f, source);
    return testing::internal::GetCapturedStdout();
}

// Isolated dark pixels in the white square: each is marked as fringe and
// counts as a spike along its row and along its column. A dark pixel next
// to the frame counts once: the frame pixel beside it is never reached.
// Holes at (left + 6 + offset + spacing * (i % across), top + 6 * (i /
// across)) in a square framed from `left`. A wide square with holes far
// apart leaves long stretches of equal pixels between the spikes, across
// page edges.
struct Holes {
    int size = 44;
    int offset = 0;
    int spacing = 4;
    int across = 10;
    int top = 10;
    int down = 6;  // rows from one row of holes to the next
    int left = 0;
};

std::string FillWithHoles(int interiorHoles, bool holeAtFrame, const Holes& h = Holes())
{
    ilImageRef source = FramedSquare(h.size, h.left);
    for (int i = 0; i < interiorHoles; ++i)
        FillBox(source.get(),
                ilTile(h.left + 6 + h.offset + h.spacing * (i % h.across), h.top + h.down * (i / h.across), 0, 1, 1,
                       1),
                kBlack);
    if (holeAtFrame)
        FillBox(source.get(), ilTile(h.left + 20, 2, 0, 1, 1, 1), kBlack);
    const ilTile canvas(0, 0, 0, h.left + h.size + 20, h.size + 20, 1);
    SketchFloodFillOperation fill(canvas, ilTile(h.left, 0, 0, h.size + 4, h.size + 4, 1), 0, 0, false, false,
                                  false);
    return RunCapturing(fill, source.get(), h.left + 30, 30);
}

TEST(FillMaskFinishingTest, FortySpikesAreCleanFortyOneFallBack)
{
    std::vector<Holes> layouts{Holes()};
    // Holes 64 pixels apart at every place in a block of 64.
    for (int offset = 0; offset < 64; offset += 9)
        layouts.push_back({290, offset, 64, 4});
    // On the last pixel of a page's row and on the first of the next.
    for (int offset : {57, 58})
        layouts.push_back({290, offset, 64, 4});
    // Rows of holes on the last row of a band of pages and on the first.
    for (int top : {115, 116})
        layouts.push_back({290, 5, 64, 4, top});
    // The filled box from a page's last column (its first span one pixel,
    // the frame's) or the one before, holes on the last and first pixels
    // of later spans.
    for (int offset : {59, 60, 61})
        layouts.push_back({290, offset, 64, 4, 10, 6, 126});
    for (int offset : {-2, 60, 61})
        layouts.push_back({290, offset, 64, 4, 10, 6, 125});
    // A mask large enough to be counted in bands at once, its holes spread
    // over four of them.
    layouts.push_back({1100, 3, 250, 4, 60, 100});
    for (const Holes& h : layouts) {
        SCOPED_TRACE("size " + std::to_string(h.size) + ", offset " + std::to_string(h.offset) + ", top " +
                     std::to_string(h.top) + ", left " + std::to_string(h.left));
        EXPECT_EQ(FillWithHoles(20, false, h), "");
        EXPECT_EQ(FillWithHoles(19, true, h), "");
        EXPECT_EQ(FillWithHoles(20, true, h), "Reverting to BasicFill!\n");
    }
    // The box's first span only the frame's pixel, and a hole two pixels
    // in: the white pixel between the frame and the hole, the next span's
    // first, is a spike across the row too.
    const Holes besideFrame{290, -3, 12, 20, 10, 6, 126};
    EXPECT_EQ(FillWithHoles(19, true, besideFrame), "");
    EXPECT_EQ(FillWithHoles(20, false, besideFrame), "Reverting to BasicFill!\n");
    // A line of holes down a column, across a band edge: each is a spike
    // across its row alone, the pixels above and below it being holes too.
    const Holes downColumn{290, 40, 1, 1, 100, 1};
    EXPECT_EQ(FillWithHoles(40, false, downColumn), "");
    EXPECT_EQ(FillWithHoles(41, false, downColumn), "Reverting to BasicFill!\n");
}

// One hole a page span at each place along it in turn, so that some hole
// stands on every pixel the count takes sixteen at a time, the last of a
// sixteen and the first of the span's last few: each counts once.
TEST(FillMaskFinishingTest, EveryPlaceInAPageSpanCountsItsSpikesOnce)
{
    for (int offset = 0; offset < 128; ++offset) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        const Holes h{290, offset, 128, 2};
        EXPECT_EQ(FillWithHoles(20, false, h), "");
        EXPECT_EQ(FillWithHoles(20, true, h), "Reverting to BasicFill!\n");
    }
}

TEST(FillMaskFinishingTest, BasicFillKeepsOnlyTheToleranceAndSoftensItsEdge)
{
    ilImageRef source = FramedSquare(20);
    SketchFloodFillOperation graded(ilTile(0, 0, 0, 64, 64, 1), ilTile(0, 0, 0, 24, 24, 1), 0, 0, false, false, false);
    EXPECT_EQ(RunCapturing(graded, source.get(), 10, 10), "");
    EXPECT_EQ(PixelAt(graded.GetMask(), 1, 10), 1u);

    SketchFloodFillOperation basic(ilTile(0, 0, 0, 64, 64, 1), ilTile(0, 0, 0, 24, 24, 1), 0, 0, false, false, true);
    EXPECT_EQ(RunCapturing(basic, source.get(), 10, 10), "Reverting to BasicFill!\n");
    ilImage* mask = basic.GetMask();
    EXPECT_EQ(PixelAt(mask, 10, 10), 255u);
    // The frame pixel lost its fringe value and got a share of the blur.
    const uint32_t edge = PixelAt(mask, 1, 10);
    EXPECT_GT(edge, 1u);
    EXPECT_LT(edge, 128u);
    const uint32_t inside = PixelAt(mask, 2, 10);
    EXPECT_GT(inside, 128u);
    EXPECT_LT(inside, 255u);
    EXPECT_EQ(PixelAt(mask, 0, 10), 0u);
}

// A one-channel mask with 255 wherever the picture shows '#'.
ilImageRef MaskPicture(const std::vector<std::string>& rows)
{
    ilImageRef mask = NewSmartImage(1);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                FillBox(mask.get(), ilTile(int(x), int(y), 0, 1, 1, 1), 255);
    return mask;
}

std::vector<uint32_t> Line(ilImage* image, bool row, int at, int from, int to)
{
    std::vector<uint32_t> values;
    for (int k = from; k <= to; ++k)
        values.push_back(row ? PixelAt(image, k, at) : PixelAt(image, at, k));
    return values;
}

TEST(FillMaskFinishingTest, RampsRunAlongStairStepsOfRowPairs)
{
    const std::vector<std::string> step = {"######", "##    "};
    ilImageRef flat = MaskPicture(step);
    {
        PixelPageCache cache(flat.get());
        cache.SmoothMaskEdges(1, ilTile(0, 0, 0, 6, 1, 1));
    }
    EXPECT_EQ(Line(flat.get(), true, 1, 0, 5), (std::vector<uint32_t>{255, 255, 0, 0, 0, 0}));

    ilImageRef mask = MaskPicture(step);
    {
        PixelPageCache cache(mask.get());
        cache.SmoothMaskEdges(1, ilTile(0, 0, 0, 7, 2, 1));
    }
    // From the value before the step (255) down to 0 where row A ends.
    EXPECT_EQ(Line(mask.get(), true, 1, 0, 6), (std::vector<uint32_t>{255, 255, 204, 153, 101, 50, 0}));
    EXPECT_EQ(Line(mask.get(), true, 0, 0, 6), (std::vector<uint32_t>{255, 255, 255, 255, 255, 255, 0}));
}

TEST(FillMaskFinishingTest, ColumnPairsStartAtTheBoxesSecondColumn)
{
    const std::vector<std::string> columnsZeroOne = {"##", "##", "# ", "# ", "# "};
    const std::vector<std::string> columnsOneTwo = {" ##", " ##", " # ", " # ", " # "};
    ilImageRef first = MaskPicture(columnsZeroOne);
    ilImageRef second = MaskPicture(columnsOneTwo);
    for (ilImage* mask : {first.get(), second.get()}) {
        PixelPageCache cache(mask);
        cache.SmoothMaskEdges(1, ilTile(0, 0, 0, 3, 6, 1));
    }
    // Column 0 is never the first of a pair: only the row pass's ramp at
    // (1, 2) lands in column 1.
    EXPECT_EQ(Line(first.get(), false, 1, 0, 5), (std::vector<uint32_t>{255, 255, 127, 0, 0, 0}));
    EXPECT_EQ(Line(second.get(), false, 2, 0, 5), (std::vector<uint32_t>{255, 255, 191, 127, 63, 0}));
}

// The smoothing that visits only changes of state against the walk of every
// pixel of every pair: the same mask, on random blobs whose boxes start off
// the page edges, cross them, and are one line thin.
TEST(FillMaskFinishingTest, SmoothingByChangesEqualsTheFullWalk)
{
    struct Case {
        ilTile box;
        uint8_t threshold;
        int tallest = 40;  // blobs are 1 to 40 pixels wide and up to this tall
    };
    const Case cases[] = {{ilTile(0, 0, 0, 300, 200, 1), 1},
                          {ilTile(-5, 3, 0, 260, 140, 1), 1},
                          {ilTile(61, 7, 0, 130, 1, 1), 1},
                          {ilTile(7, 61, 0, 1, 130, 1), 1},
                          {ilTile(3, 5, 0, 2, 190, 1), 1},
                          {ilTile(1, 1, 0, 129, 257, 1), 128},
                          {ilTile(0, 0, 0, 64, 64, 1), 255},
                          {ilTile(200, 5, 0, 3, 390, 1), 1},
                          {ilTile(-130, -20, 0, 390, 3, 1), 1},
                          // Rows ending 58 bytes into a word of bits.
                          {ilTile(-3, 2, 0, 250, 120, 1), 1},
                          // Edges running down across several bands of pages,
                          // and a box large enough for the bands to be swept
                          // at once.
                          {ilTile(-7, -100, 0, 300, 600, 1), 1, 400},
                          {ilTile(-7, -100, 0, 1100, 1000, 1), 1, 500}};
    std::mt19937 random(11);
    for (const Case& c : cases) {
        // Rectangles of graded values, specks and holes, reaching past the
        // box, so that lines begin and end on or off there.
        ilImageRef masks[2] = {NewSmartImage(1), NewSmartImage(1)};
        for (int i = 0; i < 120; ++i) {
            const ilTile blob(c.box.x - 4 + int(random() % uint32_t(c.box.nx + 8)),
                              c.box.y - 4 + int(random() % uint32_t(c.box.ny + 8)), 0, 1 + int(random() % 40),
                              1 + int(random() % uint32_t(c.tallest)), 1);
            const uint32_t value = random() % 3 == 0 ? 0 : random() % 256;
            for (ilImageRef& mask : masks)
                FillBox(mask.get(), blob, value);
        }
        for (int byChanges = 0; byChanges < 2; ++byChanges) {
            PixelPageCache cache(masks[byChanges].get());
            cache.SmoothMaskEdges(c.threshold, c.box, byChanges == 1);
        }
        const ilTile around(c.box.x - 8, c.box.y - 8, 0, c.box.nx + 16, c.box.ny + 16, 1);
        std::vector<uint8_t> general(size_t(around.nx) * size_t(around.ny)), changes(general.size());
        masks[0]->readTileBox(around.x, around.y, 0, around.nx, around.ny, 1, general.data());
        masks[1]->readTileBox(around.x, around.y, 0, around.nx, around.ny, 1, changes.data());
        size_t differing = 0;
        for (size_t i = 0; i < general.size(); ++i)
            differing += general[i] != changes[i];
        EXPECT_EQ(differing, 0u) << c.box.x << "," << c.box.y << " " << c.box.nx << "x" << c.box.ny;
    }
}

// A one-channel mask that refuses a page while `most` pages are locked, as
// one short of memory would.
class PageLimitMask : public ilSmartImage {
public:
    explicit PageLimitMask(int limit) : ilSmartImage(ilPixel(ilUInt8, 1, &kZero)), most(limit) {}
    int lockPages(ilPageRequest* requests, int flags, int count) override
    {
        for (int i = 0; i < count; ++i) {
            if (held >= most) {
                requests[i].page = nullptr;
                requests[i].status = ilNoMemory;
                continue;
            }
            ilSmartImage::lockPages(&requests[i], flags, 1);
            held += requests[i].page ? 1 : 0;
        }
        return 0;
    }
    void unlockPages(ilPageRequest* requests, int count) override
    {
        for (int i = 0; i < count; ++i)
            held -= requests[i].page ? 1 : 0;
        ilSmartImage::unlockPages(requests, count);
    }
    int held = 0;

private:
    static constexpr uint8_t kZero = 0;
    const int most;
};

// Where the box's pages cannot all be locked together, the grid says so and
// lets go of those it had, and the smoothing sweeps through the page caches
// instead, to the same bytes.
TEST(FillMaskFinishingTest, SmoothingWithoutRoomForEveryPageGivesTheSameMask)
{
    const ilTile box(-7, 5, 0, 1100, 600, 1);  // 10 by 5 pages
    ilImageRef limited(new PageLimitMask(40));
    ilImageRef general = NewSmartImage(1);
    std::mt19937 random(5);
    for (int i = 0; i < 150; ++i) {
        const ilTile blob(box.x + int(random() % uint32_t(box.nx)), box.y + int(random() % uint32_t(box.ny)), 0,
                          1 + int(random() % 60), 1 + int(random() % 300), 1);
        const uint32_t value = random() % 3 == 0 ? 0 : random() % 256;
        FillBox(limited.get(), blob, value);
        FillBox(general.get(), blob, value);
    }
    auto* mask = static_cast<PageLimitMask*>(limited.get());
    {
        const LockedPageGrid pages(limited.get(), box);
        EXPECT_TRUE(pages.Failed());
    }
    EXPECT_EQ(mask->held, 0);
    {
        PixelPageCache cache(limited.get());
        cache.SmoothMaskEdges(1, box);
        EXPECT_FALSE(cache.Failed());
    }
    EXPECT_EQ(mask->held, 0);
    {
        PixelPageCache cache(general.get());
        cache.SmoothMaskEdges(1, box, false);
    }
    const ilTile around(box.x - 2, box.y - 2, 0, box.nx + 4, box.ny + 4, 1);
    std::vector<uint8_t> fallen(size_t(around.nx) * size_t(around.ny)), walked(fallen.size());
    limited->readTileBox(around.x, around.y, 0, around.nx, around.ny, 1, fallen.data());
    general->readTileBox(around.x, around.y, 0, around.nx, around.ny, 1, walked.data());
    size_t differing = 0;
    for (size_t i = 0; i < fallen.size(); ++i)
        differing += fallen[i] != walked[i];
    EXPECT_EQ(differing, 0u);
}

// The smoothing's ramps reach the mask through a rectangle copy, whose page
// walk moves the thread's dither on once when its last value was used; the
// road that composites them itself moves it the same way, whether or not
// any ramp was written.
TEST(FillMaskFinishingTest, SmoothingMovesTheDitherOnAsTheCopyDoes)
{
    for (bool withRamps : {false, true}) {
        uint32_t moved[2];
        bool used[2];
        for (int byChanges = 0; byChanges < 2; ++byChanges) {
            ilImageRef mask = NewSmartImage(1);
            FillBox(mask.get(), ilTile(10, 10, 0, 30, 20, 1), 255);
            if (withRamps)
                FillBox(mask.get(), ilTile(10, 30, 0, 12, 1, 1), 255);
            DitherState& dither = threadDither();
            dither.ditherUsed = true;
            const uint32_t before = dither.ditherCounter;
            PixelPageCache cache(mask.get());
            cache.SmoothMaskEdges(1, ilTile(0, 0, 0, 60, 50, 1), byChanges == 1);
            moved[byChanges] = dither.ditherCounter - before;
            used[byChanges] = dither.ditherUsed;
        }
        EXPECT_EQ(moved[1], moved[0]) << withRamps;
        EXPECT_EQ(used[1], used[0]) << withRamps;
        EXPECT_GE(moved[0], 1u);
    }
}

}  // namespace
}  // namespace paintcore
