/*
 * Draws single dabs with the stamp renderers and checks what they hand to the paint operations
 * instead of finished pixels. SepILStampImpl takes a mask from the shared stamp image cache, makes
 * it the sample image of the ops and calls rect_copy, which RecordingOps overrides to note the
 * box, factors, mask and source pixels. DrawStamp passes a failed copy's status back and then
 * leaves the caller's tile box alone. The cache and the installed renderers are global, so the
 * fixture resets both after each test.
 */
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/tests/unreadable_picture.h"
#include "paintcore/stamps/feedback_stamp_impl.h"
#include "paintcore/stamps/solid_profile.h"
#include "paintcore/stamps/stamp_image_cache.h"
#include "paintcore/stamps/stamp_renderer_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace paintcore;

namespace {

// Records what each dab would composite instead of compositing it.
struct RecordingOps : SoftPaintOps {
    explicit RecordingOps(ilImage* target) : SoftPaintOps(target) {}

    // One recorded rect_copy. The mask stays empty when no sample image was set, and both pixel
    // vectors stay empty when readPixels is off.
    struct Call {
        int x, y, w, h;
        // Takes no reference, so the pixels are copied out during the call rather than read
        // through this pointer later.
        ilImage* source;
        int sourceFactor, destinationFactor;
        std::vector<uint8_t> mask;
        std::vector<uint8_t> sourcePixels;
    };
    std::vector<Call> calls;
    // What rect_copy answers; a test sets it to a nonzero value to play a failed copy.
    int status = 0;
    bool readPixels = true;

    int rect_copy(int x, int y, int w, int h, ilImage* source, int, int, const ilTileConfig*, float, float) override
    {
        Call c{x, y, w, h, source, 0, 0, {}, {}};
        // Has to be read during the call, because the renderer puts the factors back once the dab
        // is done.
        get_blend_factors(c.sourceFactor, c.destinationFactor);
        if (!readPixels) {
            calls.push_back(c);
            return status;
        }
        if (ilImage* mask = get_sample_image()) {
            // One byte a pixel per channel: an unshifted mask has the dab's channels.
            c.mask.resize(static_cast<size_t>(w) * h * static_cast<size_t>(mask->getCsize()));
            mask->readTileBox(0, 0, 0, w, h, 1, c.mask.data());
        }
        // Sixteen bytes a pixel leave room for four channels of four bytes. With 8-bit paint of
        // four channels only the first quarter is filled, and pixel i starts at byte 4 * i.
        c.sourcePixels.resize(static_cast<size_t>(w) * h * 16);
        source->readTileBox(0, 0, 0, w, h, 1, c.sourcePixels.data());
        calls.push_back(c);
        return status;
    }
};

struct DabRenderers : testing::Test {
    ilImageRef target{new ilMBMemoryImg(ilSize(64, 64, 1, 4), ilUInt8, ilInterleaved)};
    // Declared after target because members are built in that order and the ops are given target's
    // pointer.
    RecordingOps ops{target.get()};
    Stamp* stamp = new Stamp;

    DabRenderers() { stamp->Ref(); }
    ~DabRenderers() override
    {
        stamp->Unref();
        // Neither the cache nor the installed renderers belong to the fixture, so without this the
        // next test would start with entries and a factory left by this one.
        ClearStampImageCache();
        SetStampRenderers(nullptr);
    }

    // Returns the last channel of each pixel as its coverage. The stride is the channel count in
    // bytes, so the image must have 8-bit channels: with four channels, pixel i is taken from byte
    // 4 * i + 3.
    std::vector<uint8_t> ReadMask(ilImage* image, int w, int h)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 16);
        image->readTileBox(0, 0, 0, w, h, 1, bytes.data());
        const int c = image->getCsize();
        std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < coverage.size(); ++i)
            coverage[i] = bytes[i * c + c - 1];
        return coverage;
    }
};

