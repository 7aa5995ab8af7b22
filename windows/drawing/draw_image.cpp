/*
 * Draws lines, shapes and text into a picture's own pixels through cairo, and crops such a picture
 * in place. A drawing operation takes a context from startContext, paints, and hands it to
 * finishContext: inside a bracket operations share one context under save and restore, outside a
 * bracket the surface is flushed after the operation. Text first passes through font choice and
 * shaping, and the resulting layout is then either measured or drawn. The cairo surface is made on
 * first use and kept, so it has to be destroyed before the pixels under it are passed on or
 * recycled.
 */
#include "windows/drawing/draw_image.h"

#include "foundation/log/log_channels.h"
#include "paintcore/memory/image/il_data_type.h"
#include "windows/drawing/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kLogChannel = "Drawing";

// Each channel as (int)(c x 255 + 0.5), low 8 bits, as pens and brushes take
// it. Cairo's words hold red in bits 16-23, the picture's in bits 0-7: every
// source goes to cairo with red and blue exchanged, and since cairo composites
// each channel alike (grey-scale edges, solid sources only), the pixels it
// leaves are already in the picture's order and are never turned.
void setSource(cairo_t* cr, const kyColorRGBA* color)
{
    if (!color) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        return;
    }
    // Rounding to a byte first makes cairo blend with the value a byte picture can hold: 0.5 gives
    // 127.5 + 0.5 = 128, so cairo receives 128/255 and not 0.5.
    auto channel = [](float c) { return double(int(c * 255.0f + 0.5f) & 0xFF) / 255.0; };
    cairo_set_source_rgba(cr, channel(color->b), channel(color->g), channel(color->r), channel(color->a));
}

std::u16string wideOf(const kyString::IString& text) { return std::u16string(text.c_str(), text.length()); }

void strokeWithPen(cairo_t* cr, const kyColorRGBA* color, float width, const float* dashes, int dashCount)
{
    setSource(cr, color);
    cairo_set_line_width(cr, width);
    const std::vector<float> pattern = penDashPattern(dashes, dashCount, width);
    std::vector<double> lengths;
    for (float p : pattern)
        lengths.push_back(double(p) * width);  // pen widths back to pixels for cairo
    // An empty list switches dashing off, so a missing pattern or a pen without width ends up as a
    // solid line.
    cairo_set_dash(cr, lengths.data(), int(lengths.size()), 0);
    cairo_stroke(cr);
}

// Fill and outline as rectangles and ellipses share them.
void paintShape(cairo_t* cr, const kyColorRGBA* outline, const kyColorRGBA* fill, float width, const float* dashes,
                int dashCount)
{
    // The fill keeps the path because the outline, painted second and so on top, strokes the same
    // one.
    if (fill) {
        setSource(cr, fill);
        cairo_fill_preserve(cr);
    }
    if (outline || !fill)
        strokeWithPen(cr, outline, width, dashes, dashCount);
    // A shape that is only filled still has its path here. cairo_save and cairo_restore do not
    // cover the path, so inside a bracket it would otherwise be joined to the next operation's.
    cairo_new_path(cr);
}

int styleBits(const TextStyle& style)
{
    return (style.bold ? kTextBold : 0) | (style.italic ? kTextItalic : 0) | (style.underline ? kTextUnderline : 0) |
           (style.strikeOut ? kTextStrikeOut : 0);
}

// The font for a request: a named family adds the style bits its installed
// faces stand for (the face-style table); no name takes the default face.
const TextFont* fontFor(const kyString::IString* fontName, const TextStyle& style, int* bits)
{
    *bits = styleBits(style);
    // An empty family is what asks textFont for the default face. The bits go back to the caller
    // as well, since underline and strike-out are drawn later as rectangles.
    std::u16string family;
    if (fontName && fontName->length() > 0) {
        family = wideOf(*fontName);
        *bits |= familyStyleBits(family);
    }
    return textFont(family, *bits);
}

}  // namespace

const ilClassInfo ZnDrawImage::classInfo = {"ZnDrawImage", &ilMBMemoryImg::classInfo};

