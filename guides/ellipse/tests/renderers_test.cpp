/*
 * Checks the pictures that the ellipse, curve and ruler renderers make with the paint core, mostly
 * by reading their pixels. Three rules run through the tests: a render leaves the paint core's own
 * state as it was, a picture kept for reuse shows nothing of its last content, and a failed render
 * gives no picture. Ownership decides reuse for the ellipse and curve pictures, so tests compare
 * raw pointers where an extra reference would change the result. The ruler repaints its one
 * picture even while someone holds it.
 */
#include "geometry/ag_kernel.h"
#include "guides/ellipse/curve_renderer.h"
#include "guides/ellipse/ellipse_renderer.h"
#include "guides/ellipse/guide_outline.h"
#include "guides/ellipse/ruler_renderer.h"
#include "guides/snap/tests/guide_fixture.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "windows/hidpi/view_display_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

class GuideRenderers : public guide_test::GuideFixture {
protected:
    GuideRenderers()
    {
        // A new definition has no picture size, so this call fills in the default ellipse, half
        // axes 300 and 100. The picture's size and place are then worked out from it.
        geometry.resetIfImageTooLarge();
        int w = 0, h = 0;
        geometry.computeImageSize(w, h);
        geometry.updateImagePosition();
    }

    static std::uint32_t pixel(ilImage* image, int x, int row)
    {
        // The image must be a memory image with 32-bit pixels and no gaps between rows. Neither x
        // nor row is checked, so callers keep them inside the picture.
        const auto* words = static_cast<const std::uint32_t*>(static_cast<ilMBMemoryImg*>(image)->getBuffer());
        return words[std::size_t(row) * std::size_t(image->getXsize()) + std::size_t(x)];
    }
    // A pixel counts as painted when the top byte of its word is not zero.
    static bool painted(ilImage* image, int x, int row) { return (pixel(image, x, row) >> 24) != 0; }
    // Any painted pixel in the square of side 2r + 1 about (x, row).
    static bool paintedNear(ilImage* image, int x, int row, int r)
    {
        for (int j = row - r; j <= row + r; ++j)
            for (int i = x - r; i <= x + r; ++i)
                if (i >= 0 && j >= 0 && i < image->getXsize() && j < image->getYsize() && painted(image, i, j))
                    return true;
        return false;
    }

    ZnEllipseDefinition geometry;
};

TEST_F(GuideRenderers, EllipsePictureIsTheOutlineAloneAtTheGeometrysSize)
{
    ZnPaintCoreEllipseRenderer renderer(&geometry);
    const ilImageRef picture = renderer.render();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->getXsize(), 720);
    ASSERT_EQ(picture->getYsize(), 240);
    // Every painted pixel lies within the pen's radius (and a pixel of
    // smoothing) of the ellipse about the picture's centre.
    const double a = 300, b = 100, cx = 360, cy = 120;
    // Without the count a blank picture would pass the distance check. The ellipse is about 1336
    // px round, so a drawn outline goes well past 1000 pixels.
    int count = 0;
    for (int row = 0; row < 240; ++row)
        for (int x = 0; x < 720; ++x) {
            if (!painted(picture.get(), x, row))
                continue;
            ++count;
            double nearest = 1e9;
            // Steps of a tenth of a degree put the sample points at most about 0.52 px apart on
            // this ellipse, close enough to stand for the curve itself. Distances are taken from
            // pixel centres, hence the 0.5.
            for (int k = 0; k < 3600; ++k) {
                const double t = k * M_PI / 1800.0;
                nearest =
                    std::min(nearest, std::hypot(x + 0.5 - cx - a * std::cos(t), row + 0.5 - cy - b * std::sin(t)));
            }
            ASSERT_LE(nearest, 1.4 + 1.5) << x << ", " << row;
        }
    EXPECT_GT(count, 1000);
    for (const int* end :
         {(const int[]){60, 120}, (const int[]){659, 120}, (const int[]){360, 20}, (const int[]){360, 219}})
        EXPECT_TRUE(paintedNear(picture.get(), end[0], end[1], 1)) << end[0] << ", " << end[1];
    // The middle stays empty, which shows that the ellipse is drawn as a line and not filled.
    EXPECT_FALSE(paintedNear(picture.get(), 360, 120, 20));
}

