// The histogram of a picture, taken from a four-channel copy of it so that
// pictures of any kind and channel count give their pixels as 32-bit words.

#include "paintcore/layers/color_adjust/image_histogram.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

namespace paintcore {

ImageHistogram* PaintManager::ComputeImageHistogram(ilImage* image)
{
    if (!image)
        return nullptr;
    ilSize size;
    image->getSize(size);
    if (size.x < 1 || size.y < 1)
        return new ImageHistogram(nullptr, 0);
    // The copy is as large as the picture.
    if (!IsImageSizeAllowed(size.x, size.y))
        return nullptr;
    ilMBMemoryImg* pixels = new ilMBMemoryImg(ilSize(size.x, size.y, 1, 4), ilUInt8, ilInterleaved);
    ilImageRef hold(pixels);
    // Counts of a copy short of some pixels would pass for the picture's.
    if (pixels->copyRegion(0, 0, 0, size.x, size.y, 1, image, 0, 0, 0, nullptr, 1) != ilOK)
        return nullptr;
    return new ImageHistogram(static_cast<const uint32_t*>(pixels->getBuffer()), size_t(size.x) * size_t(size.y));
}

}  // namespace paintcore
