/*
 * Runs small images through ilConvolutionImg::Apply and compares the resulting bytes with values
 * worked out by hand or with the source. The kernel handed to Apply decides which pass runs:
 * sharpness -1 the box blur, weights that fit 16 bits the fixed-point pass, larger ones the float
 * pass. The helpers hold each image through an ilImageRef and cast back to the convolution class
 * to reach its pixels.
 */
#include "paintcore/convolution/il_convolution_img.h"
#include "paintcore/memory/image/il_data_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace paintcore {
namespace {

// A convolution image holding `bytes` (rows in buffer order), with one
// reference held by the returned holder.
ilImageRef MakeImage(int width, int height, int channels, const std::vector<uint8_t>& bytes)
{
    // The copy below takes its length from `bytes`, so that must not exceed width x height x
    // channels.
    auto* image = new ilConvolutionImg(ilSize(width, height, 1, channels), ilUInt8);
    ilImageRef hold(image);
    std::memcpy(image->getBuffer(), bytes.data(), bytes.size());
    return hold;
}

const uint8_t* PixelsOf(const ilImageRef& image)
{
    // The cast holds only for images made by MakeImage. The pointer leads into the image's own
    // buffer, so the holder must outlive it.
    return static_cast<uint8_t*>(static_cast<ilConvolutionImg*>(image.get())->getBuffer());
}

void Apply(const ilImageRef& image, const ConvolutionKernel& kernel)
{
    static_cast<ilConvolutionImg*>(image.get())->Apply(kernel);
}

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed)
{
    // The generator's sequence is fixed by the standard, so a seed gives the same bytes on every
    // run.
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random() & 0xff);
    return bytes;
}

TEST(ConvolutionImageTest, IdentifiesItsClass)
{
    ilConvolutionImg image(ilSize(2, 2, 1, 4), ilUInt8);
    EXPECT_STREQ(image.getClassName(), "Convolution Image");
    EXPECT_TRUE(image.isDerivedFrom(&ilMBMemoryImg::classInfo));
    EXPECT_TRUE(image.isDerivedFrom(&ilConvolutionImg::classInfo));
    EXPECT_EQ(image.getClassInfo()->parent, &ilMBMemoryImg::classInfo);
}

TEST(ConvolutionImageTest, FastBlurKeepsASinglePixelAndAUniformImage)
{
    // Samples beyond a line's ends count in neither sum nor divisor, so a mean of equal values is
    // that value even at radius 50, far wider than either image.
    for (int radius : {1, 2, 7, 50}) {
        ConvolutionKernel blur;
        blur.Init(-1.0f, static_cast<float>(radius), 1.0f / 3.0f);
        const ilImageRef one = MakeImage(1, 1, 4, {10, 200, 30, 255});
        Apply(one, blur);
        EXPECT_EQ(std::vector<uint8_t>(PixelsOf(one), PixelsOf(one) + 4), (std::vector<uint8_t>{10, 200, 30, 255}));

        const ilImageRef flat = MakeImage(9, 13, 1, std::vector<uint8_t>(9 * 13, 77));
        Apply(flat, blur);
        for (int i = 0; i < 9 * 13; ++i)
            ASSERT_EQ(PixelsOf(flat)[i], 77) << radius << " at " << i;
    }
}

TEST(ConvolutionImageTest, FastBlurSpreadsAPeakSymmetrically)
{
    std::vector<uint8_t> bytes(11 * 11, 0);
    bytes[5 * 11 + 5] = 255;
    const ilImageRef image = MakeImage(11, 11, 1, bytes);
    ConvolutionKernel blur;
    // Radius 2 gives half-widths 1, 1, 1 and 2, so the boxes hold 3 + 3 + 3 + 5 = 14 samples, the
    // centre four times. The row pass leaves 1020 / 14 = 72 there, the column pass 288 / 14 = 20.
    blur.Init(-1.0f, 2.0f, 1.0f / 3.0f);
    Apply(image, blur);
    const uint8_t* p = PixelsOf(image);
    // Row pass: 255 x 4 / 14 samples at the centre.
    EXPECT_EQ(p[5 * 11 + 5], (255u * 4 / 14) * 4 / 14);
    EXPECT_EQ(p[5 * 11 + 4], p[5 * 11 + 6]);
    EXPECT_EQ(p[4 * 11 + 5], p[6 * 11 + 5]);
    // Three columns from the peak is outside the widest box, which reaches two.
    EXPECT_EQ(p[5 * 11 + 8], 0);
}