TEST_F(GuideRenderers, RenderingLeavesThePaintCoreAsItWas)
{
    // These settings are chosen away from the plain ones. A renderer that reset the state instead
    // of restoring it would be caught by the checks in the loop.
    paint.SetUndoSuspended(false);
    paint.SetBlurMode(true, true);
    paintcore::mirrorY = 1;
    const int document = paint.GetCurrentStackIndex();
    // The parameters are copied by value, since the pointers lead to the live settings that
    // rendering may change.
    const paintcore::PaintParms paintBefore = *paint.GetPaintParms();
    const paintcore::StrokeParms strokeBefore = *paint.GetStrokeParms();
    const int stacksBefore = stacksInUse();

    ZnPaintCoreEllipseRenderer ellipse(&geometry);
    ZnPaintCoreRulerRenderer ruler;
    ruler.setLine(100, 100, 1.0f);
    // The second round shows that the kept pictures are used again: the number of stacks in use
    // stays two above the start instead of growing with each render.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(ellipse.render());
        EXPECT_TRUE(ruler.render());
        EXPECT_EQ(stacksInUse(), stacksBefore + 2) << "each keeps the one picture it repaints";
        EXPECT_EQ(paint.GetCurrentStackIndex(), document);
        EXPECT_EQ(paint.blurMode, 1);
        EXPECT_EQ(paint.sharpenMode, 0);
        EXPECT_EQ(paintcore::mirrorX, 0);
        EXPECT_EQ(paintcore::mirrorY, 1);
        EXPECT_EQ(paint.GetPaintParms()->color.g, paintBefore.color.g);
        EXPECT_EQ(paint.GetPaintParms()->maxRadius, paintBefore.maxRadius);
        EXPECT_EQ(paint.GetStrokeParms()->spacing, strokeBefore.spacing);
        EXPECT_EQ(paint.GetStrokeParms()->interpolator, strokeBefore.interpolator);
    }
    // SetUndoSuspended returns the earlier setting, so this call reads the state and sets it in
    // one step.
    EXPECT_FALSE(paint.SetUndoSuspended(false)) << "undo was not left suspended";
    // The mirror flag is a global, so it is put back for the tests that follow.
    paintcore::mirrorY = 0;
}

TEST_F(GuideRenderers, AClosedOutlineEndsWhereItBegan)
{
    // The four corners leave out the side from (10, 50) back to (10, 10). The point (10, 30) on
    // that side is therefore painted when the outline is closed and bare when it is open.
    const std::vector<ZnGuideOutlinePoint> square = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    const ilImageRef open = strokeGuideOutline(60, 60, square, false, paintcore::StrokeParms::kStraight);
    const ilImageRef closed = strokeGuideOutline(60, 60, square, true, paintcore::StrokeParms::kStraight);
    ASSERT_TRUE(open && closed);
    EXPECT_TRUE(paintedNear(open.get(), 50, 30, 1));
    EXPECT_FALSE(paintedNear(open.get(), 10, 30, 2));
    EXPECT_TRUE(paintedNear(closed.get(), 10, 30, 1));
    // An empty list of points gives no picture, even when the outline is to be closed.
    EXPECT_FALSE(strokeGuideOutline(60, 60, {}, true, paintcore::StrokeParms::kStraight));
}

TEST_F(GuideRenderers, TheOutlineWidensOnADoubleResolutionDisplay)
{
    const std::vector<ZnGuideOutlinePoint> line = {{10, 30}, {50, 30}};
    auto thickness = [&] {
        const ilImageRef picture = strokeGuideOutline(60, 60, line, false, paintcore::StrokeParms::kStraight);
        int rows = 0;
        // The line runs level through row 30, so the painted rows in column 30 give its thickness.
        for (int row = 0; row < 60; ++row)
            rows += painted(picture.get(), 30, row) ? 1 : 0;
        return rows;
    };
    const int normal = thickness();
    setViewDisplayScaleSource([] { return 2.0f; });
    const int doubled = thickness();
    // The scale source is shared by the whole program, so it is put back before the results are
    // compared.
    setViewDisplayScaleSource(nullptr);
    EXPECT_GE(normal, 2);
    EXPECT_GE(doubled, normal + 2);
}

