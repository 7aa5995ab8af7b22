// The drawing image: its size and pixels, shapes in image coordinates, text
// boxes and metrics, and the badges.
#include "windows/drawing/draw_image.h"
#include "windows/drawing/text_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// Draws into small image buffers and reads pixels back, so that geometry, colour order, text boxes
// and badges are checked on what was really stored. The tests hold their pictures by reference
// while helpers turn the buffer into one pixel, one alpha or the box of inked pixels. Expected
// values are exact where a pixel's coverage is known, and have bounds or a tolerance where glyph
// shapes or soft edges decide. The crop tests also rely on order, because cropping uses up the
// source picture.
struct ImageHolder {
    explicit ImageHolder(ZnDrawImage* made) : ref(made), image(made) {}
    ilImageRef ref;
    // The same object as ref, with its full type so that ZnDrawImage's own methods can be called.
    // It is valid only as long as ref holds the image.
    ZnDrawImage* image;
    ZnDrawImage* operator->() const { return image; }
};

// Rows follow each other without padding, from the bottom one up: in a picture 4 wide, (1, 2) is
// index 2 * 4 + 1 = 9. Nothing checks the range, so x and y must lie inside the picture.
uint32_t pixelAt(ZnDrawImage* image, int x, int y) { return image->pixels()[size_t(y) * image->getWidth() + x]; }
// Alpha is the top byte: 0x800080FF gives 0x80, which is 128.
int alphaAt(ZnDrawImage* image, int x, int y) { return int(pixelAt(image, x, y) >> 24); }

// The box of pixels with any alpha, in image rows (0 at the bottom).
struct Ink {
    // The bounds start inside out, so the first inked pixel sets all four. They are inclusive, so
    // a width is right - left + 1.
    int left = INT_MAX, bottom = INT_MAX, right = -1, top = -1;
    bool empty() const { return right < 0; }
};
// Even the faintest alpha counts, so a soft edge can make the box a pixel larger than the shape.
Ink inkOf(ZnDrawImage* image)
{
    Ink ink;
    for (int y = 0; y < image->getHeight(); ++y)
        for (int x = 0; x < image->getWidth(); ++x)
            if (alphaAt(image, x, y)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y);
                ink.top = std::max(ink.top, y);
            }
    return ink;
}

const kyColorRGBA kRed(1, 0, 0, 1);
const kyColorRGBA kBlue(0, 0, 1, 1);
const kyString::IString kArial(u"Arial");

TEST(DrawImage, ZeroSizeBecomesOnePixelAndStartsClear)
{
    ImageHolder image(ZnDrawImage::create(0, 0));
    EXPECT_EQ(image->getWidth(), 1);
    EXPECT_EQ(image->getHeight(), 1);
    EXPECT_EQ(pixelAt(image.image, 0, 0), 0u);
    EXPECT_STREQ(image->getClassName(), "DrawBuffer Image");
    EXPECT_TRUE(image->isDerivedFrom(&ilMBMemoryImg::classInfo));
}

// A picture too large for any memory: its byte count does not fit 64 bits,
// so no allocation is tried, and it must neither be written through nor
// hand drawing a buffer it does not have.
TEST(DrawImage, APictureTheMemoryCannotHoldSaysSoAndDrawsNothing)
{
    // At four bytes a pixel this is 2^64 - 2^34 + 4 bytes, beyond the largest signed 64-bit
    // number.
    ImageHolder image(ZnDrawImage::create(INT_MAX, INT_MAX));
    EXPECT_EQ(image->pixels(), nullptr);
    EXPECT_EQ(image->getStatus(), ilNoMemory);
    const float line[] = {0, 3.5f, 20, 3.5f};
    // Drawing after the failed creation must return without touching the null buffer, and must not
    // make one later.
    image->drawPolyline(2, line, &kRed, 1, false);
    EXPECT_EQ(image->pixels(), nullptr);
}

TEST(DrawImage, FillRectStoresTheStraightPixel)
{
    ImageHolder image(ZnDrawImage::create(4, 3));
    // The arguments are x, y, width and height, so just (1, 1) and (2, 1) are filled. A half
    // becomes 0x80, and red stays 0xFF; premultiplied it would be 0x80 too.
    image->fillRect(1, 1, 2, 1, kyColorRGBA(1, 0.5f, 0, 0.5f));
    EXPECT_EQ(pixelAt(image.image, 1, 1), 0x800080FFu);  // red in the low byte, not premultiplied
    EXPECT_EQ(pixelAt(image.image, 2, 1), 0x800080FFu);
    // The neighbours to the left and above stay clear, so the fill does not spill over its box.
    EXPECT_EQ(pixelAt(image.image, 0, 1), 0u);
    EXPECT_EQ(pixelAt(image.image, 1, 2), 0u);
}