TEST(ConvolutionImageTest, WeightedPassesLeaveTheEdgeBandAsTheSource)
{
    const std::vector<uint8_t> bytes = RandomBytes(8 * 6 * 4, 3);
    // Sharpness 1 gives a centre weight of about 1.64, which fits the fixed-point copy; 40 gives
    // about 26.7, which does not, so the two values cover both weighted passes.
    for (float sharpness : {1.0f, 40.0f}) {
        ConvolutionKernel sharpen;
        sharpen.Init(sharpness, 2.0f, 1.0f / 3.0f);
        const ilImageRef image = MakeImage(8, 6, 4, bytes);
        Apply(image, sharpen);
        const uint8_t* p = PixelsOf(image);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The 5x5 kernel fits entirely inside the image only at columns 2 to 5 and rows 2
                // to 3; those computed pixels are skipped.
                if (x >= 2 && y >= 2 && x < 6 && y < 4)
                    continue;
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(p[(y * 8 + x) * 4 + c], bytes[static_cast<size_t>((y * 8 + x) * 4 + c)]) << x << "," << y;
            }
        }
    }
}

TEST(ConvolutionImageTest, IdentityTableLeavesPixelsUnchanged)
{
    const float identity[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    for (int channels : {1, 4}) {
        const std::vector<uint8_t> bytes = RandomBytes(static_cast<size_t>(7 * 5 * channels), 9);
        const ilImageRef image = MakeImage(7, 5, channels, bytes);
        Apply(image, ConvolutionKernel(identity, 3));
        // 1.0 in fixed point is 2048: (p x 128 x 2048) >> 16 = 4p, and >> 2 gives p back.
        EXPECT_EQ(std::vector<uint8_t>(PixelsOf(image), PixelsOf(image) + bytes.size()), bytes) << channels;
    }
}

TEST(ConvolutionImageTest, FixedPointAccumulatorSaturatesInKernelOrder)
{
    // Three large positive terms first saturate; the negative row then pulls
    // the total below zero. In the other order the negative terms saturate
    // first and the total ends high.
    const float big = 15.9f;
    // 15.9 becomes 32563 in fixed point, so each positive term is (255 x 128 x 32563) >> 16 =
    // 16217 and each negative one -16218. Three positives reach 48651, past the 16-bit limit of
    // 32767, and taking 48654 from that limit ends at -15887.
    const float positiveFirst[9] = {big, big, big, -big, -big, -big, 0, 0, 0};
    const float negativeFirst[9] = {-big, -big, -big, big, big, big, 0, 0, 0};
    const ilImageRef a = MakeImage(3, 3, 4, std::vector<uint8_t>(36, 255));
    Apply(a, ConvolutionKernel(positiveFirst, 3));
    // Byte 16 is the first channel of the middle pixel, the only one whose 3x3 window lies inside
    // the image.
    EXPECT_EQ(PixelsOf(a)[16], 0);
    const ilImageRef b = MakeImage(3, 3, 4, std::vector<uint8_t>(36, 255));
    Apply(b, ConvolutionKernel(negativeFirst, 3));
    EXPECT_EQ(PixelsOf(b)[16], 255);

    // One channel sums in 32 bits: both orders agree (the total is -3).
    const ilImageRef c = MakeImage(3, 3, 1, std::vector<uint8_t>(9, 255));
    // The right shift rounds down, so each pair of opposite terms leaves 16217 - 16218 = -1. Three
    // pairs make the -3, which is stored as 0.
    Apply(c, ConvolutionKernel(negativeFirst, 3));
    EXPECT_EQ(PixelsOf(c)[4], 0);
}

}  // namespace
}  // namespace paintcore
