#include "paintcore/ops/masking_paint_ops.h"
#include "in_memory_smart_image_services.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/image/tests/unreadable_picture.h"
#include "paintcore/ops/soft_paint_ops.h"
#include "stamp_doubles.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace paintcore;

namespace {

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
        setMaskRow({0, 128, 255});
    }
    void TearDown() override { SetSmartImageServices(nullptr); }
    static void setFill(ilImage* image, uint32_t value, int channels)
    {
        image->setFillValue(ilPixel(ilUInt8, channels, &value));
    }
    uint32_t* pixels() { return static_cast<uint32_t*>(static_cast<ilMemoryImg*>(target.get())->getBuffer()); }
    uint32_t at(int x, int y) { return pixels()[y * 16 + x]; }
    void setTarget(int x, int y, uint32_t v) { pixels()[y * 16 + x] = v; }
    void setMaskRow(std::initializer_list<int> values)
    {
        auto* m = static_cast<uint8_t*>(static_cast<ilMemoryImg*>(mask.get())->getBuffer());
        std::memset(m, 0, 256);
        int x = 0;
        for (int v : values)
            m[x++] = uint8_t(v);
    }
    static uint32_t pulled(uint32_t painted, uint32_t fill, uint32_t m)
    {
        uint32_t out = 0;
        for (int c = 0; c < 32; c += 8)
            out |= ((((fill >> c) & 0xff) * m + ((painted >> c) & 0xff) * (256 - m)) >> 8) << c;
        return out;
    }
};

TEST_F(Masking, MaskBytesPullThePaintTowardTheFillValue)
{
    MaskingPaintOps ops(target.get(), mask.get(), 0, 0);
    EXPECT_EQ(ops.fill_rect(0, 0, 4, 1, &kBlue, nullptr), 0);
    EXPECT_EQ(at(0, 0), kBlue);
    EXPECT_EQ(at(1, 0), pulled(kBlue, kFill, 128));
    EXPECT_EQ(at(2, 0), kFill);
    EXPECT_EQ(at(3, 0), kBlue);
    EXPECT_EQ(at(0, 1), kRed);  // outside the operation
    EXPECT_FALSE(ops.region_open());
}

TEST_F(Masking, MaskedOutRectangleIsUntouched)
{
    ilImageRef small(new ilMemoryImg(ilSize(4, 4, 1, 1), ilUInt8, ilInterleaved));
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
    ops.set_mask(small.get(), 0, 0);
    EXPECT_EQ(ops.fill_rect(8, 8, 4, 4, &kBlue, nullptr), 0);
    EXPECT_EQ(at(9, 9), kBlue);
}

TEST_F(Masking, MissingMaskForwardsUnchanged)
{
    MaskingPaintOps ops(target.get(), nullptr, 0, 0);
    EXPECT_FALSE(ops.box_is_masked_out(ilTile(0, 0, 0, 4, 4, 1)));
    EXPECT_EQ(ops.fill_rect(0, 0, 4, 1, &kBlue, nullptr), 0);
    EXPECT_EQ(at(2, 0), kBlue);
    ilTile bounds;
    ops.get_target_bounds(&bounds);
    EXPECT_EQ(bounds, ilTile(0, 0, 0, 16, 16, 1));
}