TEST(DrawImage, EllipseArgumentsAreClamped)
{
    struct Case {
        EllipseShape in, out;
    } cases[] = {
        {{0, 2, 400, 200}, {0.25f, 1, 0, 100}},
        {{5000, 0.001f, -1, 0.1f}, {2048, 0.01f, 0, 0.5f}},
        {{10, 0.5f, 360, 3}, {10, 0.5f, 360, 3}},
    };
    // Radius, aspect and width go to the nearest bound: 5000 becomes 2048 and 0.001 becomes 0.01.
    // The last row is in range throughout and comes back unchanged.
    for (const Case& c : cases) {
        const EllipseShape got = clampEllipse(c.in);
        EXPECT_EQ(got.radius, c.out.radius);
        EXPECT_EQ(got.aspect, c.out.aspect);
        // An angle out of range becomes 0; it is neither wrapped nor cut to the bound. So 400
        // gives 0, not 40 or 360, while 360 itself stays.
        EXPECT_EQ(got.angle, c.out.angle);
        EXPECT_EQ(got.width, c.out.width);
    }
}

TEST(DrawImage, DashesAreCountedInPenWidths)
{
    const float dashes[] = {6, 6};
    // A length of 6 under a pen 2 wide is 6 / 2 = 3 pen widths.
    EXPECT_EQ(penDashPattern(dashes, 2, 2), (std::vector<float>{3, 3}));
    // The second argument is the count. No dashes, or no array, give an empty pattern.
    EXPECT_TRUE(penDashPattern(dashes, 0, 2).empty());
    EXPECT_TRUE(penDashPattern(nullptr, 2, 2).empty());
    // A dashed line leaves gaps where a solid one has none.
    ImageHolder dashed(ZnDrawImage::create(40, 5)), solid(ZnDrawImage::create(40, 5));
    // At y 2.5 a pen 2 wide covers 1.5 to 3.5, so row 2 is wholly covered and its alpha reaches
    // 255.
    const float line[] = {0, 2.5f, 40, 2.5f};
    dashed->drawPolyline(2, line, &kRed, 2, false, dashes, 2);
    solid->drawPolyline(2, line, &kRed, 2, false);
    int dashedInk = 0, solidInk = 0;
    for (int x = 0; x < 40; ++x) {
        dashedInk += alphaAt(dashed.image, x, 2) == 255;
        solidInk += alphaAt(solid.image, x, 2) == 255;
    }
    EXPECT_EQ(solidInk, 40);
    // Six on and six off from x 0 gives 6 + 6 + 6 + 4 = 22 opaque pixels of 40. The bounds leave
    // room for soft dash ends.
    EXPECT_GE(dashedInk, 16);
    EXPECT_LE(dashedInk, 24);
}

TEST(DrawImage, ShapesUseImageCoordinatesWithYUp)
{
    ImageHolder image(ZnDrawImage::create(20, 20));
    // A pen 1 wide at y 3.5 covers exactly 3 to 4, so a single row is inked. With y pointing down
    // the line would land in row 16 instead.
    const float line[] = {0, 3.5f, 20, 3.5f};
    image->drawPolyline(2, line, &kRed, 1, false);
    const Ink ink = inkOf(image.image);
    EXPECT_EQ(ink.bottom, 3);
    EXPECT_EQ(ink.top, 3);
    // Premultiplied, red in the low byte.
    EXPECT_EQ(pixelAt(image.image, 10, 3), 0xFF0000FFu);
}

