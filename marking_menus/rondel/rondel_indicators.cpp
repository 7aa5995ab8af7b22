/*
 * Builds the indicators' pictures on request: the tool's picture over its highlight background,
 * and the current colour cut to a mask's shape and joined with a frame or a transparency picture.
 * Each overlay holds on to its result picture and repaints it completely for the next request, so
 * nothing of the former state may remain in it. A hidden indicator answers an empty reference.
 */
#include "marking_menus/rondel/rondel_indicators.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"

#include <algorithm>
#include <vector>

using kyString::IString;

namespace {

ilImage* newPicture(int width, int height)
{
    // Four channels of 8 bits make one pixel exactly one uint32_t, which fill and applyMask count
    // on.
    return new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
}

void fill(ilImage* image, uint32_t pixel)
{
    image->fillTile(0, 0, 0, image->getWidth(), image->getHeight(), 1, &pixel);
}

void blend(ilImage* target, int type, int x, int y, int w, int h, ilImage* source)
{
    // A missing source is simply not drawn, so callers may pass a frame or transparency picture
    // that was never loaded.
    if (!target || !source)
        return;
    paintcore::ImageBlender blender(target);
    blender.SetBlendType(type);
    blender.Blend(x, y, w, h, source, 0, 0, nullptr);
}

bool highlighted(int state) { return state == kRondelRolledOver || state == kRondelPressed; }

// Keeps the picture only where the one-channel mask covers it: every
// premultiplied channel is scaled by the mask, over the two images' common
// box from their origins.
void applyMask(ilImage* picture, ilImage* mask)
{
    const int w = std::min(picture->getWidth(), mask->getWidth());
    const int h = std::min(picture->getHeight(), mask->getHeight());
    if (w <= 0 || h <= 0)
        return;
    // The buffers hold four bytes for a picture pixel and one for a mask pixel, so the picture
    // must have four 8-bit channels and the mask a single one.
    std::vector<uint32_t> words(std::size_t(w) * std::size_t(h));
    std::vector<uint8_t> coverage(words.size());
    picture->readTileBox(0, 0, 0, w, h, 1, words.data());
    mask->readTileBox(0, 0, 0, w, h, 1, coverage.data());
    for (std::size_t i = 0; i < words.size(); ++i) {
        uint32_t scaled = 0;
        // All four bytes are scaled alike, alpha included, so the pixel stays premultiplied and
        // the channel order does not matter.
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t channel = (words[i] >> shift) & 0xFF;
            // Adding 127 rounds to the nearest value instead of down. A channel of 200 under
            // coverage 128 gives 25727 / 255 = 100, and coverage 255 leaves it at 200.
            scaled |= ((channel * coverage[i] + 127) / 255) << shift;
        }
        words[i] = scaled;
    }
    picture->writeTileBox(0, 0, 0, w, h, 1, words.data());
}

}  // namespace

ilImageRef ZnToolIndicatorRondelOverlay::currentImage()
{
    if (state == kRondelHidden)
        return ilImageRef();
    if (!highlightImage)
        return mainImage;
    const int w0 = highlightImage->getWidth(), h0 = highlightImage->getHeight();
    if (!composedImage)
        composedImage = newPicture(w0, h0);
    // Copying the highlight overwrites the whole reused picture; in the other states it is cleared
    // instead. Either way the previous tool's picture is gone before the new one is blended.
    if (highlighted(state))
        composedImage->copyRegion(0, 0, 0, composedImage->getWidth(), composedImage->getHeight(), 1,
                                  highlightImage.get(), 0, 0, 0, nullptr, 1);
    else
        fill(composedImage.get(), 0);
    if (mainImage) {
        // With a highlight 41 pixels square and a main picture 30 pixels square, the difference of
        // 11 puts the main picture at x = 6 and y = 5.
        const int w1 = mainImage->getWidth(), h1 = mainImage->getHeight();
        // The horizontal half rounds up, the vertical one down.
        blend(composedImage.get(), paintcore::ImageBlender::Over, (w0 - w1 + 1) >> 1, (h0 - h1) >> 1, w1, h1,
              mainImage.get());
    }
    return composedImage;
}

ZnColorIndicatorRondelOverlay::ZnColorIndicatorRondelOverlay(int x, int y, const IString& frame,
                                                             const IString& frameHighlight, const IString& mask,
                                                             const IString& transparency,
                                                             const IString& transparencyHighlight)
    : ZnRondelOverlay(x, y)
{
    ilImageRef frameImage(loadRondelImage(frame));
    ilImageRef frameHighlightImage(loadRondelImage(frameHighlight));
    ilImageRef transparent(loadRondelImage(transparency));
    ilImageRef transparentHighlight(loadRondelImage(transparencyHighlight));
    ilImageRef maskSource(loadRondelImage(mask));
    setMainImageCopy(frameImage.get());
    setHighlightImageCopy(frameHighlightImage.get());
    transparencyImage = copyRondelImage(transparent.get());
    transparencyHighlightImage = copyRondelImage(transparentHighlight.get());
    setMaskFromImage(maskSource.get());
    // The result picture is left empty here; currentImage makes it on the first request, when the
    // mask's size is known.
    resultImage = ilImageRef();
}

ilImageRef ZnColorIndicatorRondelOverlay::currentImage()
{
    if (state == kRondelHidden)
        return ilImageRef();
    // The mask may have been replaced by one of another size since the last request. The old
    // result is then dropped, so that the next step makes one that fits.
    if (maskImage && resultImage &&
        (maskImage->getWidth() != resultImage->getWidth() || maskImage->getHeight() != resultImage->getHeight()))
        resultImage = ilImageRef();
    if (!resultImage)
        resultImage = maskImage ? newPicture(maskImage->getWidth(), maskImage->getHeight()) : newPicture(24, 24);
    ilImage* result = resultImage.get();
    fill(result, value);
    // The mask has to be applied before the frame is blended, or it would cut the frame as well.
    if (maskImage)
        applyMask(result, maskImage.get());
    const int w = result->getWidth(), h = result->getHeight();
    // A value of 0 has filled the picture with clear pixels, so a frame alone would say nothing
    // about the colour; the transparency picture is laid over it instead.
    if (value != 0) {
        // The frame shows only where the colour left the picture clear.
        ilImage* frame = (highlighted(state) ? highlightImage : mainImage).get();
        blend(result, paintcore::ImageBlender::Behind, 0, 0, w, h, frame);
    } else {
        ilImage* transparency = (highlighted(state) ? transparencyHighlightImage : transparencyImage).get();
        blend(result, paintcore::ImageBlender::Over, 0, 0, w, h, transparency);
    }
    return resultImage;
}
