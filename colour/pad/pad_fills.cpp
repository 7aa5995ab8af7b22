#include "colour/pad/pad_fills.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"

#include <algorithm>
#include <vector>

ilImageRef alphaMask(ilImage* image)
{
    if (!image)
        return ilImageRef();
    const int w = image->getWidth(), h = image->getHeight();
    ilImageRef mask(new ilMBMemoryImg(ilSize(w, h, 1, 1), ilUInt8, ilInterleaved));
    std::vector<uint8_t> alpha(std::size_t(w) * std::size_t(h), 0);
    if (image->getCsize() == 1) {
        image->readTileBox(0, 0, 0, w, h, 1, alpha.data());
    } else if (image->getCsize() == 4) {
        std::vector<uint32_t> words(alpha.size());
        image->readTileBox(0, 0, 0, w, h, 1, words.data());
        for (std::size_t i = 0; i < words.size(); ++i)
            alpha[i] = uint8_t(words[i] >> 24);
    }
    mask->writeTileBox(0, 0, 0, w, h, 1, alpha.data());
    return mask;
}

ilImageRef blankImageLike(ilImage* mask)
{
    if (!mask)
        return ilImageRef();
    ilImageRef image(new ilMBMemoryImg(ilSize(mask->getWidth(), mask->getHeight(), 1, 4), ilUInt8, ilInterleaved));
    clearImage(image.get());
    return image;
}

void clearImage(ilImage* target)
{
    if (!target)
        return;
    const uint32_t clear = 0;
    target->fillTile(0, 0, 0, target->getWidth(), target->getHeight(), 1, &clear);
}

void fillMasked(ilImage* target, ilImage* mask, const kyColorRGBA& colour)
{
    if (!target)
        return;
    // Our pixel words already hold red in the low byte: no channel exchange.
    kyColorRGBA premultiplied(colour.r * colour.a, colour.g * colour.a, colour.b * colour.a, colour.a);
    uint32_t word = 0;
    premultiplied.toPackedRGBA(&word);
    target->fillTile(0, 0, 0, target->getWidth(), target->getHeight(), 1, &word);
    applyMask(target, mask);
}

void applyMask(ilImage* target, ilImage* mask)
{
    if (!target || !mask)
        return;
    const int w = std::min(target->getWidth(), mask->getWidth());
    const int h = std::min(target->getHeight(), mask->getHeight());
    if (w <= 0 || h <= 0)
        return;
    std::vector<uint32_t> words(std::size_t(w) * std::size_t(h));
    std::vector<uint8_t> coverage(words.size());
    target->readTileBox(0, 0, 0, w, h, 1, words.data());
    mask->readTileBox(0, 0, 0, w, h, 1, coverage.data());
    for (std::size_t i = 0; i < words.size(); ++i) {
        uint32_t kept = 0;
        for (int shift = 0; shift < 32; shift += 8)
            kept |= ((((words[i] >> shift) & 0xFF) * coverage[i] + 127) / 255) << shift;
        words[i] = kept;
    }
    target->writeTileBox(0, 0, 0, w, h, 1, words.data());
}

void blendOver(ilImage* target, ilImage* source, int x, int y)
{
    if (!target || !source)
        return;
    paintcore::ImageBlender blender(target);
    blender.SetBlendType(paintcore::ImageBlender::Over);
    blender.Blend(x, y, source->getWidth(), source->getHeight(), source, 0, 0, nullptr);
}
