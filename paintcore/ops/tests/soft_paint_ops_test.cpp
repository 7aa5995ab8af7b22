/*
 * Tests the paint operations object from its settings through renderer choice to drawn strokes,
 * with recording doubles in place of real stamps and renderers. Setting a stamp picks a renderer
 * by the stamp's source, flags and texture, the blend style and the callback. Strokes and dab
 * lists then pass through clipping and mirroring to that renderer, which records each dab and can
 * be told to fail. The tests compare the recorded dabs, the prepare and finish counts and the
 * damage box. Mirroring, the stroke counter and the registered canvas are shared state, so the
 * stroke fixture resets them around each test.
 */
#include "paintcore/ops/soft_paint_ops.h"
#include "paged_test_image.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/ops/smart_image_services.h"
#include "paintcore/ops/stroke_canvas.h"
#include "stamp_doubles.h"

#include <gtest/gtest.h>

#include <string>

using namespace paintcore;

namespace {

// Supplies a four-channel and a one-channel target, plus a 1 by 1 source that counts as flat paint
// and an 8 by 8 one that does not. That difference steers the renderer choice below.
struct Settings : ::testing::Test {
    PagedTestImage target{64, 64, 4, 64, 64};
    PagedTestImage single{64, 64, 1, 64, 64};
    RecordingRenderers renderers;
    ilImageRef flatSource{new PagedTestImage(1, 1, 4, 1, 1)};
    ilImageRef wideSource{new PagedTestImage(8, 8, 4, 8, 8)};
    ilImageRef texture{new PagedTestImage(8, 8, 4, 8, 8)};

