#include "paintcore/stamps/stamp.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/stamps/poly1d.h"
#include "paintcore/stamps/solid_profile.h"

#include <gtest/gtest.h>

#include <vector>

using namespace paintcore;

namespace {

struct CodeRecorder : Observer {
    Stamp& stamp;
    std::vector<int32_t> codes;
    explicit CodeRecorder(Stamp& stamp) : stamp(stamp) { stamp.AddObserver(this); }
    ~CodeRecorder() override { stamp.RemoveObserver(this); }
    void Update(Observable*) override { codes.push_back(stamp.GetChangeCode()); }
};

ImagePaintObj* NewSource(int side = 4)
{
    return new ImagePaintObj(new ilMemoryImg(ilSize(side, side, 1, 4), ilUInt8, ilInterleaved));
}

TEST(Stamp, StartsAsARoundBlackDabOfRadiusFive)
{
    Stamp stamp;
    EXPECT_EQ(stamp.GetRadius(), 5.0f);
    EXPECT_TRUE(stamp.GetProfile()->Equals(Poly1D(1, 0, 1.42525f, -7.01f, 4.587f)));
    EXPECT_EQ(stamp.GetMode(), 40);
    EXPECT_EQ(stamp.GetFlags(), 0);
    EXPECT_TRUE(stamp.GetOption1());
    EXPECT_FALSE(stamp.GetOption2());
    EXPECT_EQ(stamp.GetAspect(), 1.0f);
    EXPECT_EQ(stamp.GetMaxRadius(), 255.0f);
    EXPECT_EQ(stamp.GetOpacity(), 1.0f);
    EXPECT_EQ(stamp.GetPendingOpacity(), 0.0f);
    EXPECT_FALSE(stamp.GetRangeActive());
    EXPECT_TRUE(stamp.GetQuantised());
    EXPECT_EQ(stamp.GetTextureImage(), nullptr);

    ilImage* paint = stamp.GetPaintImage();
    ASSERT_NE(paint, nullptr);
    uint8_t pixel[4] = {1, 1, 1, 1};
    paint->readTileBox(0, 0, 0, 1, 1, 1, pixel);
    EXPECT_EQ(pixel[0] | pixel[1] << 8 | pixel[2] << 16 | uint32_t{pixel[3]} << 24, 0xFF000000u);
}

TEST(Stamp, SizesAreClampedAndQuantised)
{
    struct Case {
        bool quantised;
        float request, radius;
    };
    const Case cases[] = {
        {false, 0, 0.01f},  {false, -3, 0.01f},       {false, 300, 300},          {true, 0, 0},     {true, 300, 255},
        {true, 10.03f, 10}, {true, 10.04f, 10.0625f}, {true, 1.0f / 32, 0.0625f}, {true, 0.03f, 0},
    };
    for (const Case& c : cases) {
        Stamp stamp;
        stamp.SetQuantised(c.quantised);
        CodeRecorder recorder(stamp);
        stamp.SetSize(c.request);
        EXPECT_EQ(stamp.GetRadius(), c.radius) << c.request;
        EXPECT_EQ(recorder.codes, std::vector<int32_t>{kStampSizeChanged}) << c.request;
    }
}

TEST(Stamp, OpacitiesAreClampedAndQuantised)
{
    struct Case {
        float request, opacity;
    };
    for (const Case& c : {Case{0.5f, 0.5f}, Case{0.3f, 77 / 256.0f}, Case{-1, 0}, Case{2, 1}}) {
        Stamp stamp;
        stamp.SetOpacity(c.request);
        EXPECT_EQ(stamp.GetOpacity(), c.opacity) << c.request;
    }
    Stamp stamp;
    stamp.SetQuantised(false);
    stamp.SetOpacity(0.3f);
    EXPECT_EQ(stamp.GetOpacity(), 0.3f);
}

TEST(Stamp, OnlyRealChangesNotify)
{
    Stamp stamp;
    CodeRecorder recorder(stamp);
    stamp.SetSize(12);
    stamp.SetSize(12);
    stamp.SetSize(12.01f);  // the same sixteenth
    stamp.SetOpacity(0.5f);
    stamp.SetOpacity(0.5f);
    stamp.SetAspect(0.5f);
    stamp.SetAspect(0.5f);
    stamp.SetAspect(-7);
    stamp.SetRotation(30);
    stamp.SetRotation(30);
    stamp.SetMode(40);
    stamp.SetMode(3);
    stamp.SetFlags(2);
    stamp.SetFlags(2);
    stamp.SetOffset(0, 0);
    stamp.SetOffset(0, 4);
    stamp.SetMatrix(StampMatrix());
    stamp.ResetMatrix();
    stamp.SetMaxRadius(40);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{1, 8, 9, 9, 10, 6, 7, 12, 11, 11}));
    EXPECT_EQ(stamp.GetAspect(), -1.0f);
}

