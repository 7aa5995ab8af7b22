// The polygon fill against Cairo's antialiased fill of the same polygons.

#include "paintcore/stamps/shapes/shape_fill_renderer.h"
#include "paintcore/stamps/shapes/tests/cairo_reference_fill.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace paintcore {
namespace {

using namespace paintcore_shapes_testing;

struct Comparison {
    int64_t oursTotal = 0;
    int64_t cairoTotal = 0;
    int settledMismatches = 0;  // pixels away from every edge that differ
    int settledPixels = 0;
    int maxBorderDifference = 0;
    double meanBorderDifference = 0;
    double farOffShare = 0;  // border pixels off by more than kFarOff
};

constexpr int kFarOff = 64;

// A pixel is away from the edges when Cairo's 7 x 7 neighbourhood around it
// is all 0 or all 255.
bool Settled(const std::vector<uint8_t>& cairo, const ilTile& box, int x, int y)
{
    if (x < 3 || y < 3 || x >= box.nx - 3 || y >= box.ny - 3)
        return false;
    const uint8_t v = cairo[size_t(y) * box.nx + x];
    if (v != 0 && v != 255)
        return false;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (cairo[size_t(y + dy) * box.nx + x + dx] != v)
                return false;
    return true;
}

Comparison Compare(const std::vector<Point>& points)
{
    const ilTile box = BoxAround(points);
    ShapeFillRenderer renderer(EdgesOf(points), int(points.size()), box);
    std::vector<uint8_t> ours(size_t(box.nx) * size_t(box.ny));
    renderer.GetMask()->readTile(box.x, box.y, 0, box.nx, box.ny, 1, ours.data(), box.x, box.y, 0, box.nx, box.ny, 1);
    const std::vector<uint8_t> cairo = CairoFill(points, box);

    Comparison c;
    int64_t borderSum = 0;
    int borderCount = 0;
    int farOff = 0;
    for (int y = 0; y < box.ny; ++y)
        for (int x = 0; x < box.nx; ++x) {
            const size_t i = size_t(y) * box.nx + x;
            c.oursTotal += ours[i];
            c.cairoTotal += cairo[i];
            const int difference = std::abs(int(ours[i]) - int(cairo[i]));
            if (Settled(cairo, box, x, y)) {
                ++c.settledPixels;
                c.settledMismatches += difference != 0;
            } else {
                borderSum += difference;
                ++borderCount;
                farOff += difference > kFarOff;
                c.maxBorderDifference = difference > c.maxBorderDifference ? difference : c.maxBorderDifference;
            }
        }
    c.meanBorderDifference = borderCount ? double(borderSum) / borderCount : 0.0;
    c.farOffShare = borderCount ? double(farOff) / borderCount : 0.0;
    return c;
}

// Near an edge the five-sample rows and columns estimate what Cairo
// measures exactly; they agree to a few levels on average (at most 2.3 on
// these polygons). Crossings of a lasso and the tips of spikes narrower
// than a sub-line step may differ by up to a full level, but few do (at
// most 0.2 % of the border pixels here).
constexpr double kMaxMeanBorderDifference = 4.0;
constexpr double kMaxFarOffShare = 0.005;
constexpr double kMaxTotalError = 0.005;

void ExpectMatchesCairo(const std::vector<Point>& points)
{
    const Comparison c = Compare(points);
    SCOPED_TRACE(testing::Message() << points.size() << " vertices, mean border difference " << c.meanBorderDifference
                                    << ", max " << c.maxBorderDifference);
    EXPECT_GT(c.settledPixels, 0);
    EXPECT_EQ(c.settledMismatches, 0);
    ASSERT_GT(c.cairoTotal, 0);
    EXPECT_LE(std::abs(double(c.oursTotal - c.cairoTotal)) / double(c.cairoTotal), kMaxTotalError);
    EXPECT_LE(c.farOffShare, kMaxFarOffShare);
    EXPECT_LE(c.meanBorderDifference, kMaxMeanBorderDifference);
}

TEST(ShapeFillAgainstCairo, RandomStars)
{
    Lcg rng(11);
    for (int vertices : {5, 12, 40, 200, 2000}) {
        // Spikes stay a few pixels wide: narrower ones fall between sub-lines.
        const float radius = vertices < 200 ? 120.0f : 0.6f * float(vertices);
        ExpectMatchesCairo(RandomStar(rng, vertices, radius + 40.3f, radius + 20.7f, radius));
    }
}

TEST(ShapeFillAgainstCairo, RandomLassos)
{
    Lcg rng(23);
    for (int vertices : {30, 300, 1000, 2000})
        ExpectMatchesCairo(RandomLasso(rng, vertices, 220.6f, 210.2f, 180.0f));
}

}  // namespace
}  // namespace paintcore
