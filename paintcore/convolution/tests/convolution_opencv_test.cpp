// The convolution passes against OpenCV's filters on random images.

#include "paintcore/convolution/convolution_kernel.h"
#include "paintcore/convolution/fast_box_blur.h"
#include "paintcore/convolution/weighted_convolution.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace paintcore {
namespace {

// The fill treats the pixels as one unbroken run, which holds for a freshly allocated Mat. The
// same seed gives the same image on each run.
cv::Mat RandomImage(int width, int height, int channels, unsigned seed)
{
    cv::Mat image(height, width, CV_MAKETYPE(CV_8U, channels));
    std::mt19937 random(seed);
    for (size_t i = 0; i < image.total() * image.elemSize(); ++i)
        image.data[i] = static_cast<uint8_t>(random() & 0xff);
    return image;
}

// One pass of the fast blur along x (horizontal) or y: the sum of four
// unnormalised box filters with zero borders, divided (truncating) by the
// same sums over an image of ones.
cv::Mat FourBoxPass(const cv::Mat& source, const std::array<int, 4>& half, bool horizontal)
{
    // Floats hold these sums exactly: four boxes of at most 51 bytes stay under 4 * 51 * 255 =
    // 52020, far below 2^24.
    cv::Mat sums = cv::Mat::zeros(source.size(), CV_MAKETYPE(CV_32F, source.channels()));
    cv::Mat counts = cv::Mat::zeros(source.size(), CV_32F);
    const cv::Mat ones = cv::Mat::ones(source.size(), CV_32F);
    for (int w : half) {
        // A half width w covers the pixel and w neighbours on either side. With the normalising
        // flag off, boxFilter returns plain sums, and the zero border adds nothing to them.
        const cv::Size size = horizontal ? cv::Size(2 * w + 1, 1) : cv::Size(1, 2 * w + 1);
        cv::Mat box, boxCount;
        cv::boxFilter(source, box, CV_32F, size, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
        cv::boxFilter(ones, boxCount, CV_32F, size, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
        sums += box;
        counts += boxCount;
    }
    cv::Mat out(source.size(), source.type());
    const int channels = source.channels();
    for (int y = 0; y < source.rows; ++y)
        for (int x = 0; x < source.cols; ++x)
            for (int c = 0; c < channels; ++c) {
                // The count shrinks near the edges, so the mean is over pixels inside the image.
                // For half widths 1, 1, 1, 2 it is 3 + 3 + 3 + 5 = 14 inside and 2 + 2 + 2 + 3 = 9
                // at the first pixel of a long enough line.
                const auto sum = static_cast<uint32_t>(sums.ptr<float>(y)[x * channels + c]);
                const auto count = static_cast<uint32_t>(counts.ptr<float>(y)[x]);
                out.ptr<uint8_t>(y)[x * channels + c] = static_cast<uint8_t>(sum / count);
            }
    return out;
}

// The plane is described without a row stride, so the source must be a continuous Mat; a cropped
// view would be read wrongly.
cv::Mat Ours(const cv::Mat& source, int radius)
{
    cv::Mat out(source.size(), source.type());
    FastBoxBlur(PixelPlane{source.cols, source.rows, source.channels()}, source.data, out.data, radius);
    return out;
}

TEST(ConvolutionOpenCvTest, FastBlurIsTheSumOfFourBoxFiltersPerPass)
{
    unsigned seed = 1;
    for (int channels : {1, 4}) {
        // At radius 25 the widest box, 51 pixels, is larger than the 41 x 29 image, so windows are
        // cut at both ends at once.
        for (int radius : {1, 2, 3, 6, 10, 25}) {
            const cv::Mat source = RandomImage(41, 29, channels, seed++);
            const std::array<int, 4> half = FastBlurHalfWidths(radius);
            // The order matters: the first pass truncates to bytes before the second reads them,
            // so swapping the two could change results that are compared exactly.
            const cv::Mat expected = FourBoxPass(FourBoxPass(source, half, true), half, false);
            const cv::Mat ours = Ours(source, radius);
            EXPECT_EQ(cv::norm(ours, expected, cv::NORM_INF), 0.0) << channels << " channels, R " << radius;
        }
    }
}

TEST(ConvolutionOpenCvTest, FloatPassIsCorrelationLikeFilter2D)
{
    // An asymmetric table shows the orientation; the large centre keeps the
    // kernel off the fixed-point path.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> spread(-0.5f, 0.5f);
    for (int n : {3, 5}) {
        std::vector<float> table(static_cast<size_t>(n * n));
        for (float& w : table)
            w = spread(random);
        table[static_cast<size_t>(n * n / 2)] = 20.0f;
        // A mirrored kernel would move this corner weight to the opposite corner. It also brings
        // the sum of the weights near 0.5 instead of 20, where most pixels would clamp to 255.
        table[0] = -19.5f;
        const ConvolutionKernel kernel(table.data(), n);
        ASSERT_EQ(kernel.GetFixedWeights(), nullptr);
        for (int channels : {1, 4}) {
            const cv::Mat source = RandomImage(23, 17, channels, static_cast<unsigned>(n * 10 + channels));
            // ConvolveFloat leaves the band along the edges unwritten, so the clone gives it
            // defined bytes; the comparison below skips it, since filter2D makes up pixels beyond
            // the border there.
            cv::Mat ours = source.clone();
            ConvolveFloat(PixelPlane{source.cols, source.rows, channels}, source.data, ours.data, table.data(), n);
            cv::Mat reference;
            // The float output keeps values below 0 and above 255, so the clamp and truncation can
            // be applied below just as ConvolveFloat does.
            cv::filter2D(source, reference, CV_32F, cv::Mat(n, n, CV_32F, table.data()));
            const int h = n / 2;
            for (int y = h; y < source.rows - h; ++y)
                for (int x = h; x < source.cols - h; ++x)
                    for (int c = 0; c < channels; ++c) {
                        const float r = reference.ptr<float>(y)[x * channels + c];
                        const int expected = r <= 0.0f ? 0 : r >= 255.0f ? 255 : static_cast<int>(r);
                        // Float sums added in another order may fall on either side of a whole
                        // number: 99.9999 truncates to 99, 100.0001 to 100.
                        ASSERT_LE(std::abs(ours.ptr<uint8_t>(y)[x * channels + c] - expected), 1)
                            << n << " " << x << "," << y << "," << c;
                    }
        }
    }
}

TEST(ConvolutionOpenCvTest, FastBlurStaysCloseToAGaussianOfSigmaRThirds)
{
    for (int radius : {3, 6, 12, 24}) {
        const cv::Mat source = RandomImage(160, 120, 4, static_cast<unsigned>(radius));
        cv::Mat smooth;
        // Random noise blurs to almost flat; a smooth picture shows the shape.
        cv::GaussianBlur(source, smooth, cv::Size(0, 0), 8.0);
        cv::Mat gaussian;
        const double sigma = radius / 3.0;
        // The Gaussian window spans the same 2R + 1 pixels as the widest box: for R = 6, 13 pixels
        // with sigma 2.
        cv::GaussianBlur(smooth, gaussian, cv::Size(2 * radius + 1, 2 * radius + 1), sigma, sigma,
                         cv::BORDER_REFLECT101);
        const cv::Mat ours = Ours(smooth, radius);
        // The edges differ by design (ours renormalises, OpenCV reflects).
        const cv::Rect inside(radius, radius, source.cols - 2 * radius, source.rows - 2 * radius);
        const double worst = cv::norm(ours(inside), gaussian(inside), cv::NORM_INF);
        // NORM_L1 adds up the differences of all four channels, hence the division by four times
        // the area.
        const double mean =
            cv::norm(ours(inside), gaussian(inside), cv::NORM_L1) / static_cast<double>(inside.area() * 4);
        std::printf("R %d: largest difference %.0f, mean %.3f\n", radius, worst, mean);
        // Measured: at most 3 apart, about 1 on average (each pass truncates,
        // so the box blur sits about half a level low per pass).
        EXPECT_LE(worst, 4.0) << radius;
        EXPECT_LE(mean, 1.5) << radius;
    }
}

}  // namespace
}  // namespace paintcore
