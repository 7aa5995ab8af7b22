/*
 * Draws a strip of equally wide colour segments with a pointer frame around one of them, and makes
 * cell images by laying a colour under a frame picture through a mask. The bar renders its strip
 * and frame when constructed and again when the scale changes; drawing then just blends the
 * finished images, and indexAt() turns a panel x back into a segment. Positions and sizes are held
 * in unscaled units and multiplied by the scale when pixels are written. The icon generator loads
 * its named pictures at the first request and drops them when its scale changes.
 */
#include "colour/marlo_window/marlo_color_bar.h"

#include "colour/marlo_window/marlo_images.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "ui/hot_regions/hot_region.h"

#include <algorithm>
#include <cmath>

using kyString::IString;
using paintcore::ImageBlender;

// The pointer index is taken unchecked, as draw() tests its range. A scale below 1 becomes 1,
// which keeps the image sizes usable.
ZnMarloColorBar::ZnMarloColorBar(int width, int height, const std::vector<kyColorRGBA>& colors, int ownerPanelId,
                                 int pointerIndex, int pointerStyle, int scale)
    : pointer(pointerIndex),
      m_width(width),
      m_height(height),
      m_colors(colors),
      m_ownerPanelId(ownerPanelId),
      m_pointerStyle(pointerStyle),
      m_scale(std::max(1, scale))
{
    renderBar();
    buildPointer();
}

ZnMarloColorBar::~ZnMarloColorBar() = default;

void ZnMarloColorBar::renderBar()
{
    const int w = m_width * m_scale, h = m_height * m_scale;
    m_barImage = newMarloImage(w, h);
    if (!m_colors.empty()) {
        ImageBlender blender(m_barImage.get());
        blender.SetBlendType(ImageBlender::Over);
        // Kept fractional so rounding does not add up: 138 pixels for 13 colours give 10.615 each,
        // so the first segments cover 0 to 10 and 10 to 21.
        const double segment = double(w) / double(m_colors.size());
        for (size_t i = 0; i < m_colors.size(); ++i) {
            const int x0 = int(double(i) * segment);
            // The right edge uses the same product as the next left edge, so neighbours meet
            // without a gap, and the last segment ends at w whatever the rounding.
            const int x1 = i + 1 == m_colors.size() ? w : int(segment * double(i + 1));
            const uint32_t pixel = marloPixel(m_colors[i]);
            blender.FillRect(x0, 0, x1 - x0, h, &pixel);
        }
    }
    // Read before the icon is replaced, so that a bar re-rendered for a new scale stays where
    // setPosition() put it.
    const int x = m_icon ? m_icon->x() : 0, y = m_icon ? m_icon->y() : 0;
    ilImage* bar = m_barImage.get();
    // The same picture serves each state: the bar looks alike whether hovered or pressed.
    m_icon = std::make_unique<ZnStateIcon>(hotId(), x, y, bar, bar, bar, bar, 1);
}

// Assembles the frame from a left end, a repeated centre piece and a right end. A picture that did
// not load counts as width 0 and is skipped.
void ZnMarloColorBar::buildPointer()
{
    const char16_t* names[2][3] = {{u"Pointer_left.png", u"Pointer_right.png", u"Pointer_center.png"},
                                   {u"comp_pointer_left.png", u"comp_pointer_right.png", u"comp_pointer_center.png"}};
    const int style = m_pointerStyle == 0 ? 0 : 1;
    ilImageRef left = loadMarloPicture(names[style][0], m_scale);
    ilImageRef right = loadMarloPicture(names[style][1], m_scale);
    ilImageRef centre = loadMarloPicture(names[style][2], m_scale);
    // Counts centre pieces in unscaled units: 138 / 13 gives 10 of them. The pictures are loaded
    // for the scale, so each piece brings the scaled width itself.
    const int segment = m_colors.empty() ? 0 : m_width / int(m_colors.size());
    const int leftWidth = left ? left->getWidth() : 0;
    const int rightWidth = right ? right->getWidth() : 0;
    const int centreWidth = centre ? centre->getWidth() : 0;
    const int height = left ? left->getHeight() : 2 * margin() + m_height * m_scale;
    m_pointerImage = newMarloImage(leftWidth + rightWidth + centreWidth * segment, height);
    ImageBlender blender(m_pointerImage.get());
    blender.SetBlendType(ImageBlender::Over);
    if (left)
        blender.Blend(0, 0, leftWidth, left->getHeight(), left.get(), 0, 0, nullptr);
    if (centre)
        for (int i = 0; i < segment; ++i)
            blender.Blend(leftWidth + i * centreWidth, 0, centreWidth, centre->getHeight(), centre.get(), 0, 0,
                          nullptr);
    if (right)
        blender.Blend(leftWidth + segment * centreWidth, 0, rightWidth, right->getHeight(), right.get(), 0, 0, nullptr);
}

void ZnMarloColorBar::setPosition(int x, int y) { m_icon->setPosition(x + 4, y); }

void ZnMarloColorBar::draw(int x, int y, ImageBlender& blender)
{
    if (ilImage* image = m_icon->image(m_icon->state()))
        blender.Blend(x * m_scale, y * m_scale, image->getWidth(), image->getHeight(), image, 0, 0, nullptr);
    // Also keeps the division below from meeting a bar without colours, since no pointer is in
    // range then.
    if (pointer < 0 || pointer >= colorCount())
        return;
    // The same fractional width as in renderBar(), so the frame starts at its segment: pointer 2
    // of 13 on 138 pixels lands at 21, less the margin.
    const double segment = double(m_width * m_scale) / double(colorCount());
    ilImage* frame = m_pointerImage.get();
    blender.Blend((x - margin()) * m_scale + int(pointer * segment), (y - margin()) * m_scale, frame->getWidth(),
                  frame->getHeight(), frame, 0, 0, nullptr);
}