TEST_F(GuideRenderers, ADraftKeepsTheLastFullOutline)
{
    ZnPaintCoreEllipseRenderer renderer(&geometry);
    EXPECT_FALSE(renderer.outlineImage());
    const ilImageRef full = renderer.render();
    // The test holds this reference to the end. The renderer may not write over a held outline, so
    // the full render after the draft must show up as a different picture.
    const ilImageRef outline = renderer.outlineImage();
    ASSERT_TRUE(outline);
    EXPECT_NE(outline.get(), full.get());
    renderer.setDraft(true);
    // The shape changes during the draft, yet the outline copy stays that of the last full render.
    // It catches up with the next render outside draft mode.
    geometry.applyScale(0.5f);
    EXPECT_TRUE(renderer.render());
    EXPECT_EQ(renderer.outlineImage().get(), outline.get());
    renderer.setDraft(false);
    renderer.render();
    EXPECT_NE(renderer.outlineImage().get(), outline.get());
}

TEST(PictureCopy, ACopyNoOneElseHoldsIsWrittenOverAndAHeldOneIsLeftAsItWas)
{
    // Clear pictures of 80 x 40 with one painted pixel, and where they hold
    // paint.
    struct Painted {
        ilImageRef image;
        ZnGuideCells cells;
    };
    auto picture = [](int x, int y, std::uint32_t word) {
        Painted made{ilImageRef(new ilMBMemoryImg(ilSize(80, 40, 1, 4), ilUInt8, ilInterleaved)), {}};
        auto* words = static_cast<std::uint32_t*>(static_cast<ilMBMemoryImg*>(made.image.get())->getBuffer());
        std::fill(words, words + 80 * 40, 0u);
        words[y * 80 + x] = word;
        // The cells record which parts of the picture hold paint. They are set to the picture's
        // size first and then given the one painted pixel.
        made.cells.reset(80, 40);
        made.cells.mark(ilTile(x, y, 0, 1, 1, 1));
        return made;
    };
    auto pixels = [](const ilImageRef& image) {
        const auto* words = static_cast<const std::uint32_t*>(static_cast<ilMBMemoryImg*>(image.get())->getBuffer());
        return std::vector<std::uint32_t>(words, words + 80 * 40);
    };
    ZnPictureCopy copy;
    const Painted a = picture(5, 5, 0x11223344u), b = picture(70, 35, 0x55667788u), c = picture(40, 20, 0x99u);
    keepPictureCopy(copy, a.image.get(), a.cells);
    ASSERT_TRUE(copy.image);
    // A raw pointer, because a second reference would count as a holder and force a new picture at
    // the next copy.
    ilImage* first = copy.image.get();
    // The paint of a at (5, 5) has to be cleared as b is copied in. The two painted pixels lie
    // near opposite corners, so copying b's part alone would leave a's pixel behind.
    keepPictureCopy(copy, b.image.get(), b.cells);
    EXPECT_EQ(copy.image.get(), first) << "written over";
    EXPECT_EQ(pixels(copy.image), pixels(b.image)) << "the last picture's paint is gone";

    // This extra reference is what makes the next copy go into a new picture.
    const ilImageRef held = copy.image;
    keepPictureCopy(copy, c.image.get(), c.cells);
    EXPECT_NE(copy.image.get(), held.get());
    EXPECT_EQ(pixels(held), pixels(b.image)) << "the holder's picture is untouched";
    EXPECT_EQ(pixels(copy.image), pixels(c.image));
}

