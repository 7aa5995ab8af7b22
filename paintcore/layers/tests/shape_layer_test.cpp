/*
 * Checks a layer that keeps shapes in a bottom-to-top list and draws them into its colour image.
 * Small helpers build the layers and solid-filled shapes; the tests then insert, remove, clone or
 * render and read the result back through list positions, reference counts, bounds or single
 * pixels. Where a test needs a host it is declared first, so it outlives the layers and shapes
 * made after it. Page-memory refusal and the layer name counter are shared by the whole process,
 * so the tests that touch them set them to a known state themselves.
 */
#include "paintcore/layers/shape_layer.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/stamps/shapes/image_generator.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"
#include "paintcore/stamps/shapes/shape_renderer.h"
#include "paintcore/stamps/shapes/tests/kernel_shape_host.h"

#include <gtest/gtest.h>

#include <string>

namespace paintcore {
namespace {

using paintcore_shapes_testing::Circle;
using paintcore_shapes_testing::KernelShapeHost;

// Four 8-bit channels whose clear value is all zero, so pixels no shape has covered read as
// transparent.
ilImageRef Colour()
{
    const uint8_t clear[4] = {0, 0, 0, 0};
    return ilImageRef(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
}

ResourceRef<ShapeLayer> NewLayer(bool mask = false, bool stencil = false, int kind = kShapePaint,
                                 ilImage* base = nullptr)
{
    ilImageRef colour = Colour();
    return ResourceRef<ShapeLayer>(new ShapeLayer(colour.get(), nullptr, base, mask, stencil, kind, 0, 0));
}

// A shape without curves, or a filled circle in a solid colour.
ResourceRef<Shape> NewShape(void* outline = nullptr, float red = 0, float blue = 0)
{
    // With the stroke off only the fill can draw, so switching the fill off later leaves a shape
    // that draws nothing. Colour components run from 0 to 255.
    ResourceRef<ShapeImageParms> parms(new ShapeImageParms(kShapePaint));
    parms->SetStrokeOn(false);
    auto* solid = new ImageGeneratorSolid(nullptr, ImageGeneratorSolid::kClassName);
    solid->SetColor(red, 0, blue, 255);
    parms->FillSource().AdoptGenerator(solid);
    return ResourceRef<Shape>(new Shape(nullptr, outline, nullptr, parms.get()));
}

TEST(ShapeLayer, IsNamedFlaggedEmptyAndNeverMoves)
{
    // Every layer takes the next number whatever its kind, and a destroyed one does not give its
    // number back. Starting the count anew makes the suffixes 0 to 3 below predictable.
    Layer::ResetNameCounter();
    ResourceRef<ShapeLayer> paint = NewLayer();
    EXPECT_STREQ(paint->GetName(), "PaintShapeLayer-0");
    EXPECT_STREQ(NewLayer(true)->GetName(), "MaskShapeLayer-1");
    EXPECT_STREQ(NewLayer(false, true)->GetName(), "StencilShapeLayer-2");
    EXPECT_STREQ(NewLayer(false, false, kShapeWarp)->GetName(), "WarpShapeLayer-3");
    EXPECT_EQ(paint->GetFlags(), Layer::kShapeLayerFlag);
    EXPECT_EQ(ShapeLayer::IsShapeLayer(paint.get()), paint.get());
    EXPECT_EQ(paint->GetShapeCount(), 0);
    EXPECT_EQ(paint->GetTopShape(), nullptr);

    ViewTransform moved;
    moved.scaleX = moved.scaleY = 2.0f;
    paint->SetOffset(30, 40);
    paint->SetTransform(moved, 5, 6);
    // Starting from 1 shows that the getters really write the zeros, rather than leave the
    // variables alone.
    float fx = 1, fy = 1;
    int ix = 1, iy = 1;
    paint->GetOffsetF(&fx, &fy);
    paint->GetOffset(&ix, &iy);
    EXPECT_EQ(fx, 0.0f);
    EXPECT_EQ(fy, 0.0f);
    EXPECT_EQ(ix, 0);
    EXPECT_EQ(iy, 0);

    // A plain layer with the flag set by hand is no shape layer.
    ResourceRef<Layer> plain(new Layer(Colour().get(), nullptr, false, false, 0, 0, 0));
    EXPECT_EQ(ShapeLayer::IsShapeLayer(plain.get()), nullptr);
    plain->SetFlags(Layer::kShapeLayerFlag);
    EXPECT_EQ(ShapeLayer::IsShapeLayer(plain.get()), nullptr);
    EXPECT_EQ(ShapeLayer::IsShapeLayer(nullptr), nullptr);
}

TEST(ShapeLayer, InsertsWithoutAfterAtTheBottomAndAfterTheTopAtTheTop)
{
    // Positions count from 1 at the bottom. Inserting a, then b without a predecessor, gives b, a;
    // c after a gives b, a, c; d after b gives b, d, a, c. So d ends at 2, a at 3 and c at 4.
    ResourceRef<ShapeLayer> layer = NewLayer();
    ResourceRef<Shape> a = NewShape(), b = NewShape(), c = NewShape(), d = NewShape();
    EXPECT_EQ(layer->InsertShape(a.get(), nullptr), a->GetHandle());
    layer->InsertShape(b.get(), nullptr);
    EXPECT_EQ(layer->GetBottomShape(), b.get());
    EXPECT_EQ(layer->GetTopShape(), a.get());
    EXPECT_EQ(layer->GetShapeAt(1), b.get());
    EXPECT_EQ(layer->GetShapeAt(ShapeLayer::kBottomPosition), b.get());
    EXPECT_EQ(layer->GetShapeAt(ShapeLayer::kTopPosition), a.get());
    // One past the top answers null, and its handle -1, instead of wrapping or clamping to the
    // last shape.
    EXPECT_EQ(layer->GetShapeAt(3), nullptr);
    EXPECT_EQ(layer->GetShapeHandleAt(3), -1);

    layer->InsertShape(c.get(), a.get());
    EXPECT_EQ(layer->GetTopShape(), c.get());
    layer->InsertShape(d.get(), b.get());  // between b and a
    EXPECT_EQ(layer->GetShapeAt(2), d.get());
    EXPECT_EQ(layer->IndexOfShapeId(a->GetHandle()), 3);
    EXPECT_EQ(layer->IndexOfShapeId(c->GetHandle()), 4);
    EXPECT_EQ(layer->IndexOfShapeId(-77), -1);
    EXPECT_EQ(layer->FindShapeNodeById(d->GetHandle()), d.get());
    EXPECT_EQ(layer->GetShapeCount(), 4);
    EXPECT_EQ(a->GetOwner(), static_cast<ShapeOwner*>(layer.get()));
    // One reference is the test's own, the other the layer's.
    EXPECT_EQ(a->GetRefCount(), 2);
}

TEST(ShapeLayer, RemovingUnlinksOnlyItsOwnShapes)
{
    ResourceRef<ShapeLayer> layer = NewLayer();
    ResourceRef<ShapeLayer> other = NewLayer();
    ResourceRef<Shape> only = NewShape(), elsewhere = NewShape();
    layer->InsertShape(only.get(), nullptr);
    other->InsertShape(elsewhere.get(), nullptr);
    // A shape linked into another layer is refused, and its count of 2 shows that the other
    // layer's reference was not dropped by mistake.
    EXPECT_FALSE(layer->RemoveShape(elsewhere.get()));
    EXPECT_EQ(elsewhere->GetRefCount(), 2);
    EXPECT_TRUE(layer->RemoveShape(only.get()));
    EXPECT_EQ(layer->GetShapeCount(), 0);
    EXPECT_EQ(layer->GetBottomShape(), nullptr);
    EXPECT_EQ(layer->GetTopShape(), nullptr);
    EXPECT_EQ(only->GetOwner(), nullptr);
    EXPECT_EQ(only->GetRefCount(), 1);
    // The first removal cleared the owner, so a second one finds nothing to unlink and must not
    // release the shape again.
    EXPECT_FALSE(layer->RemoveShape(only.get()));
}

TEST(ShapeLayer, ReleasesItsShapesWhenDestroyed)
{
    KernelShapeHost host;
    // The live count covers the whole process, so the test compares it with the value at the start
    // instead of with zero.
    const int renderers = ShapeRenderer::LiveCount();
    ResourceRef<Shape> kept = NewShape(Circle(10, 10, 5));
    {
        ResourceRef<ShapeLayer> layer = NewLayer();
        layer->InsertShape(kept.get(), nullptr);
        // Only the layer holds this shape once the statement ends, so it must go with the layer,
        // while `kept` survives through the test's reference. Being inserted without a predecessor
        // it goes to the bottom, which leaves `kept` on top.
        layer->InsertShape(NewShape(Circle(20, 20, 5)).get(), nullptr);
        // The copy's shapes are its own.
        ResourceRef<Layer> copy(layer->Clone());
        ShapeLayer* copied = ShapeLayer::IsShapeLayer(copy.get());
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->GetShapeCount(), 2);
        EXPECT_NE(copied->GetTopShape(), kept.get());
        // A clone gets new shape objects under the same handles, so a handle identifies a shape
        // only within one layer.
        EXPECT_EQ(copied->GetTopShape()->GetHandle(), kept->GetHandle());
        EXPECT_EQ(copied->GetTopShape()->GetOwner(), static_cast<ShapeOwner*>(copied));
        EXPECT_EQ(copied->GetBottomShape()->GetNext(), copied->GetTopShape());
    }
    EXPECT_EQ(kept->GetRefCount(), 1);
    EXPECT_EQ(kept->GetOwner(), nullptr);
    EXPECT_EQ(kept->GetNext(), nullptr);
    // The last reference has to go before the count is compared, since a living shape may still
    // hold its renderer.
    kept = nullptr;
    EXPECT_EQ(ShapeRenderer::LiveCount(), renderers);
}

TEST(ShapeLayer, BoundsAreTheBaseImagesWhenNoShapeDrawsAnything)
{
    KernelShapeHost host;
    ilImageRef base = Colour();
    const uint32_t white = 0xffffffffu;
    base->writeTile(0, 0, 0, 1, 1, 1, &white, 0, 0, 0, 1, 1, 1);
    ilImageRef colour = Colour();
    ResourceRef<ShapeLayer> layer(new ShapeLayer(colour.get(), nullptr, base.get(), false, false, 0, 300, 200));
    ResourceRef<Shape> shape = NewShape(Circle(10, 10, 5));
    // The stroke is already off, so without a fill the shape adds nothing and the bounds are those
    // of the base image, moved by the layer's base position (300, 200).
    shape->GetData()->SetFillOn(false);
    layer->InsertShape(shape.get(), nullptr);
    ilTile box;
    layer->GetBounds(&box, true);
    ilTile expected = ilSmartImage::isSmartImage(base.get())->getBounds();
    expected.x += 300;
    expected.y += 200;
    EXPECT_EQ(box, expected);
    shape->GetData()->SetFillOn(true);
    layer->GetBounds(&box, true);
    // The circle runs from 5 to 15 on both axes; its box runs from 3 up to but not including 19,
    // leaving a margin around the edge. The shape's box is not moved by 300, 200: only the base
    // image is.
    EXPECT_EQ(box, ilTile::unite(expected, ilTile(3, 3, 0, 16, 16, 1)));
}

TEST(ShapeLayer, RendersItsShapesBottomToTop)
{
    KernelShapeHost host;
    ResourceRef<ShapeLayer> layer = NewLayer();
    ResourceRef<Shape> a = NewShape(Circle(30.3, 30.7, 10.1), 255, 0);
    ResourceRef<Shape> b = NewShape(Circle(35.3, 30.7, 10.1), 0, 255);
    layer->InsertShape(a.get(), nullptr);
    layer->InsertShape(b.get(), nullptr);  // b below a
    EXPECT_TRUE(layer->NeedsRender());
    EXPECT_EQ(layer->RenderShapes(false, false), 0);
    EXPECT_TRUE(layer->GetRenderFlag());
    uint32_t overlap = 0, onlyB = 0;
    // On row 30 circle a spans about 20 to 40 and b about 25 to 45, so column 33 lies in both and
    // column 43 in b alone.
    layer->GetColorImage()->readTile(33, 30, 0, 1, 1, 1, &overlap, 33, 30, 0, 1, 1, 1);
    layer->GetColorImage()->readTile(43, 30, 0, 1, 1, 1, &onlyB, 43, 30, 0, 1, 1, 1);
    EXPECT_EQ(overlap, 0xff0000ffu);  // a, red, on top
    EXPECT_EQ(onlyB, 0xffff0000u);
}

TEST(ShapeLayer, AShapeThatCannotBeDrawnIsReportedAndDrawnAgainLater)
{
    struct ReportingHost : KernelShapeHost {
        int reports = 0;
        bool reportMessage(int, int, int, char16_t*, const char16_t*) override { return ++reports > 0; }
    } host;
    ResourceRef<ShapeLayer> layer = NewLayer();
    ResourceRef<Shape> shape = NewShape(Circle(30.3, 30.7, 10.1), 255, 0);
    layer->InsertShape(shape.get(), nullptr);
    // Refuses page memory from the first request on. The setting outlives the test, so it is
    // switched off again before anything is checked.
    SmartPageMemoryFailAfter(0, 1 << 30);
    const int refused = layer->RenderShapes(false, false);
    // The compositor's road, which cannot pass the status on, tells the user.
    layer->RenderHook(false, false);
    SmartPageMemoryFailAfter(0, 0);
    EXPECT_EQ(refused, ilNoMemory);
    // Two renders failed but only one report came: RenderShapes hands its status to the caller and
    // stays silent, while RenderHook reports.
    EXPECT_EQ(host.reports, 1);

    // Not forced: drawn because the failure left the layer to be drawn.
    EXPECT_EQ(layer->RenderShapes(false, false), 0);
    EXPECT_EQ(host.reports, 1);
    uint32_t centre = 0;
    layer->GetColorImage()->readTile(30, 30, 0, 1, 1, 1, &centre, 30, 30, 0, 1, 1, 1);
    EXPECT_EQ(centre, 0xff0000ffu);
}

TEST(ShapeLayer, InvertingFlipsTheFillOfMaskLayersOnly)
{
    KernelShapeHost host;
    ResourceRef<ShapeLayer> paint = NewLayer();
    ResourceRef<ShapeLayer> mask = NewLayer(true);
    ResourceRef<Shape> a = NewShape(), b = NewShape();
    paint->InsertShape(a.get(), nullptr);
    mask->InsertShape(b.get(), nullptr);
    // Both layers get the same call; the paint layer must ignore it and leave its shape's fill as
    // it was.
    paint->InvertMask();
    mask->InvertMask();
    EXPECT_FALSE(a->GetData()->IsInverted());
    EXPECT_TRUE(b->GetData()->IsInverted());
}

TEST(ShapeLayer, DumpListsItsShapesWithIntegerIds)
{
    KernelShapeHost host;
    host.debugMode = 8214;
    ResourceRef<ShapeLayer> layer = NewLayer();
    ResourceRef<Shape> a = NewShape();
    layer->InsertShape(a.get(), nullptr);
    // Dump prints to standard output, so the capture has to start before it and is ended by
    // fetching the text.
    testing::internal::CaptureStdout();
    layer->Dump();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("numShape[1]"), std::string::npos) << out;
    // The closing bracket is part of the search, so handle 1 cannot be mistaken for the start of
    // 12.
    EXPECT_NE(out.find("handle[" + std::to_string(a->GetHandle()) + "]"), std::string::npos) << out;
}

}  // namespace
}  // namespace paintcore
