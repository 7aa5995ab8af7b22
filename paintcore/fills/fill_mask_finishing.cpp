// Deciding whether a grown fill mask can be used as it is. A mask grown over
// a noisy image is full of isolated specks and holes; then the fill falls
// back to a basic fill: only the pixels within the tolerance stay, the
// stair-steps of their hard edge get linear ramps and the result is blurred
// slightly.

#include "paintcore/convolution/convolution_kernel.h"
#include "paintcore/convolution/il_convolution_img.h"
#include "paintcore/fills/sketch_flood_fill.h"
#include "paintcore/memory/image/il_data_type.h"

#include <cstdio>
#include <cstdlib>

namespace paintcore {
namespace {

constexpr int kMostSpikes = 40;
constexpr float kBlurRadius = 1.5f;
constexpr float kBlurSigma = 0.33333334f;

bool IsSpike(int a, int b, int c) { return std::abs(b - c) > 128 && std::abs(b - a) > 128; }

}  // namespace

bool SketchFloodFillOperation::IsMaskClean()
{
    if (forceBasicFill)
        return false;
    int spikes = 0;
    for (int32_t y = filledTop; y < filledBottom; ++y) {
        int a = 0;
        int b = *maskCache->Pixel(filledLeft, y);
        for (int32_t x = filledLeft + 1; x <= filledRight; ++x) {
            const int c = *maskCache->NextRight();
            if (IsSpike(a, b, c) && ++spikes > kMostSpikes)
                return false;
            a = b;
            b = c;
        }
    }
    for (int32_t x = filledLeft; x < filledRight; ++x) {
        int a = 0;
        int b = *maskCache->Pixel(x, filledTop);
        for (int32_t y = filledTop + 1; y <= filledBottom; ++y) {
            const int c = *maskCache->Pixel(x, y);
            if (IsSpike(a, b, c) && ++spikes > kMostSpikes)
                return false;
            a = b;
            b = c;
        }
    }
    return true;
}

void SketchFloodFillOperation::ClearFringe()
{
    for (int32_t y = filledTop; y <= filledBottom; ++y)
        for (int32_t x = filledLeft; x <= filledRight; ++x) {
            uint8_t* m = maskCache->Pixel(x, y);
            if (*m == 0)
                continue;
            if (DistanceOf(sourceCache->Pixel(x, y)) > tolerance)
                *m = 0;
        }
}

void SketchFloodFillOperation::FinishMask()
{
    if (IsMaskClean())
        return;
    std::printf("Reverting to BasicFill!\n");
    std::fflush(stdout);
    ClearFringe();
    const ilTile box = GetFilledBox();
    maskCache->SmoothMaskEdges(1, box);
    maskCache->ReleaseAll();
    sourceCache->ReleaseAll();
    if (box.empty())
        return;

    ilConvolutionImg* blurred = new ilConvolutionImg(ilSize(box.nx, box.ny, 1, 1), ilUInt8);
    ilImageRef hold(blurred);
    blurred->copyRegion(0, 0, 0, box.nx, box.ny, 1, mask.get(), box.x, box.y, 0, nullptr, 1);
    ConvolutionKernel kernel;
    kernel.Init(-1.0f, kBlurRadius, kBlurSigma);
    blurred->Apply(kernel);
    mask->copyRegion(box.x, box.y, 0, box.nx, box.ny, 1, blurred, 0, 0, 0, nullptr, 1);
}

}  // namespace paintcore
