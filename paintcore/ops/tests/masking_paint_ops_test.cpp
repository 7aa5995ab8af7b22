/*
 * Checks painting through a byte mask, where the paint lands in the target first and the mask then
 * pulls it back toward the pixels that were there before. Outside a stroke each call applies the
 * mask before it returns. Inside a stroke the paint gathers in an open region, which is applied by
 * the end of the stroke, by beginning another, or by a rectangle filled in between. The fixtures
 * install in-memory image services before any painting, and the last group compares each way of
 * painting with the same one run unmasked.
 */
#include "paintcore/ops/masking_paint_ops.h"
#include "in_memory_smart_image_services.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/image/tests/unreadable_picture.h"
#include "paintcore/ops/soft_paint_ops.h"
#include "stamp_doubles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace paintcore;

namespace {

// The fill differs from the red that the pixels really hold, so putting back the fill value in
// place of the earlier pixel would fail the tests.
constexpr uint32_t kFill = 0x40302010u;
constexpr uint32_t kRed = 0xff0000ffu;
constexpr uint32_t kBlue = 0xffff0000u;

struct Masking : ::testing::Test {
    ilImageRef target{new ilMemoryImg(ilSize(16, 16, 1, 4), ilUInt8, ilInterleaved)};
    ilImageRef mask{new ilMemoryImg(ilSize(16, 16, 1, 1), ilUInt8, ilInterleaved)};
    RecordingRenderers renderers;
    ilImageRef flatSource{new ilMemoryImg(ilSize(1, 1, 1, 4), ilUInt8, ilInterleaved)};
    paintcore_test::InMemoryServices inMemory;

