#include "tools/selection/render_transformed.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstdint>
#include <vector>

int copyQuality(const paintcore::ViewTransform& transform)
{
    if (transform.scaleX == 1.0f && transform.scaleY == 1.0f && transform.rotation == 0.0f)
        return 0;
    for (float scale : {transform.scaleX, transform.scaleY})
        if (scale > 2.0f || scale < 0.5f)
            return 2;
    return 1;
}

ilImageRef renderTransformed(ilMBMemoryImg* image, const paintcore::ViewTransform& transform, int quality)
{
    image->minifyFilter = quality;
    image->magnifyFilter = quality;
    image->setDrawTransform(transform.scaleX, transform.scaleY, transform.rotation, 0.0f, 0.0f);
    const int w = image->getWidth(), h = image->getHeight();
    int outW = 0, outH = 0, outX = 0, outY = 0;
    image->getTransformedBounds(0.0f, 0.0f, float(w), float(h), outW, outH, outX, outY);
    const int channels = image->getCsize();
    auto* rendered =
        new ilMBMemoryImg(ilSize(outW > 0 ? outW : 1, outH > 0 ? outH : 1, 1, channels), ilUInt8, ilInterleaved);
    ilImageRef result(rendered);
    if (outW <= 0 || outH <= 0)
        return result;
    // The drawn bounds' corner is the new picture's corner.
    std::vector<std::uint8_t> pixels(std::size_t(outW) * std::size_t(outH) * std::size_t(channels), 0);
    const ilTile whole(0, 0, 0, outW, outH, 1);
    if (image->resampleRect(0.0f, 0.0f, float(w), float(h), pixels.data(), 0, 0, outW, outH) != 0 ||
        rendered->writeTile(whole, pixels.data(), whole) != 0)
        return ilImageRef();
    return result;
}
