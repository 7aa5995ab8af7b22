/*
 * Pictures are read into vectors of bytes or 32-bit words, changed pixel by pixel and written back
 * in one call. Colour words are premultiplied, with red in the low byte and alpha in the top one,
 * so masking scales all four bytes by the same coverage. The masking steps pair two pictures only
 * over the box they share from the origin. Null pictures end in an early return or a null
 * reference.
 */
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
    // Written back for every channel count, so the mask never shows what its new memory held. The
    // sizes are widened before the multiplication so that the product cannot overflow an int.
    std::vector<uint8_t> alpha(std::size_t(w) * std::size_t(h), 0);
    if (image->getCsize() == 1) {
        image->readTileBox(0, 0, 0, w, h, 1, alpha.data());
    } else if (image->getCsize() == 4) {
        std::vector<uint32_t> words(alpha.size());
        image->readTileBox(0, 0, 0, w, h, 1, words.data());
        // Alpha is the top byte: the word 0x80402010 gives a coverage of 128.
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

namespace {

// round(value / 255) for value in 0 .. 255 * 255.
inline uint32_t div255(uint32_t value)
{
    // For 128 * 128 = 16384 the sum is 16512, and (16512 + 64) >> 8 gives 64, the rounded value of
    // 64.25. The top value 65025 gives exactly 255, so full coverage leaves a channel unchanged.
    value += 128;
    return (value + (value >> 8)) >> 8;
}

// The pixel word scaled channel by channel by each coverage 0 .. 255.
void scaledWords(uint32_t word, uint32_t table[256])
{
    // The word 0xFF0000FF at coverage 128 becomes 0x80000080; entry 0 is clear and entry 255 is
    // the word itself.
    for (uint32_t coverage = 0; coverage < 256; ++coverage) {
        uint32_t kept = 0;
        for (int shift = 0; shift < 32; shift += 8)
            kept |= div255(((word >> shift) & 0xFF) * coverage) << shift;
        table[coverage] = kept;
    }
}

// The common box of target and mask, or false when it is empty.
bool commonBox(ilImage* target, ilImage* mask, int* w, int* h)
{
    *w = std::min(target->getWidth(), mask->getWidth());
    *h = std::min(target->getHeight(), mask->getHeight());
    return *w > 0 && *h > 0;
}

}  // namespace

void fillMasked(ilImage* target, ilImage* mask, const kyColorRGBA& colour)
{
    if (!target)
        return;
    // Our pixel words already hold red in the low byte: no channel exchange.
    kyColorRGBA premultiplied(colour.r * colour.a, colour.g * colour.a, colour.b * colour.a, colour.a);
    uint32_t word = 0;
    premultiplied.toPackedRGBA(&word);
    int w = 0, h = 0;
    // A null mask stops the test early and leaves a plain fill. When the mask reaches over the
    // whole target the fill is skipped, since the write at the end replaces every pixel.
    const bool masked = mask && commonBox(target, mask, &w, &h);
    // Outside the mask's box the colour stays as it is.
    if (!masked || w < target->getWidth() || h < target->getHeight())
        target->fillTile(0, 0, 0, target->getWidth(), target->getHeight(), 1, &word);
    if (!masked)
        return;
    // A solid colour kept inside the mask: one scaled word per coverage.
    uint32_t table[256];
    scaledWords(word, table);
    std::vector<uint8_t> coverage(std::size_t(w) * std::size_t(h));
    std::vector<uint32_t> words(coverage.size());
    mask->readTileBox(0, 0, 0, w, h, 1, coverage.data());
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = table[coverage[i]];
    target->writeTileBox(0, 0, 0, w, h, 1, words.data());
}

void applyMask(ilImage* target, ilImage* mask)
{
    int w = 0, h = 0;
    // Target pixels beyond the common box keep their values; they are not treated as masked out.
    if (!target || !mask || !commonBox(target, mask, &w, &h))
        return;
    std::vector<uint32_t> words(std::size_t(w) * std::size_t(h));
    std::vector<uint8_t> coverage(words.size());
    target->readTileBox(0, 0, 0, w, h, 1, words.data());
    mask->readTileBox(0, 0, 0, w, h, 1, coverage.data());
    for (std::size_t i = 0; i < words.size(); ++i) {
        uint32_t kept = 0;
        for (int shift = 0; shift < 32; shift += 8)
            kept |= div255(((words[i] >> shift) & 0xFF) * coverage[i]) << shift;
        words[i] = kept;
    }
    target->writeTileBox(0, 0, 0, w, h, 1, words.data());
}

void copyInto(ilImage* target, ilImage* source)
{
    // Cleared before the null checks, so a null source still leaves an empty target; clearImage
    // itself accepts null.
    clearImage(target);
    if (!target || !source)
        return;
    const int w = std::min(target->getWidth(), source->getWidth());
    const int h = std::min(target->getHeight(), source->getHeight());
    // With different channel counts the pixels cannot be copied as they are, so the blender lays
    // the source over the cleared target.
    if (w > 0 && h > 0 && source->getCsize() == target->getCsize())
        target->copyRegion(0, 0, 0, w, h, 1, source, 0, 0, 0, nullptr, 1);
    else
        blendOver(target, source);
}

void blendOver(ilImage* target, ilImage* source, int x, int y)
{
    if (!target || !source)
        return;
    paintcore::ImageBlender blender(target);
    blender.SetBlendType(paintcore::ImageBlender::Over);
    blender.Blend(x, y, source->getWidth(), source->getHeight(), source, 0, 0, nullptr);
}