// Works on a copy, so the caller's shape stays as it was. An angle out of range is reset, not
// wrapped: 370 becomes 0, not 10, while 360 stays. The lower limit on aspect also keeps
// drawEllipse's scale above zero; cairo puts a context into an error state when its matrix cannot
// be inverted.
EllipseShape clampEllipse(EllipseShape shape)
{
    shape.radius = std::clamp(shape.radius, 0.25f, 2048.0f);
    shape.aspect = std::clamp(shape.aspect, 0.01f, 1.0f);
    if (shape.angle < 0.0f || shape.angle > 360.0f)
        shape.angle = 0.0f;
    shape.width = std::clamp(shape.width, 0.5f, 100.0f);
    return shape;
}

std::vector<float> penDashPattern(const float* lengths, int count, float penWidth)
{
    std::vector<float> pattern;
    if (!lengths || count <= 0 || penWidth <= 0.0f)
        return pattern;
    for (int i = 0; i < count; ++i)
        pattern.push_back(lengths[i] / penWidth);
    return pattern;
}

ZnDrawImage::ZnDrawImage(int w, int h) : ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved), width(w), height(h)
{}

// The base class draws on the buffer given here, and held remembers it for the destructor or for
// cropTo. With the other constructor held stays empty, which recyclePixels ignores.
ZnDrawImage::ZnDrawImage(int w, int h, PixelBuffer buffer)
    : ilMBMemoryImg(buffer.pixels, ilSize(w, h, 1, 4), ilUInt8, ilInterleaved), width(w), height(h), held(buffer)
{}

ZnDrawImage::~ZnDrawImage()
{
    // The order matters: the context refers to the surface and the surface to the pixels, and
    // cairo needs the pixels until its surface is gone. Only then may the buffer be recycled,
    // where another thread can take it at once.
    if (bracket)
        cairo_destroy(bracket);
    if (surface)
        cairo_surface_destroy(surface);
    recyclePixels(held);
}

ZnDrawImage* ZnDrawImage::create(int w, int h, bool clear)
{
    ZnDrawImage* image = new ZnDrawImage(std::max(w, 1), std::max(h, 1));
    // Cleared to the zero pixel at once: the buffer is ours and contiguous.
    // A picture the memory refused has none; its status says so and it
    // draws nothing.
    if (clear && image->pixels())
        std::memset(image->pixels(), 0, size_t(image->width) * size_t(image->height) * 4);
    return image;
}

ZnDrawImage* ZnDrawImage::createCroppable(int w, int h)
{
    // Raised to 1 before the product is formed, because a negative size turned into size_t would
    // ask for an enormous buffer.
    w = std::max(w, 1);
    h = std::max(h, 1);
    const size_t bytes = size_t(w) * size_t(h) * 4;
    const PixelBuffer buffer = takeRecycledPixels(bytes);
    if (!buffer.pixels)
        return nullptr;
    // A recycled buffer still shows the drawing it held before. Only the part this picture uses is
    // cleared; the buffer may be up to about twice as long.
    std::memset(buffer.pixels, 0, bytes);
    return new ZnDrawImage(w, h, buffer);
}