TEST_F(DabRenderers, SmallMasksAreShiftedByTheSubPixelFraction)
{
    stamp->SetSize(3);
    SepILStampImpl renderer(stamp, &ops);
    renderer.Prepare();
    for (float x : {10.0f, 10.999f}) {
        DabPlacement where;
        ilImage* mask = renderer.GetStampImage(x, 20.0f, where);
        ASSERT_EQ(where.width, 7);
        const std::vector<uint8_t> m = ReadMask(mask, 7, 7);
        ilTile box;
        ASSERT_EQ(renderer.DrawStamp(x, 20.0f, box), 0);
        const RecordingOps::Call& call = ops.calls.back();
        // Radius 3 gives a 7 pixel mask whose left edge is 10 - 3 = 7. The drawn box is 8 wide,
        // since shifting by part of a pixel spreads the mask over one more column and row.
        EXPECT_EQ(call.x, 7);
        EXPECT_EQ(call.w, 8);
        EXPECT_EQ(call.h, 8);
        EXPECT_EQ(box.x, 7);
        EXPECT_EQ(box.nx, 8);
        // Weights on the pixel and its left neighbour: 1/256 and 255/256 at
        // a whole position, 255/256 and 1/256 just below the next one.
        const int right = x == 10.0f ? 255 : 1;
        const int left = 256 - right;
        // Reads the 7 x 7 mask as if it had a border of zeros: T(1, 1) is m[0], and an index of 0
        // or 8 gives 0.
        auto T = [&](int i, int j) { return (i < 1 || j < 1 || i > 7 || j > 7) ? 0 : m[(j - 1) * 7 + (i - 1)]; };
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                // The y position is whole, so the rows weigh 1 and 255. The weights sum to 256 in
                // each direction, hence the shift by 16: where all four neighbours are 255 the
                // result is 255 * 65536 >> 16 = 255. The sum is cut, not rounded, so the order of
                // operations matters for an exact match.
                const int expected = ((T(i, j) * left + T(i + 1, j) * right) * 1 +
                                      (T(i, j + 1) * left + T(i + 1, j + 1) * right) * 255) >>
                                     16;
                ASSERT_EQ(call.mask[j * 8 + i], expected) << x << " at " << i << "," << j;
            }
    }
}

TEST_F(DabRenderers, LargeMasksAreDrawnUnshifted)
{
    stamp->SetSize(70);
    // Only the box matters here, so the pixels of this large dab are not copied.
    ops.readPixels = false;
    SepILStampImpl renderer(stamp, &ops);
    DabPlacement where;
    renderer.GetStampImage(30.3f, 30.3f, where);
    ASSERT_GE(where.width, 128);
    ilTile box;
    ASSERT_EQ(renderer.DrawStamp(30.3f, 30.3f, box), 0);
    // The width equals the mask's own, without the extra column a shifted mask needs.
    EXPECT_EQ(ops.calls.back().w, where.width);
    EXPECT_EQ(box.nx, where.width);
    // The fraction 0.3 is dropped. For a 141 pixel mask this gives 30 - 70 = -40, so the box is
    // not clipped to the 64 pixel target.
    EXPECT_EQ(box.x, 30 - (where.width >> 1));
}

TEST_F(DabRenderers, BoxFollowsTheOpsScale)
{
    stamp->SetSize(4);
    ILStampImpl renderer(stamp, &ops);
    ops.set_scale(0.5f, 0.5f);
    renderer.Prepare();
    EXPECT_FALSE(renderer.IsUnscaled());
    DabPlacement where;
    renderer.GetStampImage(7.5f, 9.5f, where);
    ASSERT_EQ(where.width, 9);
    ilTile box;
    ASSERT_EQ(renderer.DrawStamp(7.5f, 9.5f, box), 0);
    // The copy is placed in unscaled pixels: 7 - 4 = 3 and 9 - 4 = 5. The returned box is in
    // scaled ones: (1.5, 2.5) goes down to (1, 2), and the size goes up to 5 because 9 pixels at
    // half scale cover 4.5.
    EXPECT_EQ(ops.calls.back().x, 3);
    EXPECT_EQ(ops.calls.back().y, 5);
    EXPECT_EQ(box.x, 1);
    EXPECT_EQ(box.y, 2);
    EXPECT_EQ(box.nx, 5);
    EXPECT_EQ(box.ny, 5);
}

TEST_F(DabRenderers, MissingStampOrOpsOrFailedCopyLeaveTheBox)
{
    // Six different values, so that a write to a checked field shows up.
    const ilTile untouched(11, 12, 13, 14, 15, 16);
    ilTile box = untouched;
    ILStampImpl noStamp(nullptr, &ops);
    // A missing stamp or missing ops is answered with -1 before anything is copied.
    EXPECT_EQ(noStamp.DrawStamp(5, 5, box), -1);
    ILStampImpl noOps(stamp);
    EXPECT_EQ(noOps.DrawStamp(5, 5, box), -1);
    SepILStampImpl sepNoOps(stamp, nullptr);
    EXPECT_EQ(sepNoOps.DrawStamp(5, 5, box), -1);
    ops.status = 18;
    SepILStampImpl failing(stamp, &ops);
    // The status of the copy comes back unchanged, so callers can tell it from the -1 above.
    EXPECT_EQ(failing.DrawStamp(5, 5, box), 18);
    EXPECT_EQ(box.x, untouched.x);
    EXPECT_EQ(box.nx, untouched.nx);
    EXPECT_EQ(box.nz, untouched.nz);
}

