/*
 * Checks the PaintOps front with and without an implementation behind it: its settings, stroke and
 * batch depth, damage boxes, and the move to another target. With an implementation, settings pass
 * through to the object that get_impl returns; without one, many calls answer -1 or a default. The
 * damage tests use SoftPaintOps directly, since that is where damage is added. The depth counts
 * are read through static functions and belong to no single object, so they carry over from one
 * front to the next.
 */
#include "paintcore/ops/paint_ops.h"
#include "in_memory_smart_image_services.h"
#include "paged_test_image.h"
#include "paintcore/ops/soft_paint_ops.h"

#include <gtest/gtest.h>

#include <vector>

using namespace paintcore;

namespace {

// The test framework builds these afresh for each test. The images differ where retargeting cares:
// other has the target's channel count but another size, mask has the same size but a single
// channel.
struct Front : ::testing::Test {
    PagedTestImage target{64, 64, 4, 64, 64};
    PagedTestImage other{32, 32, 4, 32, 32};
    PagedTestImage mask{64, 64, 1, 64, 64};
    // Pickup images are held by count, so they live on the heap.
    ilImageRef pickup{new PagedTestImage(64, 64, 4, 64, 64)};
};

TEST_F(Front, WithoutImplementationAnswersTheDefaults)
{
    PaintOps ops(&target, false);
    int s = 0, d = 0;
    EXPECT_EQ(ops.set_blend_factors(1, 7), -1);
    EXPECT_EQ(ops.set_eraser(1, 0), -1);
    EXPECT_EQ(ops.get_eraser(), 1);
    EXPECT_EQ(ops.get_blend_factors(s, d), -1);
    EXPECT_EQ(ops.rect_copy(0, 0, 1, 1, &other, 0, 0, nullptr, 1, 1), -1);
    EXPECT_EQ(ops.get_blend_param_a(), 0.5f);
    EXPECT_EQ(ops.get_blend_param_b(), 0.5f);
    EXPECT_EQ(ops.get_blend_param_c(), 0.5f);
    EXPECT_EQ(ops.get_target(), &target);
    // With nothing behind the front, the work image is the target itself.
    EXPECT_EQ(ops.get_work_image(ilTile()), &target);
    int count = 0;
    const int* enables = ops.get_channel_mask_count(count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(enables[0] + enables[1] + enables[2] + enables[3], 4);
    EXPECT_EQ(ops.push_unscaled(true), 0);
    EXPECT_EQ(ops.detach_impl(), nullptr);
    // Unlike the blend factors, which were refused above, this setting is stored even without an
    // implementation.
    ops.set_layer_blend_mode(3);
    EXPECT_EQ(ops.get_layer_blend_mode(), 3);
    EXPECT_EQ(ops.get_clip_box(), ilTile(-2000, -2000, 0, 4000, 4000, 1));
}

TEST_F(Front, ForwardsToItsImplementation)
{
    PaintOps ops(&target, true);
    ASSERT_NE(ops.get_impl(), nullptr);
    // The same getters gave 0.5 without an implementation.
    EXPECT_EQ(ops.get_blend_param_b(), 0.8f);
    EXPECT_EQ(ops.get_blend_param_c(), 0.95f);
    ops.set_stamp_feedback(true);
    EXPECT_TRUE(ops.get_impl()->get_stamp_feedback());
    // Starting from -1, which is none of the expected factors, shows that the getter really wrote
    // both.
    int s = -1, d = -1;
    ops.set_eraser(1, 0);
    ops.get_impl()->get_blend_factors(s, d);
    // Erasing adds nothing of the source and only scales the target down by one minus the source's
    // alpha. Turning the eraser off stores the normal factors, One and OneMinusSrcAlpha.
    EXPECT_EQ(s, Zero);
    EXPECT_EQ(d, OneMinusSrcAlpha);
    ops.set_eraser(0, 0);
    ops.get_blend_factors(s, d);
    EXPECT_EQ(s, One);
    EXPECT_EQ(d, OneMinusSrcAlpha);
}

TEST_F(Front, DepthMovesTwiceThroughAFrontAndNeverBelowZero)
{
    PaintOps ops(&target, true);
    const int start = PaintOps::stroke_depth();
    ops.begin_stroke();
    // One call on the front counts twice, and the matching end takes both off again. A batch,
    // further down, counts once.
    EXPECT_EQ(PaintOps::stroke_depth(), start + 2);
    ops.end_stroke();
    EXPECT_EQ(PaintOps::stroke_depth(), start);
    // These ends have no begin; the counts must stop at 0 rather than go negative, or a later
    // begin would not be seen as the outermost.
    SoftPaintOps soft(&target);
    soft.end_stroke();
    soft.end_stroke();
    EXPECT_EQ(PaintOps::stroke_depth(), 0);
    soft.end_batch();
    EXPECT_EQ(PaintOps::batch_depth(), 0);
    ops.begin_batch();
    EXPECT_EQ(PaintOps::batch_depth(), 1);
}

TEST_F(Front, ColourTransformIsClampedAndPacked)
{
    PaintOps ops(&target, false);
    ops.set_color_transform(1, 1, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(ops.get_multiplier_word(), 0xffffffffu);
    EXPECT_EQ(ops.get_offset_word(), 0u);
    // Values are clamped to 0..1 first: 2.0 becomes 1 and -1.0 becomes 0.
    ops.set_color_transform(2.0f, -1.0f, 0.5f, 1, 0.25f, 0, 0, 3.0f);
    float m[4], o[4];
    ops.get_color_transform(m, o);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[1], 0.0f);
    // Channel 0 is the low byte, and fractions are cut off: 0.5 * 255 = 127.5 gives 0x7f. In the
    // offset word, 0.25 * 255 = 63.75 gives 0x3f.
    EXPECT_EQ(ops.get_multiplier_word(), 0xff7f00ffu);
    EXPECT_EQ(ops.get_offset_word(), 0xff00003fu);
}

TEST_F(Front, DamageBoxesUniteScaleClipAndClear)
{
    SoftPaintOps ops(&target);
    ops.add_damage(ilTile(10, 10, 0, 5, 5, 1));
    ops.add_damage(ilTile(60, 2, 0, 10, 3, 1));
    ilTile out;
    EXPECT_TRUE(ops.get_damage_box(out, false, false, false));
    // United to x 10..69, y 2..14, then clipped to the 64-wide target.
    EXPECT_EQ(out, ilTile(10, 2, 0, 54, 13, 1));
    // Reading this box empties it, so a second read finds nothing and sets the width to 0.
    EXPECT_FALSE(ops.get_damage_box(out, false, false, false));
    EXPECT_EQ(out.nx, 0);
    // The stroke box stays until cleared; extents are scaled on their own.
    ops.set_scale(2.0f, 2.0f);
    // The first flag asks for the stroke box, which the earlier reads left alone. The width of 27
    // is 54 / 2, so the clip to the target comes before the division by the scale; the height 13 /
    // 2 = 6.5 becomes 7.
    EXPECT_TRUE(ops.get_damage_box(out, true, false, true));
    EXPECT_EQ(out.x, 5);
    EXPECT_EQ(out.y, 1);
    EXPECT_EQ(out.nx, 27);
    EXPECT_EQ(out.ny, 7);
    ops.clear_dirty_box();
    EXPECT_FALSE(ops.get_damage_box(out, true, false, false));
}

// The stroke box in bands: kept from the first clear after they are asked
// for, never for a target of fixed size or a scaled one, and started again
// (a new generation) with every clear.
TEST_F(Front, DamageBandsDescribeTheStrokeBoxOnlyFromAClearOn)
{
    paintcore_test::InMemoryServices inMemory;
    // The services are registered by pointer to a local object, so they are taken out again before
    // it goes.
    SetSmartImageServices(&inMemory);
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef smart(new paintcore_test::ScratchImage(&target, ilPixel(ilUInt8, 4, clear)));
    SoftPaintOps ops(smart.get());
    // Starts with a stray box, so a refused call has to empty the list as well as answer false.
    std::vector<ilTile> bands{ilTile(1, 1, 0, 1, 1, 1)};
    EXPECT_FALSE(ops.get_damage_bands(bands));
    EXPECT_TRUE(bands.empty());
    // Asked for while the box holds damage: not until the box is cleared.
    ops.add_damage(ilTile(2, 2, 0, 3, 3, 1));
    ops.keep_damage_bands();
    ops.add_damage(ilTile(40, 2, 0, 3, 3, 1));
    EXPECT_FALSE(ops.get_damage_bands(bands));
    const uint64_t before = ops.damage_generation();
    ops.clear_dirty_box();
    EXPECT_NE(ops.damage_generation(), before);
    ops.add_damage(ilTile(2, 2, 0, 3, 3, 1));
    ops.add_damage(ilTile(40, 50, 0, 3, 3, 1));
    ASSERT_TRUE(ops.get_damage_bands(bands));
    // The two boxes stay apart. As one united box they would be 41 x 51 pixels, nearly all of it
    // undamaged.
    EXPECT_EQ(bands, (std::vector<ilTile>{ilTile(2, 2, 0, 3, 3, 1), ilTile(40, 50, 0, 3, 3, 1)}));
    ops.set_scale(2.0f, 2.0f);
    EXPECT_FALSE(ops.get_damage_bands(bands));
    SetSmartImageServices(nullptr);

    SoftPaintOps fixed(&target);
    fixed.keep_damage_bands();
    fixed.clear_dirty_box();
    fixed.add_damage(ilTile(2, 2, 0, 3, 3, 1));
    EXPECT_FALSE(fixed.get_damage_bands(bands));
}

TEST_F(Front, UniteBoxKeepsAnAxisWithNothingToAdd)
{
    ilTile a(5, 5, 0, 0, 3, 1);
    // Each axis is united on its own. In x, a is empty and takes 1 and 4 from the other box; in y,
    // 5..7 and 9..10 become 5..10, a height of 6.
    PaintOps::unite_box(a, ilTile(1, 9, 0, 4, 2, 1));
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.nx, 4);
    EXPECT_EQ(a.y, 5);
    EXPECT_EQ(a.ny, 6);
    PaintOps::unite_box(a, ilTile(100, 100, 0, 0, 0, 1));
    EXPECT_EQ(a.nx, 4);
    EXPECT_EQ(a.ny, 6);
}

TEST_F(Front, RetargetInPlaceKeepsEverything)
{
    PaintOps ops(&target, true);
    PaintOps* impl = ops.get_impl();
    ops.set_preserve_mode(1);
    ops.get_impl()->set_pickup_image(pickup.get());
    // With the last argument true the implementation object itself stays, and all it holds with
    // it. The next tests pass false there and see which settings are carried over.
    EXPECT_EQ(ops.retarget(&other, true, true), 0);
    EXPECT_EQ(ops.get_impl(), impl);
    EXPECT_EQ(ops.get_target(), &other);
    EXPECT_EQ(ops.get_preserve_mode(), 1);
    EXPECT_EQ(ops.get_pickup_image(), pickup.get());
}

TEST_F(Front, RetargetCopiesOnlyTheListedSettings)
{
    PaintOps ops(&target, true);
    ops.set_blend_factors(OneMinusDstAlpha, One);
    ops.set_stamp_blend_style(SmudgeStyle);
    ops.set_blend_param_a(0.3f);
    ops.set_blend_param_b(0.1f);
    ops.set_preserve_mode(1);
    ops.set_mask_blend(true);
    ops.set_scale(2, 3);
    ops.set_channel_mask(1, 0, 1, 1);
    ops.set_layer_blend_mode(2);
    ops.set_eraser(0, 0);
    // The cast holds only while the front's implementation is a SoftPaintOps; a front itself is
    // not one.
    static_cast<SoftPaintOps*>(ops.get_impl())->add_damage(ilTile(1, 1, 0, 1, 1, 1));
    ops.get_impl()->set_pickup_image(pickup.get());
    EXPECT_EQ(ops.retarget(&other, false, false), 0);
    int s = 0, d = 0;
    ops.get_blend_factors(s, d);
    EXPECT_EQ(s, One);  // set_eraser stored (One, OneMinusSrcAlpha) last
    EXPECT_EQ(d, OneMinusSrcAlpha);
    EXPECT_EQ(ops.get_stamp_blend_style(), SmudgeStyle);
    EXPECT_EQ(ops.get_blend_param_a(), 0.3f);
    // Back at the default of a new implementation, as are the preserve mode, the layer blend mode
    // and the damage.
    EXPECT_EQ(ops.get_blend_param_b(), 0.8f);
    EXPECT_EQ(ops.get_preserve_mode(), 0);
    EXPECT_TRUE(ops.get_mask_blend());
    float x = 0, y = 0;
    ops.get_scale(x, y);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 3.0f);
    EXPECT_EQ(ops.get_channel_mask()[1], 0);
    EXPECT_EQ(ops.get_layer_blend_mode(), 0);
    EXPECT_EQ(ops.get_pickup_image(), nullptr);
    EXPECT_EQ(ops.get_eraser(), 0);
    ilTile out;
    EXPECT_FALSE(ops.get_damage_box(out, true, false, false));
}

