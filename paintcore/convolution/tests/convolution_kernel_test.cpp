/*
 * Checks how a ConvolutionKernel turns sharpness, radius and sigma into a square of weights, and
 * when those weights also get a 16-bit copy scaled by 2048. A kernel is either built by Init or
 * taken from a caller's table, and the last tests follow a copied table through the setters, which
 * rebuild it from its parameters, to Clear. SumOf and IsIdentity walk the weights as one run of
 * GetSize() squared floats, so they serve both kinds.
 */
#include "paintcore/convolution/convolution_kernel.h"
#include "paintcore/convolution/fast_box_blur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace paintcore {
namespace {

float SumOf(const ConvolutionKernel& kernel)
{
    float sum = 0.0f;
    for (int i = 0; i < kernel.GetSize() * kernel.GetSize(); ++i)
        sum += kernel.GetWeights()[i];
    return sum;
}

bool IsIdentity(const ConvolutionKernel& kernel)
{
    const int n = kernel.GetSize();
    // For an odd n the centre is at n * n / 2: index 12 of 25 for n = 5, index 0 for n = 1. An
    // empty kernel passes too, so callers that care check the size as well.
    for (int i = 0; i < n * n; ++i)
        if (kernel.GetWeights()[i] != (i == n * n / 2 ? 1.0f : 0.0f))
            return false;
    return true;
}

TEST(ConvolutionKernelTest, BlurIsANormalisedGaussianWithFourBoxWidths)
{
    ConvolutionKernel kernel;
    kernel.Init(-1.0f, 2.0f, 1.0f / 3.0f);
    ASSERT_EQ(kernel.GetSize(), 5);
    EXPECT_TRUE(kernel.IsBuilt());
    EXPECT_NEAR(SumOf(kernel), 1.0f, 1e-6f);
    const float* w = kernel.GetWeights();
    EXPECT_GT(w[12], w[13]);
    EXPECT_EQ(w[13], w[11]);
    EXPECT_EQ(w[7], w[13]);
    // The last half width is the radius itself. Half widths 1, 1, 1, 2 stand for boxes 3, 3, 3 and
    // 5 pixels wide.
    EXPECT_EQ(FastBlurHalfWidths(2), (std::array<int, 4>{1, 1, 1, 2}));
    EXPECT_EQ(FastBlurHalfWidths(10), (std::array<int, 4>{3, 5, 7, 10}));
}

TEST(ConvolutionKernelTest, SharpeningAddsTheCentreAndSubtractsTheGaussian)
{
    ConvolutionKernel kernel;
    kernel.Init(1.0f, 2.0f, 1.0f / 3.0f);
    ASSERT_EQ(kernel.GetSize(), 5);
    EXPECT_NEAR(SumOf(kernel), 1.0f, 1e-6f);
    ConvolutionKernel blur;
    blur.Init(-1.0f, 2.0f, 1.0f / 3.0f);
    // Sharpness 1 gives twice the identity less the Gaussian: the sum is 2 - 1 = 1, the centre 2 -
    // share, and the other weights are negated Gaussian weights, hence below zero.
    const float share = blur.GetWeights()[12];
    EXPECT_NEAR(kernel.GetWeights()[12], 2.0f - share, 1e-6f);
    for (int i = 0; i < 25; ++i) {
        if (i != 12) {
            EXPECT_LT(kernel.GetWeights()[i], 0.0f) << i;
        }
    }
    ASSERT_NE(kernel.GetFixedWeights(), nullptr);
    EXPECT_EQ(kernel.GetFixedWeights()[12], static_cast<int16_t>(std::trunc(kernel.GetWeights()[12] * 2048.0f)));
    // A corner weight is negative, so this shows rounding toward zero rather than down.
    EXPECT_EQ(kernel.GetFixedWeights()[0], static_cast<int16_t>(std::trunc(kernel.GetWeights()[0] * 2048.0f)));
}

TEST(ConvolutionKernelTest, IdentityCases)
{
    struct Case {
        float sharpness, radius, sigma;
        int size;
    };
    // Zero sharpness or a zero sigma keeps the size the radius asks for (3.7 gives 2 * 3 + 1 = 7),
    // while a radius under 1 leaves a single weight of 1 whatever the sharpness.
    const Case cases[] = {
        {1.0f, 0.0f, 0.3f, 1},  {0.0f, 3.7f, 0.3f, 7}, {5.0f, 0.9f, 0.3f, 1},
        {-1.0f, 0.9f, 0.3f, 1}, {1.0f, 2.0f, 0.0f, 5}, {1.0f, -4.0f, 0.3f, 1},
    };
    for (const Case& c : cases) {
        ConvolutionKernel kernel;
        kernel.Init(c.sharpness, c.radius, c.sigma);
        EXPECT_EQ(kernel.GetSize(), c.size) << c.sharpness << " " << c.radius;
        EXPECT_TRUE(IsIdentity(kernel)) << c.sharpness << " " << c.radius << " " << c.sigma;
    }
    ConvolutionKernel raised;
    raised.Init(1.0f, -4.0f, -1.0f);
    EXPECT_EQ(raised.GetRadius(), 0.0f);
    EXPECT_EQ(raised.GetSigma(), 0.00001f);
}

TEST(ConvolutionKernelTest, LargeWeightsHaveNoFixedPointCopy)
{
    ConvolutionKernel kernel;
    kernel.Init(30.0f, 3.0f, 1.0f / 3.0f);
    // 16 * 2048 = 32768 is one more than an int16_t holds.
    ASSERT_GE(kernel.GetWeights()[kernel.GetSize() * kernel.GetSize() / 2], 16.0f);
    EXPECT_EQ(kernel.GetFixedWeights(), nullptr);

    // 15.9995 * 2048 is about 32766.98 and truncates to 32766; 15.99952 * 2048 is about 32767.02,
    // past the limit, and the limit holds for negative weights too.
    const float table[9] = {0, 0, 0, 0, 15.9995f, 0, 0, 0, 0};
    const ConvolutionKernel fits(table, 3);
    ASSERT_NE(fits.GetFixedWeights(), nullptr);
    EXPECT_EQ(fits.GetFixedWeights()[4], 32766);
    const float over[9] = {0, 0, 0, 0, -15.99952f, 0, 0, 0, 0};
    EXPECT_EQ(ConvolutionKernel(over, 3).GetFixedWeights(), nullptr);
}

TEST(ConvolutionKernelTest, TableKernelsCopiesAndSetters)
{
    const float table[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ConvolutionKernel kernel(table, 3);
    EXPECT_FALSE(kernel.IsBuilt());
    EXPECT_EQ(kernel.GetSharpness(), 0.5f);
    EXPECT_EQ(kernel.GetRadius(), 1.5f);
    EXPECT_EQ(kernel.GetSigma(), 0.33333334f);
    ConvolutionKernel copy(kernel);
    EXPECT_NE(copy.GetWeights(), kernel.GetWeights());
    float out[9] = {};
    copy.CopyWeights(out);
    EXPECT_EQ(out[8], 9.0f);
    EXPECT_EQ(copy.GetFixedWeights()[8], 9 * 2048);

    // Setting a parameter drops the table and builds weights from the stored sharpness and sigma,
    // so the sum goes from 45 to 1.
    copy.SetRadius(1.0f);
    EXPECT_TRUE(copy.IsBuilt());
    EXPECT_EQ(copy.GetSize(), 3);
    EXPECT_NEAR(SumOf(copy), 1.0f, 1e-6f);
    copy.SetSharpness(0.0f);
    EXPECT_TRUE(IsIdentity(copy));
    copy.Clear();
    EXPECT_EQ(copy.GetSize(), 0);
    EXPECT_EQ(copy.GetWeights(), nullptr);
    EXPECT_EQ(copy.GetFixedWeights(), nullptr);
}

TEST(ConvolutionKernelTest, DumpOfTheThreeByThreeIdentity)
{
    ConvolutionKernel kernel;
    kernel.Init(0.0f, 1.0f, 0.33333334f);
    testing::internal::CaptureStdout();
    kernel.Dump();
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text,
              "Sharpness = 0.000000, radius = 1.000000, sigma = 0.333333, Size = 3x3\n"
              " 0.000000 0.000000 0.000000\n"
              " 0.000000  1.000000 0.000000\n"
              " 0.000000 0.000000 0.000000\n"
              "\n");
}

}  // namespace
}  // namespace paintcore
