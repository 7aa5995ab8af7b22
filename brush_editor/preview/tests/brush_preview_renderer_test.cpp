// The brush preview on a real paint core: the radii and shapes of its
// strokes, the background each kind of brush is shown on, nothing during a
// canvas stroke, and the canvas's stack, settings and undo left as they were.
#include "brush_editor/preview/brush_preview_renderer.h"

#include "brushes/apply/brush_application.h"
#include "brushes/built_in_presets.h"
#include "brushes/library/brush_library.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/ops/dither.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

using paintcore::PaintManager;

namespace {

// The squish and angle passed to strokeSample are not kept, so no test here checks them.
struct Sample {
    float x, y, radius, opacity;
};

// Records each sample and then passes it on to the real renderer, so one run can be checked both
// by its sample list and by the pixels it paints.
class RecordingRenderer : public ZnBrushPreviewRenderer {
public:
    using ZnBrushPreviewRenderer::ZnBrushPreviewRenderer;
    std::vector<Sample> samples;

protected:
    void strokeSample(float x, float y, float radius, float opacity, float squish, float angle) override
    {
        samples.push_back({x, y, radius, opacity});
        ZnBrushPreviewRenderer::strokeSample(x, y, radius, opacity, squish, angle);
    }
};

// The preview wiped by the whole-layer clear, which keeps a copy of the
// layer to put back and shrinks its bounds, and its view composed at every
// step.
class StepByStepRenderer : public ZnBrushPreviewRenderer {
public:
    using ZnBrushPreviewRenderer::ZnBrushPreviewRenderer;

protected:
    void clearLayer() override { PaintManager::Instance().ClearLayer(stack()); }
    bool composesOnce(int) const override { return false; }
};

// Gives each test a preview stack to draw into and a separate canvas stack that is current, so
// drawing that strays onto the canvas or fails to restore the current stack can be noticed.
class PreviewTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 80;

    PreviewTest()
    {
        host.viewWidth = kWidth;
        host.viewHeight = kHeight;
        // AddLayer is given no stack, so the current stack is switched around the calls. The last
        // switch leaves the canvas current, which the tests expect to find again after a preview.
        previewStack = paint.CreateLayerStack(nullptr);
        addLayer();
        canvasStack = paint.CreateLayerStack(nullptr);
        paint.SetCurrentLayerStack(canvasStack);
        addLayer();
        paint.SetCurrentLayerStack(previewStack);
        addLayer();
        paint.SetCurrentLayerStack(canvasStack);
        ZnBrushLibrary& library = ZnBrushLibrary::instance();
        // The library is one instance shared by the tests of the process, so its default groups
        // are built only while its command map is still empty.
        if (library.commandMap().empty())
            library.buildDefaultGroups();
        library.findOrAddGroup(kyString::IString(u"Preview"), group, false);
        tools = ZnSketchToolManager::instance();
        brush = new ZnBrush(tools);
        tools->addTool(brush);
    }
    // The tool manager is shared too. Removing its tools here keeps this test's brush, and the
    // colour set on it, out of the next test.
    ~PreviewTest() override { tools->deleteAllTools(); }

    int addLayer() { return paint.AddLayer(nullptr, nullptr, 0, 0, 0, -2, 0, 0, 0, -2, 1, 0, 1); }

    // A custom brush of the record, made the current brush.
    void useBrush(kyBrushPresetParameters record)
    {
        // The library fills in id for the new record, and that id is then made current. This
        // changes only the command ids: the brush's settings do not go to the paint core here.
        int id = 0;
        record.cmdId = 0;
        ZnBrushLibrary::instance().addCustomBrush(group, record, record, id, false, false, kyString::IString());
        setCurrentBrushCommand(id);
    }
    static kyBrushPresetParameters radii(float minRadius, float maxRadius, bool smear = false)
    {
        // Starting from the preview pencil keeps the other fields equal between tests, so a
        // difference in the result comes from the radii, the smear flag or what the test changes
        // itself.
        kyBrushPresetParameters record = ZnBrushPreviewRenderer::previewPencil();
        record.paint.minRadius = minRadius;
        record.paint.maxRadius = maxRadius;
        record.paint.smear = smear;
        return record;
    }
    // Reads the layer's own pixels, not the composed view of the stack.
    uint32_t previewPixel(int x, int y) { return paintcore::PixelAt(paint.GetCurrentLayerImage(previewStack), x, y); }