ZnDrawImage* ZnDrawImage::cropTo(int left, int bottom, int w, int h)
{
    if (!held.pixels)
        return nullptr;
    // Finishes cairo's pending work on the old layout before any row moves.
    endDrawing();
    const PixelBuffer buffer = held;
    // Ownership leaves this picture here, so its destructor will not recycle a buffer that the new
    // picture is using.
    held = PixelBuffer();
    uint32_t* pixels = buffer.pixels;
    // This surface describes the buffer with the old width and height, so it cannot serve the
    // cropped picture, which makes its own when first drawn on.
    if (surface) {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    // The box is not checked against the picture, so the caller must keep it inside. In a picture
    // 100 wide, a box at left 10, bottom 5, width 20 takes row 0 from pixel 510 to pixel 0 and row
    // 1 from 610 to 20. Source and target can overlap, hence memmove.
    if (w <= 0 || h <= 0) {
        pixels[0] = 0;
        w = h = 1;
    } else if (left == 0 && w == width) {
        // Whole rows lie end to end already.
        if (bottom > 0)
            std::memmove(pixels, pixels + size_t(bottom) * size_t(width), size_t(w) * size_t(h) * 4);
    } else {
        // Each row moves to an address no later than its own, so rows moved
        // earlier never cover rows still to move.
        for (int row = 0; row < h; ++row)
            std::memmove(pixels + size_t(row) * size_t(w), pixels + size_t(row + bottom) * size_t(width) + left,
                         size_t(w) * 4);
    }
    return new ZnDrawImage(w, h, buffer);
}

void ZnDrawImage::fillRect(int x, int y, int w, int h, const kyColorRGBA& color)
{
    uint32_t pixel = 0;
    color.toPackedRGBA(&pixel);
    // This writes the pixels without cairo. The next loadSurface marks the surface dirty, which is
    // how cairo learns of the change.
    fillTile(x, y, 0, w, h, 1, &pixel);
}

// Cairo draws straight into the picture's buffer. Its first row is the
// picture's bottom row, so image coordinates (y up) are cairo's device
// coordinates as they are.
void ZnDrawImage::loadSurface()
{
    if (!surface) {
        // Without pixels cairo is given an empty surface, which takes every
        // drawing and keeps none of it.
        unsigned char* bytes = reinterpret_cast<unsigned char*>(pixels());
        surface = bytes ? cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, width, height, width * 4)
                        : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
    }
    // Needed on each load, not just the first: the pixels may have been changed without cairo
    // since the surface was last used.
    cairo_surface_mark_dirty(surface);
}

void ZnDrawImage::storeSurface() { cairo_surface_flush(surface); }

cairo_t* ZnDrawImage::startContext()
{
    // The save keeps one operation's colour, matrix, dashes and font from reaching the next in the
    // bracket. Whatever is returned must go to finishContext, which makes the matching restore.
    if (bracket) {
        cairo_save(bracket);
        return bracket;
    }
    loadSurface();
    return cairo_create(surface);
}

void ZnDrawImage::finishContext(cairo_t* cr)
{
    if (cr == bracket) {
        cairo_restore(bracket);
        return;
    }
    cairo_destroy(cr);
    storeSurface();
}

void ZnDrawImage::beginDrawing()
{
    // Brackets do not nest or count: after two calls of beginDrawing the first endDrawing closes
    // the bracket.
    if (bracket)
        return;
    loadSurface();
    bracket = cairo_create(surface);
}

void ZnDrawImage::endDrawing()
{
    if (!bracket)
        return;
    cairo_destroy(bracket);
    bracket = nullptr;
    storeSurface();
}

void ZnDrawImage::drawPolyline(int count, const float* points, const kyColorRGBA* color, float w, bool closed,
                               const float* dashes, int dashCount)
{
    if (count < 1 || !points)
        return;
    cairo_t* cr = startContext();
    // With no current point cairo treats the first line_to as a move_to. That relies on the path
    // being empty, as each operation leaves it.
    for (int i = 0; i < count; ++i)
        cairo_line_to(cr, points[2 * i], points[2 * i + 1]);
    if (closed)
        cairo_close_path(cr);
    strokeWithPen(cr, color, w, dashes, dashCount);
    cairo_new_path(cr);
    finishContext(cr);
}

void ZnDrawImage::drawRectangle(const DrawBox& rect, const kyColorRGBA* outline, const kyColorRGBA* fill, float w,
                                const float* dashes, int dashCount)
{
    cairo_t* cr = startContext();
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    paintShape(cr, outline, fill, w, dashes, dashCount);
    finishContext(cr);
}