TEST_F(Front, RetargetDropsAPickupOfAnotherChannelCountAndResetsMissingChannels)
{
    PaintOps ops(&target, true);
    ops.set_channel_mask(0, 0, 0, 0);
    ops.get_impl()->set_pickup_image(pickup.get());
    // The second argument asks to keep the pickup image, but this one has four channels and the
    // new target one, so it is dropped.
    EXPECT_EQ(ops.retarget(&mask, true, false), 0);
    EXPECT_EQ(ops.get_pickup_image(), nullptr);
    const int* enables = ops.get_channel_mask();
    // The one channel the mask has keeps its switch; those it lacks go back to 1, so they are on
    // when a target has them again.
    EXPECT_EQ(enables[0], 0);
    EXPECT_EQ(enables[1], 1);
    // Back on a 4-channel image the pickup of the same count survives.
    ops.retarget(&target, false, false);
    ops.get_impl()->set_pickup_image(pickup.get());
    EXPECT_EQ(ops.retarget(&other, true, false), 0);
    EXPECT_EQ(ops.get_pickup_image(), pickup.get());
}

TEST_F(Front, RetargetWithoutAnImplementationIsRefused)
{
    PaintOps ops(&target, false);
    // Without an implementation only the in-place form can work, and the refused call must leave
    // the target as it was.
    EXPECT_EQ(ops.retarget(&other, false, false), -1);
    EXPECT_EQ(ops.get_target(), &target);
    EXPECT_EQ(ops.retarget(&other, true, true), 0);
    EXPECT_EQ(ops.get_target(), &other);
}

}  // namespace
