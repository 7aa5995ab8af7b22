// Fuzz target: sizes as a picture file may state them (any 32-bit value)
// fitted into any box, and a small picture of mutated pixels fitted and
// scaled to mutated sizes, as the gallery makes its thumbnails.
#include "gallery/browser/fit_image_to_box.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstddef>
#include <cstdint>

namespace {

std::int32_t wordAt(const std::uint8_t* data, std::size_t size, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = at; i < at + 4; ++i)
        v = v << 8 | (i < size ? data[i] : 0u);
    return std::int32_t(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int width = 0, height = 0;
    fittedSize(wordAt(data, size, 0), wordAt(data, size, 4), wordAt(data, size, 8), width, height);

    // A picture of at most 64 x 64 from the bytes after the sizes, fitted
    // into a box of at most 256 and scaled to at most 256 x 256.
    const int w = 1 + (size > 12 ? data[12] % 64 : 0), h = 1 + (size > 13 ? data[13] % 64 : 0);
    const int box = size > 14 ? data[14] : 128;
    const int toW = size > 15 ? data[15] : 32, toH = size > 16 ? data[16] : 32;
    ilImageRef picture(new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved));
    if (auto* words = static_cast<std::uint32_t*>(static_cast<ilMBMemoryImg*>(picture.get())->getBuffer()))
        for (int i = 0; i < w * h; ++i)
            words[i] = std::uint32_t(wordAt(data, size, 17 + 4 * std::size_t(i)));
    fitImageToBox(picture.get(), box);
    scaleImageTo(picture.get(), toW, toH);
    return 0;
}