    // The caller owns the reference taken here and must Unref the stamp when done.
    FakeStamp* newStamp(ilImage* source)
    {
        auto* s = new FakeStamp;
        s->source = source;
        s->Ref();
        return s;
    }
};

TEST_F(Settings, NewObjectDefaults)
{
    SoftPaintOps ops(&target);
    // Starting at -1, a value no default has, shows that both outputs were really written.
    int s = -1, d = -1;
    ops.get_blend_factors(s, d);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(ops.get_stamp_blend_style(), 0);
    EXPECT_EQ(ops.get_blend_param_a(), 0.5f);
    EXPECT_EQ(ops.get_blend_param_b(), 0.8f);
    EXPECT_EQ(ops.get_blend_param_c(), 0.95f);
    EXPECT_EQ(ops.get_write_mask(), 0xffffffffu);
    EXPECT_EQ(ops.get_current_renderer(), nullptr);
    EXPECT_TRUE(ops.is_unscaled());
}

TEST_F(Settings, ChannelMaskBuildsTheWriteMask)
{
    SoftPaintOps four(&target);
    four.set_channel_mask(1, 0, 1, 1);
    // The first channel governs the top byte of the mask and the second the byte below it, so
    // switching off channel 1 clears bits 16 to 23.
    EXPECT_EQ(four.get_write_mask(), 0xff00ffffu);
    four.set_channel_mask(0, 1, 1, 1);
    EXPECT_EQ(four.get_write_mask(), 0x00ffffffu);
    SoftPaintOps one(&single);
    one.set_channel_mask(1, 0, 0, 0);
    // On a one-channel target only the first flag counts. The zeros for the other channels are
    // ignored, and the stored channel mask reads 1 for them too.
    EXPECT_EQ(one.get_write_mask(), 0xffffffffu);
    EXPECT_EQ(one.get_channel_mask()[1], 1);
    one.set_channel_mask(0, 1, 1, 1);
    EXPECT_EQ(one.get_write_mask(), 0x00ffffffu);
}

TEST_F(Settings, StyleAndScaleSettings)
{
    SoftPaintOps ops(&target);
    ops.set_stamp_blend_style(SmudgeStyle);
    // Switching marker blending off returns to style 0 even though the current style is smudge,
    // not marker.
    ops.set_marker_blend(false);
    EXPECT_EQ(ops.get_stamp_blend_style(), 0);
    ops.set_marker_blend(true);
    EXPECT_TRUE(ops.is_marker_blend());
    ops.set_stamp_blend_style(OilPaintingStyle);
    EXPECT_FALSE(ops.is_marker_blend() || ops.is_smudge_blend() || ops.is_acrylic_blend() || ops.is_blender_blend());
    // The return value tells whether the scale is currently one. Pushing false only asks, while
    // pushing true also raises the nesting count. After the scale is set to 2 the same push
    // returns 0.
    EXPECT_EQ(ops.push_unscaled(false), 1);
    EXPECT_EQ(ops.get_unscaled_nesting(), 0);
    EXPECT_EQ(ops.push_unscaled(true), 1);
    EXPECT_EQ(ops.get_unscaled_nesting(), 1);
    ops.set_scale(2, 2);
    EXPECT_EQ(ops.push_unscaled(true), 0);
    EXPECT_FALSE(ops.is_unscaled());
}

TEST_F(Settings, PickupImageMustMatchTheTargetChannels)
{
    SoftPaintOps ops(&target);
    ilImageRef four(new PagedTestImage(64, 64, 4, 64, 64));
    ilImageRef one(new PagedTestImage(64, 64, 1, 64, 64));
    ops.set_pickup_image(four.get());
    EXPECT_EQ(ops.get_pickup_image(), four.get());
    // One reference belongs to the test and one to the operations object.
    EXPECT_EQ(four->getRefCount(), 2);
    // An image with the wrong channel count is not just refused: it also drops the image set
    // before, so the count falls back to 1.
    ops.set_pickup_image(one.get());
    EXPECT_EQ(ops.get_pickup_image(), nullptr);
    EXPECT_EQ(four->getRefCount(), 1);
}

TEST_F(Settings, MaskImageKeepsOnlySmartImages)
{
    SoftPaintOps ops(&target);
    ops.set_mask_image(&single);
    EXPECT_EQ(ops.get_mask_image(), nullptr);
    const uint8_t zero = 0;
    ilImageRef smart(GetSmartImageServices().createImage(&single, ilPixel(ilUInt8, 1, &zero)));
    ops.set_mask_image(smart.get());
    EXPECT_EQ(ops.get_mask_image(), smart.get());
}

// A callback gives the feedback renderer whatever else is set. Otherwise paint mode 2 gives the
// separable one, overriding texture, style and the feedback flag. In mode 0 the separable renderer
// needs a flat source, no texture, no feedback flag and the normal or oil painting style; the
// remaining cases get the plain one.
TEST_F(Settings, RendererChoiceTable)
{
    struct Case {
        bool flatPaint;
        int paintMode;
        bool withTexture;
        int style;
        bool feedbackFlag;
        bool callback;
        const char* kind;
    };
    const Case cases[] = {
        {true, 0, false, NormalStyle, false, false, "separable"},
        {true, 0, true, NormalStyle, false, false, "plain"},
        {true, 0, false, MarkerStyle, false, false, "plain"},
        {true, 0, false, SmudgeStyle, false, false, "plain"},
        {true, 0, false, AcrylicStyle, false, false, "plain"},
        {true, 0, false, ColourlessBlenderStyle, false, false, "plain"},
        {true, 0, false, OilPaintingStyle, false, false, "separable"},
        {true, 0, false, NormalStyle, true, false, "plain"},
        {false, 0, false, NormalStyle, false, false, "plain"},
        {false, 2, true, SmudgeStyle, true, false, "separable"},
        {false, 0, false, NormalStyle, false, true, "feedback"},
        {true, 2, false, NormalStyle, false, true, "feedback"},
    };
    for (const Case& c : cases) {
        SoftPaintOps ops(&target);
        FakeStamp* stamp = newStamp(c.flatPaint ? flatSource.get() : wideSource.get());
        stamp->flags = c.paintMode;
        stamp->texture = c.withTexture ? texture.get() : nullptr;
        // Style and feedback flag are set first so that they are in place when set_stamp picks the
        // renderer.
        ops.set_stamp_blend_style(c.style);
        ops.set_stamp_feedback(c.feedbackFlag);
        // The unary plus turns the lambda into a plain function pointer, which the conditional can
        // pair with nullptr.
        ops.set_stamp(stamp, c.callback ? +[](float, float, float, float, float, float) { return 0; } : nullptr);
        EXPECT_STREQ(static_cast<RecordingRenderer*>(ops.get_current_renderer())->kind, c.kind)
            << "flat " << c.flatPaint << " mode " << c.paintMode << " texture " << c.withTexture << " style " << c.style
            << " feedback " << c.feedbackFlag;
        // The operations object lets go of the stamp before the test gives up its own reference.
        ops.set_stamp(nullptr, nullptr);
        stamp->Unref();
    }
}

TEST_F(Settings, RendererChoice)
{
    SoftPaintOps ops(&target);
    FakeStamp* flat = newStamp(flatSource.get());
    FakeStamp* wide = newStamp(wideSource.get());
    EXPECT_EQ(ops.set_stamp(flat, nullptr), 1);
    EXPECT_STREQ(static_cast<RecordingRenderer*>(ops.get_current_renderer())->kind, "separable");
    ops.set_stamp(wide, nullptr);
    auto* plain = static_cast<RecordingRenderer*>(ops.get_current_renderer());
    EXPECT_STREQ(plain->kind, "plain");
    EXPECT_EQ(renderers.made[0]->stamp, nullptr);  // the separable one let go
    wide->flags = 2;
    ops.set_stamp(wide, nullptr);
    EXPECT_STREQ(static_cast<RecordingRenderer*>(ops.get_current_renderer())->kind, "separable");
    // Three choices but two renderers: going back to separable reuses the first one instead of
    // making a third.
    EXPECT_EQ(renderers.made.size(), 2u);
    // Feedback renderers keep their first callback.
    auto first = +[](float, float, float, float, float, float) { return 1; };
    auto second = +[](float, float, float, float, float, float) { return 2; };
    ops.set_stamp(flat, first);
    ops.set_stamp(flat, second);
    auto* feedback = static_cast<RecordingRenderer*>(ops.get_current_renderer());
    EXPECT_STREQ(feedback->kind, "feedback");
    EXPECT_EQ(feedback->callback, first);
    EXPECT_EQ(ops.set_stamp(nullptr, nullptr), 0);
    EXPECT_EQ(ops.get_current_renderer(), nullptr);
    flat->Unref();
    wide->Unref();
}

TEST_F(Settings, WetStylesPrepareThePickupAndTheReservoir)
{
    SoftPaintOps ops(&target);
    FakeStamp* flat = newStamp(flatSource.get());
    renderers.sepWidth = 40;
    renderers.sepHeight = 30;
    ops.set_stamp(flat, nullptr);
    ops.set_stamp_blend_style(SmudgeStyle);
    ops.prepare_stamp_buffers();
    ASSERT_NE(ops.get_pickup_image(), nullptr);
    EXPECT_EQ(ops.get_pickup_image()->getFillValue().getData()[3], 0x7f);
    ilImage* reservoir = ops.get_reservoir_image();
    ASSERT_NE(reservoir, nullptr);
    EXPECT_EQ(reservoir->getXsize(), 40);
    EXPECT_EQ(reservoir->getYsize(), 30);
    EXPECT_EQ(reservoir->getDataType(), ilInt8);
    // Leaves a mark in the reservoir, so that the next preparation can be seen to wipe it.
    static_cast<uint8_t*>(static_cast<ilMemoryImg*>(reservoir)->getBuffer())[5] = 9;
    renderers.made[0]->dabWidth = 20;
    renderers.made[0]->dabHeight = 20;
    // A 20 by 20 dab fits in the 40 by 30 reservoir, so the same image is kept and only cleared to
    // zero.
    ops.prepare_stamp_buffers();
    EXPECT_EQ(ops.get_reservoir_image(), reservoir);
    EXPECT_EQ(static_cast<uint8_t*>(static_cast<ilMemoryImg*>(reservoir)->getBuffer())[5], 0);
    renderers.made[0]->dabWidth = 50;
    renderers.made[0]->dabHeight = 30;
    // A width of 50 no longer fits in 40, so this time the reservoir has to grow.
    ops.prepare_stamp_buffers();
    EXPECT_EQ(ops.get_reservoir_image()->getXsize(), 50);
    ops.set_stamp_blend_style(NormalStyle);
    // The normal style needs no pickup image, and preparing for it drops the one the smudge style
    // made.
    ops.prepare_stamp_buffers();
    EXPECT_EQ(ops.get_pickup_image(), nullptr);
    flat->Unref();
}

// Strokes and dab lists, drawn by a recording renderer.
struct Strokes : Settings {
    FakeStamp* stamp = nullptr;
    RecordingRenderer* renderer = nullptr;
    SoftPaintOps ops{&target};