void ZnDrawImage::drawEllipse(float centreX, float centreY, const EllipseShape& requested, const kyColorRGBA* outline,
                              const kyColorRGBA* fill, const float* dashes, int dashCount)
{
    const EllipseShape shape = clampEllipse(requested);
    cairo_t* cr = startContext();
    // cairo applies these to the path in reverse order: the circle is flattened along y, then
    // turned, then moved. Radius 100, aspect 0.5 and angle 90 give an ellipse reaching 100 up and
    // down and 50 to each side.
    cairo_translate(cr, centreX, centreY);
    // The image's x axis turns towards its y axis.
    cairo_rotate(cr, double(shape.angle) * M_PI / 180.0);
    cairo_scale(cr, 1.0, shape.aspect);
    cairo_arc(cr, 0, 0, shape.radius, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_identity_matrix(cr);  // the pen stays round
    paintShape(cr, outline, fill, shape.width, dashes, dashCount);
    finishContext(cr);
}

DrawBox ZnDrawImage::measureText(const kyString::IString& text, float size, const kyString::IString& fontName)
{
    DrawBox box;
    // Passing a box makes drawText return before it opens a context, so measuring leaves the
    // pixels alone and the null colour is never used. Empty text or a missing font gives a box of
    // zeros.
    drawText(text, 0, 0, size, nullptr, kAlignNear, &fontName, &box);
    return box;
}

void ZnDrawImage::drawText(const kyString::IString& text, float x, float y, float size, const kyColorRGBA* color,
                           int alignment, const kyString::IString* fontName, DrawBox* box)
{
    drawStyledText(text, x, y, size, color, alignment, fontName, box, TextStyle(), 0.0f);
}

void ZnDrawImage::drawStyledText(const kyString::IString& text, float x, float y, float size, const kyColorRGBA* color,
                                 int alignment, const kyString::IString* fontName, DrawBox* box, const TextStyle& style,
                                 float baselineOffset)
{
    drawLaidOutText(layOutStyledText(text, size, fontName, style), x, y, color, alignment, box, baselineOffset);
}

StyledTextLayout ZnDrawImage::layOutStyledText(const kyString::IString& text, float size,
                                               const kyString::IString* fontName, const TextStyle& style)
{
    StyledTextLayout laidOut;
    // The layout returned here has no font, which drawLaidOutText takes as nothing to draw.
    if (text.length() == 0)
        return laidOut;
    const TextFont* font = fontFor(fontName, style, &laidOut.bits);
    if (font)
        laidOut.layout = layOutText(wideOf(text), font, pointsToPixels(size));
    return laidOut;
}

void ZnDrawImage::drawLaidOutText(const StyledTextLayout& laidOut, float x, float y, const kyColorRGBA* color,
                                  int alignment, DrawBox* box, float baselineOffset)
{
    // Reset before the font check, so that a caller never reads an old box when there is no text.
    if (box)
        *box = DrawBox();
    const TextLayout& layout = laidOut.layout;
    const TextFont* font = layout.font;
    if (!font)
        return;
    const int bits = laidOut.bits;
    auto lineStart = [&](double lineWidth) {
        if (alignment == kAlignCentre)
            return x - lineWidth / 2;
        if (alignment == kAlignFar)
            return x - lineWidth;
        return double(x);
    };
    const double boxWidth = layout.width, boxHeight = layout.height();
    // The box is that of the whole block and leaves baselineOffset out, so a caller using an
    // offset has to allow for it.
    if (box) {
        box->x = float(lineStart(boxWidth));
        box->y = y;
        box->width = float(boxWidth);
        box->height = float(boxHeight);
        return;
    }
    cairo_t* cr = startContext();
    setSource(cr, color);
    cairo_set_font_face(cr, font->face);
    // Glyph outlines are drawn y up, as the rows are.
    cairo_matrix_t fontMatrix;
    cairo_matrix_init(&fontMatrix, layout.pixelSize, 0, 0, -layout.pixelSize, 0, 0);
    cairo_set_font_matrix(cr, &fontMatrix);
    cairo_font_options_t* options = cairo_font_options_create();
    // Grey-scale edges without grid fitting.
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    // The box's top edge in image rows.
    const double top = double(y) - baselineOffset + boxHeight;
    // Turns font units into pixels, for the decoration lines below.
    const double scale = layout.pixelSize / font->unitsPerEm;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const LaidOutLine& line = layout.lines[i];
        // Each line is aligned by its own width, not the block's. Baselines step down from the
        // top: with top 50, line height 20 and ascent 15 they lie at 35 and 15.
        const double left = lineStart(line.width);
        const double baseline = top - layout.lineHeight * double(i) - layout.ascent;
        // A copy, because the layout is const and may be drawn again at another place.
        std::vector<cairo_glyph_t> glyphs = line.glyphs;
        for (cairo_glyph_t& g : glyphs) {
            g.x += left;
            g.y = baseline - g.y;
        }
        cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
        if (bits & kTextUnderline) {
            // At least one pixel thick, so that the line does not fade away under small text. The
            // position is measured down from the baseline here and up from it for strike-out; half
            // the thickness centres the bar on it.
            const double thickness = std::max(1.0, font->underlineThickness * scale);
            cairo_rectangle(cr, left, baseline - font->underlinePosition * scale - thickness / 2, line.width,
                            thickness);
            cairo_fill(cr);
        }
        if (bits & kTextStrikeOut) {
            const double thickness = std::max(1.0, font->strikeoutThickness * scale);
            cairo_rectangle(cr, left, baseline + font->strikeoutPosition * scale - thickness / 2, line.width,
                            thickness);
            cairo_fill(cr);
        }
    }
    finishContext(cr);
}