TEST(DrawImage, RectangleOutlineAndFillRules)
{
    DrawBox rect;
    rect.x = 2;
    rect.y = 2;
    rect.width = 10;
    rect.height = 6;
    ImageHolder neither(ZnDrawImage::create(14, 10));
    // With neither colour given, the outline is still drawn, in black.
    neither->drawRectangle(rect, nullptr, nullptr, 1);
    // The outline is centred on y 2 and covers 1.5 to 2.5, half of row 2, hence alpha 128.
    EXPECT_EQ(alphaAt(neither.image, 7, 2), 255 / 2 + 1) << "the outline straddles the edge";
    EXPECT_EQ(pixelAt(neither.image, 7, 5), 0u) << "no fill";
    EXPECT_EQ(pixelAt(neither.image, 7, 2) & 0xFFFFFFu, 0u) << "black";

    ImageHolder fillOnly(ZnDrawImage::create(14, 10));
    // A fill without an outline colour gets no outline, so a null outline means black only when
    // the fill is null as well.
    fillOnly->drawRectangle(rect, nullptr, &kBlue, 1);
    EXPECT_EQ(pixelAt(fillOnly.image, 7, 5), 0xFFFF0000u);
    // Row 2 lies on the rectangle's edge, where a black outline would darken the blue.
    EXPECT_EQ(pixelAt(fillOnly.image, 7, 2), 0xFFFF0000u) << "no black outline";

    ImageHolder both(ZnDrawImage::create(14, 10));
    // Moved in by half a pixel, the outline covers 2 to 3, so row 2 is pure red with no soft edge.
    DrawBox inner = rect;
    inner.x = 2.5f;
    inner.y = 2.5f;
    inner.width = 9;
    inner.height = 5;
    both->drawRectangle(inner, &kRed, &kBlue, 1);
    EXPECT_EQ(pixelAt(both.image, 7, 2), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(both.image, 7, 5), 0xFFFF0000u);
}

TEST(DrawImage, EllipseRadiusIsHalfWidthAndAspectScalesHeight)
{
    ImageHolder image(ZnDrawImage::create(60, 60));
    EllipseShape shape;
    shape.radius = 20;
    shape.aspect = 0.5f;
    // Radius 20 makes the ellipse 40 wide, and aspect 0.5 makes it 20 high. The tolerance of one
    // pixel is for the soft rim.
    image->drawEllipse(30, 30, shape, nullptr, &kRed);
    Ink ink = inkOf(image.image);
    EXPECT_NEAR(ink.right - ink.left + 1, 40, 1);
    EXPECT_NEAR(ink.top - ink.bottom + 1, 20, 1);
    // A quarter turn stands it up.
    ImageHolder turned(ZnDrawImage::create(60, 60));
    // The angle is in degrees; 90 swaps width and height.
    shape.angle = 90;
    turned->drawEllipse(30, 30, shape, nullptr, &kRed);
    ink = inkOf(turned.image);
    EXPECT_NEAR(ink.right - ink.left + 1, 20, 1);
    EXPECT_NEAR(ink.top - ink.bottom + 1, 40, 1);
}

TEST(DrawImage, TextBoxAndMetrics)
{
    ImageHolder image(ZnDrawImage::create(10, 10));
    const DrawBox box = image->measureText(u"Hello", 18, kArial);
    float lineHeight = 0, descent = 0;
    ASSERT_TRUE(image->measureFontMetrics(&lineHeight, &descent, &kArial, 18, TextStyle()));
    EXPECT_GT(box.width, 30);
    // The height is that of the line, not of the ink, so a word without descenders gets the full
    // line too.
    EXPECT_FLOAT_EQ(box.height, lineHeight);
    // Descent is reported as a positive distance, although it reaches below the baseline.
    EXPECT_GT(descent, 0);
    EXPECT_LT(descent, lineHeight / 2);
    EXPECT_EQ(box.x, 0);
    // Two lines are twice as high; a final line feed starts none.
    EXPECT_FLOAT_EQ(image->measureText(u"Mj|(\nx", 18, kArial).height, 2 * lineHeight);
    EXPECT_FLOAT_EQ(image->measureText(u"Mj|(\n", 18, kArial).height, lineHeight);
    EXPECT_EQ(image->measureText(u"", 18, kArial).width, 0);
    // Centre and far alignment move the box, not its size.
    DrawBox centred, far;
    // The x given is an anchor: the middle of the box when centred, its right edge when far. The
    // box is worked out the same way although x 50 lies outside this picture of 10 pixels.
    image->drawText(u"Hello", 50, 7, 18, nullptr, kAlignCentre, &kArial, &centred);
    image->drawText(u"Hello", 50, 7, 18, nullptr, kAlignFar, &kArial, &far);
    EXPECT_FLOAT_EQ(centred.x, 50 - box.width / 2);
    EXPECT_FLOAT_EQ(far.x, 50 - box.width);
    EXPECT_EQ(far.y, 7);
    // Bold text is wider.
    const kyString::IString hello(u"Hello");
    // The first flag of the style is bold, and centred is reused here just to receive the box.
    image->drawStyledText(hello, 0, 0, 18, nullptr, kAlignNear, &kArial, &centred, TextStyle{true, false, false, false},
                          0);
    EXPECT_GT(centred.width, box.width);
}