    void SetUp() override
    {
        SetSmartImageServices(&inMemory);
        setFill(target.get(), kFill, 4);
        setFill(mask.get(), 0, 1);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                setTarget(x, y, kRed);
        // Only the first three pixels of the top row have these bytes: paint kept, half pulled
        // back, fully pulled back. The rest of the mask is 0.
        setMaskRow({0, 128, 255});
    }
    // The services are a member of the fixture, so the global pointer to them must be cleared
    // before the fixture is destroyed.
    void TearDown() override { SetSmartImageServices(nullptr); }
    static void setFill(ilImage* image, uint32_t value, int channels)
    {
        // The pixel is read from the bytes of value. With one channel that is the low byte on a
        // little-endian machine, enough for the 0 and 255 used for masks.
        image->setFillValue(ilPixel(ilUInt8, channels, &value));
    }
    // Tests read and write the buffer directly, past the ops, so they see what is really stored in
    // the target, even while a stroke's region is still open.
    uint32_t* pixels() { return static_cast<uint32_t*>(static_cast<ilMemoryImg*>(target.get())->getBuffer()); }
    uint32_t at(int x, int y) { return pixels()[y * 16 + x]; }
    void setTarget(int x, int y, uint32_t v) { pixels()[y * 16 + x] = v; }
    void setMaskRow(std::initializer_list<int> values)
    {
        auto* m = static_cast<uint8_t*>(static_cast<ilMemoryImg*>(mask.get())->getBuffer());
        // 256 is the whole 16 by 16 mask, so bytes from an earlier call do not linger.
        std::memset(m, 0, 256);
        int x = 0;
        for (int v : values)
            m[x++] = uint8_t(v);
    }
    // Mask byte m: 0 keeps the paint, 255 the earlier pixel, else each
    // channel (earlier x m + painted x (256 - m)) >> 8.
    static uint32_t blended(uint32_t painted, uint32_t earlier, uint32_t m)
    {
        // The ends are handled apart because the formula is not exact at 255: an earlier 255 under
        // paint of 0 would give 255 * 255 >> 8 = 254.
        if (m == 0 || m == 255)
            return m == 0 ? painted : earlier;
        // For blue over red at mask 128, red and blue each give 255 * 128 >> 8 = 127 and alpha
        // stays 255, so the word is 0xff7f007f.
        uint32_t out = 0;
        for (int c = 0; c < 32; c += 8)
            out |= ((((earlier >> c) & 0xff) * m + ((painted >> c) & 0xff) * (256 - m)) >> 8) << c;
        return out;
    }
};

// The target's fill value is not what the mask puts back: the pixels there
// before the paint are.
TEST_F(Masking, MaskBytesPullThePaintBackTowardTheEarlierPixels)
{
    MaskingPaintOps ops(target.get(), mask.get(), 0, 0);
    EXPECT_EQ(ops.fill_rect(0, 0, 4, 1, &kBlue, nullptr), 0);
    EXPECT_EQ(at(0, 0), kBlue);
    EXPECT_EQ(at(1, 0), blended(kBlue, kRed, 128));
    EXPECT_EQ(at(2, 0), kRed);
    EXPECT_EQ(at(3, 0), kBlue);
    EXPECT_EQ(at(0, 1), kRed);  // outside the operation
    // Outside a stroke the mask has been applied by the time the call returns, so no region stays
    // open.
    EXPECT_FALSE(ops.region_open());
}

TEST_F(Masking, MaskedOutRectangleIsUntouched)
{
    ilImageRef small(new ilMemoryImg(ilSize(4, 4, 1, 1), ilUInt8, ilInterleaved));
    // Beyond its 4 by 4 pixels the mask counts as its fill byte. The rectangle at (8, 8) lies
    // wholly out there, so 255 masks all of it.
    setFill(small.get(), 255, 1);
    MaskingPaintOps ops(target.get(), small.get(), 0, 0);
    EXPECT_TRUE(ops.box_is_masked_out(ilTile(8, 8, 0, 4, 4, 1)));
    EXPECT_EQ(ops.fill_rect(8, 8, 4, 4, &kBlue, nullptr), 0);
    EXPECT_EQ(at(9, 9), kRed);
    // With the offset the mask lands on the rectangle.
    ops.set_mask(small.get(), -8, -8);
    EXPECT_FALSE(ops.box_is_masked_out(ilTile(8, 8, 0, 4, 4, 1)));
    // Fill byte 0: outside the mask the paint stays and nothing is reset.
    setFill(small.get(), 0, 1);
    // Setting the mask again also moves the offset back to zero, so the rectangle lies off the
    // mask once more and takes the new fill byte.
    ops.set_mask(small.get(), 0, 0);
    EXPECT_EQ(ops.fill_rect(8, 8, 4, 4, &kBlue, nullptr), 0);
    EXPECT_EQ(at(9, 9), kBlue);
}

TEST_F(Masking, MissingMaskForwardsUnchanged)
{
    MaskingPaintOps ops(target.get(), nullptr, 0, 0);
    EXPECT_FALSE(ops.box_is_masked_out(ilTile(0, 0, 0, 4, 4, 1)));
    EXPECT_EQ(ops.fill_rect(0, 0, 4, 1, &kBlue, nullptr), 0);
    // The fixture's own mask has 255 here and would have kept the red; without a mask the paint
    // stays.
    EXPECT_EQ(at(2, 0), kBlue);
    ilTile bounds;
    ops.get_target_bounds(&bounds);
    EXPECT_EQ(bounds, ilTile(0, 0, 0, 16, 16, 1));
}

// The dabs paint blue: a dab at (1.5, 0.5) covers the pixels of mask bytes
// 128 and 255 on the first row.
struct MaskingStrokes : Masking {
    // The stamp is reference counted. SetUp takes the fixture's reference and TearDown gives it
    // back, so ops made inside a test may hold and release their own.
    FakeStamp* stamp = new FakeStamp;
    void SetUp() override
    {
        // The base runs first, so the services and images are in place before the stamp is set up,
        // and TearDown undoes the two in the opposite order.
        Masking::SetUp();
        renderers.paint = &kBlue;
        stamp->Ref();
        stamp->source = flatSource.get();
        stamp->radius = 1.0f;
    }
    void TearDown() override
    {
        stamp->Unref();
        Masking::TearDown();
    }
};

TEST_F(MaskingStrokes, ReadsDuringAStrokeSeeThePulledPixels)
{
    MaskingPaintOps ops(target.get(), mask.get(), 0, 0);
    ops.set_stamp(stamp);
    ops.begin_stroke();
    Points points{{1.5f, 0.5f}};
    EXPECT_EQ(ops.draw_stroke(&points, 0), 0);
    EXPECT_TRUE(ops.region_open());
    // The dab's box reaches past the origin: the pages on both sides.
    EXPECT_EQ(ops.stroke_box(), ilTile(-128, -128, 0, 256, 256, 1));
    EXPECT_EQ(at(2, 0), kBlue);  // not applied yet
    uint32_t row[4] = {};
    // The target still holds the raw paint, so the read has to apply the mask to what it returns.
    // Pixels 0 and 3 are red because the dab does not reach them.
    EXPECT_EQ(ops.read_rect(0, 0, 4, 1, row, nullptr), 0);
    EXPECT_EQ(row[0], kRed);
    EXPECT_EQ(row[1], blended(kBlue, kRed, 128));
    EXPECT_EQ(row[2], kRed);
    EXPECT_EQ(row[3], kRed);
    ops.end_stroke();
    EXPECT_FALSE(ops.region_open());
    EXPECT_EQ(at(1, 0), blended(kBlue, kRed, 128));
    EXPECT_EQ(at(2, 0), kRed);
    // This pixel was under the dab with a mask byte of 0, so applying the region leaves it blue.
    EXPECT_EQ(at(1, 1), kBlue);
}

// Over a target whose pixels cannot be read the earlier pixels cannot be
// kept: nothing is painted, no region opens and the answer says so.
TEST_F(MaskingStrokes, ATargetThatCannotBeReadIsNotPaintedThrough)
{
    ilImageRef unreadable(new UnreadablePicture(16, 16));
    MaskingPaintOps ops(unreadable.get(), mask.get(), 0, 0);
    ops.set_stamp(stamp);
    ops.begin_stroke();
    Points points{{5.0f, 5.0f}};
    EXPECT_NE(ops.draw_stroke(&points, 0), 0);
    EXPECT_FALSE(ops.region_open());
    // Either no renderer was made or the last one got no dabs; both mean that nothing was painted.
    EXPECT_TRUE(renderers.made.empty() || renderers.made.back()->dabs.empty());
    EXPECT_EQ(ops.get_work_image(ilTile(0, 0, 0, 3, 1, 1)), unreadable.get());
    // The refused drawing left nothing to apply, so ending the stroke succeeds.
    EXPECT_EQ(ops.end_stroke(), 0);
    // The same refusal holds outside a stroke, for rectangles as well as for dabs.
    EXPECT_NE(ops.fill_rect(0, 0, 4, 1, &kBlue, nullptr), 0);
    const float dab[2] = {5.0f, 5.0f};
    EXPECT_NE(ops.draw_stamps(dab, 1, 0), 0);
    EXPECT_TRUE(renderers.made.empty() || renderers.made.back()->dabs.empty());
    EXPECT_FALSE(ops.region_open());
}

TEST_F(MaskingStrokes, BeginningAStrokeTwiceCommitsTheFirstRegion)
{
    MaskingPaintOps ops(target.get(), mask.get(), 0, 0);
    ops.set_stamp(stamp);
    // The depth is shared by all ops, so it is compared with its value before the test and not
    // with zero.
    const int depth = PaintOps::stroke_depth();
    ops.begin_stroke();
    Points points{{1.5f, 0.5f}};
    ops.draw_stroke(&points, 0);
    // The second begin applies the first region and does not nest: the single end_stroke below
    // brings the depth back to where it was.
    ops.begin_stroke();
    EXPECT_EQ(at(2, 0), kRed);
    EXPECT_EQ(at(1, 0), blended(kBlue, kRed, 128));
    EXPECT_FALSE(ops.region_open());
    ops.end_stroke();
    EXPECT_EQ(PaintOps::stroke_depth(), depth);
}

TEST_F(MaskingStrokes, OutsideAStrokeEveryPointIsApplied)
{
    MaskingPaintOps ops(target.get(), mask.get(), 0, 0);
    ops.set_stamp(stamp);
    Points points{{1.5f, 0.5f}};
    EXPECT_EQ(ops.draw_stroke(&points, 0), 0);
    EXPECT_FALSE(ops.region_open());
    // The region was opened and applied within the one call, which leaves an empty stroke box, and
    // the dab was drawn just once.
    EXPECT_TRUE(ops.stroke_box().empty());
    EXPECT_EQ(at(2, 0), kRed);
    EXPECT_EQ(at(1, 0), blended(kBlue, kRed, 128));
    EXPECT_EQ(renderers.made.back()->dabs.size(), 1u);
}

TEST_F(MaskingStrokes, WrapsAnotherOpsAndKeepsItsBoxesToItself)
{
    PaintOps layerOps(target.get(), true);
    // The stamp is set on the inner ops only; the wrapper must report it as its own.
    layerOps.set_stamp(stamp, nullptr);
    MaskingPaintOps first(&layerOps, mask.get(), 0, 0);
    MaskingPaintOps second(&layerOps, mask.get(), 0, 0);
    EXPECT_EQ(first.get_stamp(), stamp);
    first.begin_stroke();
    Points a{{1.5f, 0.5f}};
    first.draw_stroke(&a, 0);
    Points b{{12.5f, 12.5f}};
    // The second wrapper is in no stroke of its own, so its dab is applied at once. That must not
    // apply the first wrapper's open region, which is why pixel (2, 0) is still blue below.
    EXPECT_EQ(second.draw_stroke(&b, 0), 0);
    EXPECT_EQ(first.stroke_box(), ilTile(-128, -128, 0, 256, 256, 1));
    EXPECT_TRUE(first.region_open());
    EXPECT_EQ(at(2, 0), kBlue);
    first.end_stroke();
    EXPECT_EQ(at(2, 0), kRed);
    EXPECT_EQ(at(12, 12), kBlue);
}

// Every road that paints through the mask, over a target two pages wide whose
// pixels all differ: each pixel ends as the blend by its mask byte of what it
// held and what the same road paints without a mask, also on the pages the
// paint shares with pixels it leaves alone and in the part of a stroke's
// region that no dab asked for.
struct MaskingRoads : ::testing::Test {
    // Two pages of 128 pixels each way, so the paint can cross page edges in both directions.
    static constexpr int kSize = 256;
    RecordingRenderers renderers;
    paintcore_test::InMemoryServices inMemory;
    FakeStamp* stamp = new FakeStamp;
    ilImageRef mask{new ilMemoryImg(ilSize(kSize, kSize, 1, 1), ilUInt8, ilInterleaved)};
    ilImageRef blue{new ilMemoryImg(ilSize(80, 80, 1, 4), ilUInt8, ilInterleaved)};
    std::vector<uint32_t> blueRows = std::vector<uint32_t>(80 * 80, kBlue);

