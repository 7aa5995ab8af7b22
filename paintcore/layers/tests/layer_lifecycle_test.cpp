#include "layer_test_images.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_scratch.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/tests/unreadable_picture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace paintcore;

namespace {

Layer* PaintLayer(int flags = 1, int x = 0, int y = 0)
{
    return new Layer(NewSmartImage(4, 0), nullptr, false, false, flags, x, y);
}

// Three layers linked bottom to top, as a stack keeps them.
void Link(Layer* below, Layer* above)
{
    below->SetAbove(above);
    above->SetBelow(below);
}

struct Dumping : PaintCoreHostCallbacks {
    int debugSwitch() override { return 8214; }
};

}  // namespace

TEST(LayerLifecycle, OneNameCounterForAllKinds)
{
    Layer::ResetNameCounter();
    ResourceRef<Layer> paint(PaintLayer());
    ResourceRef<Layer> mask(new Layer(NewSmartImage(1, 0), nullptr, true, false, 0, 0, 0));
    ResourceRef<Layer> stencil(new Layer(NewSmartImage(1, 0), nullptr, false, true, 0, 0, 0));
    EXPECT_STREQ(paint->GetName(), "PaintLayer-0");
    EXPECT_STREQ(mask->GetName(), "MaskLayer-1");
    EXPECT_STREQ(stencil->GetName(), "StencilLayer-2");
    EXPECT_NE(paint->GetHandle(), mask->GetHandle());
    Layer::ResetNameCounter();
    ResourceRef<Layer> again(PaintLayer());
    EXPECT_STREQ(again->GetName(), "PaintLayer-0");
}

TEST(LayerLifecycle, SettersKeepTheirRules)
{
    ResourceRef<Layer> layer(PaintLayer());
    layer->SetName(nullptr);
    EXPECT_STREQ(layer->GetName(), "__NULL LAYER NAME__");
    layer->SetName(std::string(200, 'n').c_str());
    EXPECT_EQ(std::string(layer->GetName()), std::string(127, 'n'));
    layer->SetColorTag(5);
    layer->SetColorTag(8);
    layer->SetColorTag(-1);
    EXPECT_EQ(layer->GetColorTag(), 5);
    layer->SetFlagBits(0x40, true);
    layer->SetFlagBits(1, false);
    EXPECT_EQ(layer->GetFlags(), 0x40u);
}

TEST(LayerLifecycle, OffsetsTruncateTowardZeroAndNeedThePlacementFlags)
{
    ResourceRef<Layer> placed(PaintLayer(2, 7, 9));
    float fx = 0, fy = 0;
    placed->GetOffsetF(&fx, &fy);
    EXPECT_EQ(fx, 7.0f);
    EXPECT_EQ(fy, 9.0f);
    placed->SetOffset(-2.7f, 2.7f);
    EXPECT_EQ(placed->GetOffsetX(), -2);
    EXPECT_EQ(placed->GetOffsetY(), 2);
    int x = 10, y = 10;
    placed->LayerToCanvas(&x, &y);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 12);
    placed->CanvasToLayer(&x, &y);
    EXPECT_EQ(x, 10);

    ResourceRef<Layer> unplaced(PaintLayer(0x8 | 0x10 | 0x100, 30, 40));
    ilImageRef rendered;
    EXPECT_EQ(unplaced->GetRenderImage(nullptr, false, false, rendered), 0);  // clears nothing, reads fine
    EXPECT_EQ(unplaced->GetOffsetX(), 0);
    EXPECT_EQ(unplaced->GetOffsetY(), 0);
    ilImageRef thumb = unplaced->GetThumbnail(ilTile(0, 0, 0, 100, 100, 1), 0, 0, 0);
    EXPECT_FALSE(unplaced->IsThumbnailStale());
    unplaced->SetOffset(10.5f, -3.0f);
    EXPECT_EQ(unplaced->GetOffsetX(), 0);
    EXPECT_FALSE(unplaced->IsThumbnailStale());
}

TEST(LayerLifecycle, ZeroOrNonFiniteScaleIsRefused)
{
    ResourceRef<Layer> layer(PaintLayer(1, 3, 4));
    for (float bad : {0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        ViewTransform t;
        t.scaleY = bad;
        layer->SetTransform(t, 50.0f, 60.0f);
        EXPECT_EQ(layer->GetOffsetX(), 3);
        EXPECT_EQ(layer->GetOffsetY(), 4);
    }
    LayerTransformRecord record;
    record.x = 5.5f;
    record.y = 6.5f;
    layer->SetTransformRecord(record);
    float fx = 0, fy = 0;
    layer->GetOffsetF(&fx, &fy);
    EXPECT_EQ(fx, 5.5f);
    EXPECT_EQ(fy, 6.5f);
}

TEST(LayerLifecycle, ANullStencilBecomesFullCoverage)
{
    ResourceRef<Layer> layer(PaintLayer());
    ilImage* stencil = layer->GetStencilImage();
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getCsize(), 1);
    EXPECT_EQ(PixelAt(stencil, 0, 0), 255u);
    EXPECT_EQ(PixelAt(stencil, -5000, 3000), 255u);
}

