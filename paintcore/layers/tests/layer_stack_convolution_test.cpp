/*
 * Runs the stack's convolution over a small two-tone square and reads pixels back to see how far
 * the change reaches. The host is declared before the stack, so it exists when the stack is built
 * and outlives it. Positive sharpness must change nothing outside the square, while negative
 * sharpness must also spill into the clear pixels around it. The handle picks the layer, whichever
 * one is current, and a layer without paint stays clear.
 */
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

class LayerStackConvolutionTest : public ::testing::Test {
protected:
    FakePaintCoreHost host;
    LayerStack stack{nullptr, 0};

    // A layer with a grey square over (20, 16, 10, 10) and a lighter half.
    Layer* AddSquare()
    {
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        Layer* layer = stack.GetCurrentLayer();
        // The next fill overwrites columns 25 to 29, which leaves a step between x = 24 and x = 25
        // for the kernel to act on.
        FillBoxWith(layer->GetColorImage(), ilTile(20, 16, 0, 10, 10, 1), 0xff606060u);
        FillBoxWith(layer->GetColorImage(), ilTile(25, 16, 0, 5, 10, 1), 0xffa0a0a0u);
        return layer;
    }

    static ConvolutionKernel Kernel(float sharpness, float radius)
    {
        ConvolutionKernel kernel;
        kernel.Init(sharpness, radius, 0.33333334f);
        return kernel;
    }
};

TEST_F(LayerStackConvolutionTest, SharpeningChangesOnlyPixelsInsideTheBounds)
{
    Layer* layer = AddSquare();
    ilImage* image = layer->GetColorImage();
    // The window leaves 10 pixels around the square on each side. Entry y * 30 + x is canvas pixel
    // (x + 10, y + 6).
    const std::vector<uint32_t> before = PixelsOf(image, ilTile(10, 6, 0, 30, 30, 1));
    stack.ApplyConvolution(Kernel(1.0f, 2.0f), layer->GetHandle());
    EXPECT_NE(PixelAt(image, 24, 20), 0xff606060u);
    EXPECT_NE(PixelAt(image, 25, 20), 0xffa0a0a0u);
    const std::vector<uint32_t> after = PixelsOf(image, ilTile(10, 6, 0, 30, 30, 1));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool inside = x + 10 >= 20 && x + 10 < 30 && y + 6 >= 16 && y + 6 < 26;
            if (!inside) {
                ASSERT_EQ(after[size_t(y * 30 + x)], before[size_t(y * 30 + x)]) << x + 10 << "," << y + 6;
            }
        }
    }
    EXPECT_EQ(stack.GetConvolutionKernel().GetSize(), 5);
}

TEST_F(LayerStackConvolutionTest, BlurringAlsoWritesTheBandAroundTheBounds)
{
    Layer* layer = AddSquare();
    ilImage* image = layer->GetColorImage();
    stack.ApplyConvolution(Kernel(-1.0f, 2.0f), layer->GetHandle());
    EXPECT_NE(PixelAt(image, 19, 20), 0u);
    EXPECT_NE(PixelAt(image, 30, 20), 0u);
    EXPECT_NE(PixelAt(image, 20, 20), 0xff606060u);
    // With radius 2, x = 22 reads columns 20 to 24, all the same grey, so it keeps its value. In
    // the same way x = 17 reads no further than column 19 and stays clear.
    EXPECT_EQ(PixelAt(image, 22, 20), 0xff606060u);
    EXPECT_EQ(PixelAt(image, 17, 20), 0u);
}

TEST_F(LayerStackConvolutionTest, TheLayerTheHandleNamesIsConvolvedNotTheCurrentOne)
{
    Layer* named = AddSquare();
    Layer* current = AddSquare();
    ASSERT_EQ(stack.GetCurrentLayer(), current);
    for (float sharpness : {1.0f, -1.0f}) {
        const std::vector<uint32_t> before = PixelsOf(current->GetColorImage(), ilTile(10, 6, 0, 30, 30, 1));
        // Read anew in each pass, because the blur starts from the layer the sharpening has
        // already changed.
        const uint32_t edge = PixelAt(named->GetColorImage(), 24, 20);
        stack.ApplyConvolution(Kernel(sharpness, 2.0f), named->GetHandle());
        EXPECT_NE(PixelAt(named->GetColorImage(), 24, 20), edge) << sharpness;
        EXPECT_EQ(PixelsOf(current->GetColorImage(), ilTile(10, 6, 0, 30, 30, 1)), before) << sharpness;
    }
}

TEST_F(LayerStackConvolutionTest, AnEmptyLayerIsLeftAlone)
{
    stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
    Layer* layer = stack.GetCurrentLayer();
    stack.ApplyConvolution(Kernel(-1.0f, 3.0f), layer->GetHandle());
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 10, 10), 0u);
    EXPECT_FALSE(stack.GetPresentThroughHost());
}

}  // namespace
}  // namespace paintcore