TEST(Stamp, BatchesNotifyOnceWithEverythingChanged)
{
    Stamp stamp;
    CodeRecorder recorder(stamp);
    stamp.BeginChanges();
    stamp.SetSize(20);
    stamp.BeginChanges();
    stamp.SetRotation(10);
    stamp.EndChanges();
    EXPECT_TRUE(recorder.codes.empty());
    stamp.SetOpacity(0.25f);
    stamp.EndChanges();
    EXPECT_EQ(recorder.codes, std::vector<int32_t>{kStampEverythingChanged});
    EXPECT_EQ(stamp.GetSuppressedChanges(), 3);

    stamp.BeginChanges();
    stamp.EndChanges();
    stamp.EndChanges();  // unmatched: harmless
    EXPECT_EQ(stamp.GetBatchDepth(), 0);
    stamp.SetRotation(20);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{13, 13, kStampRotationChanged}));
}

TEST(Stamp, OpacityRangeLastsUntilTheNextSizeChange)
{
    Stamp stamp;
    CodeRecorder recorder(stamp);
    stamp.SetOpacityRange(0.25f, 0.3f, true);
    EXPECT_TRUE(stamp.GetOpacityUseRange());
    EXPECT_EQ(stamp.GetMaxOpacity(), 77 / 256.0f);
    stamp.SetOpacityRange(0.25f, 0.3f, true);
    stamp.SetOpacity(0.5f);  // keeps the range
    EXPECT_TRUE(stamp.GetRangeActive());
    stamp.SetSize(5);  // unchanged radius still settles the range
    EXPECT_EQ(stamp.GetOpacity(), 77 / 256.0f);
    EXPECT_FALSE(stamp.GetRangeActive());
    EXPECT_EQ(stamp.GetPendingOpacity(), 0.0f);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{8, 8, 8}));
}

TEST(Stamp, PaintSourcesAreCountedObservedAndForwarded)
{
    ImagePaintObj* source = NewSource();
    ImagePaintObj* texture = NewSource();
    source->Ref();
    texture->Ref();
    {
        Stamp stamp;
        CodeRecorder recorder(stamp);
        stamp.SetPaintSource(source);
        stamp.SetPaintSource(source);
        stamp.SetTexture(texture);
        EXPECT_EQ(source->GetRefCount(), 2);
        EXPECT_EQ(source->ObserverCount(), 1);
        EXPECT_EQ(stamp.GetPaintImage(), source->GetImage(0, 0));
        EXPECT_EQ(stamp.GetTextureImage(), texture->GetImage(0, 0));

        // A source that redraws reaches the stamp's observers.
        texture->SetImage(new ilMemoryImg(ilSize(2, 2, 1, 4), ilUInt8, ilInterleaved));
        source->NotifyObservers();
        stamp.BeginChanges();
        source->NotifyObservers();
        stamp.EndChanges();
        EXPECT_EQ(recorder.codes, (std::vector<int32_t>{3, 3, 5, 5, 3, 13}));

        Stamp copy(stamp);
        EXPECT_EQ(source->ObserverCount(), 2);
        EXPECT_EQ(source->GetRefCount(), 3);
    }
    EXPECT_EQ(source->ObserverCount(), 0);
    EXPECT_EQ(texture->ObserverCount(), 0);
    EXPECT_EQ(source->GetRefCount(), 1);
    source->Unref();
    texture->Unref();
}