TEST_F(DabRenderers, MaskDrivesTheSourceFactorOnlyDuringTheDab)
{
    SepILStampImpl renderer(stamp, &ops);
    ilTile box;
    ASSERT_EQ(renderer.DrawStamp(20, 20, box), 0);
    // Source factor 1 is swapped for 6 while the mask is the sample image. The checks below show
    // that both the factor and the empty sample image are restored, so later painting with the
    // same ops is not masked.
    EXPECT_EQ(ops.calls.back().sourceFactor, 6);
    EXPECT_EQ(ops.calls.back().destinationFactor, 0);
    // Start at values the getter has to overwrite.
    int s = -1, d = -1;
    ops.get_blend_factors(s, d);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(ops.get_sample_image(), nullptr);
    // Other source factors are kept.
    ops.set_blend_factors(2, 3);
    renderer.DrawStamp(20, 20, box);
    EXPECT_EQ(ops.calls.back().sourceFactor, 2);
}

TEST_F(DabRenderers, ConstantColourPaintsASolidImage)
{
    stamp->SetColor(0.25f, 0.5f, 0.75f, 1.0f);
    // Cleared first so that the check below sees the constructor's own write to this global. The
    // colour is set earlier because the constructor looks at the stamp's paint.
    stampFlatColour = 0;
    SepILStampImpl renderer(stamp, &ops);
    EXPECT_EQ(stampFlatColour, 1);
    ASSERT_NE(renderer.GetSolidImage(), nullptr);
    EXPECT_EQ(renderer.GetPaintImage(), renderer.GetSolidImage());
    const int side = renderer.GetSolidImage()->getXsize();
    EXPECT_EQ(side, 2 * 255 + 2);
    ilTile box;
    ASSERT_EQ(renderer.DrawStamp(20, 20, box), 0);
    uint8_t colour[4] = {};
    stamp->GetPaintImage()->readTileBox(0, 0, 0, 1, 1, 1, colour);
    const std::vector<uint8_t>& pixels = ops.calls.back().sourcePixels;
    // Steps one 8-bit, four channel pixel at a time. Only the middle colour channel is compared.
    for (size_t i = 0; i < static_cast<size_t>(ops.calls.back().w) * ops.calls.back().h * 4; i += 4)
        ASSERT_EQ(pixels[i + 1], colour[1]);
}

TEST_F(DabRenderers, InPlacePaintReadsAtTheStampOffset)
{
    ilImageRef paint(new ilMBMemoryImg(ilSize(64, 64, 1, 4), ilUInt8, ilInterleaved));
    std::vector<uint8_t> ramp(64 * 64 * 4);
    // Neighbours differ by 4 along x and by 1 along y, so a read that is off by a few pixels gives
    // another value. Values above 255 wrap, which does no harm as both sides of the comparison
    // come from this array.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ramp[(y * 64 + x) * 4] = static_cast<uint8_t>(x * 4 + y);
    paint->writeTileBox(0, 0, 0, 64, 64, 1, ramp.data());
    stamp->SetPaintSource(new ImagePaintObj(paint.get()));
    stamp->SetFlags(2);
    stamp->SetOffset(-3, 0);
    SepILStampImpl renderer(stamp, &ops);
    EXPECT_EQ(stampFlatColour, 0);
    ilTile box;
    ASSERT_EQ(renderer.DrawStamp(30, 30, box), 0);
    const RecordingOps::Call& call = ops.calls.back();
    // The offset of -3 moves the place where paint is read, not where the dab lands: the pixel
    // drawn at call.x comes from paint column call.x - 3, and the sixth one from call.x + 2.
    EXPECT_EQ(call.sourcePixels[0], ramp[(call.y * 64 + call.x - 3) * 4]);
    EXPECT_EQ(call.sourcePixels[5 * 4], ramp[(call.y * 64 + call.x + 2) * 4]);
}

// Paint that cannot be read draws no dab, rather than one painting clear,
// and the dab's failure is answered.
TEST_F(DabRenderers, UnreadablePaintDrawsNoDab)
{
    ilImageRef paint(new UnreadablePicture(64, 64));
    stamp->SetPaintSource(new ImagePaintObj(paint.get()));
    stamp->SetFlags(2);
    SepILStampImpl renderer(stamp, &ops);
    // The recorded calls are counted because a refused dab must not reach rect_copy at all, not
    // even with empty pixels.
    const size_t calls = ops.calls.size();
    ilTile box;
    EXPECT_NE(renderer.DrawStamp(30, 30, box), 0);
    EXPECT_EQ(ops.calls.size(), calls);
}

