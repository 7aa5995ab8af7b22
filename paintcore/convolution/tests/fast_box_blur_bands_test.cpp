// The fast blur cut into bands of rows on several threads against the
// blur of the whole image on one thread: the same bytes, in place or not.
#include "paintcore/convolution/blur_bands.h"
#include "paintcore/convolution/box_blur_lines.h"
#include "paintcore/convolution/fast_box_blur.h"
#include "paintcore/convolution/tests/random_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace paintcore {
namespace {

// Random bytes with whole rows of one value, where the column pass reuses
// the row above.
std::vector<uint8_t> PlaneBytes(size_t n, unsigned seed)
{
    std::vector<uint8_t> bytes = RandomBytes(n, seed);
    for (size_t i = n / 3; i < n / 2; ++i)
        bytes[i] = 200;
    return bytes;
}

TEST(FastBoxBlurBands, EveryBandingGivesTheBytesOfTheWholeImage)
{
    struct Case {
        int width, height, radius;
    };
    // Bands taller and shorter than the radius (a band's reach then spans
    // several bands), more bands than rows, and radii of every box shape.
    const Case cases[] = {{37, 41, 0}, {37, 41, 1},  {37, 41, 2},   {64, 100, 10},
                          {19, 7, 3},  {5, 300, 50}, {130, 90, 25}, {50, 64, 200}};
    unsigned seed = 3;
    for (const BoxBlurLines* lines : {&PlainBoxBlurLines(), &BoxBlurLinesForCpu()})
        for (int channels : {1, 4})
            for (const Case& c : cases) {
                const PixelPlane plane{c.width, c.height, channels};
                const std::vector<uint8_t> source = PlaneBytes(plane.Bytes(), seed++);
                std::vector<uint8_t> whole(plane.Bytes());
                FastBoxBlur(*lines, plane, source.data(), whole.data(), c.radius);
                for (int bands : {2, 3, 7, 16, 1000}) {
                    std::vector<uint8_t> banded(plane.Bytes());
                    FastBoxBlurInBands(*lines, plane, source.data(), banded.data(), c.radius, bands);
                    EXPECT_EQ(banded, whole) << c.width << "x" << c.height << "x" << channels << ", R " << c.radius
                                             << ", " << bands << " bands";
                    std::vector<uint8_t> inPlace = source;
                    FastBoxBlurInBands(*lines, plane, inPlace.data(), inPlace.data(), c.radius, bands);
                    EXPECT_EQ(inPlace, whole) << "in place, " << c.width << "x" << c.height << "x" << channels << ", R "
                                              << c.radius << ", " << bands << " bands";
                }
            }
}

TEST(FastBoxBlurBands, OnEveryCoreGivesTheBytesOfOneThread)
{
    // Large enough to be shared out on a machine with several processors.
    const PixelPlane plane{700, 600, 4};
    const std::vector<uint8_t> source = PlaneBytes(plane.Bytes(), 99);
    for (int radius : {2, 10, 50}) {
        std::vector<uint8_t> one(plane.Bytes());
        FastBoxBlur(plane, source.data(), one.data(), radius);
        std::vector<uint8_t> every = source;
        FastBoxBlurOnEveryCore(plane, every.data(), every.data(), radius);
        EXPECT_EQ(every, one) << "R " << radius;
    }
}

TEST(FastBoxBlurBands, BandsCoverTheRowsInOrder)
{
    for (int height : {1, 5, 64, 1001})
        for (int count : {1, 2, 7, 2000}) {
            const std::vector<BlurBand> bands = BlurBands(height, count);
            ASSERT_FALSE(bands.empty());
            EXPECT_EQ(bands.front().first, 0);
            EXPECT_EQ(bands.back().end, height);
            for (size_t i = 0; i < bands.size(); ++i) {
                EXPECT_LT(bands[i].first, bands[i].end) << height << " rows, " << count << " bands";
                if (i > 0) {
                    EXPECT_EQ(bands[i].first, bands[i - 1].end);
                }
            }
        }
}

TEST(FastBoxBlurBands, SmallImagesAndShortBandsStayOnFewerThreads)
{
    EXPECT_EQ(BlurBandCount(PixelPlane{100, 100, 4}, 10), 1);
    // 4096 rows at radius 600: no band under four radii.
    EXPECT_LE(BlurBandCount(PixelPlane{4096, 4096, 4}, 600), 4096 / 2400);
    EXPECT_GE(BlurBandCount(PixelPlane{4096, 4096, 4}, 2), 1);
}

}  // namespace
}  // namespace paintcore