    void SetUp() override
    {
        SetSmartImageServices(&inMemory);
        renderers.paint = &kBlue;
        stamp->Ref();
        stamp->radius = 1.0f;
        // Places beyond the mask image count as not selected, like its outer pixels.
        Masking::setFill(mask.get(), 255, 1);
        // Selected inside (100, 20)-(160, 80), a soft edge of three pixels
        // around it (64, 128, 192 outward), not selected beyond.
        auto* m = static_cast<uint8_t*>(static_cast<ilMemoryImg*>(mask.get())->getBuffer());
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // The distance to the selection is the larger of the two axis distances, 0 inside.
                // At (98, 50) it is 100 - 98 = 2, which gives 128; at (163, 50) it is 4, past the
                // soft edge, which gives 255.
                const int d = std::max({100 - x, x - 159, 20 - y, y - 79, 0});
                m[y * kSize + x] = uint8_t(d == 0 ? 0 : d <= 3 ? 64 * d : 255);
            }
        blue->fillTile(0, 0, 0, 80, 80, 1, &kBlue);
    }
    void TearDown() override
    {
        stamp->Unref();
        SetSmartImageServices(nullptr);
    }
    // The factors 7 and 5 are odd, so modulo 256 they give a different byte for each column and
    // each row, and no two pixels are alike. The low byte 0x11 also sets them all apart from
    // kBlue, so a pixel painted blue counts as changed.
    static uint32_t earlier(int x, int y)
    {
        return 0xff000011u | uint32_t((x * 7) & 0xff) << 16 | uint32_t((y * 5) & 0xff) << 8;
    }
    ilImageRef picture()
    {
        ilImageRef image(new ilMemoryImg(ilSize(kSize, kSize, 1, 4), ilUInt8, ilInterleaved));
        Masking::setFill(image.get(), kFill, 4);
        auto* words = static_cast<uint32_t*>(static_cast<ilMemoryImg*>(image.get())->getBuffer());
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                words[y * kSize + x] = earlier(x, y);
        return image;
    }
    static std::vector<uint32_t> words(ilImage* image)
    {
        const auto* w = static_cast<const uint32_t*>(static_cast<ilMemoryImg*>(image)->getBuffer());
        return std::vector<uint32_t>(w, w + kSize * kSize);
    }
    // Dabs two pixels wide, `step` apart along y = 50 from x = 90 to 170.
    static Points row(float step)
    {
        Points points{};
        // The row starts and ends outside the selection and crosses both soft edges. A step of 3
        // gives 27 dabs, from 90.5 to 168.5.
        for (float x = 90.5f; x < 170.0f; x += step)
            points.points.emplace_back(x, 50.5f);
        return points;
    }
    // draw_stamps takes x and y as consecutive floats and a count of dabs, so its callers pass
    // half the length of this list.
    static std::vector<float> flat(const Points& points)
    {
        std::vector<float> out;
        for (const auto& p : points.points) {
            out.push_back(p.first);
            out.push_back(p.second);
        }
        return out;
    }

