#pragma once

// A scratch in-memory image whose pixels are replaced by their convolution
// with a kernel. Its user copies the pixels to treat into it, applies a kernel
// once or more and reads the result back.

#include "paintcore/convolution/convolution_kernel.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

namespace paintcore {

class ilConvolutionImg : public ilMBMemoryImg {
public:
    // width x height x depth with `channels` (1 or 4) samples of `type`.
    ilConvolutionImg(const ilSize& size, int type);
    explicit ilConvolutionImg(ilImage* source);

    static const ilClassInfo classInfo;
    const ilClassInfo* getClassInfo() const override { return &classInfo; }
    const char* getClassName() const override { return "Convolution Image"; }

    // Convolves the pixels with the kernel in place: the fast box blur for a
    // blur kernel (sharpness -1), else the fixed-point pass when the kernel
    // has fixed-point weights and is wider than 1, else the float pass. The
    // weighted passes leave the band along the edges as it was.
    void Apply(const ConvolutionKernel& kernel);
};

}  // namespace paintcore
