// A text layer's pixels: lines, the measuring and drawing passes, the size
// limit and the transform.
#include "windows/drawing/text_layer_image.h"
#include "text_obj_support.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

using paintcore::LayerTextObj;

// Checks how a text object becomes pixels: it is split into lines, drawn by rasterizeLayerText,
// then scaled and turned by makeTextLayerImage. The first drawing already takes in part of the
// scale, reported as fitScale, and the second step applies only the rest. Sizes are compared with
// a few pixels of tolerance, since they depend on fonts and rounding. The split lines are raw
// pointers that must be handed back, so this holder releases them in its destructor, even when a
// fatal assertion leaves the test early.
struct Lines {
    explicit Lines(const LayerTextObj& textObj) : lines(splitTextLines(textObj)) {}
    ~Lines() { releaseTextLines(lines); }
    std::vector<LayerTextObj*> lines;
};

TEST(TextLines, LineFeedsSplitRunsAndKeepTheirStyles)
{
    TextObjPtr textObj = makeTextObj({{"ab", plainStyle("Arial")}, {"cd\nef\n\n", plainStyle("Courier")}});
    Lines split(*textObj);
    // Three line feeds make four lines, one more than their number, and the first line joins runs
    // of two styles.
    ASSERT_EQ(split.lines.size(), 4u);
    EXPECT_TRUE(sameRuns({{"ab", plainStyle("Arial")}, {"cd", plainStyle("Courier")}}, runsOf(*split.lines[0])));
    EXPECT_TRUE(sameRuns({{"ef", plainStyle("Courier")}}, runsOf(*split.lines[1])));
    // An empty line still has a run with no text, because its style is what gives the line a
    // height to measure.
    EXPECT_TRUE(sameRuns({{"", plainStyle("Courier")}}, runsOf(*split.lines[2])));
    EXPECT_TRUE(sameRuns({{"", plainStyle("Courier")}}, runsOf(*split.lines[3])));
    EXPECT_EQ(split.lines[0]->GetRefCount(), 1);
    TextObjPtr empty = makeTextObj({});
    Lines none(*empty);
    // A text object without runs still gives one line, so the list is not empty; with no style to
    // take over, that line has no runs either.
    ASSERT_EQ(none.lines.size(), 1u);
    EXPECT_EQ(none.lines[0]->GetRunCount(), 0);
}

TEST(TextLayerImage, TrailingLineFeedAddsAMeasuredEmptyLine)
{
    TextObjPtr one = makeTextObj({{"abc", plainStyle("Arial", 20)}});
    TextObjPtr two = makeTextObj({{"abc\n", plainStyle("Arial", 20)}});
    // True is passed where a test reads pixels, false where it needs only the sizes and fitScale.
    const RasterizedText a = rasterizeLayerText(*one, true), b = rasterizeLayerText(*two, true);
    // The second line draws nothing: the same pixels.
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // Fatal, because the comparison below reads through both pointers. It covers four bytes for
    // each pixel.
    ASSERT_TRUE(a.image && b.image);
    EXPECT_EQ(std::memcmp(static_cast<ZnDrawImage*>(a.image.get())->pixels(),
                          static_cast<ZnDrawImage*>(b.image.get())->pixels(), size_t(a.width) * a.height * 4),
              0);
}

// Columns of ink of one colour channel, red (0) or blue (16).
int firstInkColumn(ZnDrawImage* image, int shift)
{
    // Columns form the outer loop, so the first hit is the leftmost ink and not the topmost.
    for (int x = 0; x < image->getWidth(); ++x)
        for (int y = 0; y < image->getHeight(); ++y)
            if ((image->pixels()[size_t(y) * image->getWidth() + x] >> shift) & 0xFF)
                return x;
    // No ink in that channel; as a column number -1 cannot be mistaken for a real one.
    return -1;
}

TEST(TextLayerImage, RunsAdvanceByTheirWidthLessOneSpaceUnlessTheyEndInOne)
{
    // Used only to measure text, so its size does not matter.
    ilImageRef measuringRef(ZnDrawImage::create(10, 10));
    auto* measuring = static_cast<ZnDrawImage*>(measuringRef.get());
    const kyString::IString arial(u"Arial");
    const float run = measuring->measureText(u"HH", 40, arial).width;
    const float space = measuring->measureText(u" ", 40, arial).width;
    TextRunStyle red = plainStyle("Arial", 40), blue = plainStyle("Arial", 40);
    // Pure red and pure blue put the two runs in separate channels, so each one's ink can be found
    // even where they share a picture.
    red.color = kyColorRGBA(1, 0, 0, 1);
    blue.color = kyColorRGBA(0, 0, 1, 1);
    struct Case {
        const char* first;
        // The expected distance between the starts of the two runs. "HH" advances by its width
        // less one space; "HH " ends in a space and keeps its full width, that of "HH" plus one
        // space.
        float advance;
    } cases[] = {{"HH", run - space}, {"HH ", run + space}};
    for (const Case& c : cases) {
        TextObjPtr textObj = makeTextObj({{c.first, red}, {"H", blue}});
        const RasterizedText text = rasterizeLayerText(*textObj, true);
        auto* image = static_cast<ZnDrawImage*>(text.image.get());
        // Both runs start with an H: their ink starts one advance apart.
        EXPECT_NEAR(firstInkColumn(image, 16) - firstInkColumn(image, 0), c.advance, 1.0) << c.first;
    }
}

