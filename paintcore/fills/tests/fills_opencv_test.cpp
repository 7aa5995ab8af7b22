// The fills against OpenCV's floodFill: the sketch fill's full pixels on
// line drawings, and the tolerance fill's region on random pictures.

#include "paintcore/fills/flood_fill.h"
#include "paintcore/fills/sketch_flood_fill.h"
#include "paintcore/fills/tests/fill_test_images.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <random>

namespace paintcore {
namespace {

// Wider than one page of 128, so that a fill has to cross from one page to the next at x = 128.
constexpr int kWidth = 160, kHeight = 120;

// Random closed curves stroked with a hard (aliased) brush on white.
cv::Mat LineDrawing(unsigned seed)
{
    cv::Mat picture(kHeight, kWidth, CV_8UC3, cv::Scalar(255, 255, 255));
    std::mt19937 random(seed);
    // Both ends are included: centres lie from 10 to 150 across, so with a radius of up to 40 a
    // curve can run off the picture, where polylines clips it.
    std::uniform_int_distribution<int> x(10, kWidth - 10), y(10, kHeight - 10), r(8, 40), thickness(2, 4);
    for (int i = 0; i < 6; ++i) {
        std::vector<cv::Point> points;
        const cv::Point centre(x(random), y(random));
        const int radius = r(random);
        for (int k = 0; k < 7; ++k) {
            const double angle = k * 2.0 * CV_PI / 7.0;
            // Between 0.6 and 0.996 of the radius, drawn anew for each corner: a draw of 50 gives
            // 0.8, which puts the corner of a radius 20 curve 16 pixels from the centre.
            const double wobble = 0.6 + 0.4 * static_cast<double>(random() % 100) / 100.0;
            points.emplace_back(centre.x + static_cast<int>(radius * wobble * std::cos(angle)),
                                centre.y + static_cast<int>(radius * wobble * std::sin(angle)));
        }
        // LINE_8 draws without smoothing, so each pixel is either 0 or 255. The sketch fill test
        // relies on that when it takes a first channel of 255 for paper.
        cv::polylines(picture, points, true, cv::Scalar(0, 0, 0), thickness(random), cv::LINE_8);
    }
    return picture;
}

// A four-channel smart image of a three-channel picture with one alpha.
ilImageRef ToSmartImage(const cv::Mat& picture, uint8_t alpha)
{
    std::vector<uint32_t> words(static_cast<size_t>(picture.total()));
    for (int yy = 0; yy < picture.rows; ++yy)
        for (int xx = 0; xx < picture.cols; ++xx) {
            const cv::Vec3b p = picture.at<cv::Vec3b>(yy, xx);
            // The picture's first channel goes to the low byte. Which colour that is doesn't
            // matter to the comparisons, as both fills hold each channel to the same tolerance.
            words[static_cast<size_t>(yy * picture.cols + xx)] =
                uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(alpha) << 24;
        }
    ilImageRef image = NewSmartImage(4);
    WritePixels(image.get(), picture.cols, picture.rows, words);
    return image;
}

// The region as a mask of 255 inside and 0 outside, in the picture's own coordinates. floodFill
// wants a mask one pixel larger on every side; the returned view leaves that margin out and keeps
// the mask's memory alive by sharing it.
cv::Mat OpenCvRegion(cv::Mat picture, cv::Point seed, int tolerance)
{
    cv::Mat mask = cv::Mat::zeros(picture.rows + 2, picture.cols + 2, CV_8U);
    const cv::Scalar diff(tolerance, tolerance, tolerance);
    // Four neighbours, no diagonals. FIXED_RANGE compares each pixel with the seed and not with
    // the neighbour it was reached from, so a slow gradient can't carry the region further.
    // MASK_ONLY leaves the picture as it is and ignores the empty new colour; 255 << 8 is the
    // value put into the mask.
    cv::floodFill(picture, mask, seed, cv::Scalar(), nullptr, diff, diff,
                  4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
    return mask(cv::Rect(1, 1, picture.cols, picture.rows));
}

TEST(FillsOpenCvTest, SketchFillFullPixelsAreFloodFillsRegionOnLineDrawings)
{
    int compared = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const cv::Mat picture = LineDrawing(seed);
        std::mt19937 random(seed * 7);
        cv::Point start;
        // Drawn again until the seed lies on white; on a line the region would be the line itself.
        do
            start = cv::Point(static_cast<int>(random() % kWidth), static_cast<int>(random() % kHeight));
        while (picture.at<cv::Vec3b>(start)[0] != 255);
        const cv::Mat expected = OpenCvRegion(picture.clone(), start, 0);

        ilImageRef source = ToSmartImage(picture, 255);
        const ilTile box(0, 0, 0, kWidth, kHeight, 1);
        SketchFloodFillOperation fill(box, box, 0, 0, false, false, false);
        // Whatever the run prints is held back and must be empty. The capture has to be ended in
        // the same round, before the next one starts its own.
        testing::internal::CaptureStdout();
        fill.Run(start.x, start.y, 0.0f, source.get());
        ASSERT_EQ(testing::internal::GetCapturedStdout(), "") << seed;
        const std::vector<uint32_t> mask = PixelsOf(fill.GetMask(), kWidth, kHeight);
        for (int yy = 0; yy < kHeight; ++yy)
            for (int xx = 0; xx < kWidth; ++xx) {
                const uint32_t m = mask[static_cast<size_t>(yy * kWidth + xx)];
                // Checked both ways: a full pixel outside the region fails just as a region pixel
                // that isn't full does.
                ASSERT_EQ(m == 255, expected.at<uint8_t>(yy, xx) == 255) << seed << " at " << xx << "," << yy;
                // A value between 0 and 255 may stand only directly left, right, above or below a
                // region pixel; a diagonal neighbour isn't enough. The picture's edges are tested
                // first so that the mask isn't read outside its rows and columns.
                if (m != 0 && m != 255) {
                    const bool touches = (xx > 0 && expected.at<uint8_t>(yy, xx - 1)) ||
                                         (xx + 1 < kWidth && expected.at<uint8_t>(yy, xx + 1)) ||
                                         (yy > 0 && expected.at<uint8_t>(yy - 1, xx)) ||
                                         (yy + 1 < kHeight && expected.at<uint8_t>(yy + 1, xx));
                    ASSERT_TRUE(touches) << seed << " graded at " << xx << "," << yy;
                }
            }
        ++compared;
    }
    EXPECT_EQ(compared, 12);
}

// A picture of a few flat patches with some noise, so that regions are
// neither single pixels nor the whole picture.
cv::Mat PatchPicture(unsigned seed)
{
    std::mt19937 random(seed);
    cv::Mat small(12, 16, CV_8UC3);
    // Each channel of a patch is 0, 60, 120 or 180.
    for (size_t i = 0; i < small.total() * 3; ++i)
        small.data[i] = static_cast<uint8_t>(random() % 4 * 60);
    cv::Mat picture;
    // Nearest-neighbour scaling makes each small pixel a flat patch of 10 by 10 without blended
    // edges.
    cv::resize(small, picture, cv::Size(kWidth, kHeight), 0, 0, cv::INTER_NEAREST);
    // Noise of 0 to 8 on each channel, so the highest value is 180 + 8 = 188.
    for (size_t i = 0; i < picture.total() * 3; ++i)
        picture.data[i] = static_cast<uint8_t>(std::min(255, picture.data[i] + static_cast<int>(random() % 9)));
    return picture;
}

TEST(FillsOpenCvTest, ToleranceFillFillsFloodFillsRegion)
{
    for (unsigned seed = 1; seed <= 16; ++seed) {
        std::mt19937 random(seed);
        // From 0 to 79, which covers the different cases: below 8 the noise can break up a patch,
        // from 8 on a patch holds together, and from 68 (a step of 60 plus 8 of noise) patches one
        // step apart always join.
        const int tolerance = static_cast<int>(random() % 80);
        const cv::Mat picture = PatchPicture(seed);
        const cv::Point start(static_cast<int>(random() % kWidth), static_cast<int>(random() % kHeight));
        // Alpha held at the seed's value takes no part; in every other
        // round the picture's first channel moves to alpha and the others
        // shift down, so a varying alpha limits the region too.
        const bool alphaVaries = seed % 2 == 0;
        cv::Mat channels[3];
        cv::split(picture, channels);
        ilImageRef image;
        if (alphaVaries) {
            std::vector<uint32_t> words(picture.total());
            // The constant 200 never differs from the seed, so the three picture channels alone
            // decide, one of them now in alpha. The expected region can still come from the
            // unshifted picture.
            for (size_t i = 0; i < words.size(); ++i)
                words[i] = uint32_t(200) | uint32_t(channels[1].data[i]) << 8 | uint32_t(channels[2].data[i]) << 16 |
                           uint32_t(channels[0].data[i]) << 24;
            image = NewSmartImage(4);
            WritePixels(image.get(), kWidth, kHeight, words);
        } else {
            image = ToSmartImage(picture, 255);
        }
        const cv::Mat expected = OpenCvRegion(picture.clone(), start, tolerance);

        // Reads back as 0xffff00ff. No source pixel has that value, since its first channel is at
        // most 188, or 200 in the shifted rounds, so a match means the fill wrote it.
        const kyColorRGBA magenta{1.0f, 0.0f, 1.0f, 1.0f};
        {
            // The block ends the fill first and then its cache, both before the pixels are read
            // back.
            PixelPageCache cache(image.get());
            FloodFillOperation fill(start.x, start.y, static_cast<float>(tolerance) / 255.0f, magenta, &cache, false);
            // The tolerance is handed over as a fraction and must come back as the same whole
            // number, or the two fills would be compared at different limits.
            ASSERT_EQ(fill.GetTolerance(), tolerance);
            // The last column and row are included in the bounds, hence the - 1.
            fill.Fill(start.x, start.y, 0, 0, kWidth - 1, kHeight - 1, false);
        }
        const std::vector<uint32_t> pixels = PixelsOf(image.get(), kWidth, kHeight);
        int filled = 0;
        for (int yy = 0; yy < kHeight; ++yy)
            for (int xx = 0; xx < kWidth; ++xx) {
                const bool ours = pixels[static_cast<size_t>(yy * kWidth + xx)] == 0xffff00ffu;
                ASSERT_EQ(ours, expected.at<uint8_t>(yy, xx) == 255)
                    << "seed " << seed << " tolerance " << tolerance << " at " << xx << "," << yy;
                filled += ours;
            }
        // The seed belongs to its own region, so a count of 0 would mean that two empty regions
        // had agreed.
        EXPECT_GT(filled, 0);
    }
}

}  // namespace
}  // namespace paintcore