    void SetUp() override
    {
        stamp = newStamp(flatSource.get());
        ops.set_stamp(stamp, nullptr);
        renderer = static_cast<RecordingRenderer*>(ops.get_current_renderer());
        stampsDrawn = 0;
        mirrorX = mirrorY = 0;
    }
    void TearDown() override
    {
        mirrorX = mirrorY = 0;
        // Tests register a canvas that lives on their own stack, so the registration must not
        // outlast them.
        SetStrokeCanvas(nullptr);
        stamp->Unref();
    }
};

// A canvas of 1000 by 600 at the origin, which fixes the mirror axes at 500 and 300. A test sets
// refuseX to make one x coordinate be turned down; the default of -1 matches no point used here.
struct Canvas : StrokeCanvas {
    float refuseX = -1.0f;
    void GetCanvasSize(int& x, int& y, int& w, int& h) override { x = 0, y = 0, w = 1000, h = 600; }
    void GetCanvasOrigin(int& x, int& y) override { x = 0, y = 0; }
    void GetLayerOffset(int& x, int& y) override { x = 0, y = 0; }
    bool ClipToSymmetryRangeX(float x, float) override { return x != refuseX; }
    bool ClipToSymmetryRangeY(float, float) override { return true; }
};

TEST_F(Strokes, EmptyStreamAndMissingRenderer)
{
    Points none{};
    // An empty stream is a success that draws nothing and does not count as a stroke, whereas a
    // missing renderer below is an error.
    EXPECT_EQ(ops.draw_stroke(&none, 0), 0);
    EXPECT_EQ(stampsDrawn, 0);
    SoftPaintOps bare(&target);
    Points one{{1, 1}};
    EXPECT_EQ(bare.draw_stroke(&one, 0), -1);
    EXPECT_EQ(bare.draw_stamps(nullptr, 1, 0), -1);
}

TEST_F(Strokes, ClipBoxIncludesItsFarEdge)
{
    ops.set_clip_box(ilTile(0, 0, 0, 100, 100, 1));
    // With a clip box from 0 to 100, a point at exactly 100 is kept and one just below 0 is
    // dropped. The renderer receives each point less half a pixel, so 10.5 arrives as 10.
    Points points{{100.0f, 50.0f}, {-0.01f, 50.0f}, {10.5f, 10.5f}};
    EXPECT_EQ(ops.draw_stroke(&points, 0), 0);
    ASSERT_EQ(renderer->dabs.size(), 2u);
    EXPECT_EQ(renderer->dabs[0], std::make_pair(99.5f, 49.5f));
    EXPECT_EQ(renderer->dabs[1], std::make_pair(10.0f, 10.0f));
    // Two dabs raise this by one, so it counts the stroke and not its dabs.
    EXPECT_EQ(stampsDrawn, 1);
    EXPECT_EQ(renderer->prepares, 1);
    EXPECT_EQ(renderer->finishes, 1);
    ilTile box;
    EXPECT_TRUE(ops.get_damage_box(box, true, false, false));
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.nx, 64 - 10);  // clipped to the 64-wide target
}

