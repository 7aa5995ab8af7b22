/*
 * Works out the area an overlay covers and makes the dimmed copy that stands in for a picture at
 * partial opacity.
 */
#include "canvas/view/overlay_item.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstddef>
#include <cstdint>

ilTile ZnOverlayItem::bounds() const
{
    if (box.nx > 0 && box.ny > 0)
        return box;
    if (!image)
        return ilTile(0, 0, 0, 0, 0, 0);
    return ilTile(x, y, 0, image->getXsize(), image->getYsize(), 1);
}

// The pixels are handled as 32-bit words, so the image must have four 8-bit channels.
ilImageRef makeFadedCopy(ilImage* image, float opacity)
{
    if (!image || opacity > kOverlayOpaque || opacity < kOverlayInvisible)
        return ilImageRef();
    ilImageRef copy(new ilMBMemoryImg(image));
    auto* words = static_cast<std::uint32_t*>(static_cast<ilMBMemoryImg*>(copy.get())->getBuffer());
    // Opacity 0.5 gives 142.5, cut to 142.
    const std::uint32_t alpha = static_cast<std::uint32_t>(opacity * 225.0f + 30.0f) & 0xFF;
    const std::size_t count = std::size_t(copy->getXsize()) * std::size_t(copy->getYsize());
    // Premultiplied: every channel, alpha included, scales alike.
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t scaled = 0;
        // Adding 127 before dividing rounds to nearest: with alpha 142, a channel of 128 becomes
        // 18303 / 255 = 71.
        for (int shift = 0; shift < 32; shift += 8)
            scaled |= ((((words[i] >> shift) & 0xFF) * alpha + 127) / 255) << shift;
        words[i] = scaled;
    }
    return copy;
}
