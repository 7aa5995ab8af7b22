#pragma once
// ZnDrawImage: a paint-core picture that can be drawn on with shapes and
// text in image coordinates (origin at the lower left, y up, one unit per
// pixel; text sizes in points). Drawing goes through cairo with HarfBuzz
// shaping, straight into the picture's buffer: premultiplied and in the
// paint core's channel order.
#include "foundation/maths/color_rgba.h"
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "windows/drawing/recycled_pixels.h"
#include "windows/drawing/text_layout.h"

#include <cairo.h>

#include <memory>
#include <vector>

enum TextAlignment { kAlignNear = 0, kAlignCentre = 1, kAlignFar = 2 };

// A rectangle in image coordinates; for text y is the top edge.
struct DrawBox {
    float x = 0, y = 0, width = 0, height = 0;
};

struct EllipseShape {
    float radius = 0, aspect = 1, angle = 0, width = 1;
};
// Radius 0.25 to 2048, aspect 0.01 to 1, an angle outside 0 to 360 becomes 0,
// width 0.5 to 100.
EllipseShape clampEllipse(EllipseShape shape);

// Dash lengths in pixels as pen-width multiples (what the pattern of a pen
// of that width holds); empty, a solid line, for no lengths or no width.
std::vector<float> penDashPattern(const float* lengths, int count, float penWidth);

struct TextStyle {
    bool bold = false, italic = false, underline = false, strikeOut = false;
};

// Text shaped in the font a request picks, with the decorations it draws;
// no font for empty text or when no font is found.
struct StyledTextLayout {
    TextLayout layout;
    int bits = 0;
};

class ZnDrawImage : public ilMBMemoryImg {
public:
    // A width or height of 0 becomes 1. Reference count 0. Cleared to zero
    // unless the caller, about to fill every pixel, says not to.
    static ZnDrawImage* create(int width, int height, bool clear = true);
    // A cleared picture whose buffer a later cropTo can pass on, and which
    // is recycled when the picture holding it last is released; null when
    // the memory refuses the buffer.
    static ZnDrawImage* createCroppable(int width, int height);
    ~ZnDrawImage() override;

    // A box (left, bottom, width, height) inside a createCroppable
    // picture, as a new picture of the box's size (count 0) that takes over
    // this one's buffer: the rows move down in place instead of into a
    // second buffer, which keeps its size (shrinking it can cost a fresh
    // mapping each time). A box of width or height 0 gives one cleared
    // pixel. An open bracket is ended; this picture is spent and only
    // released. Null for a picture not made croppable or already cropped.
    ZnDrawImage* cropTo(int left, int bottom, int width, int height);

    static const ilClassInfo classInfo;
    const ilClassInfo* getClassInfo() const override { return &classInfo; }
    const char* getClassName() const override { return "DrawBuffer Image"; }

    // One straight (not premultiplied) pixel value over the box.
    void fillRect(int x, int y, int width, int height, const kyColorRGBA& color);

    // A bracket around several operations: the picture is handed to cairo
    // once. Operations outside a bracket are complete in themselves.
    void beginDrawing();
    void endDrawing();

    // A null colour is opaque black. points holds count (x, y) pairs.
    void drawPolyline(int count, const float* points, const kyColorRGBA* color, float width, bool closed,
                      const float* dashes = nullptr, int dashCount = 0);
    // Filled when fill is given; outlined when outline is given or fill is not.
    void drawRectangle(const DrawBox& rect, const kyColorRGBA* outline, const kyColorRGBA* fill, float width,
                       const float* dashes = nullptr, int dashCount = 0);
    void drawEllipse(float centreX, float centreY, const EllipseShape& shape, const kyColorRGBA* outline,
                     const kyColorRGBA* fill, const float* dashes = nullptr, int dashCount = 0);

    DrawBox measureText(const kyString::IString& text, float size, const kyString::IString& fontName);
    // With a box nothing is drawn: it receives the text's box at (x, y).
    void drawText(const kyString::IString& text, float x, float y, float size, const kyColorRGBA* color, int alignment,
                  const kyString::IString* fontName, DrawBox* box);
    // The text box's top edge is at y - baselineOffset + box height.
    void drawStyledText(const kyString::IString& text, float x, float y, float size, const kyColorRGBA* color,
                        int alignment, const kyString::IString* fontName, DrawBox* box, const TextStyle& style,
                        float baselineOffset);
    // drawStyledText in two steps, so that text measured once is drawn
    // without being shaped again.
    static StyledTextLayout layOutStyledText(const kyString::IString& text, float size,
                                             const kyString::IString* fontName, const TextStyle& style);
    void drawLaidOutText(const StyledTextLayout& laidOut, float x, float y, const kyColorRGBA* color, int alignment,
                         DrawBox* box, float baselineOffset);
    // The font's line height and descent in pixels; false (both -1) without a font.
    bool measureFontMetrics(float* lineHeight, float* descent, const kyString::IString* fontName, float size,
                            const TextStyle& style);

    // The picture's pixels, row 0 at the bottom.
    uint32_t* pixels() { return static_cast<uint32_t*>(getBuffer()); }
    const uint32_t* pixels() const { return static_cast<const uint32_t*>(const_cast<ZnDrawImage*>(this)->getBuffer()); }

private:
    ZnDrawImage(int width, int height);
    // Over a recyclable buffer, which the picture gives back.
    ZnDrawImage(int width, int height, PixelBuffer held);
    // The cairo context of the bracket, or of one operation (then finished
    // and written back by finishContext).
    cairo_t* startContext();
    void finishContext(cairo_t* cr);
    void loadSurface();
    void storeSurface();

    int width, height;
    cairo_surface_t* surface = nullptr;  // over the picture's own buffer
    cairo_t* bracket = nullptr;
    PixelBuffer held;  // a croppable picture's own buffer
};

// The text badge: text in an outlined light-grey box, right of which stays
// a margin. A null image makes one large enough for the text (count 0);
// a given one keeps its size and is returned as it was.
ZnDrawImage* createTextBadgeImage(ZnDrawImage* image, const kyString::IString& text, float size, int alignment);
// 18-point text times the display scale, aligned to its right end.
ZnDrawImage* createScaledTextBadgeImage(ZnDrawImage* image, const kyString::IString& text, float scale);