struct MaskingStrokes : Masking {
    FakeStamp* stamp = new FakeStamp;
    void SetUp() override
    {
        Masking::SetUp();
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
    Points points{{5.0f, 5.0f}};
    EXPECT_EQ(ops.draw_stroke(&points, 0), 0);
    EXPECT_TRUE(ops.region_open());
    EXPECT_EQ(ops.stroke_box(), ilTile(0, 0, 0, 128, 128, 1));
    EXPECT_EQ(at(2, 0), kRed);  // not applied yet
    uint32_t row[3] = {};
    EXPECT_EQ(ops.read_rect(0, 0, 3, 1, row, nullptr), 0);
    EXPECT_EQ(row[0], kRed);
    EXPECT_EQ(row[1], pulled(kRed, kFill, 128));
    EXPECT_EQ(row[2], kFill);
    ops.end_stroke();
    EXPECT_FALSE(ops.region_open());
    EXPECT_EQ(at(2, 0), kFill);
}

// During a stroke over a target whose pixels cannot be read there is no
// work image to read from, rather than one that reads clear.
TEST_F(MaskingStrokes, ATargetThatCannotBeReadGivesNoWorkImage)
{
    ilImageRef unreadable(new UnreadablePicture(16, 16));
    MaskingPaintOps ops(unreadable.get(), mask.get(), 0, 0);
    ops.set_stamp(stamp);
    ops.begin_stroke();
    Points points{{5.0f, 5.0f}};
    ops.draw_stroke(&points, 0);
    ASSERT_TRUE(ops.region_open());
    EXPECT_EQ(ops.get_work_image(ilTile(0, 0, 0, 3, 1, 1)), nullptr);
    uint32_t row[3] = {};
    EXPECT_NE(ops.read_rect(0, 0, 3, 1, row, nullptr), 0);
    ops.end_stroke();
}

TEST_F(MaskingStrokes, BeginningAStrokeTwiceCommitsTheFirstRegion)
{
    MaskingPaintOps ops(target.get(), mask.get(), 0, 0);
    ops.set_stamp(stamp);
    const int depth = PaintOps::stroke_depth();
    ops.begin_stroke();
    Points points{{5.0f, 5.0f}};
    ops.draw_stroke(&points, 0);
    ops.begin_stroke();
    EXPECT_EQ(at(2, 0), kFill);
    EXPECT_FALSE(ops.region_open());
    ops.end_stroke();
    EXPECT_EQ(PaintOps::stroke_depth(), depth);
}

TEST_F(MaskingStrokes, OutsideAStrokeEveryPointIsApplied)
{
    MaskingPaintOps ops(target.get(), mask.get(), 0, 0);
    ops.set_stamp(stamp);
    Points points{{5.0f, 5.0f}};
    EXPECT_EQ(ops.draw_stroke(&points, 0), 0);
    EXPECT_FALSE(ops.region_open());
    EXPECT_TRUE(ops.stroke_box().empty());
    EXPECT_EQ(at(2, 0), kFill);
    EXPECT_EQ(renderers.made.back()->dabs.size(), 1u);
}

TEST_F(MaskingStrokes, WrapsAnotherOpsAndKeepsItsBoxesToItself)
{
    PaintOps layerOps(target.get(), true);
    layerOps.set_stamp(stamp, nullptr);
    MaskingPaintOps first(&layerOps, mask.get(), 0, 0);
    MaskingPaintOps second(&layerOps, mask.get(), 0, 0);
    EXPECT_EQ(first.get_stamp(), stamp);
    first.begin_stroke();
    Points a{{5.0f, 5.0f}};
    first.draw_stroke(&a, 0);
    Points b{{200.0f, 200.0f}};
    second.draw_stroke(&b, 0);
    EXPECT_EQ(first.stroke_box(), ilTile(0, 0, 0, 128, 128, 1));
    EXPECT_TRUE(first.region_open());
    first.end_stroke();
    EXPECT_EQ(at(2, 0), kFill);
}

TEST_F(Masking, TargetBoundsUseTheUnmovedMaskBounds)
{
    ilImageRef small(new ilMemoryImg(ilSize(8, 8, 1, 1), ilUInt8, ilInterleaved));
    setFill(small.get(), 255, 1);
    MaskingPaintOps ops(target.get(), small.get(), 4, 4);
    ilTile bounds;
    ops.get_target_bounds(&bounds);
    EXPECT_EQ(bounds, ilTile(0, 0, 0, 8, 8, 1));
}

TEST_F(Masking, WorkImageWithoutARegionIsTheTarget)
{
    MaskingPaintOps ops(target.get(), mask.get(), 0, 0);
    EXPECT_EQ(ops.get_work_image(ilTile(0, 0, 0, 1, 1, 1)), target.get());
}

}  // namespace