TEST_F(Strokes, SymmetryCopies)
{
    Canvas canvas;
    SetStrokeCanvas(&canvas);
    mirrorX = 1;
    Points one{{100.5f, 20.5f}};
    ops.draw_stroke(&one, 0);
    ASSERT_EQ(renderer->dabs.size(), 2u);
    EXPECT_EQ(renderer->dabs[0].first, 100.0f);
    // The mirrored x is 1000 - 100.5 = 899.5, less the half pixel 899. In y it is 600 - 20.5 =
    // 579.5, giving 579.
    EXPECT_EQ(renderer->dabs[1].first, 899.0f);
    renderer->dabs.clear();
    mirrorY = 1;
    Points two{{100.5f, 20.5f}};
    ops.draw_stroke(&two, 0);
    ASSERT_EQ(renderer->dabs.size(), 4u);
    // The order is the point itself, its x mirror, its y mirror and then both together.
    EXPECT_EQ(renderer->dabs[2], std::make_pair(100.0f, 579.0f));
    EXPECT_EQ(renderer->dabs[3], std::make_pair(899.0f, 579.0f));
}

TEST_F(Strokes, RefusedPointIsSkippedWithoutEndingTheStroke)
{
    Canvas canvas;
    canvas.refuseX = 5.0f;
    SetStrokeCanvas(&canvas);
    Points points{{5.0f, 5.0f}, {7.0f, 5.0f}};
    EXPECT_EQ(ops.draw_stroke(&points, 0), 0);
    ASSERT_EQ(renderer->dabs.size(), 1u);
    // Nothing was drawn for the first point, so the second prepares again.
    EXPECT_EQ(renderer->prepares, 2);
}