TEST(LayerLifecycle, NonSmartImagesAreUsedWithAWarning)
{
    ilImageRef plain(new ilMBMemoryImg(ilSize(4, 4, 1, 4), ilUInt8, ilInterleaved));
    testing::internal::CaptureStdout();
    ResourceRef<Layer> layer(new Layer(plain.get(), plain.get(), false, false, 0, 0, 0));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Color Img must be a smart image!\n"), std::string::npos);
    EXPECT_NE(out.find("Stencil must be a smart image!\n"), std::string::npos);
    EXPECT_EQ(layer->GetColorImage(), plain.get());
}

TEST(LayerLifecycle, CloneSharesAndDuplicateOwnsThePixels)
{
    ResourceRef<Layer> source(PaintLayer(1, 4, 5));
    FillBoxWith(source->GetColorImage(), ilTile(0, 0, 0, 10, 10, 1), 0xff102030u);
    source->SetOpacity(0.5f);
    source->SetXmlMetadata("<a/>");
    const float pos[2] = {1, 2};
    LayerTextStyle style;
    const char* text = "hello";
    source->SetTextObj(new LayerTextObj(&text, &style, 1, 1, 1, 0, pos));

    ResourceRef<Layer> clone(source->Clone());
    EXPECT_EQ(clone->GetHandle(), source->GetHandle());
    EXPECT_EQ(clone->GetCloneSource(), source.get());
    EXPECT_EQ(clone->GetColorImage(), source->GetColorImage());
    EXPECT_EQ(clone->GetTextObj(), source->GetTextObj());
    EXPECT_STREQ(clone->GetXmlMetadata(), "<a/>");
    EXPECT_NE(clone->GetXmlMetadata(), source->GetXmlMetadata());
    FillBoxWith(clone->GetColorImage(), ilTile(0, 0, 0, 1, 1, 1), 0xffffffffu);
    EXPECT_EQ(PixelAt(source->GetColorImage(), 0, 0), 0xffffffffu);

    ResourceRef<Layer> copy(source->Duplicate());
    EXPECT_NE(copy->GetHandle(), source->GetHandle());
    EXPECT_EQ(copy->GetCloneSource(), nullptr);
    EXPECT_NE(copy->GetColorImage(), source->GetColorImage());
    EXPECT_STREQ(copy->GetName(), source->GetName());
    EXPECT_EQ(copy->GetOpacity(), 0.5f);
    EXPECT_EQ(copy->GetOffsetX(), 4);
    ASSERT_NE(copy->GetTextObj(), nullptr);
    EXPECT_NE(copy->GetTextObj(), source->GetTextObj());
    EXPECT_STREQ(copy->GetTextObj()->GetRunText(0), "hello");
    EXPECT_EQ(PixelAt(copy->GetColorImage(), 5, 5), 0xff102030u);
    FillBoxWith(copy->GetColorImage(), ilTile(5, 5, 0, 1, 1, 1), 0u);
    EXPECT_EQ(PixelAt(source->GetColorImage(), 5, 5), 0xff102030u);
    FillBoxWith(source->GetColorImage(), ilTile(6, 6, 0, 1, 1, 1), 0u);
    EXPECT_EQ(PixelAt(copy->GetColorImage(), 6, 6), 0xff102030u);
}

// A layer whose extra picture cannot be copied gives no duplicate rather
// than one without it.
TEST(LayerLifecycle, DuplicateOfALayerWhoseAuxImageCannotBeCopiedIsNull)
{
    ResourceRef<Layer> source(PaintLayer());
    FillBoxWith(source->GetColorImage(), ilTile(0, 0, 0, 10, 10, 1), 0xff102030u);
    ilImageRef aux(new UnreadablePicture);
    source->SetAuxImage(aux.get());
    EXPECT_EQ(source->Duplicate(), nullptr);
    source->SetAuxImage(nullptr);
    ResourceRef<Layer> copy(source->Duplicate());
    ASSERT_TRUE(copy);
    EXPECT_EQ(PixelAt(copy->GetColorImage(), 5, 5), 0xff102030u);
}