int ZnMarloColorBar::indexAt(int x) const
{
    // The test for x below 4 is needed because int() truncates towards zero: x = 3 would otherwise
    // give -0.09 and so segment 0.
    if (m_colors.empty() || x < 4)
        return -1;
    // With 138 units and 13 colours, x = 25 gives 21 / 10.615 = 1.98, segment 1; x = 150 gives 13,
    // past the end, and so -1.
    const int index = int(double(x - 4) / (double(m_width) / double(m_colors.size())));
    return index < colorCount() ? index : -1;
}

void ZnMarloColorBar::addHotRegion(kyHotRegion& regions) const
{
    regions.addRect(hotId(), m_icon->x() - 3, m_icon->y() - 1, m_width + 6, m_height + 2);
}

// A real change replaces the icon object, so a pointer taken from icon() earlier must not be used
// afterwards.
void ZnMarloColorBar::setScale(int scale)
{
    scale = std::max(1, scale);
    if (scale == m_scale)
        return;
    m_scale = scale;
    renderBar();
    buildPointer();
}

ZnMarloImageIconGenerator::ZnMarloImageIconGenerator(const IString& mask, const IString& normal,
                                                     const IString& rollover, const IString& pressed, int scale)
    : m_maskName(mask), m_normalName(normal), m_rolloverName(rollover), m_pressedName(pressed), m_scale(scale)
{}

// The names stay empty, so nothing can be loaded later: after a change of scale such a generator
// returns no icons.
ZnMarloImageIconGenerator::ZnMarloImageIconGenerator(ilImage* mask, ilImage* normal, ilImage* rollover,
                                                     ilImage* pressed, int scale)
    : m_mask(mask), m_normal(normal), m_rollover(rollover), m_pressed(pressed), m_scale(scale)
{}

ZnMarloImageIconGenerator::~ZnMarloImageIconGenerator() = default;

void ZnMarloImageIconGenerator::loadImages()
{
    // The mask stands for all four pictures. If it could not be loaded, the next request tries
    // them all again.
    if (m_mask || m_maskName.isEmpty())
        return;
    m_mask = loadMarloPicture(m_maskName, m_scale);
    m_normal = loadMarloPicture(m_normalName, m_scale);
    m_rollover = loadMarloPicture(m_rolloverName, m_scale);
    m_pressed = loadMarloPicture(m_pressedName, m_scale);
}

// Passes the member's address, not its value: the picture may not be loaded until makeIcon() runs
// loadImages().
ilImageRef ZnMarloImageIconGenerator::normalIcon(uint32_t pixel) { return makeIcon(&m_normal, pixel); }
ilImageRef ZnMarloImageIconGenerator::rolloverIcon(uint32_t pixel) { return makeIcon(&m_rollover, pixel); }
ilImageRef ZnMarloImageIconGenerator::pressedIcon(uint32_t pixel) { return makeIcon(&m_pressed, pixel); }

void ZnMarloImageIconGenerator::setScale(int scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    m_mask = m_normal = m_rollover = m_pressed = ilImageRef();
}

ilImageRef ZnMarloImageIconGenerator::makeIcon(const ilImageRef* frame, uint32_t pixel)
{
    loadImages();
    if (!frame->get() || !m_mask)
        return ilImageRef();
    // Tints a copy, so the loaded frame stays unchanged for the next colour.
    ilImageRef icon = marloImageCopy(frame->get());
    tint(icon.get(), m_mask.get(), pixel);
    return icon;
}

void ZnMarloImageIconGenerator::tint(ilImage* image, ilImage* mask, uint32_t pixel)
{
    uint32_t* pixels = marloPixels(image);
    // The copy must live as long as the coverage pointer into it, and it keeps the mask values
    // fixed even if image and mask are the same picture.
    ilImageRef maskCopy = marloImageCopy(mask);
    const uint32_t* coverage = marloPixels(maskCopy.get());
    if (!pixels || !coverage)
        return;
    // Works on the area both pictures share, while each row is stepped by its own picture's width.
    const int width = std::min(image->getWidth(), mask->getWidth());
    const int height = std::min(image->getHeight(), mask->getHeight());
    const int imageWidth = image->getWidth(), maskWidth = mask->getWidth();
    const float c2 = float(pixel >> 16 & 0xFF), c1 = float(pixel >> 8 & 0xFF), c0 = float(pixel & 0xFF);
    auto limited = [](float value) { return uint32_t(std::min(value, 255.0f)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t m = coverage[size_t(y) * size_t(maskWidth) + size_t(x)];
            if ((m >> 24) == 0)
                continue;
            // The frame lies over the colour, and its channels are added as they stand, that is,
            // as already multiplied by alpha. With frame alpha 128, a full mask, a frame channel
            // of 40 and a colour channel of 200, g is about 0.498 and the result is 40 + 99.6,
            // stored as 139.
            uint32_t& p = pixels[size_t(y) * size_t(imageWidth) + size_t(x)];
            const float pa = float(p >> 24) / 255.0f;
            const float k = float(m >> 24) * (1.0f - pa);
            // Divided rather than multiplied by 1/255, so that a full mask
            // under a clear frame gives the colour itself.
            const float g = k / 255.0f;
            const uint32_t alpha = limited(float(p >> 24) + k);
            const uint32_t b2 = limited(float(p >> 16 & 0xFF) + c2 * g);
            const uint32_t b1 = limited(float(p >> 8 & 0xFF) + c1 * g);
            const uint32_t b0 = limited(float(p & 0xFF) + c0 * g);
            p = alpha << 24 | b2 << 16 | b1 << 8 | b0;
        }
}