    // A road takes the base class, so the same function runs on plain and on masking ops. It
    // returns 0 when all its steps succeeded.
    struct Road {
        const char* name;
        std::function<int(PaintOps&)> paint;
    };
    std::vector<Road> roads()
    {
        return {
            {"fill rect", [](PaintOps& ops) { return ops.fill_rect(60, 0, 150, 120, &kBlue, nullptr); }},
            {"write rect", [this](PaintOps& ops) { return ops.write_rect(90, 10, 80, 80, blueRows.data(), nullptr); }},
            {"rect copy",
             [this](PaintOps& ops) { return ops.rect_copy(90, 10, 80, 80, blue.get(), 0, 0, nullptr, 1.0f, 1.0f); }},
            {"dabs",
             [](PaintOps& ops) {
                 const std::vector<float> points = flat(row(3.0f));
                 return ops.draw_stamps(points.data(), int(points.size() / 2), 0);
             }},
            {"stroke point by point",
             [](PaintOps& ops) {
                 Points points = row(3.0f);
                 return ops.draw_stroke(&points, 0);
             }},
            {"stroke",
             [](PaintOps& ops) {
                 ops.begin_stroke();
                 Points points = row(1.0f);
                 // This dab lies far right of the selection, where the mask is 255, so it must be
                 // gone once the stroke ends.
                 points.points.emplace_back(200.5f, 100.5f);
                 const int drawn = ops.draw_stroke(&points, 0);
                 return drawn != 0 ? drawn : ops.end_stroke();
             }},
            // The rectangle over the dabs' end and down past their pages
            // widens the stroke's region over pixels nothing asked for, and
            // applies it before the stroke ends.
            {"rectangle in a stroke",
             [](PaintOps& ops) {
                 ops.begin_stroke();
                 Points before = row(1.0f);
                 int status = ops.draw_stroke(&before, 0);
                 if (status == 0)
                     status = ops.fill_rect(150, 40, 100, 170, &kBlue, nullptr);
                 // These dabs come after the rectangle has applied the region, on pages that hold
                 // soft-edge pixels already pulled back. The new region must take those as its
                 // earlier pixels; pulling toward the original ones again would blend them twice.
                 Points inside{{120.5f, 60.5f}, {130.5f, 60.5f}};
                 if (status == 0)
                     status = ops.draw_stroke(&inside, 0);
                 return status != 0 ? status : ops.end_stroke();
             }},
        };
    }
};