bool ZnDrawImage::measureFontMetrics(float* lineHeight, float* descent, const kyString::IString* fontName, float size,
                                     const TextStyle& style)
{
    int bits = 0;
    const TextFont* font = fontFor(fontName, style, &bits);
    if (!font) {
        kyLog::printf(kLogChannel, "Requested font is not available -- Defaulting to Arial\n");
        *lineHeight = -1.0f;
        *descent = -1.0f;
        return false;
    }
    // With 2048 units per em and 16 pixels per em, a line spacing of 2356 units becomes about 18.4
    // pixels.
    const double scale = pointsToPixels(size) / font->unitsPerEm;
    *lineHeight = float(font->lineSpacing * scale);
    *descent = float(font->descender * scale);
    return true;
}

ZnDrawImage* createTextBadgeImage(ZnDrawImage* image, const kyString::IString& text, float size, int alignment)
{
    const kyColorRGBA ink(92 / 255.0f, 103 / 255.0f, 109 / 255.0f, 1.0f);
    const kyColorRGBA fill(222 / 255.0f, 230 / 255.0f, 235 / 255.0f, 1.0f);
    const kyString::IString arial(u"Arial");
    if (!image) {
        // This small picture only gives access to drawText for measuring; its size has no effect
        // on the result, and the reference releases it at the end of the block.
        ilImageRef measuring(ZnDrawImage::create(32, 32));
        DrawBox box;
        static_cast<ZnDrawImage*>(measuring.get())->drawText(text, 0, 0, size, nullptr, alignment, &arial, &box);
        // Text measuring 50.2 by 20.5 gives a picture 51 + 23 = 74 wide and 21 + 8 = 29 high.
        image = ZnDrawImage::create(int(std::ceil(box.width)) + 8 + 15, int(std::ceil(box.height)) + 8);
    }
    const int w = image->getWidth(), h = image->getHeight();
    // Clears what a reused picture showed before, and comes ahead of the bracket because it
    // bypasses cairo.
    image->fillRect(0, 0, w, h, kyColorRGBA(0, 0, 0, 0));
    image->beginDrawing();
    DrawBox frame;
    // The one-pixel pen is centred on the frame's edge and covers 0.5 to 1.5, so an inset of 1
    // keeps the outline inside the picture.
    frame.x = 1.0f;
    frame.y = 1.0f;
    frame.width = float(w - 2);
    frame.height = float(h - 2);
    image->drawRectangle(frame, &ink, &fill, 1.0f);
    // With kAlignFar the text ends 4 pixels before the right edge: at 70 in a picture 74 wide.
    image->drawText(text, float(w - 4), 4.0f, size, &ink, alignment, &arial, nullptr);
    image->endDrawing();
    return image;
}

ZnDrawImage* createScaledTextBadgeImage(ZnDrawImage* image, const kyString::IString& text, float scale)
{
    return createTextBadgeImage(image, text, 18.0f * scale, kAlignFar);
}