TEST_F(Strokes, FailingDabEndsTheStrokeAndKeepsItsDamage)
{
    // The first dab succeeds and the second fails. The failing one is still recorded, and the
    // third point is never tried.
    renderer->failAfter = 1;
    Points points{{5.5f, 5.5f}, {20.5f, 5.5f}, {30.5f, 5.5f}};
    EXPECT_EQ(ops.draw_stroke(&points, 0), -1);
    EXPECT_EQ(renderer->dabs.size(), 2u);
    ilTile box;
    ops.get_damage_box(box, true, false, false);
    // The failed dab counts as damage too: dabs at 5 and 20, each two pixels wide, span 5 to 22, a
    // width of 17.
    EXPECT_EQ(box, ilTile(5, 5, 0, 17, 2, 1));
}

// After its first dab a quiet stream's points go to the renderer as one run:
// the same points clipped and refused, the same dabs and damage, and a failing
// dab leaves the stream at its point, as when each point is drawn alone.
TEST_F(Strokes, AQuietStreamsRunClipsRefusesAndFailsAsPointByPoint)
{
    Canvas canvas;
    canvas.refuseX = 5.0f;
    SetStrokeCanvas(&canvas);
    ops.set_clip_box(ilTile(0, 0, 0, 100, 100, 1));
    // The fourth dab fails. Of the seven points, the second is refused by the canvas and the third
    // lies outside the clip box, so that dab belongs to the sixth, at 30.5.
    renderer->failAfter = 3;
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "point by point");
        // Both passes share one renderer and one operations object, so recordings and damage from
        // the first must not leak into the second.
        renderer->dabs.clear();
        renderer->prepares = renderer->finishes = 0;
        ops.clear_dirty_box();
        Points points{{7.5f, 5.5f},  {5.0f, 5.0f},  {150.0f, 5.0f}, {100.0f, 50.0f},
                      {20.5f, 5.5f}, {30.5f, 5.5f}, {40.5f, 5.5f}};
        points.quiet = quiet;
        EXPECT_EQ(ops.draw_stroke(&points, 0), -1);
        const std::vector<std::pair<float, float>> drawn = {{7.0f, 5.0f}, {99.5f, 49.5f}, {20.0f, 5.0f}, {30.0f, 5.0f}};
        EXPECT_EQ(renderer->dabs, drawn);
        // The failing point has been consumed and the one after it has not, even though a run
        // could have read ahead.
        EXPECT_EQ(points.next, 6u);
        // The refused point comes after a drawn dab, so it does not cause a second prepare as it
        // does at the start of a stroke.
        EXPECT_EQ(renderer->prepares, 1);
        EXPECT_EQ(renderer->finishes, 1);
        ilTile box;
        EXPECT_TRUE(ops.get_damage_box(box, true, false, false));
        // The dab at 99.5, 49.5 stretches the box down to row 51, giving a height of 46, while the
        // 64-wide target cuts it off on the right.
        EXPECT_EQ(box, ilTile(7, 5, 0, 64 - 7, 46, 1));
    }
}

TEST_F(Strokes, DabList)
{
    // A null list is accepted when the count is zero, and the renderer is not even prepared.
    EXPECT_EQ(ops.draw_stamps(nullptr, 0, 0), 0);
    EXPECT_EQ(renderer->prepares, 0);
    const float points[] = {3.5f, 4.5f, 10.5f, 12.5f};
    EXPECT_EQ(ops.draw_stamps(points, 2, 0), 0);
    ilTile box;
    ops.get_damage_box(box, true, false, false);
    // Dabs at 3, 4 and 10, 12, each two pixels across, cover 3 to 12 and 4 to 14.
    EXPECT_EQ(box, ilTile(3, 4, 0, 9, 10, 1));
    ops.clear_dirty_box();
    renderer->prepareStatus = -1;
    EXPECT_EQ(ops.draw_stamps(points, 2, 0), -1);
    // One finish comes from the good call and one from the failed one, so finish runs even when
    // prepare fails. No damage is left, because no dab was drawn.
    EXPECT_EQ(renderer->finishes, 2);
    EXPECT_FALSE(ops.get_damage_box(box, true, false, false));
}

TEST_F(Strokes, ResetStampMatrixReachesTheStampAndClearsTheCache)
{
    PaintOps front(&target, true);
    front.set_stamp(stamp, nullptr);
    front.reset_stamp_matrix();
    EXPECT_EQ(stamp->matrixResets, 1);
    EXPECT_EQ(renderers.cacheClears, 1);
    PaintOps bare(&target, false);
    // Without a stamp there is no matrix to reset, but the cache is cleared all the same.
    bare.reset_stamp_matrix();
    EXPECT_EQ(renderers.cacheClears, 2);
}

}  // namespace
