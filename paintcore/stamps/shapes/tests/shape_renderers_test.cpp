/*
 * Renders shapes through Shape and its fill and stroke renderers and compares the masks and target
 * pixels with references obtained separately: a mask built straight from the outline's edges, dabs
 * drawn by the stroke machinery, or pixel values worked out by hand. The fixture keeps the host
 * and the parameter block that the shape under test shares, so a test can change a setting after
 * the shape exists. A mask test marks the mask dirty, renders it and then reads bytes back; the
 * target tests go through Shape::Render. Some tests make page memory fail for one call, to see
 * that the refusal is reported and the next call succeeds.
 */
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "paintcore/ops/blend_factor.h"
#include "paintcore/stamps/colour_conversions.h"
#include "paintcore/stamps/flt_interpolate_2d.h"
#include "paintcore/stamps/profile_factory.h"
#include "paintcore/stamps/shapes/image_generator.h"
#include "paintcore/stamps/shapes/shape.h"
#include "paintcore/stamps/shapes/shape_fill_renderer.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"
#include "paintcore/stamps/shapes/shape_stroke_renderer.h"
#include "paintcore/stamps/shapes/tests/kernel_shape_host.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stamp_renderer_factory.h"
#include "paintcore/stamps/stamp_stroke_impl.h"
#include "paintcore/stamps/stroke.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace paintcore {
namespace {

using paintcore_shapes_testing::Circle;
using paintcore_shapes_testing::KernelShapeHost;
using paintcore_shapes_testing::Polyline;

// Returns the box's pixels row by row, so pixel (x, y) sits at (y - box.y) * nx + (x - box.x). The
// buffer has one byte per pixel, which fits one-channel images such as the masks.
std::vector<uint8_t> Read(ilImage* image, const ilTile& box)
{
    // Bytes that readTile leaves alone would stay 77, which is neither clear nor full coverage.
    std::vector<uint8_t> pixels(size_t(box.nx) * size_t(box.ny), 77);
    image->readTile(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1);
    return pixels;
}

class ShapeRenderers : public ::testing::Test {
protected:
    void SetUp() override { InstallStampRenderers(); }

    // Either curve may be null, which gives a shape with just the other part. The fixture keeps
    // its own reference to the parameters, so changes made through parms reach the shape's next
    // render. A second call in one test would make parms refer to the newer shape's block.
    ResourceRef<Shape> MakeShape(void* outline, void* path)
    {
        parms = new ShapeImageParms(kShapePaint);
        return ResourceRef<Shape>(new Shape(nullptr, outline, path, parms.get()));
    }

    // A circle about (30.3, 30.7) filled opaque blue, without a stroke.
    ResourceRef<Shape> BlueFilledCircle()
    {
        // MakeShape comes first because it creates the parameter block that the next lines fill
        // in.
        ResourceRef<Shape> shape = MakeShape(Circle(30.3, 30.7, 10.1), nullptr);
        parms->SetStrokeOn(false);
        auto* solid = new ImageGeneratorSolid(nullptr, ImageGeneratorSolid::kClassName);
        solid->SetColor(0, 0, 255, 255);
        parms->FillSource().AdoptGenerator(solid);
        return shape;
    }