TEST(Stamp, ColourBecomesAConstantPaintSource)
{
    Stamp stamp;
    CodeRecorder recorder(stamp);
    stamp.SetColor(0.5f, 2, -1, 1);
    const float expected[4] = {1, 0, 1, 0.5f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stamp.GetColor()[i], expected[i]);
    uint8_t pixel[4] = {};
    stamp.GetPaintImage()->readTileBox(0, 0, 0, 1, 1, 1, pixel);
    EXPECT_EQ(pixel[0], 127);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(pixel[3], 255);
    stamp.SetColor2(0, 0, 1, 1);
    ASSERT_NE(stamp.GetPaintSource2(), nullptr);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{3, 4}));
}

TEST(Stamp, RefusedProfileKeepsTheCurrentOne)
{
    Stamp stamp;
    CodeRecorder recorder(stamp);
    GenericFunction* before = stamp.GetProfile();
    stamp.SetProfile(nullptr);
    EXPECT_EQ(stamp.GetProfile(), before);
    stamp.SetProfile(before);
    EXPECT_TRUE(recorder.codes.empty());

    auto* solid = new SolidProfile(0.9f);
    solid->Ref();
    stamp.SetProfile(solid);
    EXPECT_EQ(solid->GetRefCount(), 2);
    EXPECT_EQ(recorder.codes, std::vector<int32_t>{kStampProfileChanged});
    solid->Unref();
}

TEST(Stamp, CopiesTakeEverySettingButTheColour)
{
    Stamp master;
    master.SetSize(33);
    master.SetColor(1, 0, 0, 1);
    master.SetAspect(0.5f);
    master.SetRotation(45);
    master.SetOffset(3, -2);
    master.SetMode(7);
    master.SetMaxRadius(80);
    master.SetMatrix(StampMatrix{2, 0, 0, 1});
    master.SetOpacityRange(0.5f, 0.75f, true);

    Stamp copy(master);
    EXPECT_EQ(copy.GetRadius(), 33.0f);
    EXPECT_EQ(copy.GetPaintSource(), master.GetPaintSource());
    EXPECT_EQ(copy.GetColor()[0], 0.0f);
    EXPECT_EQ(copy.GetOpacity(), 0.75f);  // the range settles in the copy
    EXPECT_FALSE(copy.GetRangeActive());
    EXPECT_EQ(copy.GetMatrix(), (StampMatrix{2, 0, 0, 1}));

    Stamp target;
    CodeRecorder recorder(target);
    target.CopyFrom(master);
    EXPECT_EQ(target.GetRadius(), 33.0f);
    EXPECT_EQ(target.GetProfile(), master.GetProfile());
    EXPECT_EQ(target.GetPaintSource(), master.GetPaintSource());
    EXPECT_EQ(target.GetAspect(), 0.5f);
    EXPECT_EQ(target.GetRotation(), 45.0f);
    EXPECT_EQ(target.GetMode(), 7);
    EXPECT_EQ(target.GetMaxRadius(), 80.0f);
    int32_t x = 0, y = 0;
    target.GetOffset(x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -2);
    EXPECT_EQ(target.GetOpacity(), 0.75f);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kStampOpacityChanged, kStampEverythingChanged}));
    EXPECT_EQ(master.GetPaintSource()->ObserverCount(), 3);
}

TEST(Stamp, FullConstructorBringsValuesIntoRange)
{
    ImagePaintObj* source = NewSource();
    Stamp stamp(300.01f, source, 2, new SolidProfile(0.5f), nullptr, 0.3f, 1, 3, 15, false, true);
    EXPECT_EQ(stamp.GetRadius(), 255.0f);
    EXPECT_EQ(stamp.GetOpacity(), 77 / 256.0f);
    EXPECT_EQ(stamp.GetAspect(), 1.0f);
    EXPECT_EQ(stamp.GetFlags(), 2);
    EXPECT_EQ(source->GetRefCount(), 1);
    EXPECT_EQ(source->ObserverCount(), 1);
    EXPECT_EQ(stamp.GetProfile()->GetRefCount(), 1);
}

}  // namespace
