#include "paintcore/stamps/resample_image.h"

#include "paintcore/memory/image/il_data_type.h"

namespace paintcore {

ilMBMemoryImg* ResampleImage(ilImage* image, float sx, float sy)
{
    const int w = image->getWidth();
    const int h = image->getHeight();
    const int channels = image->getCsize();

    // The placement draws only from its own pixels, so the source is first
    // copied into a picture of 8-bit bytes.
    auto& source = *new ilMBMemoryImg(ilSize(w, h, 1, channels), ilUInt8, ilInterleaved);
    const ilImageRef released(&source);
    source.minifyFilter = ilFilterBilinear;
    source.magnifyFilter = ilFilterBilinear;
    if (source.copyRegion(0, 0, 0, w, h, 1, image, 0, 0, 0, nullptr, 1) != ilOK)
        return nullptr;

    source.setDrawScale(sx, sy);
    int width = 0, height = 0, x = 0, y = 0;
    source.getTransformedBounds(0, 0, static_cast<float>(w), static_cast<float>(h), width, height, x, y);

    auto* result = new ilMBMemoryImg(ilSize(width, height, 1, channels), ilUInt8, ilInterleaved);
    result->ref();
    if (source.resampleTransformed(0, 0, static_cast<float>(w), static_cast<float>(h), result->getBuffer(), width,
                                   height) != ilOK) {
        result->unref();
        return nullptr;
    }
    return result;
}

}  // namespace paintcore