    // Declared before parms and so destroyed after it: the shapes local to a test go first, then
    // the parameters, then the host.
    KernelShapeHost host;
    ResourceRef<ShapeImageParms> parms;
};

TEST_F(ShapeRenderers, FilledCircleMaskIsTheRasterisersMaskOfItsPolygon)
{
    ResourceRef<Shape> shape = MakeShape(Circle(40.3, 35.7, 20.1), nullptr);
    ShapeFillRenderer* fill = shape->GetFillRenderer();
    ilTile box;
    fill->GetBounds(&box, shape.get());
    fill->SetMaskDirty(true);
    EXPECT_EQ(fill->RenderMask(shape.get()), 0);
    EXPECT_FALSE(fill->IsMaskDirty());
    ASSERT_NE(fill->GetMask(), nullptr);

    // The reference mask comes from the same outline and box, but its renderer is handed the edges
    // directly and needs no RenderMask call.
    int count = 0;
    float* edges = host.curveEdges(shape->GetFillOutline(), &box, &count);
    // The host's array is released with std::free, while the renderer is given one made with
    // new[], so the edges are copied across. The copy is not deleted here; it belongs to the
    // renderer.
    auto* copy = new ShapeEdge[size_t(count)];
    std::memcpy(copy, edges, sizeof(ShapeEdge) * size_t(count));
    std::free(edges);
    ShapeFillRenderer reference(copy, count, box);
    const std::vector<uint8_t> expected = Read(reference.GetMask(), box);
    EXPECT_EQ(Read(fill->GetMask(), box), expected);
    // The middle of the box lies well inside the circle, so two masks that were both empty could
    // not pass as equal.
    EXPECT_EQ(expected[size_t(box.ny / 2) * size_t(box.nx) + size_t(box.nx / 2)], 255);

    // Inverted: every value v becomes 255 - v and the outside reads 255.
    parms->SetInverted(true);
    // The mask is marked dirty by hand after the parameter change, since RenderMask is called here
    // without going through Shape::Render.
    fill->SetMaskDirty(true);
    EXPECT_EQ(fill->RenderMask(shape.get()), 0);
    const std::vector<uint8_t> inverted = Read(fill->GetMask(), box);
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(inverted[i], 255 - expected[i]) << i;
    // The fill value stands for the area outside the drawn pages. The read at (500, 500), far
    // beyond the circle's right edge near x = 60, checks that it really shows there.
    EXPECT_EQ(fill->GetMask()->getFillValue().getData()[0], 255);
    uint8_t far = 0;
    fill->GetMask()->readTile(500, 500, 0, 1, 1, 1, &far, 500, 500, 0, 1, 1, 1);
    EXPECT_EQ(far, 255);
}

TEST_F(ShapeRenderers, FillOpacityScalesTheCoverage)
{
    ResourceRef<Shape> shape = MakeShape(Circle(40.3, 35.7, 20.1), nullptr);
    ShapeFillRenderer* fill = shape->GetFillRenderer();
    ilTile box;
    fill->GetBounds(&box, shape.get());
    fill->SetMaskDirty(true);
    EXPECT_EQ(fill->RenderMask(shape.get()), 0);
    const std::vector<uint8_t> full = Read(fill->GetMask(), box);
    // An opacity of 0.5 becomes the factor 128 out of 256, and the shift rounds down: 255 gives
    // 32640 >> 8 = 127, and 1 gives 0.
    parms->SetFillOpacity(0.5f);
    fill->SetMaskDirty(true);
    EXPECT_EQ(fill->RenderMask(shape.get()), 0);
    const std::vector<uint8_t> half = Read(fill->GetMask(), box);
    for (size_t i = 0; i < full.size(); ++i)
        ASSERT_EQ(half[i], (full[i] * 128) >> 8) << i;
}

// The dabs of one stroke along `points` drawn the plain way.
ilImageRef DrawDabs(const std::vector<float>& points, const ShapeImageParms& parms, const ilTile& clip)
{
    const uint8_t clear = 0;
    ilImageRef image(new ilSmartImage(ilPixel(ilUInt8, 1, &clear)));
    ResourceRef<Stamp> stamp(new Stamp());
    stamp->SetOpacity(parms.GetStrokeOpacity());
    stamp->SetSize(parms.GetStrokeRadius());
    stamp->SetAspect(parms.GetStrokeAspect());
    stamp->SetRotation(parms.GetStrokeRotation());
    stamp->SetColor(1, 1, 1, 1);
    // Profile 4 is the one a fresh parameter block starts with, so this reference matches shapes
    // whose brush profile was left alone.
    stamp->SetProfile(MakeBuiltinProfile(4, parms.GetStrokeRadius()));
    PaintOps ops(image.get(), true);
    ops.set_stamp(stamp.get(), nullptr);
    // Overlapping dabs build up instead of replacing one another: a half-covered dab over another
    // gives 0.5 + 0.5 * (1 - 0.5) = 0.75.
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    // Paired with the push_unscaled(false) after the batch; the clip box and the drawing sit
    // between the two.
    ops.push_unscaled(true);
    ops.get_impl()->set_clip_box(clip);
    Stroke stroke;
    ResourceRef<FltInterpolate2D> interpolator(new FltInterpolate2D(true));
    StampStrokeImpl renderer(&stroke, &ops, stamp.get(), interpolator.get(), 1.0);
    stroke.MarkStart();
    ops.begin_batch();
    // The points are flat x, y pairs; a last value without a partner is ignored.
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        stroke.AddPoint(points[i], points[i + 1], 0, 0, 0, 0);
    stroke.MarkEnd();
    // Runs once the stroke is complete and before the batch is closed, so the dabs are drawn
    // inside the batch.
    renderer.Process();
    ops.end_batch();
    ops.push_unscaled(false);
    return image;
}

TEST_F(ShapeRenderers, StrokeMaskIsTheDabsOfTheStrokeMachinery)
{
    AG_CURVE* path = Polyline({10.5, 20.25, 60.5, 40.75, 90.5, 15.5});
    // The reference dabs use points sampled from the very spline the shape strokes, so a mismatch
    // points to the drawing and not to the sampling.
    const std::vector<double> sampled = host.SampleSpline(path->bs0, true);
    const std::vector<float> points(sampled.begin(), sampled.end());
    ResourceRef<Shape> shape = MakeShape(nullptr, path);
    ShapeStrokeRenderer* stroke = shape->GetStrokeRenderer();
    stroke->SetMaskDirty(true);
    EXPECT_EQ(stroke->RenderMask(shape.get()), 0);
    ilTile box;
    stroke->GetBounds(&box, shape.get());
    // Covers -4096 up to but not including 4096 both ways, the limits that a stroke without a clip
    // box keeps to.
    const ilTile free(-4096, -4096, 0, 8192, 8192, 1);
    const std::vector<uint8_t> mask = Read(stroke->GetMask(), box);
    EXPECT_EQ(mask, Read(DrawDabs(points, *parms.get(), free).get(), box));
    // Pixel (10, 20) holds the path's first point, (10.5, 20.25). It must be covered, or two empty
    // masks would agree.
    EXPECT_EQ(mask[size_t(20 - box.y) * size_t(box.nx) + size_t(10 - box.x)] > 0, true);
}

TEST_F(ShapeRenderers, StrokeWithoutClipBoxStaysWithin4096)
{
    // The path crosses x = 4096 and runs 14.5 pixels beyond it.
    ResourceRef<Shape> shape = MakeShape(nullptr, Polyline({4080.5, 10.5, 4110.5, 10.5}));
    ShapeStrokeRenderer* stroke = shape->GetStrokeRenderer();
    stroke->SetMaskDirty(true);
    EXPECT_EQ(stroke->RenderMask(shape.get()), 0);
    const std::vector<uint8_t> row = Read(stroke->GetMask(), ilTile(4080, 10, 0, 40, 1, 1));
    // Dab centres beyond 4096 are dropped: nothing lies further than one
    // dab radius (4) past it.
    EXPECT_GT(row[5], 0);   // x = 4085
    EXPECT_GT(row[15], 0);  // x = 4095
    // Starts at index 22, x = 4102, a little past 4096 + 4 = 4100; the pixels from 4096 to 4101
    // are left unchecked.
    for (int x = 4102 - 4080; x < 40; ++x)
        EXPECT_EQ(row[size_t(x)], 0) << 4080 + x;
}

TEST_F(ShapeRenderers, HostWithoutSplinePointsGivesAnEmptyStrokeMask)
{
    // Without sampled points RenderMask still returns 0 and leaves a mask image. Callers get an
    // empty mask, not a null one.
    host.answersSplinePoints = false;
    ResourceRef<Shape> shape = MakeShape(nullptr, Polyline({10.5, 10.5, 50.5, 10.5}));
    ShapeStrokeRenderer* stroke = shape->GetStrokeRenderer();
    stroke->SetMaskDirty(true);
    EXPECT_EQ(stroke->RenderMask(shape.get()), 0);
    ASSERT_NE(stroke->GetMask(), nullptr);
    EXPECT_TRUE(ilSmartImage::isSmartImage(stroke->GetMask())->getBounds().empty());
}

TEST_F(ShapeRenderers, RenderShowsTheSourceThroughTheMasksOnTheTarget)
{
    ResourceRef<Shape> shape = BlueFilledCircle();
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef target(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
    PaintOps ops(target.get(), true);
    EXPECT_EQ(shape->Render(&ops, true, false), 0);
    uint32_t centre = 0, outside = 0;
    target->readTile(30, 30, 0, 1, 1, 1, &centre, 30, 30, 0, 1, 1, 1);
    target->readTile(5, 5, 0, 1, 1, 1, &outside, 5, 5, 0, 1, 1, 1);
    // The bytes are red, green, blue, alpha: 0, 0, 255, 255, which a little-endian machine reads
    // as 0xffff0000.
    EXPECT_EQ(centre, 0xffff0000u);  // blue, opaque
    EXPECT_EQ(outside, 0u);
    EXPECT_FALSE(parms->IsChanged());

    // A one-channel target takes the source's grey value.
    const uint8_t zero = 0;
    ilImageRef coverage(new ilSmartImage(ilPixel(ilUInt8, 1, &zero)));
    PaintOps coverageOps(coverage.get(), true);
    EXPECT_EQ(shape->Render(&coverageOps, true, false), 0);
    uint8_t grey = 0;
    coverage->readTile(30, 30, 0, 1, 1, 1, &grey, 30, 30, 0, 1, 1, 1);
    uint32_t blue = 0xffff0000u;
    uint8_t expectedGrey = 0;
    // The expected grey comes from the shared conversion, so the test holds whatever weight that
    // gives to blue.
    PixelsToGrey(&blue, &expectedGrey, 1);
    EXPECT_EQ(grey, expectedGrey);
}

TEST_F(ShapeRenderers, AFillMaskThatCannotBeRenderedIsNotShownAndStaysToBeRenderedAgain)
{
    ResourceRef<Shape> shape = BlueFilledCircle();
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef target(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
    PaintOps ops(target.get(), true);
    auto centre = [&] {
        // Starts at 1, which is neither the clear target nor blue, so a read that wrote nothing
        // would fail both checks below.
        uint32_t pixel = 1;
        target->readTile(30, 30, 0, 1, 1, 1, &pixel, 30, 30, 0, 1, 1, 1);
        return pixel;
    };
    // Page requests fail from the first one on until the (0, 0) call ends it. The result is kept
    // in a variable so that memory works again before anything is checked or read.
    SmartPageMemoryFailAfter(0, 1 << 30);
    const int refused = shape->Render(&ops, true, false);
    SmartPageMemoryFailAfter(0, 0);
    EXPECT_EQ(refused, ilNoMemory);
    // The mask and the parameters both stay marked, which is what makes the next Render build the
    // mask afresh, although that call passes false where this one passed true.
    EXPECT_TRUE(shape->GetFillRenderer()->IsMaskDirty());
    EXPECT_TRUE(parms->IsChanged());
    EXPECT_EQ(centre(), 0u);

    EXPECT_EQ(shape->Render(&ops, false, false), 0);
    EXPECT_FALSE(shape->GetFillRenderer()->IsMaskDirty());
    EXPECT_FALSE(parms->IsChanged());
    EXPECT_EQ(centre(), 0xffff0000u);
}

// A clean mask whose source cannot be drawn onto the target for want of
// pages says so, and draws whole once the memory is back.
TEST_F(ShapeRenderers, AShapeThatCannotBeDrawnOnTheTargetSaysSo)
{
    ResourceRef<Shape> shape = BlueFilledCircle();
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef scratch(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
    PaintOps scratchOps(scratch.get(), true);
    // Drawing on a scratch target first leaves a finished mask, so the refused call below fails
    // for want of target pages and not while rendering the mask.
    ASSERT_EQ(shape->Render(&scratchOps, true, false), 0);
    ASSERT_FALSE(shape->GetFillRenderer()->IsMaskDirty());
    ilImageRef target(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
    PaintOps ops(target.get(), true);
    // No other page can give up its memory.
    std::vector<SmartPage*> pinned = PinResidentPages(*ilSmartImage::isSmartImage(scratch.get()));
    // The mask's pages are pinned along with the scratch target's, and each is unpinned once the
    // refused call is over.
    for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(shape->GetFillRenderer()->GetMask())))
        pinned.push_back(page);
    SmartPageMemoryFailAfter(0, 1 << 30);
    const int refused = shape->Render(&ops, false, false);
    SmartPageMemoryFailAfter(0, 0);
    for (SmartPage* page : pinned)
        page->Unpin();
    EXPECT_EQ(refused, ilNoMemory);

    EXPECT_EQ(shape->Render(&ops, false, false), 0);
    uint32_t centre = 0;
    target->readTile(30, 30, 0, 1, 1, 1, &centre, 30, 30, 0, 1, 1, 1);
    EXPECT_EQ(centre, 0xffff0000u);
}

TEST_F(ShapeRenderers, ClipMaskToBoxClearsEverythingOutside)
{
    ResourceRef<Shape> shape = MakeShape(Circle(40.3, 35.7, 20.1), nullptr);
    ShapeFillRenderer* fill = shape->GetFillRenderer();
    fill->SetMaskDirty(true);
    EXPECT_EQ(fill->RenderMask(shape.get()), 0);
    EXPECT_EQ(fill->ClipMaskToBox(ilTile(40, 0, 0, 100, 100, 1)), 0);
    // The row starts at x = 20, so indexes 0 to 19 are x = 20 to 39, left of the clip box. The
    // circle covers most of them before clipping. Index 25 is x = 45, inside both.
    const std::vector<uint8_t> row = Read(fill->GetMask(), ilTile(20, 36, 0, 40, 1, 1));
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(row[size_t(x)], 0) << x + 20;
    EXPECT_EQ(row[25], 255);
}

TEST_F(ShapeRenderers, TimingModePrintsWhatEachStepDid)
{
    host.debugMode = 8302;
    AG_CURVE* outline = Circle(40.3, 35.7, 20.1);
    ilTile box(0, 0, 0, 100, 100, 1);
    int segments = 0;
    // Just the segment count is wanted, so the edge array is freed at once.
    std::free(host.curveEdges(outline, &box, &segments));
    ResourceRef<Shape> shape = MakeShape(outline, Polyline({10.5, 20.25, 60.5, 40.75}));
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef target(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
    PaintOps ops(target.get(), true);
    ilTile fillBox;
    // Fetched before the capture begins, so nothing printed here can mix with the text under test.
    shape->GetFillRenderer()->GetBounds(&fillBox, shape.get());
    testing::internal::CaptureStdout();
    EXPECT_EQ(shape->Render(&ops, true, false), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // The times vary from run to run, so the lines stop before them. Two path points make one
    // span, whose samples and one end point give samplesPerSpan + 1 points.
    const std::string expected[] = {
        "SID: Tesselation performance -- Segments = " + std::to_string(segments) + " time: ",
        "SID: Rendering Shape FillMask -- rect = " + std::to_string(fillBox.nx) + " * " + std::to_string(fillBox.ny),
        "SID: Rendering Stroke mask Performance -- Pts = " + std::to_string(host.samplesPerSpan + 1) +
            ", NumSplines = 1 time: ",
        "SID: Applying stroke performance -- rect = ",
    };
    for (const std::string& line : expected)
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

}  // namespace
}  // namespace paintcore
