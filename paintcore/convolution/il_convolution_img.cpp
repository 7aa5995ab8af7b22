#include "paintcore/convolution/il_convolution_img.h"

#include "paintcore/convolution/fast_box_blur.h"
#include "paintcore/convolution/weighted_convolution.h"
#include "paintcore/memory/image/il_data_type.h"

#include <cstring>
#include <vector>

namespace paintcore {

const ilClassInfo ilConvolutionImg::classInfo = {"ilConvolutionImg", &ilMBMemoryImg::classInfo};

ilConvolutionImg::ilConvolutionImg(const ilSize& size, int type) : ilMBMemoryImg(size, type, ilInterleaved) {}

ilConvolutionImg::ilConvolutionImg(ilImage* source) : ilMBMemoryImg(source) {}

void ilConvolutionImg::Apply(const ConvolutionKernel& kernel)
{
    const int n = kernel.GetSize();
    auto* pixels = static_cast<uint8_t*>(getBuffer());
    const PixelPlane plane{getXsize(), getYsize(), getCsize()};
    if (!pixels || n < 1 || plane.width < 1 || plane.height < 1 || (plane.channels != 1 && plane.channels != 4))
        return;
    if (kernel.GetSharpness() == -1.0f) {
        // The blur writes every pixel and reads the source only in its
        // first pass.
        FastBoxBlurOnEveryCore(plane, pixels, pixels, n >> 1);
        return;
    }
    // The result starts as the source, so that pixels a weighted pass does
    // not compute keep their own values.
    std::vector<uint8_t> result(pixels, pixels + plane.Bytes());
    if (kernel.GetFixedWeights() && n > 2)
        ConvolveFixed(plane, pixels, result.data(), kernel.GetFixedWeights(), n);
    else if (kernel.GetWeights())
        ConvolveFloat(plane, pixels, result.data(), kernel.GetWeights(), n);
    std::memcpy(pixels, result.data(), result.size());
}

}  // namespace paintcore