TEST_F(MaskingRoads, EachPutsBackTheEarlierPixelsByTheMask)
{
    const uint8_t* m = static_cast<uint8_t*>(static_cast<ilMemoryImg*>(mask.get())->getBuffer());
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        // Each run gets a fresh picture, so no road starts from the paint of another.
        ilImageRef plainTarget = picture();
        PaintOps plain(plainTarget.get(), true);
        plain.set_stamp(stamp, nullptr);
        ASSERT_EQ(road.paint(plain), 0);
        const std::vector<uint32_t> unmasked = words(plainTarget.get());

        ilImageRef target = picture();
        MaskingPaintOps ops(target.get(), mask.get(), 0, 0);
        ops.set_stamp(stamp);
        ASSERT_EQ(road.paint(ops), 0);
        EXPECT_FALSE(ops.region_open());
        const std::vector<uint32_t> masked = words(target.get());
        int wrong = 0, kept = 0, soft = 0, painted = 0;
        for (int i = 0; i < kSize * kSize; ++i) {
            const uint32_t before = earlier(i % kSize, i / kSize);
            // Where the road painted nothing, both inputs are equal and the blend returns them
            // unchanged, so the same check covers untouched pixels.
            const uint32_t expected = Masking::blended(unmasked[i], before, m[i]);
            // All wrong pixels are counted, but only the first is described, which keeps a broken
            // road from printing thousands of lines.
            if (masked[i] != expected && wrong++ == 0)
                ADD_FAILURE() << "pixel (" << i % kSize << ", " << i / kSize << ") mask " << int(m[i]) << std::hex
                              << ": " << masked[i] << " for " << expected;
            // The counts show that the road really painted pixels of all three kinds. A road that
            // painted nothing would otherwise pass.
            const bool changed = unmasked[i] != before;
            kept += changed && m[i] == 255;
            soft += changed && m[i] != 0 && m[i] != 255;
            painted += changed && m[i] == 0;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(kept, 0);
        EXPECT_GT(soft, 0);
        EXPECT_GT(painted, 0);
    }
}