// A renderer's pictures, repainted render after render, against those a
// renderer that never drew before makes of the same geometry.
class RepaintedPictures : public GuideRenderers {
protected:
    static std::vector<std::uint32_t> pixels(const ilImageRef& image)
    {
        if (!image)
            return {};
        const auto* words = static_cast<const std::uint32_t*>(static_cast<ilMBMemoryImg*>(image.get())->getBuffer());
        return std::vector<std::uint32_t>(words, words + std::size_t(image->getXsize()) * image->getYsize());
    }
    // Renders with the kept renderer and a fresh one: the pictures and the
    // outline copies agree pixel for pixel.
    template <typename Renderer, typename Geometry>
    ilImageRef renderBoth(Renderer& kept, Geometry& shape, const char* step, bool draft = false)
    {
        kept.setDraft(draft);
        // The dither state is noted before the first render and put back before the second, so
        // both renderers draw from the same start. Without that the pixels could differ although
        // the geometry is the same.
        const DitherKept dither;
        const ilImageRef picture = kept.render();
        dither.restore();
        Renderer fresh(&shape);
        fresh.setDraft(draft);
        const ilImageRef expected = fresh.render();
        EXPECT_TRUE(picture && expected) << step;
        if (!picture || !expected)
            return picture;
        EXPECT_EQ(picture->getXsize(), expected->getXsize()) << step;
        EXPECT_EQ(picture->getYsize(), expected->getYsize()) << step;
        EXPECT_TRUE(pixels(picture) == pixels(expected)) << step;
        // A draft leaves the outline copy alone, so the kept renderer may hold an older one and
        // the fresh renderer has none from a full render to compare with.
        if (!draft) {
            EXPECT_TRUE(pixels(kept.outlineImage()) == pixels(fresh.outlineImage())) << step;
        }
        return picture;
    }
};

TEST_F(RepaintedPictures, AnEllipseTurnedOrResizedShowsWhatAFreshRenderShows)
{
    ZnPaintCoreEllipseRenderer renderer(&geometry);
    geometry.setRotation(30.0f);
    // The reference returned is dropped at once and the bare address kept for comparison. This
    // leaves the renderer as the picture's holder, free to paint over it.
    ilImage* first = renderBoth(renderer, geometry, "turned 30").get();
    // Turned the other way: a picture of the same size, painted elsewhere.
    geometry.setRotation(-30.0f);
    ilImageRef held = renderBoth(renderer, geometry, "turned -30");
    ASSERT_EQ(held.get(), first) << "the picture no one holds is repainted";
    // The pixels are copied now, so that any later painting into the held picture would show.
    const std::vector<std::uint32_t> heldPixels = pixels(held);
    geometry.applyScale(0.5f);
    const ilImageRef smaller = renderBoth(renderer, geometry, "halved");
    EXPECT_NE(smaller.get(), held.get());
    EXPECT_TRUE(pixels(held) == heldPixels) << "a held picture is left as it was";
    // The held picture has to be let go before this render, since a picture that someone still
    // holds may not be painted over.
    held = ilImageRef();
    geometry.applyScale(1.0f);
    EXPECT_EQ(renderBoth(renderer, geometry, "back to its size").get(), first);
}

TEST_F(RepaintedPictures, AFlippedCurveShowsWhatAFreshRenderShows)
{
    // Provider, curve and renderer are declared in this order because each is given the address of
    // the one before. They are destroyed in reverse, so none of those addresses outlives its
    // object.
    ZnFrenchCurve2DataProvider two;
    ZnBSplineCurveDefinition curve(&two);
    curve.setScale(6.0f);
    ZnPaintCoreCurveRenderer renderer(&curve);
    ilImage* first = renderBoth(renderer, curve, "as made").get();
    curve.flip();
    // Flipping keeps the picture's size, so the same picture is painted again and must lose the
    // unflipped curve.
    EXPECT_EQ(renderBoth(renderer, curve, "flipped").get(), first);
    curve.flip();
    renderBoth(renderer, curve, "a draft flipped back", true);
}

TEST_F(GuideRenderers, WithEveryStackSlotTakenNothingIsDrawn)
{
    // The layer is read before the slots are filled. With no slot to draw in, a renderer must give
    // up and not paint on the current document instead.
    const std::vector<std::uint32_t> before = layerPixels();
    const int document = paint.GetCurrentStackIndex();
    const guide_test::EveryStackSlotTaken taken;

    ZnPaintCoreEllipseRenderer ellipse(&geometry);
    ZnPaintCoreRulerRenderer ruler;
    ruler.setLine(100, 100, 0.0f);
    EXPECT_FALSE(ellipse.render());
    EXPECT_FALSE(ellipse.outlineImage());
    EXPECT_FALSE(ruler.render());
    EXPECT_EQ(paint.GetCurrentStackIndex(), document);
    EXPECT_EQ(layerPixels(), before);
}