TEST(TextLayerImage, ScaleRendersLargerThenScalesTheRest)
{
    TextObjPtr plain = makeTextObj({{"Wide", plainStyle("Arial", 30)}});
    TextObjPtr stretched = makeTextObj({{"Wide", plainStyle("Arial", 30)}});
    stretched->SetScale(2, 1);
    const RasterizedText a = rasterizeLayerText(*plain, false), b = rasterizeLayerText(*stretched, false);
    // The larger of the two scales is used for drawing, so glyphs are rendered at full size and
    // later only shrunk, not enlarged. Here that is 2, from (2, 1).
    EXPECT_EQ(b.fitScale, 2.0f);
    EXPECT_NEAR(b.width, 2 * a.width, 3);
    EXPECT_NEAR(b.height, 2 * a.height, 3);
    // Then scaled by (1, 0.5): twice as wide, as high.
    ilImageRef image = makeTextLayerImage(*stretched);
    ASSERT_TRUE(image);
    EXPECT_NEAR(image->getWidth(), 2 * a.width, 4);
    EXPECT_NEAR(image->getHeight(), a.height, 4);
    // Below 1 the text is drawn at its size and scaled down.
    TextObjPtr small = makeTextObj({{"Wide", plainStyle("Arial", 30)}});
    small->SetScale(0.5f, 0.5f);
    // The fit scale does not go below 1, which leaves the entire 0.5 to the second step.
    EXPECT_EQ(rasterizeLayerText(*small, false).fitScale, 1.0f);
    ilImageRef half = makeTextLayerImage(*small);
    EXPECT_NEAR(half->getWidth(), a.width / 2, 3);
}

TEST(TextLayerImage, RotationTurnsAboutTheCentre)
{
    TextObjPtr textObj = makeTextObj({{"Long line", plainStyle("Arial", 30)}});
    const RasterizedText flat = rasterizeLayerText(*textObj, false);
    textObj->SetAngle(float(M_PI / 2));
    ilImageRef turned = makeTextLayerImage(*textObj);
    ASSERT_TRUE(turned);
    // A quarter turn swaps width and height, give or take the rounding of the rotated bounds.
    EXPECT_NEAR(turned->getWidth(), flat.height, 3);
    EXPECT_NEAR(turned->getHeight(), flat.width, 3);
}

TEST(TextLayerImage, OverWideLinesAreCutAtScaleOneAndShrunkAbove)
{
    // Some 5000 pixels of text on one line.
    const std::string words(300, 'W');
    TextObjPtr textObj = makeTextObj({{words, plainStyle("Arial", 14)}});
    const RasterizedText cut = rasterizeLayerText(*textObj, false);
    // At scale 1 there is no enlargement to give up, so the line is cut at the limit instead of
    // being drawn smaller than its font size.
    EXPECT_EQ(cut.fitScale, 1.0f);
    EXPECT_GE(cut.width, kTextImageLimit - 20);
    EXPECT_LE(cut.width, kTextImageLimit);
    textObj->SetScale(2, 2);
    const RasterizedText shrunk = rasterizeLayerText(*textObj, false);
    // Above 1 the fit scale is lowered until the line fits, which keeps all of its text.
    EXPECT_LT(shrunk.fitScale, 2.0f);
    EXPECT_LE(shrunk.width, kTextImageLimit);
    // Shrunk, the text is still drawn across the image.
    EXPECT_GE(shrunk.width, kTextImageLimit - 20);
}

TEST(TextLayerImage, TransformedPictureOverTheLimitIsShrunkNotDropped)
{
    // Shrunk to fit when rendered, the text would grow back past the limit
    // when scaled by scale / fit scale.
    TextObjPtr textObj = makeTextObj({{std::string(300, 'W'), plainStyle("Arial", 14)}});
    textObj->SetScale(2, 2);
    ilImageRef image = makeTextLayerImage(*textObj);
    ASSERT_TRUE(image);
    // The limit holds for the final picture too. If the fit scale had dropped to 1, the remaining
    // factor of 2 would double a picture that already fills the limit.
    EXPECT_LE(image->getWidth(), kTextImageLimit);
    // The lower bound shows that the picture was shrunk just enough to fit and not more.
    EXPECT_GE(image->getWidth(), kTextImageLimit - 40);
    EXPECT_LE(image->getHeight(), kTextImageLimit);
}

TEST(TextLayerImage, RectBoundsAfterScaleAndTurn)
{
    float x = 0, y = 0, w = 0, h = 0;
    transformedRectBounds(0, 0, 10, 4, 2, 1, float(M_PI / 2), 5, 2, &x, &y, &w, &h);
    // Scaling by (2, 1) makes 10 by 4 into 20 by 4, and the quarter turn about (5, 2) then stands
    // it upright as 4 by 20.
    EXPECT_NEAR(w, 4, 1e-4);
    EXPECT_NEAR(h, 20, 1e-4);
    // Without scale or angle the centre has no effect, so the rectangle must come back where it
    // was.
    transformedRectBounds(1, 2, 10, 4, 1, 1, 0, 0, 0, &x, &y, &w, &h);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 2, 1e-6);
    EXPECT_NEAR(w, 10, 1e-6);
}

}  // namespace