TEST(DrawImage, DrawnTextStaysInsideItsBoxAboveTheBaselineOffset)
{
    ImageHolder image(ZnDrawImage::create(200, 80));
    DrawBox box;
    image->drawText(u"Mj|(", 20, 10, 24, nullptr, kAlignNear, &kArial, &box);
    // A baseline offset of 3 lowers the text, so its box starts at 10 - 3 = 7.
    image->drawStyledText(u"Mj|(", 20, 10, 24, &kRed, kAlignNear, &kArial, nullptr, TextStyle(), 3);
    const Ink ink = inkOf(image.image);
    // This must come first: an empty ink box has left and bottom at INT_MAX and right and top at
    // -1, which would pass all four bounds below.
    ASSERT_FALSE(ink.empty());
    // The box spans from y - offset to y - offset + height.
    EXPECT_GE(ink.bottom, 10 - 3 - 1);
    EXPECT_LE(ink.top, int(10 - 3 + box.height) + 1);
    EXPECT_GE(ink.left, 19);
    EXPECT_LE(ink.right, int(20 + box.width) + 1);
    // Opaque where fully covered.
    int opaque = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x)
            opaque += alphaAt(image.image, x, y) == 255;
    // Soft edges alone would not give this many opaque pixels; the strokes must be filled at full
    // strength.
    EXPECT_GT(opaque, 20);
}

TEST(DrawImage, UnderlineAndStrikeOutAddInk)
{
    ImageHolder plain(ZnDrawImage::create(120, 50)), decorated(ZnDrawImage::create(120, 50));
    // The gap between the letters has no ink in plain text, but the underline and the strike-out
    // both cross it.
    plain->drawStyledText(u"a a", 5, 5, 20, nullptr, kAlignNear, &kArial, nullptr, TextStyle(), 0);
    decorated->drawStyledText(u"a a", 5, 5, 20, nullptr, kAlignNear, &kArial, nullptr,
                              TextStyle{false, false, true, true}, 0);
    int plainInk = 0, decoratedInk = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 120; ++x) {
            plainInk += alphaAt(plain.image, x, y) > 0;
            decoratedInk += alphaAt(decorated.image, x, y) > 0;
        }
    EXPECT_GT(decoratedInk, plainInk + 20);
}

// Text shaped once and drawn from its layout is the text drawn in one call:
// the same pixels and the same box, for lines, decorations, alignments, a
// baseline offset, no text and an unknown font.
TEST(DrawImage, TextDrawnFromItsLayoutIsTheTextDrawnInOneCall)
{
    const kyString::IString serif(u"DejaVu Serif"), unknown(u"No Such Family 9");
    const struct {
        const char16_t* text;
        const kyString::IString* font;
        TextStyle style;
        int alignment;
        float baselineOffset;
    } cases[] = {
        {u"Plain text", &kArial, {}, kAlignNear, 0},
        {u"Two\nlines", &serif, {true, true, false, false}, kAlignCentre, 3.5f},
        {u"Under and through", &kArial, {false, false, true, true}, kAlignFar, 0},
        {u"ffi fl \u00e9\u20ac", &serif, {false, true, true, false}, kAlignNear, -2},
        {u"", &kArial, {}, kAlignNear, 0},
        {u"Unknown font", &unknown, {}, kAlignNear, 0},
    };
    // The colour is translucent, so a difference in how ink is blended shows in the pixels, not
    // only one in where it lies.
    const kyColorRGBA ink(0.2f, 0.5f, 0.9f, 0.8f);
    for (const auto& c : cases) {
        const kyString::IString text(c.text);
        ImageHolder oneCall(ZnDrawImage::create(160, 90)), fromLayout(ZnDrawImage::create(160, 90));
        oneCall->drawStyledText(text, 80, 30, 17, &ink, c.alignment, c.font, nullptr, c.style, c.baselineOffset);
        // The layout is made from text, size, font and style. Colour, position, alignment and
        // offset come in when it is drawn, so one layout serves several drawings.
        const StyledTextLayout laidOut = ZnDrawImage::layOutStyledText(text, 17, c.font, c.style);
        fromLayout->drawLaidOutText(laidOut, 80, 30, &ink, c.alignment, nullptr, c.baselineOffset);
        // Two blank pictures would also be equal, so ink is demanded first. Empty text has none to
        // show, and the unknown font is left out by comparing addresses.
        if (text.length() > 0 && c.font != &unknown) {
            EXPECT_TRUE(
                std::any_of(oneCall->pixels(), oneCall->pixels() + 160 * 90, [](uint32_t p) { return p != 0; }));
        }
        EXPECT_TRUE(std::equal(oneCall->pixels(), oneCall->pixels() + 160 * 90, fromLayout->pixels())) << text.asUTF8();
        DrawBox a, b;
        // The boxes are compared after the pixels, since these calls may change both pictures. The
        // same layout is used a second time here.
        oneCall->drawStyledText(text, 7, 9, 17, &ink, c.alignment, c.font, &a, c.style, 0);
        fromLayout->drawLaidOutText(laidOut, 7, 9, &ink, c.alignment, &b, 0);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
    }
}

