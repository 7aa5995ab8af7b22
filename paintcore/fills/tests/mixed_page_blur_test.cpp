// The blur that leaves out pages of one value against the fast box blur of
// the whole box in one buffer: the same bytes on boxes off the page grid,
// with pages of 0, 255 and another value next to mixed ones, lone pixels
// just within and just beyond the blur's reach of a page, and bands shorter
// than the reach.
#include "paintcore/fills/mixed_page_blur.h"

#include "paintcore/convolution/fast_box_blur.h"
#include "paintcore/fills/tests/fill_test_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace paintcore {
namespace {

// Pages of 0, 255 or 77 by position, every fifth page noisy, lone pixels at
// `radius` and `radius` + 1 from a page's edges and from the edges of the
// runs of rows blurred together, lone pixels at every offset in eight, a
// stripe across page edges whose rows change only from row to row, and one
// down the pages whose right edge moves from page row to page row.
uint8_t ValueAt(int x, int y, int radius)
{
    const int px = x >> 7, py = y >> 7;
    const unsigned page = unsigned(px * 7 + py * 3 + 100);
    if (page % 5 == 0)
        return uint8_t((unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 13);
    if (y >= 100 && y < 108 && x >= 70)
        return 33;
    if (x >= 150 && x < 160 + (py & 7))
        return 140;
    const int ix = x & 127, iy = y & 127;
    const bool lone =
        (page % 7 == 1 && ix == 128 - radius && iy == 60) || (page % 7 == 2 && ix == 40 && iy == radius - 1) ||
        (page % 7 == 3 && ix == 127 - radius && iy == 127 - radius) || (page % 7 == 4 && ix == radius && iy == 70) ||
        (page % 7 == 5 && ((ix == 70 && iy == 16) || (ix == 110 && iy == 31 + radius) || (ix == 90 && iy == 47) ||
                           (ix == 20 && iy == 0))) ||
        (page % 7 == 6 && ix >= 96 && ix < 104 && iy == 2 * (ix - 96) + 20);
    if (lone)
        return 9;
    static const uint8_t kLevels[] = {0, 255, 77};
    return kLevels[page % 3];
}

// The box of an image holding valueAt(x, y) (and a frame of one pixel
// around it) blurred through its pages against the box blurred in one
// buffer, the frame kept.
template <typename ValueAtFunction>
void ExpectTheWholeBoxBlur(const ilTile& box, int radius, ValueAtFunction valueAt)
{
    const ilTile frame(box.x - 1, box.y - 1, 0, box.nx + 2, box.ny + 2, 1);
    ilImageRef image = NewSmartImage(1);
    std::vector<uint8_t> before(size_t(frame.nx) * size_t(frame.ny));
    for (int y = 0; y < frame.ny; ++y)
        for (int x = 0; x < frame.nx; ++x)
            before[size_t(y) * size_t(frame.nx) + size_t(x)] = valueAt(frame.x + x, frame.y + y);
    image->writeTileBox(frame.x, frame.y, 0, frame.nx, frame.ny, 1, before.data());

    std::vector<uint8_t> inside(size_t(box.nx) * size_t(box.ny));
    for (int y = 0; y < box.ny; ++y)
        for (int x = 0; x < box.nx; ++x)
            inside[size_t(y) * size_t(box.nx) + size_t(x)] = before[size_t(y + 1) * size_t(frame.nx) + size_t(x + 1)];
    FastBoxBlur(PixelPlane{box.nx, box.ny, 1}, inside.data(), inside.data(), radius);
    std::vector<uint8_t> expected = before;
    for (int y = 0; y < box.ny; ++y)
        for (int x = 0; x < box.nx; ++x)
            expected[size_t(y + 1) * size_t(frame.nx) + size_t(x + 1)] = inside[size_t(y) * size_t(box.nx) + size_t(x)];

    {
        const LockedPageGrid pages(image.get(), box);
        ASSERT_FALSE(pages.Failed());
        BandWorkers workers;
        BlurMixedPages(pages, box, radius, workers);
    }
    std::vector<uint8_t> after(before.size());
    image->readTileBox(frame.x, frame.y, 0, frame.nx, frame.ny, 1, after.data());
    size_t differing = 0;
    for (size_t i = 0; i < after.size(); ++i)
        differing += after[i] != expected[i];
    EXPECT_EQ(differing, 0u);
}

TEST(MixedPageBlurTest, GivesTheWholeBoxBlur)
{
    struct Case {
        ilTile box;
        int radius;
    } cases[] = {
        {ilTile(-70, -150, 0, 400, 330, 1), 1},
        {ilTile(-70, -150, 0, 400, 330, 1), 2},
        {ilTile(3, 126, 0, 520, 300, 1), 5},           // a first band of two rows
        {ilTile(0, 0, 0, 384, 384, 1), 1},             // on the page grid
        {ilTile(10, 10, 0, 1, 200, 1), 3},             // one column
        {ilTile(-5, 20, 0, 33 * 128 + 9, 140, 1), 1},  // wider than the cache holds pages
        // Along the fifth row of pages every page holds one value, each but
        // every fifth one beside pages of other values.
        {ilTile(260, 520, 0, 1000, 100, 1), 1},
        {ilTile(260, 500, 0, 1000, 150, 1), 2},
        // Large enough for the bands to be blurred at once.
        {ilTile(-37, 11, 0, 1100, 1000, 1), 1},
        {ilTile(-37, 11, 0, 1100, 1000, 1), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("box at " + std::to_string(c.box.x) + "," + std::to_string(c.box.y) + " radius " +
                     std::to_string(c.radius));
        ExpectTheWholeBoxBlur(c.box, c.radius, [&](int x, int y) { return ValueAt(x, y, c.radius); });
    }
}

// Pages of one value all round but for one pixel in the band above or below,
// or beside, within the reach or just beyond it: the page is blurred
// exactly where the pixel reaches it.
TEST(MixedPageBlurTest, APixelBeyondTheBandReachesItsNeighbour)
{
    const ilTile small(5, 3, 0, 500, 400, 1), large(5, 3, 0, 1100, 1000, 1);
    for (const ilTile& box : {small, large})
        for (int radius : {1, 2})
            for (int dy : {-radius - 1, -radius, radius - 1, radius})
                for (int dx : {0, -radius, radius - 1}) {
                    // Below, or above, the edge between the first and second
                    // row of pages, in the middle of a page column or beside
                    // the edge between two.
                    const int px = dx == 0 ? 200 : 256 + dx, py = 256 + dy;
                    SCOPED_TRACE(std::to_string(box.nx) + " radius " + std::to_string(radius) + " at " +
                                 std::to_string(px) + "," + std::to_string(py));
                    ExpectTheWholeBoxBlur(box, radius,
                                          [&](int x, int y) { return uint8_t(x == px && y == py ? 3 : 200); });
                }
}

}  // namespace
}  // namespace paintcore