TEST_F(GuideRenderers, RulerLineCrossesTheViewInOneKeptPicture)
{
    ZnPaintCoreRulerRenderer ruler;
    // The third argument is the slope. The largest finite float serves for a vertical line, so the
    // line stays at x = 100 in the rows near both ends of the picture.
    ruler.setLine(100, 70, 3.4028235e38f);
    const ilImageRef first = ruler.render();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getXsize(), kSide);
    EXPECT_EQ(first->getYsize(), kSide);
    for (int row : {3, 100, 196})
        EXPECT_TRUE(paintedNear(first.get(), 100, row, 1)) << row;
    EXPECT_FALSE(paintedNear(first.get(), 50, 100, 5));
    EXPECT_FALSE(ruler.outlineImage());

    // Repainted in place: the old line goes.
    ruler.setLine(50, 70, 3.4028235e38f);
    const ilImageRef second = ruler.render();
    // The first reference is still held, yet the ruler paints into the same picture. Whoever keeps
    // a ruler picture will see it change at the next render.
    EXPECT_EQ(second.get(), first.get());
    EXPECT_TRUE(paintedNear(second.get(), 50, 100, 1));
    EXPECT_FALSE(paintedNear(second.get(), 100, 100, 5));
}

TEST_F(GuideRenderers, CurvePictureHoldsTheOutlineCentredWithAMargin)
{
    ZnFrenchCurve2DataProvider two;
    ZnBSplineCurveDefinition curve(&two);
    curve.setScale(6.0f);
    ZnPaintCoreCurveRenderer renderer(&curve);
    const ilImageRef picture = renderer.render();
    ASSERT_TRUE(picture);
    std::vector<ZnCurvePoint> samples;
    curve.sample(samples, 0.0f, false);
    // The largest distance from the origin on each axis is doubled, so the curve's origin falls in
    // the middle of the picture even when the curve reaches further to one side. A margin of 28 px
    // on each side adds 56 to the width and height.
    float ex = 0, ey = 0;
    for (const ZnCurvePoint& p : samples) {
        ex = std::max(ex, std::fabs(p.x));
        ey = std::max(ey, std::fabs(p.y));
    }
    const int w = int(2 * ex + 0.5f), h = int(2 * ey + 0.5f);
    ASSERT_EQ(picture->getXsize(), w + 56);
    ASSERT_EQ(picture->getYsize(), h + 56);
    // Every painted pixel near the curve about the picture's centre.
    std::vector<ZnCurvePoint> dense;
    // The comparison points come straight from the spline, not from sample, so an error in the
    // sampling would show up as paint off the curve. Adding half the size and the margin moves
    // them from curve to picture coordinates.
    double domain[2];
    ag_domain(curve.spline(), domain);
    for (int i = 0; i <= 4000; ++i) {
        double p[3], d[3];
        ag_eval_d1(domain[0] + (domain[1] - domain[0]) * i / 4000.0, curve.spline(), p, d);
        dense.push_back({float(p[0]) + float(w / 2 + 28), float(p[1]) + float(h / 2 + 28)});
    }
    int count = 0;
    for (int row = 0; row < picture->getYsize(); ++row)
        for (int x = 0; x < picture->getXsize(); ++x) {
            if (!painted(picture.get(), x, row))
                continue;
            ++count;
            double nearest = 1e9;
            for (const ZnCurvePoint& p : dense)
                nearest = std::min(nearest, std::hypot(x + 0.5 - p.x, row + 0.5 - p.y));
            ASSERT_LE(nearest, 1.4 + 1.5) << x << ", " << row;
        }
    EXPECT_GT(count, 500);
    EXPECT_TRUE(renderer.outlineImage());
}

TEST_F(GuideRenderers, ACurveTooLargeForThePaintCoreGivesNoPicture)
{
    ZnFrenchCurve3DataProvider three;
    ZnBSplineCurveDefinition curve(&three);
    curve.setScale(1000.0f);
    // The stack count and the current stack are noted beforehand, because a refused picture must
    // leave neither a stack in use nor another stack selected.
    const int stacksBefore = stacksInUse();
    const int document = paint.GetCurrentStackIndex();
    ZnPaintCoreCurveRenderer renderer(&curve);
    EXPECT_FALSE(renderer.render());
    EXPECT_FALSE(renderer.outlineImage());
    EXPECT_EQ(stacksInUse(), stacksBefore);
    EXPECT_EQ(paint.GetCurrentStackIndex(), document);
}

}  // namespace