// A box of a croppable picture, moved down in its own buffer, holds what
// copying the box into a fresh picture row by row holds.
TEST(DrawImage, CropHoldsWhatACopyOfTheBoxHolds)
{
    const int w = 37, h = 23;
    struct Box {
        int left, bottom, width, height;
    } boxes[] = {
        {0, 0, w, h},          // the whole picture
        {0, 5, w, 11},         // whole rows, moved as one block
        {0, 0, w, 4},          // whole rows already in place
        {3, 0, 20, h},         // narrower: every row moves
        {5, 7, 19, 9},         // inside
        {w - 1, h - 1, 1, 1},  // the last pixel
        {36, 0, 1, h},         // the last column
        {0, 22, w, 1},         // the top row
    };
    for (const Box& box : boxes) {
        ZnDrawImage* source = ZnDrawImage::createCroppable(w, h);
        ASSERT_NE(source, nullptr);
        ilImageRef sourceRef(source);
        // The multiplier is odd, so the products of the different i + 1 all differ in 32 bits. A
        // row or column that is off by one therefore cannot match by chance.
        for (int i = 0; i < w * h; ++i)
            source->pixels()[i] = 0x9E3779B1u * uint32_t(i + 1);
        // The copy has to be taken before cropTo, which moves the pixels within the source's own
        // buffer.
        std::vector<uint32_t> copied;
        for (int row = 0; row < box.height; ++row)
            for (int x = 0; x < box.width; ++x)
                copied.push_back(pixelAt(source, box.left + x, box.bottom + row));
        ImageHolder cropped(source->cropTo(box.left, box.bottom, box.width, box.height));
        // The size is asserted first because the comparison below reads as many pixels from the
        // crop as were copied.
        ASSERT_EQ(cropped->getWidth(), box.width);
        ASSERT_EQ(cropped->getHeight(), box.height);
        EXPECT_TRUE(std::equal(copied.begin(), copied.end(), cropped->pixels()))
            << box.left << "," << box.bottom << " " << box.width << "x" << box.height;
    }
}

