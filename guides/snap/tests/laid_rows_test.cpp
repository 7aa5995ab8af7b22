// A picture laid behind another by its rows' runs of paint: the runs found,
// the pixels laid against the image blender's behind blend of the whole
// picture, and the clearing of what was laid.
#include "guides/snap/laid_rows.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

std::unique_ptr<ilMBMemoryImg> picture(int w, int h)
{
    auto image = std::make_unique<ilMBMemoryImg>(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved);
    std::memset(image->getBuffer(), 0, std::size_t(w) * std::size_t(h) * 4);
    return image;
}

std::uint32_t* pixels(ilMBMemoryImg& image) { return static_cast<std::uint32_t*>(image.getBuffer()); }

std::vector<std::uint32_t> copyOf(ilMBMemoryImg& image)
{
    const std::uint32_t* p = pixels(image);
    return std::vector<std::uint32_t>(p, p + std::size_t(image.getXsize()) * std::size_t(image.getYsize()));
}

// A slanted translucent band with ragged ends, as a turned ruler body is,
// and lone pixels at its edges (one of them clear but for a colour byte).
std::unique_ptr<ilMBMemoryImg> slantedBand(int w, int h)
{
    auto band = picture(w, h);
    std::uint32_t* p = pixels(*band);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::abs(x - y) < 6)
                p[y * w + x] = std::abs(x - y) == 5 ? 0x30201008u : 0xaa807060u;
    p[0] = 0x01000000u;
    p[40 * w + w - 1] = 0x00000001u;
    p[(h - 1) * w + 50] = 0xff000000u;
    return band;
}

// Every channel value, premultiplied or not, with every alpha.
void fillAtRandom(ilMBMemoryImg& image, unsigned seed)
{
    std::mt19937 random(seed);
    std::uint32_t* p = pixels(image);
    for (int i = 0; i < image.getXsize() * image.getYsize(); ++i)
        p[i] = random() % 4 == 0 ? 0u : std::uint32_t(random());
}

TEST(PaintedRowRuns, EachRunIsTheRowsPaintFromFirstToLastPixel)
{
    const int w = 90, h = 75;
    auto band = slantedBand(w, h);
    pixels(*band)[20 * w + 3] = 0;  // a row whose run has a hole is still one run
    pixels(*band)[20 * w + 4] = 0x10000000u;
    for (int x = 0; x < w; ++x)
        pixels(*band)[30 * w + x] = 0;  // a clear row
    const std::vector<ZnRowRun> runs = paintedRowRuns(band.get());
    ASSERT_EQ(runs.size(), std::size_t(h));
    const std::uint32_t* p = pixels(*band);
    for (int y = 0; y < h; ++y) {
        int first = w, last = 0;
        for (int x = 0; x < w; ++x)
            if (p[y * w + x] != 0) {
                first = std::min(first, x);
                last = x + 1;
            }
        if (last == 0) {
            EXPECT_GE(runs[y].first, runs[y].last) << "row " << y;
        } else {
            EXPECT_TRUE(runs[y].first == first && runs[y].last == last)
                << "row " << y << ": " << runs[y].first << ".." << runs[y].last << " for " << first << ".." << last;
        }
    }
}

// Places reaching past each edge and corner, and wholly off the picture.
struct Place {
    int x, y;
};
const Place kPlaces[] = {{10, 8},  {-30, 12}, {15, -40}, {70, 20},  {20, 60},   {-20, -25},
                         {80, 70}, {-45, 55}, {75, -30}, {-60, -5}, {-200, 10}, {10, 300}};

TEST(LaidRows, LayingTheRunsBehindEqualsBlendingTheWholePictureBehind)
{
    const int w = 120, h = 100, bw = 90, bh = 75;
    auto band = slantedBand(bw, bh);
    const std::vector<ZnRowRun> runs = paintedRowRuns(band.get());
    for (const Place& place : kPlaces) {
        auto ours = picture(w, h), blended = picture(w, h);
        fillAtRandom(*ours, unsigned(place.x * 1000 + place.y + 5000));
        std::memcpy(blended->getBuffer(), ours->getBuffer(), std::size_t(w) * h * 4);

        ZnLaidRows laid;
        laid.layBehind(ours.get(), band.get(), runs, place.x, place.y);
        paintcore::ImageBlender under(blended.get());
        under.SetBlendType(paintcore::ImageBlender::Behind);
        const int sx = place.x < 0 ? -place.x : 0, sy = place.y < 0 ? -place.y : 0;
        if (sx < bw && sy < bh)
            under.Blend(place.x + sx, place.y + sy, bw - sx, bh - sy, band.get(), sx, sy, nullptr);
        EXPECT_EQ(copyOf(*ours), copyOf(*blended)) << "at " << place.x << ", " << place.y;
    }
}

TEST(LaidRows, ClearingClearsWhatEveryLayingChangedAndNothingOutsideItsRuns)
{
    const int w = 120, h = 100, bw = 90, bh = 75;
    auto band = slantedBand(bw, bh);
    const std::vector<ZnRowRun> runs = paintedRowRuns(band.get());
    // The band's pixels' places once laid at `place`, cut to the picture.
    auto covered = [&](const Place& place, int x, int y) {
        const int r = y - place.y;
        return r >= 0 && r < bh && x - place.x >= runs[r].first && x - place.x < runs[r].last;
    };
    for (const Place& second : kPlaces) {
        const Place first{30, 20};
        auto image = picture(w, h);
        fillAtRandom(*image, unsigned(second.x * 1000 + second.y + 9000));
        const std::vector<std::uint32_t> before = copyOf(*image);
        ZnLaidRows laid;
        laid.layBehind(image.get(), band.get(), runs, first.x, first.y);
        laid.layBehind(image.get(), band.get(), runs, second.x, second.y);
        const std::vector<std::uint32_t> lain = copyOf(*image);
        laid.clear(image.get());
        EXPECT_TRUE(laid.empty());
        const std::uint32_t* after = pixels(*image);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                if (lain[i] != before[i]) {
                    ASSERT_EQ(after[i], 0u) << x << ", " << y << " after " << second.x << ", " << second.y;
                }
                // Rows' runs may be widened to take in both layings, but
                // never reach past either's ends in a row.
                int left = w, right = -1;
                for (const Place& place : {first, second})
                    for (int cx = 0; cx < w; ++cx)
                        if (covered(place, cx, y)) {
                            left = std::min(left, cx);
                            right = std::max(right, cx);
                        }
                if (x < left || x > right) {
                    ASSERT_EQ(after[i], lain[i]) << x << ", " << y << " after " << second.x << ", " << second.y;
                }
            }
    }
}

TEST(LaidRows, ClearingAPictureOfAnotherSizeStaysInsideIt)
{
    auto band = slantedBand(90, 75);
    ZnLaidRows laid;
    auto large = picture(200, 160);
    laid.layBehind(large.get(), band.get(), paintedRowRuns(band.get()), 100, 80);
    auto small = picture(110, 90);
    fillAtRandom(*small, 3);
    const std::vector<std::uint32_t> before = copyOf(*small);
    laid.clear(small.get());
    const std::vector<std::uint32_t> after = copyOf(*small);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 110; ++x)
            if (x < 100 || y < 80) {
                ASSERT_EQ(after[std::size_t(y) * 110 + x], before[std::size_t(y) * 110 + x]) << x << ", " << y;
            }
    laid.clear(nullptr);
    EXPECT_TRUE(laid.empty());
}

}  // namespace