// A read during a stroke that reaches past the stroke's pages sees the
// pixels there as they are: applying the region will not change them.
TEST_F(MaskingRoads, ReadsBeyondTheRegionSeeTheTargetAsItIs)
{
    ilImageRef target = picture();
    MaskingPaintOps ops(target.get(), mask.get(), 0, 0);
    ops.set_stamp(stamp);
    ops.begin_stroke();
    Points points{{120.5f, 100.5f}};
    ASSERT_EQ(ops.draw_stroke(&points, 0), 0);
    // The dab stays within the first page, so the read below takes x = 118 to 127 from the region
    // and 128 to 137 from beyond it.
    ASSERT_EQ(ops.region_box(), ilTile(0, 0, 0, 128, 128, 1));
    uint32_t row[20] = {};
    ASSERT_EQ(ops.read_rect(118, 100, 20, 1, row, nullptr), 0);
    // Row 100 is 21 rows below the selection, so the mask is 255 even under the dab, and all
    // twenty pixels must read as they were before.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(row[i], earlier(118 + i, 100)) << i;
    EXPECT_EQ(ops.end_stroke(), 0);
}

TEST_F(Masking, TargetBoundsUseTheUnmovedMaskBounds)
{
    ilImageRef small(new ilMemoryImg(ilSize(8, 8, 1, 1), ilUInt8, ilInterleaved));
    setFill(small.get(), 255, 1);
    MaskingPaintOps ops(target.get(), small.get(), 4, 4);
    ilTile bounds;
    ops.get_target_bounds(&bounds);
    // The offset of (4, 4) does not move the bounds: they are the mask's own 8 by 8, starting at
    // the origin.
    EXPECT_EQ(bounds, ilTile(0, 0, 0, 8, 8, 1));
}

TEST_F(Masking, WorkImageWithoutARegionIsTheTarget)
{
    MaskingPaintOps ops(target.get(), mask.get(), 0, 0);
    // With no stroke under way there is no paint waiting for the mask, so the target itself can be
    // handed out.
    EXPECT_EQ(ops.get_work_image(ilTile(0, 0, 0, 1, 1, 1)), target.get());
}

}  // namespace