    // Declared before the manager reference, so the host exists before the fixture first asks for
    // the paint manager.
    paintcore_testing::FakePaintCoreHost host;
    PaintManager& paint = PaintManager::Instance();
    int previewStack = -1;
    int canvasStack = -1;
    int group = -1;
    ZnSketchToolManager* tools = nullptr;
    ZnBrush* brush = nullptr;
};

float minRadius(const std::vector<Sample>& samples)
{
    // Without samples this returns 1e9, which cannot pass for a drawn radius.
    float r = 1e9f;
    for (const Sample& s : samples)
        r = std::min(r, s.radius);
    return r;
}

float maxRadius(const std::vector<Sample>& samples)
{
    float r = 0;
    for (const Sample& s : samples)
        r = std::max(r, s.radius);
    return r;
}

}  // namespace

TEST_F(PreviewTest, StrokeRadiiAreCappedAndScaledTogether)
{
    // A maximum of 100 is capped at 40, and the minimum shrinks by the same factor: 20 x 40 / 100
    // = 8. A maximum of 10 is under the cap and stays as it is, and zero radii are raised to 0.1.
    struct Case {
        float minimum, maximum;
        float drawnMin, drawnMax;
    } cases[] = {{20, 100, 8, 40}, {2, 10, 2, 10}, {0, 0, 0.1f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        useBrush(radii(c.minimum, c.maximum));
        RecordingRenderer renderer(kWidth, kHeight, previewStack);
        renderer.drawPreview();
        // Fatal on a mismatch, because the checks below index the samples by column.
        ASSERT_EQ(renderer.samples.size(), size_t(kWidth)) << "one sample per column";
        EXPECT_FLOAT_EQ(minRadius(renderer.samples), c.drawnMin);
        EXPECT_NEAR(maxRadius(renderer.samples), c.drawnMax, 1e-4);
        EXPECT_FLOAT_EQ(renderer.samples[kWidth / 2].radius, c.drawnMax) << "full pressure in the middle";
        // Column 30 of 120 must lie 16 above the middle line, at y = 40 - 16 = 24.
        EXPECT_FLOAT_EQ(renderer.samples[kWidth / 4].y, kHeight / 2.0f - 16.0f) << "the sine path";
    }
}

TEST_F(PreviewTest, ASmearDrawsTwoCirclesAtTheSmearCap)
{
    // The minimum of 10 must not show up: the samples are all held to radius 35, below the 40 that
    // caps an ordinary stroke, so pressure plays no part in a smear's size.
    useBrush(radii(10, 50, true));
    RecordingRenderer renderer(kWidth, kHeight, previewStack);
    renderer.drawPreview();
    ASSERT_EQ(renderer.samples.size(), 720u);
    for (const Sample& s : renderer.samples) {
        EXPECT_FLOAT_EQ(s.radius, 35.0f);
        // The distance is measured from the centre (60, 40), so a circle that was shifted or of
        // another size would fail.
        EXPECT_NEAR(std::hypot(s.x - kWidth / 2.0f, s.y - kHeight / 2.0f), 20.0f, 1e-3);
    }
}

TEST_F(PreviewTest, TheBackgroundShowsTheBrushsEffect)
{
    const kyColorRGBA black(0, 0, 0, 1), white(1, 1, 1, 1);
    brush->color = white;
    useBrush(radii(1, 4));
    // One renderer serves all three brushes, so each preview also has to replace the background
    // colour the one before it left.
    RecordingRenderer plain(kWidth, kHeight, previewStack);
    plain.drawPreview();
    EXPECT_EQ(*paint.GetBackgroundColor(previewStack), black) << "white paint on black";

    kyBrushPresetParameters marker = radii(1, 4);
    // The paint is still white here, so the marker flag alone turns the background from black to
    // white.
    marker.stroke.useMarkerBlend = true;
    useBrush(marker);
    plain.drawPreview();
    EXPECT_EQ(*paint.GetBackgroundColor(previewStack), white) << "marker blending on white";

    brush->color = black;
    useBrush(radii(1, 4));
    plain.drawPreview();
    EXPECT_EQ(*paint.GetBackgroundColor(previewStack), white);
}

TEST_F(PreviewTest, BlurAndSmudgeArePreviewedOverATwentyOnePixelCheckerboard)
{
    kyBrushPresetParameters blur = radii(1, 2);
    blur.mediaType = BlurMedia;
    kyBrushPresetParameters smudge = radii(1, 2);
    // The smudge keeps the pencil's media type and is told apart only by its blend style, so the
    // checkerboard has to be chosen by either field.
    smudge.stroke.stampBlendStyle = 2;
    for (const kyBrushPresetParameters& record : {blur, smudge}) {
        SCOPED_TRACE(record.mediaType);
        useBrush(record);
        RecordingRenderer renderer(kWidth, kHeight, previewStack);
        renderer.drawPreview();
        // Away from the stroke (the bottom rows): squares of 21 pixels.
        const uint32_t a = previewPixel(0, 0);
        // Pixel 20 is the last of the first square and 21 the first of the next, which pins the
        // size exactly. The radius is at most 2, so a path that comes no nearer than y = 24 stays
        // clear of these rows.
        EXPECT_EQ(previewPixel(20, 0), a);
        EXPECT_EQ(previewPixel(20, 20), a);
        EXPECT_NE(previewPixel(21, 0), a);
        EXPECT_NE(previewPixel(0, 21), a);
        EXPECT_EQ(previewPixel(21, 21), a);
    }
}

TEST_F(PreviewTest, NothingIsDrawnDuringACanvasStrokeOrWithoutAStack)
{
    useBrush(radii(1, 4));
    paint.SetStrokeActive(true);
    RecordingRenderer renderer(kWidth, kHeight, previewStack);
    renderer.drawPreview();
    EXPECT_TRUE(renderer.samples.empty());
    // Ended before the second half, so that the missing stack is the only reason left for drawing
    // nothing.
    paint.SetStrokeActive(false);

    // A stack that could not be made: nothing is drawn anywhere.
    const uint32_t before = paintcore::PixelAt(paint.GetCurrentLayerImage(canvasStack), 60, 40);
    RecordingRenderer stackless(kWidth, kHeight, -1);
    stackless.drawPreview();
    stackless.drawTexture(1);
    EXPECT_TRUE(stackless.samples.empty());
    EXPECT_EQ(paint.GetCurrentStackIndex(), canvasStack);
    EXPECT_EQ(paintcore::PixelAt(paint.GetCurrentLayerImage(canvasStack), 60, 40), before);
}

TEST_F(PreviewTest, TheCanvasKeepsItsStackSettingsLayerAndUndoState)
{
    kyBrushPresetParameters canvasBrush = radii(3, 9);
    paintcore::PaintParms canvasPaint;
    paintcore::StrokeParms canvasStroke;
    // This does not write the colour, so the colour is set separately afterwards.
    fillStrokeSettingsFromBrush(canvasBrush, canvasPaint, canvasStroke);
    canvasPaint.color = kyColorRGBA(0.25f, 0.5f, 0.75f, 1);
    paint.SetPaintParms(canvasPaint, true);
    paint.SetStrokeParms(canvasStroke);
    paint.SetUndoSuspended(false);
    const uint32_t before = paintcore::PixelAt(paint.GetCurrentLayerImage(canvasStack), 60, 40);

    // The radii and the red differ from the canvas's 3 to 9 and its blue, so any setting left
    // behind by the preview would show in the comparisons below.
    useBrush(radii(5, 30));
    brush->color = kyColorRGBA(1, 0, 0, 1);
    RecordingRenderer renderer(kWidth, kHeight, previewStack);
    renderer.drawPreview();
    ASSERT_FALSE(renderer.samples.empty());
    // Guards against passing for nothing: a preview that never painted would also leave the canvas
    // unchanged.
    EXPECT_NE(previewPixel(60, 40), 0u) << "the preview was painted";
    renderer.drawTexture(1);

    EXPECT_EQ(paint.GetCurrentStackIndex(), canvasStack);
    EXPECT_EQ(paint.GetPaintParms()->color, canvasPaint.color);
    EXPECT_EQ(paint.GetPaintParms()->maxRadius, canvasPaint.maxRadius);
    EXPECT_EQ(paint.GetStrokeParms()->spacing, canvasStroke.spacing);
    // The setter returns the state before the call, so it serves as the query here, and passing
    // false leaves undo running.
    EXPECT_FALSE(paint.SetUndoSuspended(false)) << "undo was handed back running";
    EXPECT_EQ(paintcore::PixelAt(paint.GetCurrentLayerImage(canvasStack), 60, 40), before);
}

std::vector<uint32_t> pixelsOf(ilImage* image, int width, int height)
{
    // Pixel (x, y) lands at index y x width + x, so two results can be compared only when they
    // were read at the same size.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(paintcore::PixelAt(image, x, y));
    return pixels;
}

// The preview's layer, pixel by pixel.
std::vector<uint32_t> layerPixels(PaintManager& paint, int stack, int width, int height)
{
    return pixelsOf(paint.GetCurrentLayerImage(stack), width, height);
}

// Each record is previewed after three different histories on the same renderer and stack. The
// result after an ordinary brush is the reference the other two must match pixel for pixel.
TEST_F(PreviewTest, BlurAndSharpenPaintFromTheBackgroundJustLaidWhateverCameBefore)
{
    kyBrushPresetParameters blur = radii(4, 8);
    blur.mediaType = BlurMedia;
    kyBrushPresetParameters sharpen = radii(4, 8);
    sharpen.mediaType = SharpenMedia;
    RecordingRenderer renderer(kWidth, kHeight, previewStack);
    std::vector<uint32_t> blurred;
    for (const kyBrushPresetParameters& record : {blur, sharpen}) {
        SCOPED_TRACE(record.mediaType);
        std::vector<std::vector<uint32_t>> previews;
        // After another brush's preview, after its own, and after the
        // canvas switched the mode on.
        for (int before = 0; before < 3; ++before) {
            useBrush(before == 0 ? radii(1, 4) : record);
            renderer.drawPreview();
            if (before == 2) {
                // Only the mode that belongs to the record is switched on, after the earlier
                // preview has finished, so the compared preview starts with that mode already
                // active.
                paint.SetBlurMode(record.mediaType == BlurMedia, true);
                paint.SetSharpenMode(record.mediaType == SharpenMedia, true);
            }
            useBrush(record);
            // The dither state carries over from one drawing to the next. Without a reset right
            // before the compared preview, equal strokes could differ in their low bits.
            paintcore::threadDither() = paintcore::DitherState();
            renderer.drawPreview();
            previews.push_back(layerPixels(paint, previewStack, kWidth, kHeight));
        }
        EXPECT_EQ(previews[1], previews[0]);
        EXPECT_EQ(previews[2], previews[0]);
        if (record.mediaType == BlurMedia)
            blurred = previews[0];
        // The modes live in the shared manager, so they are switched off before the next record,
        // and before the next test.
        paint.SetBlurMode(false, true);
        paint.SetSharpenMode(false, true);
    }
    // The blur softens the checkerboard's edges along its stroke.
    const int grey = int(
        std::count_if(blurred.begin(), blurred.end(), [](uint32_t p) { return p != 0xff000000u && p != 0xffffffffu; }));
    // The comparisons above would also hold if the blur painted nothing, so at least one pixel
    // must be neither opaque black nor opaque white.
    EXPECT_GT(grey, 0);
}

TEST_F(PreviewTest, TheWipedPreviewShowsThePixelsOfTheWholeLayerClear)
{
    // A copy is changed, so the shared base record keeps its own radius.
    kyBrushPresetParameters airbrush = *typeBaseBrushParameters(AirbrushMedia);
    airbrush.paint.maxRadius = 32;
    // The last one paints white, on black.
    const kyBrushPresetParameters records[] = {*typeBaseBrushParameters(PencilMedia),
                                               airbrush,
                                               *typeBaseBrushParameters(SmearMedia),
                                               *typeBaseBrushParameters(BlurMedia),
                                               *typeBaseBrushParameters(SharpenMedia),
                                               *typeBaseBrushParameters(FloodFillMedia),
                                               radii(1, 4)};
    struct Size {
        int width, height;
    } sizes[] = {{kWidth, kHeight}, {306, 118}, {131, 260}};
    for (const Size& size : sizes) {
        // The host's view takes the new size before the two stacks are made, as in the fixture's
        // constructor.
        host.viewWidth = size.width;
        host.viewHeight = size.height;
        const int wipedStack = paint.CreateLayerStack(nullptr);
        addLayer();
        const int clearedStack = paint.CreateLayerStack(nullptr);
        addLayer();
        // Neither renderer's stack is current when drawing starts, so both begin from the same
        // situation.
        paint.SetCurrentLayerStack(canvasStack);
        ZnBrushPreviewRenderer wiped(size.width, size.height, wipedStack);
        StepByStepRenderer cleared(size.width, size.height, clearedStack);
        for (std::size_t k = 0; k < std::size(records); ++k) {
            // White only for the last record, k = 6; the six before it paint black.
            const float shade = k + 1 == std::size(records) ? 1.0f : 0.0f;
            brush->color = kyColorRGBA(shade, shade, shade, 1);
            useBrush(records[k]);
            // The second preview starts from the first one's layer; the
            // third is the texture's stamp.
            for (int pass = 0; pass < 3; ++pass) {
                for (ZnBrushPreviewRenderer* renderer :
                     {static_cast<ZnBrushPreviewRenderer*>(&wiped), static_cast<ZnBrushPreviewRenderer*>(&cleared)}) {
                    // Reset for each renderer, not once per pass, or the second would continue the
                    // dither where the first stopped.
                    paintcore::threadDither() = paintcore::DitherState();
                    if (pass < 2)
                        renderer->drawPreview();
                    else
                        renderer->drawTexture(2);
                }
                SCOPED_TRACE(testing::Message()
                             << size.width << " x " << size.height << ", brush " << k << ", pass " << pass);
                EXPECT_EQ(layerPixels(paint, wipedStack, size.width, size.height),
                          layerPixels(paint, clearedStack, size.width, size.height));
                // The composed views are compared as well as the layers, because the two renderers
                // also differ in when the view is composed; equal layers alone would not reveal a
                // stale view.
                ilImage* wipedView = paint.RenderStackImage(wipedStack, 0);
                ilImage* clearedView = paint.RenderStackImage(clearedStack, 0);
                ASSERT_TRUE(wipedView && clearedView);
                EXPECT_EQ(pixelsOf(wipedView, size.width, size.height), pixelsOf(clearedView, size.width, size.height));
                EXPECT_EQ(*paint.GetBackgroundColor(wipedStack), *paint.GetBackgroundColor(clearedStack));
            }
        }
        // The renderers are still in scope but hold only the stack's index, and their destructor
        // does not use it.
        paint.DeleteLayerStack(wipedStack);
        paint.DeleteLayerStack(clearedStack);
    }
}

TEST_F(PreviewTest, ATextureStampIsOneShortStrokeOfItsSize)
{
    // The brush's own radii of 1 to 4 must not matter: size index 1 gives 24 x 1 = 24.
    useBrush(radii(1, 4));
    RecordingRenderer renderer(kWidth, kHeight, previewStack);
    renderer.drawTexture(1);
    ASSERT_EQ(renderer.samples.size(), 2u);
    EXPECT_FLOAT_EQ(renderer.samples[0].x, 24);
    EXPECT_FLOAT_EQ(renderer.samples[0].radius, 24);
    // The second sample is only 0.1 further along, which makes a stroke with almost no length that
    // still looks like one stamp.
    EXPECT_FLOAT_EQ(renderer.samples[1].x, 24.1f);
}