TEST(DrawImage, CropOfNothingIsOneClearPixelAndAnOpenBracketIsFinished)
{
    // Size 0 asks for a box of 0 by 1 and size 1 for one of 1 by 0, so each dimension is zero
    // once.
    for (const int size : {0, 1}) {
        ZnDrawImage* source = ZnDrawImage::createCroppable(8, 8);
        ilImageRef sourceRef(source);
        // The corner is made opaque white, so a pixel merely left over from the source would not
        // pass as clear.
        source->pixels()[0] = 0xFFFFFFFFu;
        ImageHolder empty(source->cropTo(0, 0, size, 1 - size));
        EXPECT_EQ(empty->getWidth(), 1);
        EXPECT_EQ(empty->getHeight(), 1);
        EXPECT_EQ(pixelAt(empty.image, 0, 0), 0u);
        // A picture can be cropped once. Even after an empty crop, a second call on the same
        // source returns null.
        EXPECT_EQ(source->cropTo(0, 0, 1, 1), nullptr);
    }
    // Drawn in a bracket left open, the box holds what a finished drawing
    // holds.
    const kyColorRGBA red(1, 0, 0, 1);
    DrawBox rect;
    // The fractional edges give partly covered pixels, so the comparison takes in soft edges as
    // well.
    rect.x = 2.5f;
    rect.y = 3.25f;
    rect.width = 9;
    rect.height = 6;
    ImageHolder finished(ZnDrawImage::create(16, 16));
    finished->drawRectangle(rect, &red, &red, 1.5f);
    ZnDrawImage* open = ZnDrawImage::createCroppable(16, 16);
    ilImageRef openRef(open);
    // No matching end follows, so cropTo itself has to complete the pending drawing before it
    // moves pixels.
    open->beginDrawing();
    open->drawRectangle(rect, &red, &red, 1.5f);
    ImageHolder cropped(open->cropTo(1, 2, 12, 9));
    // The box starts at (1, 2), so pixel (x, y) of the crop is (x + 1, y + 2) of the whole
    // picture.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(pixelAt(cropped.image, x, y), pixelAt(finished.image, x + 1, y + 2)) << x << "," << y;
    // This is (6, 6) of the whole picture, inside the rectangle, and shows that the two were not
    // equal merely by being blank.
    EXPECT_NE(pixelAt(cropped.image, 5, 4), 0u);
}

TEST(TextBadge, NewBadgeIsTheTextBoxPlusItsMargins)
{
    ImageHolder measuring(ZnDrawImage::create(32, 32));
    DrawBox box;
    measuring->drawText(u"100% ", 0, 0, 18, nullptr, kAlignFar, &kArial, &box);
    ImageHolder badge(createScaledTextBadgeImage(nullptr, u"100% ", 1));
    // Sizes are rounded up before the margins are added: a text box of 50.2 by 21.3 gives a badge
    // of 51 + 23 = 74 by 22 + 8 = 30.
    EXPECT_EQ(badge->getWidth(), int(std::ceil(box.width)) + 23);
    EXPECT_EQ(badge->getHeight(), int(std::ceil(box.height)) + 8);
    // The fill inside, darkened by the outline at the left edge.
    const int midY = badge->getHeight() / 2;
    EXPECT_EQ(pixelAt(badge.image, 5, midY), 0xFFEBE6DEu);
    EXPECT_EQ(alphaAt(badge.image, 1, midY), 255);
    // 222 is 0xDE, the red of the fill checked above, so the pixel at the edge must be darker.
    EXPECT_LT(int(pixelAt(badge.image, 1, midY) & 0xFF), 222);
}

TEST(TextBadge, GivenImageKeepsItsSizeAndIsReturned)
{
    ImageHolder badge(ZnDrawImage::create(30, 20));
    // The text does not make a given picture grow, and the result is the same pointer, not a copy.
    EXPECT_EQ(createScaledTextBadgeImage(badge.image, u"a very long read-out text", 1), badge.image);
    EXPECT_EQ(badge->getWidth(), 30);
    EXPECT_EQ(badge->getHeight(), 20);
}

TEST(TextFonts, FaceStyleTableRule)
{
    const std::vector<FaceStyle> table = {{u"Face", 0}, {u"Face Bold", kTextBold}, {u"Face Italic", kTextItalic}};
    EXPECT_EQ(styleBitsFromTable(table, u"Face Bold"), kTextBold);
    // A name missing from the table takes the bits of the first row: 0 here, bold in the two cases
    // below. An empty table gives 0.
    EXPECT_EQ(styleBitsFromTable(table, u"Other"), 0);
    EXPECT_EQ(styleBitsFromTable({{u"Only Bold", kTextBold}}, u"Other"), kTextBold);
    EXPECT_EQ(styleBitsFromTable({{u"B", kTextBold}, {u"C", kTextItalic}}, u"Other"), kTextBold);
    EXPECT_EQ(styleBitsFromTable({}, u"Other"), 0);
    // Fonts are opened once and kept.
    EXPECT_EQ(textFont(u"Arial", 0), textFont(u"arial", 0));
    // An unknown family still yields a font, not null.
    EXPECT_NE(textFont(u"No Such Family 123", 0), nullptr);
    // The Windows faces the read-outs name resolve to the installed sans-serif.
    for (const char16_t* windowsFace : {u"Arial", u"Microsoft Sans Serif", u"Impact"}) {
        const TextFont* font = textFont(windowsFace, 0);
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->file.find("DejaVuSans"), std::string::npos) << font->file;
    }
}

}  // namespace
