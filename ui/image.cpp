/*
 * Draws, tiles and fills pixel images by way of paintcore's ImageBlender. Rectangles arrive as
 * doubles and are turned to whole pixels first. Colour fills that blend over a plain memory image
 * take a direct path through its buffer, and other fills go to the blender. The static drawing
 * methods return true even if an image or colour is missing, so their result does not tell whether
 * anything was drawn.
 */
#include "ui/image.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "paintcore/ops/layer_blend_spans.h"
#include "ui/color.h"

#include <algorithm>

namespace kyUI {

namespace {

// Rectangle values go to pixels by adding 0.5 and truncating.
int toPixel(double value) { return static_cast<int>(value + 0.5); }

// Each tile starts at the source's (0, 0), so the cut tiles at the far edges show its first
// columns and rows.
bool blendTiles(ilImage* target, ilImage* source, const Rectangle& area, int blendType)
{
    if (!target || !source)
        return true;
    paintcore::ImageBlender blender(target);
    blender.SetBlendType(blendType);
    for (const Image::Tile& tile : Image::tilePlan(area, source->getWidth(), source->getHeight()))
        blender.Blend(tile.x, tile.y, tile.width, tile.height, source, 0, 0, nullptr);
    return true;
}

// The coordinate space memory images are made with: row y is the buffer's
// row y, x running fastest.
constexpr int kMemoryRows = 4;

// A colour over part of a plain memory image (one 32-bit word a pixel,
// rows top to bottom), as the blender's Over composites a constant: a clear
// word leaves the pixels, an opaque one covers them, any other goes over
// them by the Normal rule. Panes fill hundreds of small rectangles a frame,
// and the blender's set-up took twice the time of their pixels. False, with
// nothing written, for any other image.
bool fillOverMemory(ilImage* target, uint32_t pixel, int x, int y, int w, int h)
{
    // The cast below depends on this check: the image's class info must be that of ilMBMemoryImg
    // itself.
    if (target->getClassInfo() != &ilMBMemoryImg::classInfo)
        return false;
    auto* memory = static_cast<ilMBMemoryImg*>(target);
    // The pointer arithmetic below needs four interleaved bytes a pixel, a single plane, and rows
    // in buffer order.
    if (memory->getDataType() != ilUInt8 || memory->getCsize() != 4 || memory->getOrder() != ilInterleaved ||
        memory->getZsize() != 1 || memory->getCoordSpace() != kMemoryRows || !memory->getBuffer())
        return false;
    const int width = memory->getXsize(), height = memory->getYsize();
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sums are made in 64 bits, as x + w could overflow an int. With x = -3, w = 10 and width
    // 5, the columns filled are 0 to 4.
    const int x1 = int(std::min<int64_t>(int64_t(x) + w, width)), y1 = int(std::min<int64_t>(int64_t(y) + h, height));
    // Nothing to draw still counts as handled, so the caller does not go on to the blender.
    if (pixel == 0 || x1 <= x0 || y1 <= y0)
        return true;
    auto* words = static_cast<uint32_t*>(memory->getBuffer());
    for (int row = y0; row < y1; ++row) {
        // The row offset is widened before multiplying, so a large image cannot overflow it.
        uint32_t* d = words + int64_t(row) * width + x0;
        // The top byte is the alpha; at 255 the old pixels cannot show through, so they are simply
        // overwritten.
        if (pixel >> 24 == 255)
            std::fill_n(d, x1 - x0, pixel);
        else
            paintcore::SpanOverNormalConst(d, pixel, x1 - x0);
    }
    return true;
}

}  // namespace

Image::Image(ilImage* image, float scale) : m_image(image), m_scale(scale) {}

// A different image drops the opaque mark, which described the old one; setting the same image
// again keeps it.
void Image::setImage(ilImage* image)
{
    if (image != m_image.get()) {
        m_image = image;
        m_opaque = false;
    }
}

// Gives -1 without an image.
int Image::pixelWidth() const { return m_image ? m_image->getWidth() : -1; }
int Image::pixelHeight() const { return m_image ? m_image->getHeight() : -1; }
// Pixel size divided by scale and rounded: 101 pixels at scale 2 give 51. Without an image, scale
// 1 gives 0 and not -1.
int Image::width() const { return static_cast<int>(pixelWidth() / m_scale + 0.5f); }
int Image::height() const { return static_cast<int>(pixelHeight() / m_scale + 0.5f); }

// Makes an image of four 8-bit channels at scale 1. pixels may be null, in which case the memory
// image is made from the size alone.
Image* Image::createImage(int width, int height, void* pixels)
{
    const ilSize size(width, height, 1, 4);
    ilImage* memory = pixels ? new ilMBMemoryImg(pixels, size, ilUInt8, ilInterleaved)
                             : new ilMBMemoryImg(size, ilUInt8, ilInterleaved);
    return new Image(memory, 1.0f);
}

// Draws the whole source at its pixel size; the scale of either image plays no part.
bool Image::drawImage(Image* target, Image* source, int x, int y)
{
    if (!target || !source || !target->image() || !source->image())
        return true;
    paintcore::ImageBlender blender(target->image());
    blender.SetBlendType(paintcore::ImageBlender::Over);
    blender.Blend(x, y, source->pixelWidth(), source->pixelHeight(), source->image(), 0, 0, nullptr);
    return true;
}

// Covers the area with tiles of w by h, column by column, cutting the last column and row to what
// remains.
std::vector<Image::Tile> Image::tilePlan(const Rectangle& area, int w, int h)
{
    std::vector<Tile> tiles;
    const int X = toPixel(area.x()), Y = toPixel(area.y());
    const int W = toPixel(area.width()), H = toPixel(area.height());
    // Also keeps the divisions below from dividing by zero.
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return tiles;
    // A remainder adds one more column: W = 250 with w = 100 gives 3, of widths 100, 100 and 50. W
    // = 200 gives 2 full ones.
    const int columns = W / w + (W % w != 0);
    const int rows = H / h + (H % h != 0);
    for (int i = 0; i < columns; ++i) {
        const int width = (i == columns - 1 && W % w != 0) ? W % w : w;
        for (int j = 0; j < rows; ++j) {
            const int height = (j == rows - 1 && H % h != 0) ? H % h : h;
            tiles.push_back(Tile{X + w * i, Y + h * j, width, height});
        }
    }
    return tiles;
}

bool Image::tileImage(Image* target, Image* source, const Rectangle& area)
{
    if (!target || !source)
        return true;
    return blendTiles(target->image(), source->image(), area, paintcore::ImageBlender::Over);
}

bool Image::tileImageRaw(ilImage* target, ilImage* source, const Rectangle& area, bool copy)
{
    return blendTiles(target, source, area, copy ? paintcore::ImageBlender::Copy : paintcore::ImageBlender::Over);
}

bool Image::fillRect(Image* target, const Color* color, const Rectangle& area, bool copy)
{
    if (!target || !target->image() || !color)
        return true;
    const uint32_t pixel = color->toPixel();
    // The direct path is for blending over: it skips a clear colour, which a copy has to write. If
    // it returns false it has written nothing, so the blender can do the whole fill.
    if (!copy && fillOverMemory(target->image(), pixel, toPixel(area.x()), toPixel(area.y()), toPixel(area.width()),
                                toPixel(area.height())))
        return true;
    paintcore::ImageBlender blender(target->image());
    blender.SetBlendType(copy ? paintcore::ImageBlender::Copy : paintcore::ImageBlender::Over);
    blender.FillRect(toPixel(area.x()), toPixel(area.y()), toPixel(area.width()), toPixel(area.height()), &pixel);
    return true;
}

bool Image::fill(Image* target, const Color* color, bool copy)
{
    if (!target)
        return true;
    // A target without an image reports a size of -1, but fillRect returns before using the
    // rectangle.
    return fillRect(target, color, Rectangle(0, 0, target->pixelWidth(), target->pixelHeight()), copy);
}

// The caller supplies the blender with its target and blend type already set. The area is in
// source pixels and keeps its offset when drawn: an area starting at 5 with x = 10 lands at 15.
bool Image::drawImageRegion(paintcore::ImageBlender& blender, Image* source, int x, int y, const Rectangle& area)
{
    if (!source || !source->image())
        return true;
    const int ax = toPixel(area.x()), ay = toPixel(area.y());
    blender.Blend(x + ax, y + ay, toPixel(area.width()), toPixel(area.height()), source->image(), ax, ay, nullptr);
    return true;
}

}  // namespace kyUI