// A texture that cannot be read into the paint image draws no dab from the
// part it laid, and answers the failure; a texture laid whole draws again.
TEST_F(DabRenderers, ATextureThatCannotBeLaidDrawsNoDab)
{
    stamp->SetSize(9);
    SepILStampImpl renderer(stamp, &ops);
    // Prepare comes first because the test needs the texture size that it leaves behind.
    ASSERT_EQ(renderer.Prepare(), 0);
    ASSERT_GT(renderer.TextureWidth(), 0);
    const int w = renderer.TextureWidth(), h = renderer.TextureHeight();
    renderer.SetTexture(ilImageRef(new UnreadablePicture(w, h)));
    const size_t calls = ops.calls.size();
    ilTile box;
    EXPECT_EQ(renderer.DrawStamp(30, 30, box), ilNoMemory);
    EXPECT_EQ(ops.calls.size(), calls);

    // The same renderer is used again with a readable texture of the same size, which shows that
    // the failed dab leaves nothing behind that blocks later ones.
    ilImageRef readable(new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved));
    renderer.SetTexture(readable);
    EXPECT_EQ(renderer.DrawStamp(30, 30, box), 0);
    EXPECT_EQ(ops.calls.size(), calls + 1);
}

TEST_F(DabRenderers, PlainRendererKeepsAPrivateEntryForInPlacePaint)
{
    ILStampImpl renderer(stamp, &ops);
    EXPECT_EQ(renderer.GetPrivateEntry(), nullptr);
    // The renderer notices changes of the stamp by itself, with no call to Prepare: the flag
    // brings the private entry into being, a new size reaches it, and clearing the flag drops it.
    stamp->SetFlags(2);
    ASSERT_NE(renderer.GetPrivateEntry(), nullptr);
    stamp->SetSize(9);
    // The entry is asked for again rather than kept in a variable, since a change of the stamp may
    // replace it.
    EXPECT_EQ(renderer.GetPrivateEntry()->GetStamp()->GetRadius(), stamp->GetRadius());
    stamp->SetFlags(0);
    EXPECT_EQ(renderer.GetPrivateEntry(), nullptr);
}

TEST_F(DabRenderers, PaintRotationIsQuantisedToThreeDegrees)
{
    EXPECT_EQ(QuantisedPaintAngle(44.0f), 45.0f);
    EXPECT_EQ(QuantisedPaintAngle(1.4f), 0.0f);
    // A tie goes away from zero: -1.5 / 3 = -0.5 becomes -1 and so -3. Adding a half and rounding
    // down would give 0 instead. In the first case 44 / 3 = 14.67 becomes 15 and so 45.
    EXPECT_EQ(QuantisedPaintAngle(-1.5f), -3.0f);
}

// A paint image red on its left half and blue on its right, painted onto a
// dab of its own size: unturned the halves stay left and right, turned by 90
// degrees they lie above and below each other.
TEST_F(DabRenderers, APaintImageTurnsWithTheDab)
{
    ilImageRef paint(new ilMBMemoryImg(ilSize(16, 16, 1, 4), ilUInt8, ilInterleaved));
    std::vector<uint8_t> halves(16 * 16 * 4, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &halves[(y * 16 + x) * 4];
            p[x < 8 ? 0 : 2] = 255;
            p[3] = 255;
        }
    paint->writeTileBox(0, 0, 0, 16, 16, 1, halves.data());
    stamp->SetPaintSource(new ImagePaintObj(paint.get()));
    stamp->SetFlags(0);
    stamp->SetSize(8);
    // At 45 degrees the turned dab is larger than the drawn box.
    for (float rotation : {0.0f, 90.0f, 45.0f}) {
        stamp->SetRotation(rotation);
        SepILStampImpl renderer(stamp, &ops);
        ilTile box;
        ASSERT_EQ(renderer.DrawStamp(30, 30, box), 0);
        // At this angle the seam runs diagonally, so samples along the axes would prove nothing;
        // it is enough that the dab is drawn without an error.
        if (rotation == 45.0f)
            continue;
        const RecordingOps::Call& call = ops.calls.back();
        // Rows are call.w pixels long, as recorded, which need not be the width of the mask.
        auto red = [&](int x, int y) { return call.sourcePixels[(static_cast<size_t>(y) * call.w + x) * 4] > 128; };
        const int cx = call.w / 2, cy = call.h / 2;
        if (rotation == 0.0f) {
            // Samples lie 4 pixels either side of the centre, clear of the seam. Only a difference
            // is asked for, so the test does not fix which half is on which side.
            EXPECT_NE(red(cx - 4, cy), red(cx + 4, cy));
            EXPECT_EQ(red(cx, cy - 4), red(cx, cy + 4));
        } else {
            EXPECT_EQ(red(cx - 4, cy), red(cx + 4, cy));
            EXPECT_NE(red(cx, cy - 4), red(cx, cy + 4));
        }
    }
}

