/*
 * Renders single dabs and whole stroke previews into small pictures and compares pixels and return
 * codes, then runs strokes on the real layer to check the debug marks and the conversion of a
 * guide path. The preview tests start from the manager's current stroke and paint parameters, so
 * the fixture's brush decides what is drawn. Pixels are compared as 32-bit words with red in the
 * lowest byte and alpha in the highest.
 */
#include "paintcore/manager/stroke_guide_path.h"
#include "paintcore/manager/tests/stroke_fixture.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"

#include <vector>

namespace paintcore {
namespace {

class BrushPreviewTest : public StrokeTest {
protected:
    // The parameters are copied, so a test can change the preview without touching the manager.
    // The target stays owned by the caller's ilImageRef.
    BrushPreview Preview(ilImage* target)
    {
        BrushPreview preview;
        preview.target = target;
        preview.strokeParms = *manager.GetStrokeParms();
        preview.paintParms = *manager.GetPaintParms();
        preview.background[0] = 10;
        preview.background[1] = 20;
        preview.background[2] = 30;
        preview.radius = 6.0f;
        return preview;
    }
};

TEST_F(BrushPreviewTest, ADabSitsOnTheBackground)
{
    ilImageRef target(new ilMemoryImg(ilSize(32, 32, 1, 4), ilUInt8, ilInterleaved));
    BrushPreview preview = Preview(target.get());
    ASSERT_EQ(manager.RenderBrushDab(preview), 0);
    // The dab of radius 6 covers the centre, while (1, 1) lies far outside it and keeps the
    // background: 10, 20, 30 with full alpha reads 0xff1e140a. The layer itself must stay
    // unpainted.
    const uint32_t centre = PixelAt(target.get(), 16, 16);
    EXPECT_EQ(centre >> 24, 255u);
    EXPECT_GT(centre & 0xffu, 240u);
    EXPECT_EQ(PixelAt(target.get(), 1, 1), 0xff1e140au);
    EXPECT_EQ(PaintedCount(Pixels()), 0);

    // An open stroke makes both previews refuse with -1.
    manager.BeginStroke();
    EXPECT_EQ(manager.RenderBrushDab(preview), -1);
    EXPECT_EQ(manager.RenderBrushStrokePreview(preview), -1);
    manager.EndStroke();
}

// A preview picture that cannot take its background says so.
TEST_F(BrushPreviewTest, APreviewWhosePictureCannotBeFilledSaysSo)
{
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef target(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
    BrushPreview preview = Preview(target.get());
    std::vector<SmartPage*> pinned;
    // The layers' resident pages are pinned before page memory is made to fail, so the target
    // cannot be served by giving up one of theirs.
    for (Layer* layer = manager.GetCurrentLayerStack()->GetBottomLayer(); layer; layer = layer->GetAbove())
        if (ilSmartImage* smart = ilSmartImage::isSmartImage(layer->GetColorImage()))
            for (SmartPage* page : PinResidentPages(*smart))
                pinned.push_back(page);
    SmartPageMemoryFailAfter(0, 1 << 30);
    // Both results are stored first and judged only after the failure is switched off and the pins
    // are released. The same preview must then succeed, so a failed attempt leaves nothing behind
    // that blocks the next.
    const int dab = manager.RenderBrushDab(preview);
    const int stroke = manager.RenderBrushStrokePreview(preview);
    SmartPageMemoryFailAfter(0, 0);
    for (SmartPage* page : pinned)
        page->Unpin();
    EXPECT_NE(dab, 0);
    EXPECT_NE(stroke, 0);
    EXPECT_EQ(manager.RenderBrushDab(preview), 0);
}

TEST_F(BrushPreviewTest, AStrokePreviewSwingsOverGraphPaperAndNeedsAStack)
{
    ilImageRef target(new ilMemoryImg(ilSize(120, 80, 1, 4), ilUInt8, ilInterleaved));
    BrushPreview preview = Preview(target.get());
    preview.radiusRange[0] = 1.0f;
    preview.radiusRange[1] = 6.0f;
    ASSERT_EQ(manager.RenderBrushStrokePreview(preview), 0);
    // The wave starts and ends on the middle row and peaks a quarter along.
    EXPECT_EQ(PixelAt(target.get(), 60, 40), 0xff0000ffu);
    EXPECT_EQ(PixelAt(target.get(), 35, 70), 0xff0000ffu);
    // Graph paper: the fine lines every 5 pixels from x = -10, the coarse
    // ones every 35; white between them.
    EXPECT_EQ(PixelAt(target.get(), 5, 2), 0xffd3d4c4u);
    // Counted from -10, x = 25 is 35 along and so falls on a fine line as well as a coarse one;
    // the coarse colour must win.
    EXPECT_EQ(PixelAt(target.get(), 25, 2), 0xff7d7a75u);
    EXPECT_EQ(PixelAt(target.get(), 6, 1), 0xffffffffu);

    manager.DeleteLayerStack(PaintManager::kCurrentStack);
    EXPECT_EQ(manager.RenderBrushStrokePreview(preview), -1);
}

TEST_F(BrushPreviewTest, TheDebugLevelMarksEverySample)
{
    host.debugMode = 8001;
    ApplyBrush(1.0f);
    manager.BeginStroke();
    manager.StrokeTo(10, 30, 1, 1, 1, 0);
    manager.StrokeTo(40, 30, 1, 1, 1, 0);
    manager.EndStroke();
    // A 3 x 3 mark around each sample, the last one drawn at the pen-up.
    for (int x : {10, 40}) {
        // Two opposite corners of the mark are enough to pin its place and size: (9, 29) and (11,
        // 31) for the sample at (10, 30).
        EXPECT_EQ(Pixel(x - 1, 29), 0xff0000ffu) << x;
        EXPECT_EQ(Pixel(x + 1, 31), 0xff0000ffu) << x;
    }
    // The end of the stroke forgets the last sample, so the next stroke does not start with a
    // stale mark.
    EXPECT_EQ(manager.GetStrokeState().markerX, -1);
}

// The guide curve's points arrive in layer coordinates; a kernel that makes
// no spline leaves the stroke on the smoothed walk.
TEST_F(BrushPreviewTest, AGuidePathIsConvertedToTheLayer)
{
    // makeSpline is a plain function pointer, so the lambda assigned to it cannot capture; it can
    // reach this vector only because the vector is static.
    static std::vector<float> seen;
    seen.clear();
    float points[4] = {4, 6, 30, 20};
    StrokeGuidePath guide;
    guide.points = points;
    guide.pointCount = 2;
    guide.makeSpline = [](const float* p, int count, void*) -> void* {
        seen.assign(p, p + 2 * count);
        return nullptr;
    };
    // MakePathInterpolator calls makeSpline only if the curve entries are complete. These stubs
    // just have to be set; with no spline made, there is no curve for them to walk.
    guide.curves.fromSpline = [](void* spline) { return spline; };
    guide.curves.isClosed = [](void*) { return 0; };
    guide.curves.length = [](void*, double, int*) { return 0.0; };
    guide.curves.arcLengthTo = [](void*, const double*, int, double*) { return 0; };
    guide.curves.pointAtLength = [](void*, double, double, double*, double*, int*) { return 0; };
    guide.curves.tangentAt = [](void*, double, double*) { return 0; };
    guide.curves.freeCurve = [](void** curve) { *curve = nullptr; };
    // An origin away from zero sets layer coordinates apart from view coordinates, so points
    // passed on unconverted would show.
    Stack().SetCanvasOrigin(3, 2);
    StrokeParms stroke = *manager.GetStrokeParms();
    stroke.interpolator = StrokeParms::kPath;
    stroke.path = &guide;
    manager.SetStrokeParms(stroke);
    manager.BeginStroke();
    // The expected values come from converting the first point, (4, 6), by the manager's own
    // ViewToLayer.
    float x = 4, y = 6;
    manager.ViewToLayer(&x, &y, LayerStack::kCurrent, PaintManager::kCurrentStack);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], x);
    EXPECT_EQ(seen[1], y);
    EXPECT_NE(manager.GetStrokeState().renderer, nullptr);
    manager.EndStroke();
}

}  // namespace
}  // namespace paintcore
