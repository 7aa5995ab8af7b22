// Pictures of a stack for the host and the view-transform check.

#include "paintcore/layers/color_adjust/color_adjust_parm.h"
#include "paintcore/layers/color_adjust/image_histogram.h"
#include "paintcore/manager/tests/layer_ops_fixture.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/tests/unreadable_picture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace paintcore {
namespace {

using RenderEntriesTest = LayerOpsTest;

// The fake host shows every view unmoved at full size.
TEST_F(RenderEntriesTest, AViewShownWithAnotherTransformIsAskedToRefresh)
{
    Add(0);
    manager.SetCompositeModeAll(1);
    const ViewTransform moved = Placement(3.0f, -3.0f);
    const ViewTransform unmoved = Placement(0.0f, 0.0f);
    struct Case {
        const char* name;
        const ViewTransform* held;
        int compositeMode;
        bool stroke;
        bool selectionCurrent;
        int refreshes;
    };
    // The first row meets all conditions for a refresh: a transform other than the host's,
    // composite mode 1, no stroke, and a layer rather than the selection current. Each later row
    // changes one of them and expects no request.
    const Case cases[] = {
        {"moved", &moved, 1, false, false, 1},
        {"as shown", &unmoved, 1, false, false, 0},
        {"another composite mode", &moved, 0, false, false, 0},
        {"during a stroke", &moved, 1, true, false, 0},
        {"selection current", &moved, 1, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager.SetCompositeModeAll(c.compositeMode);
        manager.SetViewTransform(c.held, -2);
        // The index one past the last layer makes the selection current.
        manager.SetCurrentLayer(c.selectionCurrent ? manager.GetLayerCount(-2) + 1 : 1, -2, 0, 0);
        manager.SetStrokeActive(c.stroke);
        // Cleared after the setup, so that only requests made by the synchronisation itself are
        // counted.
        host.clearCalls();
        manager.SyncCurrentViewTransform();
        manager.SetStrokeActive(false);
        EXPECT_EQ(host.countCalls("viewRefresh"), c.refreshes);
    }
}

TEST_F(RenderEntriesTest, OnlyLayersSharingAFlagBitAreFlattened)
{
    const int bottom = Add(0);
    const int top = Add(0);
    // The boxes cover x 0 to 7 and 4 to 11. The probes at 1, 5 and 10 therefore meet the bottom
    // layer alone, both layers, and the top layer alone.
    Paint(bottom, ilTile(0, 0, 0, 8, 8, 1), 0xff0000ffu);
    Paint(top, ilTile(4, 0, 0, 8, 8, 1), 0xffff0000u);
    manager.SetLayerFlags(0x1000, bottom, -2);
    manager.SetLayerFlags(0x2000, top, -2);
    ASSERT_EQ(manager.GetLayerFlags(bottom, -2) & 0x3000, 0x1000u);
    ASSERT_EQ(manager.GetLayerFlags(top, -2) & 0x3000, 0x2000u);
    struct Case {
        int mask;
        uint32_t left, overlap, right;
    };
    // A mask naming one bit drops the other layer altogether, so its own area reads 0. With 0x3000
    // both layers take part and the top one wins the overlap.
    for (const Case& c : {Case{0x1000, 0xff0000ffu, 0xff0000ffu, 0}, Case{0x2000, 0, 0xffff0000u, 0xffff0000u},
                          Case{0x3000, 0xff0000ffu, 0xffff0000u, 0xffff0000u}}) {
        ilImageRef flattened;
        ASSERT_NE(manager.RenderLayersWithFlags(flattened, -2, c.mask), nullptr);
        EXPECT_EQ(PixelAt(flattened.get(), 1, 1), c.left) << c.mask;
        EXPECT_EQ(PixelAt(flattened.get(), 5, 1), c.overlap) << c.mask;
        EXPECT_EQ(PixelAt(flattened.get(), 10, 1), c.right) << c.mask;
    }
}

// Page memory refused from any allocation on: the pictures that are kept
// or written out (the view image a save reads, the flattened layers, the
// flattened view) are each either whole, as made with memory enough, or
// none; a view image not composed whole leaves its pixels marked to be
// composed again.
TEST_F(RenderEntriesTest, APictureThatIsKeptIsWholeOrNone)
{
    const int lower = Add(0), middle = Add(0), upper = Add(0);
    // The layers mix boxes reaching past the canvas, partial opacity, a stencil and a
    // half-transparent colour, so a picture that lost a layer or part of one would differ from the
    // reference.
    Paint(lower, ilTile(-10, -8, 0, 40, 30, 1), 0xff0000ffu);
    Paint(middle, ilTile(-12, 30, 0, 70, 10, 1), 0xffff0000u);
    LayerOf(middle)->SetOpacity(0.5f);
    FillBoxWith(LayerOf(middle)->GetStencilImage(), ilTile(0, 32, 0, 20, 4, 1), 100);
    Paint(upper, ilTile(20, 10, 0, 30, 30, 1), 0x80008000u);
    LayerOf(upper)->SetOpacity(0.75f);
    ASSERT_EQ(manager.SetCurrentLayer(2, -2, 1, 0), 0);
    const ilTile canvas(0, 0, 0, 64, 48, 1);
    struct Case {
        const char* name;
        std::function<ilImageRef()> make;
        // Whether the stack's dirty box must still hold something after a refused attempt; the
        // flattened layers make no such promise.
        bool marked;
    };
    const Case cases[] = {
        {"view image",
         [&] {
             // The whole canvas is marked again before each render, so the picture has to be
             // composed anew and cannot come from pixels finished earlier.
             manager.InvalidateCurrentStack(1, 1);
             manager.AddDirtyRect(canvas, -2);
             return ilImageRef(manager.RenderStackImage(-2, 0));
         },
         true},
        {"flattened layers",
         [&] {
             ilImageRef flattened;
             // Every layer, on no background colour.
             manager.RenderLayersWithFlags(flattened, -2, 0x7fff);
             return flattened;
         },
         false},
        {"flattened view",
         [&] {
             ilImageRef flattened;
             Stack().GetFlattenedImage(flattened);
             return flattened;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made with memory enough, this is the reference for the picture that finally succeeds.
        const ilImageRef whole = c.make();
        ASSERT_TRUE(whole);
        const std::vector<uint32_t> made = PixelsOf(whole.get(), canvas);
        std::vector<uint32_t> got;
        // The pages nothing holds go out first, so that refused memory
        // reaches the renders.
        const auto make = [&] {
            SwapAllPagesOut();
            const ilImageRef picture = c.make();
            if (picture)
                got = PixelsOf(picture.get(), canvas);
            // No picture is an accepted outcome of an attempt, reported as false; the pixels are
            // taken only when there is one.
            return bool(picture);
        };
        // After a refusal, a view image that was not finished must leave dirty pixels behind, or a
        // later render would take the incomplete area for done.
        const int refusals = RefuseMemoryUntilDone(make, [&](int n) {
            ilTile dirty;
            manager.GetStackDirtyBox(&dirty, -2);
            EXPECT_TRUE(!c.marked || !dirty.empty()) << n;
            return !HasFailure();
        });
        // Without at least one refusal the case would have tested nothing but the ordinary render.
        EXPECT_GT(refusals, 0);
        EXPECT_TRUE(got == made);
    }
}

TEST_F(RenderEntriesTest, TheViewImageIsRenderedAnewFromFreshBuffers)
{
    const int layer = Add(0);
    Paint(layer, ilTile(0, 0, 0, 8, 8, 1), 0xff0000ffu);
    // This gives the stack its render operations; the render below must replace them instead of
    // drawing into the same ones.
    EXPECT_EQ(manager.PrepareStackCompositeBuffers(-2), 1);
    // Held, so that new operations cannot take the old ones' place.
    ResourceRef<PaintOps> before(Stack().GetRenderOps());
    ASSERT_NE(before.get(), nullptr);
    ilImage* rendered = manager.RenderStackViewImage(-2);
    ASSERT_NE(rendered, nullptr);
    EXPECT_NE(Stack().GetRenderOps(), before.get());
}

TEST_F(RenderEntriesTest, ABackgroundImageIsHandedBackAndKeptByItsStackOnly)
{
    ilImageRef picture(new ilMBMemoryImg(ilSize(4, 4, 1, 4), ilUInt8, ilInterleaved));
    // There is no stack 7: the picture still comes back to the caller, but no stack has taken it.
    EXPECT_EQ(manager.SetStackBackgroundImage(picture.get(), 7), picture.get());
    EXPECT_EQ(Stack().GetBackgroundImage(), nullptr);
    EXPECT_EQ(manager.SetStackBackgroundImage(picture.get(), -2), picture.get());
    EXPECT_EQ(Stack().GetBackgroundImage(), picture.get());
    // An undo copy of the stack keeps it too.
    LayerStack copy(Stack());
    EXPECT_EQ(copy.GetBackgroundImage(), picture.get());
}

TEST_F(RenderEntriesTest, AScaledRegionIsMadeForTheCurrentStackOnly)
{
    Add(0);
    PreviewTarget preview;
    manager.RenderScaledRegion(&preview, 20, 10, ilTile(0, 0, 0, 40, 40, 1), 1);
    ASSERT_NE(preview.ops.get(), nullptr);
    ASSERT_NE(preview.image.get(), nullptr);
    EXPECT_EQ(preview.mask.get(), nullptr);
    // The fake host's background is opaque white.
    EXPECT_EQ(PixelAt(preview.image.get(), 19, 9), 0xffffffffu);

    // One source has a single side of 40000, the other has 20000 on both sides, 400 million
    // pixels. Both are refused, and a refusal empties the target: the first round finds the
    // operations of the successful render still in it.
    for (const ilTile& source : {ilTile(0, 0, 0, 40000, 40, 1), ilTile(0, 0, 0, 20000, 20000, 1)}) {
        manager.RenderScaledRegion(&preview, 20, 10, source, 1);
        EXPECT_EQ(preview.ops.get(), nullptr) << source.nx;
    }
    // The limit holds for the requested preview size as well, even with a small source.
    manager.RenderScaledRegion(&preview, 40000, 10, ilTile(0, 0, 0, 40, 40, 1), 1);
    EXPECT_EQ(preview.ops.get(), nullptr);

    manager.DeleteLayerStack(0);
    manager.RenderScaledRegion(&preview, 20, 10, ilTile(0, 0, 0, 40, 40, 1), 1);
    EXPECT_EQ(preview.ops.get(), nullptr);
    EXPECT_EQ(preview.image.get(), nullptr);
}

TEST_F(RenderEntriesTest, AHistogramCountsThePicturesPixelsByLevel)
{
    EXPECT_EQ(manager.ComputeImageHistogram(nullptr), nullptr);
    ilMBMemoryImg* picture = new ilMBMemoryImg(ilSize(3, 2, 1, 4), ilUInt8, ilInterleaved);
    ilImageRef hold(picture);
    // The empty word is not counted, which leaves 5 of 6 pixels. The level follows the brightest
    // channel relative to alpha: 0x40 at alpha 0x80 is half of full and lands in bin 128, while
    // 0xc8 at full alpha lands in bin 200.
    const uint32_t words[6] = {0xff000000u, 0xffffffffu, 0xffffffffu, 0x80000040u, 0u, 0xff00c800u};
    std::copy(words, words + 6, static_cast<uint32_t*>(picture->getBuffer()));
    // The caller owns the returned histogram.
    std::unique_ptr<ImageHistogram> histogram(manager.ComputeImageHistogram(picture));
    ASSERT_NE(histogram, nullptr);
    EXPECT_EQ(histogram->pixelCount, 5u);
    EXPECT_EQ(histogram->bins[0], 1u);
    EXPECT_EQ(histogram->bins[255], 2u);
    EXPECT_EQ(histogram->bins[128], 1u);
    EXPECT_EQ(histogram->bins[200], 1u);

    // The same 3 by 2 picture that was counted above is over the lowered limits and now yields
    // null.
    manager.SetImageSizeLimits(2, 100);
    EXPECT_EQ(manager.ComputeImageHistogram(picture), nullptr);
}

// A picture whose pixels cannot be read has no histogram, and a colour
// adjustment of it leaves its pixels as they are.
TEST_F(RenderEntriesTest, AnUnreadablePictureHasNoHistogramAndKeepsItsPixels)
{
    ilImageRef picture(new UnreadablePicture);
    // The pixels are written and later compared through the buffer itself, since reading them by
    // way of the image fails.
    auto* words = static_cast<uint32_t*>(static_cast<ilMBMemoryImg*>(picture.get())->getBuffer());
    std::fill(words, words + 6, 0xff336699u);
    EXPECT_EQ(manager.ComputeImageHistogram(picture.get()), nullptr);
    ColorAdjustParm parm;
    // An inversion that went through would turn 0xff336699 into 0xffcc9966, so unchanged words
    // show that nothing was written back.
    parm.SetMode(kAdjustInvert);
    manager.ApplyColorAdjustPreview(picture.get(), &parm, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(words, words + 6), std::vector<uint32_t>(6, 0xff336699u));
}

}  // namespace
}  // namespace paintcore