// Keeps the reported values in a static because the renderer is given a plain function, which has
// no object to write to.
struct FeedbackLog {
    static std::vector<float> values;
    static int Record(float x, float y, float r, float o, float a, float rot)
    {
        // The 7 is there to be ignored: DrawStamp is expected to answer 0 whatever the callback
        // returns.
        values = {x, y, r, o, a, rot};
        return 7;
    }
};
std::vector<float> FeedbackLog::values;

TEST_F(DabRenderers, TheDabImageFollowsEveryChangeOfTheStamp)
{
    // The renderer keeps the cache's last answer; after each change it must
    // still give what a lookup for its own stamp gives.
    SepILStampImpl renderer(stamp, &ops);
    // The comparison needs the renderer's own stamp, as that is the one it looks up with.
    Stamp* own = renderer.GetOwnStamp();
    auto same = [&](const char* step) {
        DabPlacement where;
        // The renderer is asked before the cache. The other way round, the lookup would already
        // have brought the right entry to the head and could hide a stale answer. The fractions
        // passed below are those of 10.25 and 11.5.
        ilImage* drawn = renderer.GetStampImage(10.25f, 11.5f, where);
        EXPECT_EQ(drawn, GetStampImageCache().Lookup(*own, 0.25f, 0.5f)->GetImage()) << step;
        EXPECT_EQ(where.width, drawn->getXsize()) << step;
    };
    same("first");
    // Nothing has changed since the first call, so the remembered answer may be used here.
    same("again");
    stamp->SetSize(7.5f);
    same("size");
    stamp->SetOpacity(0.4f);
    same("opacity");
    stamp->SetAspect(0.5f);
    same("aspect");
    stamp->SetRotation(40.0f);
    same("rotation");
    stamp->SetProfile(new SolidProfile(1));
    same("profile");
    // Trimming to this budget empties the cache, so the remembered entry is gone although the
    // stamp is the same.
    SetStampImageCacheBudget(1);
    same("evicted");
    // The fixture clears the cache but does not restore the budget, so it has to be done here.
    SetStampImageCacheBudget(StampImageCache::kDefaultBudget);
    ClearStampImageCache();
    same("cleared");
}

TEST_F(DabRenderers, FeedbackRendererReportsAndDrawsNothing)
{
    stamp->SetSize(12);
    stamp->SetAspect(0.5f);
    FeedbackStampImpl renderer(stamp, &ops, &FeedbackLog::Record);
    const ilTile untouched(1, 2, 3, 4, 5, 6);
    ilTile box = untouched;
    EXPECT_EQ(renderer.DrawStamp(3.5f, 4.5f, box), 0);
    EXPECT_TRUE(ops.calls.empty());
    EXPECT_EQ(box.nx, untouched.nx);
    // Stops the test before the indexing below if the callback was not called. The order is that
    // of Record's parameters, with the radius at 2 and the aspect at 4.
    ASSERT_EQ(FeedbackLog::values.size(), 6u);
    EXPECT_EQ(FeedbackLog::values[0], 3.5f);
    EXPECT_EQ(FeedbackLog::values[2], stamp->GetRadius());
    EXPECT_EQ(FeedbackLog::values[4], 0.5f);
}

TEST_F(DabRenderers, InstalledFactoryServesTheOps)
{
    InstallStampRenderers();
    // Plain ops are used because the point is which renderer the installed factory makes, not what
    // is drawn.
    SoftPaintOps real(target.get());
    stamp->SetColor(0, 0, 0, 1);
    EXPECT_EQ(real.set_stamp(stamp, nullptr), 1);
    EXPECT_NE(dynamic_cast<SepILStampImpl*>(real.get_current_renderer()), nullptr);
    real.set_stamp_feedback(true);
    // The stamp is set again after feedback is switched on, and the renderer is fetched anew,
    // since the earlier one is of the wrong kind.
    real.set_stamp(stamp, nullptr);
    StampImpl* plain = real.get_current_renderer();
    EXPECT_EQ(dynamic_cast<SepILStampImpl*>(plain), nullptr);
    EXPECT_NE(dynamic_cast<ILStampImpl*>(plain), nullptr);
    real.set_stamp(nullptr, nullptr);
}

}  // namespace
