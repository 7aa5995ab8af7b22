/*
 * Packs colours into pixel words, loads pictures and lays out text images for the Marlo window.
 * New pixels start in newMarloImage, which the copying function also uses, while text is measured
 * and drawn with ZnDrawImage. Images come back as held ilImageRef values except from
 * newMarloImage, whose raw pointer the caller must take over.
 */
#include "colour/marlo_window/marlo_images.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/resources/resource_manager.h"
#include "windows/drawing/draw_image.h"
#include "windows/hidpi/hidpi_images.h"

#include <algorithm>

using kyString::IString;

uint32_t marloPixel(const kyColorRGBA& color)
{
    uint32_t word = 0;
    color.toPackedRGBA(&word);
    return word;
}

uint32_t marloPixel(int r, int g, int b, int a)
{
    // Each channel is cut to its low 8 bits, not clamped, so 256 becomes 0. (10, 20, 30, 255)
    // gives 0xFF1E140A.
    return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16 | uint32_t(a & 0xFF) << 24;
}

ilMBMemoryImg* newMarloImage(int width, int height)
{
    auto* image = new ilMBMemoryImg(ilSize(std::max(1, width), std::max(1, height), 1, 4), ilUInt8, ilInterleaved);
    // The count is in pixels, one 32-bit word for four 8-bit channels, so every pixel starts fully
    // transparent.
    std::fill_n(static_cast<uint32_t*>(image->getBuffer()), size_t(image->getXsize()) * size_t(image->getYsize()), 0u);
    return image;
}

ilImageRef loadMarloPicture(const IString& name, int scale)
{
    if (scale > 1)
        return ilImageRef(loadHiDpiImage(name));
    kyResourceManager* resources = kyResourceManager::instance();
    return ilImageRef(resources ? resources->loadImage(name.c_str()) : nullptr);
}

ilImageRef marloImageCopy(ilImage* image)
{
    if (!image)
        return ilImageRef();
    const int width = image->getWidth(), height = image->getHeight();
    ilImageRef copy(newMarloImage(width, height));
    copy->copyRegion(0, 0, 0, width, height, 1, image, 0, 0, 0, nullptr, 1);
    return copy;
}

uint32_t* marloPixels(ilImage* image)
{
    // The cast yields null both for a null image and for one of another class, so callers must
    // test the result.
    auto* memory = dynamic_cast<ilMBMemoryImg*>(image);
    return memory ? static_cast<uint32_t*>(memory->getBuffer()) : nullptr;
}

ilImageRef marloTextImage(const ZnMarloText& request)
{
    int width = std::max(1, request.maxWidth);
    if (request.fitWidth) {
        ilImageRef measuring(ZnDrawImage::create(1, 1));
        const float needed =
            static_cast<ZnDrawImage*>(measuring.get())->measureText(request.text, request.size, request.font).width;
        // The extra 4 is a margin of 2 on both sides. A measured 40.2 rounds up to 41 and gives
        // width 45, which leaves room for 41 below, so fitted text isn't shortened unless maxWidth
        // cuts it.
        width = std::min(width, int(needed + 0.999f) + 4);
    }
    ZnDrawImage* image = ZnDrawImage::create(width, std::max(1, request.height));
    ilImageRef held(image);
    const kyColorRGBA color((request.rgba & 0xFF) / 255.0f, (request.rgba >> 8 & 0xFF) / 255.0f,
                            (request.rgba >> 16 & 0xFF) / 255.0f, (request.rgba >> 24 & 0xFF) / 255.0f);
    TextStyle style;
    style.bold = request.bold;
    IString text = request.text;
    const float room = float(width - 4);
    if (image->measureText(text, request.size, request.font).width > room) {
        // Shortened from the end until it fits with the ellipsis.
        while (text.length() > 0) {
            text = text.substring(0, text.length() - 1);
            if (image->measureText(text + IString(u"..."), request.size, request.font).width <= room)
                break;
        }
        // When not even one character fits, the loop ends with empty text and the ellipsis stands
        // alone.
        text = text + IString(u"...");
    }
    const float x = request.centred ? width / 2.0f : 2.0f;
    image->drawStyledText(text, x, 2.0f, request.size, &color, request.centred ? kAlignCentre : kAlignNear,
                          &request.font, nullptr, style, 0.0f);
    return held;
}

IString marloLocalized(const char16_t* key) { return marloLocalizedOr(key, key); }

IString marloLocalizedOr(const char16_t* key, const char16_t* fallback)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedStringOr(key, fallback) : IString(fallback);
}