TEST(LayerLifecycle, DuplicateLeavesTheStackLinksAlone)
{
    ResourceRef<Layer> bottom(PaintLayer()), middle(PaintLayer()), top(PaintLayer());
    Link(bottom.get(), middle.get());
    Link(middle.get(), top.get());
    ResourceRef<Layer> copy(middle->Duplicate());
    EXPECT_EQ(middle->GetBelow(), bottom.get());
    EXPECT_EQ(middle->GetAbove(), top.get());
    EXPECT_EQ(bottom->GetAbove(), middle.get());
    EXPECT_EQ(top->GetBelow(), middle.get());
    EXPECT_EQ(copy->GetAbove(), nullptr);
    EXPECT_EQ(copy->GetBelow(), nullptr);
}

TEST(LayerLifecycle, OwnersAndVisibleLayersAboveFollowTheLinks)
{
    ResourceRef<Layer> paint(PaintLayer());
    ResourceRef<Layer> stencil(new Layer(NewSmartImage(1, 0), nullptr, false, true, 0, 0, 0));
    ResourceRef<Layer> mask(new Layer(NewSmartImage(1, 0), nullptr, true, false, 0, 0, 0));
    ResourceRef<Layer> upper(PaintLayer());
    Link(paint.get(), stencil.get());
    Link(stencil.get(), mask.get());
    Link(mask.get(), upper.get());
    EXPECT_EQ(mask->FindOwner(), paint.get());
    EXPECT_EQ(stencil->FindOwner(), paint.get());
    EXPECT_EQ(mask->OwnerOfMask(), paint.get());
    EXPECT_EQ(upper->OwnerOfMask(), upper.get());
    EXPECT_EQ(paint->FindVisibleAbove(false), stencil.get());
    stencil->SetVisible(false);
    EXPECT_EQ(paint->FindVisibleAbove(false), mask.get());
    EXPECT_EQ(paint->FindVisibleAbove(true), upper.get());

    // A stencil layer's changes mark its owner.
    paint->UpdateStencilComposite(nullptr);
    EXPECT_FALSE(paint->IsModified());
    stencil->SetOpacity(0.4f);
    EXPECT_TRUE(paint->IsModified());
    ResourceRef<Layer> orphan(new Layer(NewSmartImage(1, 0), nullptr, false, true, 0, 0, 0));
    orphan->SetModified(1);  // no owner: ignored
}

TEST(LayerLifecycle, PaintOpsFollowTheColourImage)
{
    ResourceRef<Layer> layer(PaintLayer());
    PaintOps* ops = layer->GetPaintOps();
    EXPECT_EQ(ops->get_target(), layer->GetColorImage());
    ilImageRef other(NewSmartImage(4, 0));
    layer->SetColorImage(other.get());
    EXPECT_EQ(layer->GetPaintOps(), ops);
    EXPECT_EQ(ops->get_target(), other.get());
}

TEST(LayerLifecycle, PivotIsTheContentCentreUnlessSet)
{
    ResourceRef<Layer> layer(PaintLayer(1, 10, 20));
    FillBoxWith(layer->GetColorImage(), ilTile(4, 6, 0, 9, 8, 1), 0xffffffffu);
    float x = 0, y = 0;
    uint8_t valid = 1;
    layer->GetPivot(&x, &y, &valid);
    EXPECT_EQ(x, 4 + 10 + 4.0f);
    EXPECT_EQ(y, 6 + 20 + 4.0f);
    EXPECT_EQ(valid, 0);
    layer->SetPivot(1.5f, 2.5f, 1);
    layer->GetPivot(&x, &y, &valid);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(valid, 1);
}

TEST(LayerLifecycle, DestroyingAnyLayerDropsTheRenderScratch)
{
    ResourceRef<Layer> layer(PaintLayer());
    layer->SetOpacity(0.5f);
    ilImageRef result;
    ASSERT_EQ(layer->GetRenderImage(nullptr, false, false, result), 0);
    EXPECT_EQ(Layer::GetRenderScratch(), result.get());
    (new Layer(NewSmartImage(4, 0), nullptr, false, false, 0, 0, 0))->Unref();
    EXPECT_EQ(Layer::GetRenderScratch(), nullptr);
    EXPECT_EQ(result->getRefCount(), 1);
}

TEST(LayerLifecycle, DumpPrintsOnlyUnderItsDebugSwitch)
{
    ResourceRef<Layer> layer(PaintLayer());
    layer->SetName("Ink");
    testing::internal::CaptureStdout();
    layer->Dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    Dumping dumping;
    PaintCoreHostCallbacks::install(&dumping);
    testing::internal::CaptureStdout();
    layer->Dump();
    PaintCoreHostCallbacks::install(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Layer[Ink] lh[" + std::to_string(layer->GetHandle()) + "] active[1]\n");
}
