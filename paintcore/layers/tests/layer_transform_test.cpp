// Resampling a layer: the proxy mode of interactive transforms, the
// committed transforms and warps, and the target they reuse.

#include "layer_test_images.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_transform_box.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "paintcore/testing/refused_page_locks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using namespace paintcore;

namespace {

// A paint layer with random opaque pixels in `box`, placed at (x, y).
Layer* PaintedLayer(const ilTile& box, float x, float y, unsigned seed)
{
    Layer* layer = new Layer(NewSmartImage(4, 0), nullptr, false, false, 1, 0, 0);
    std::mt19937 random(seed);
    std::vector<uint32_t> words(size_t(box.nx) * size_t(box.ny));
    for (uint32_t& w : words)
        w = uint32_t(random()) | 0xff000000u;
    WritePixels(layer->GetColorImage(), box, words);
    layer->SetOffset(x, y);
    return layer;
}

// What the layer shows over a canvas box (integer offsets only).
std::vector<uint32_t> CanvasPixels(Layer* layer, const ilTile& canvas)
{
    ilTile box = canvas;
    box.x -= layer->GetOffsetX();
    box.y -= layer->GetOffsetY();
    return PixelsOf(layer->GetColorImage(), box);
}

LayerResampleRecord Record(float scale, float rotation, float panX, float panY)
{
    LayerResampleRecord record;
    record.transform.scaleX = record.transform.scaleY = scale;
    record.transform.rotation = rotation;
    record.transform.panX = panX;
    record.transform.panY = panY;
    return record;
}

}  // namespace

TEST(LayerTransformBox, AlignsToWhole256Cells)
{
    struct {
        ilTile box, aligned;
    } const cases[] = {
        {ilTile(300, 10, 0, 100, 50, 1), ilTile(256, 0, 0, 256, 256, 1)},
        {ilTile(0, 0, 0, 256, 256, 1), ilTile(0, 0, 0, 256, 256, 1)},
        {ilTile(255, 0, 0, 2, 1, 1), ilTile(0, 0, 0, 512, 256, 1)},
        {ilTile(-30, -20, 0, 60, 40, 1), ilTile(-256, -256, 0, 512, 512, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlignBoxTo256(c.box), c.aligned) << c.box.x << "," << c.box.y;
}

TEST(LayerTransformBox, QuadBoxTakesFloorAndCeiling)
{
    Quad quad;
    quad.SetRect(10.5f, -3.25f, 20.0f, 7.0f);
    EXPECT_EQ(QuadIntegerBox(quad), ilTile(10, -4, 0, 21, 8, 1));
}

TEST(LayerProxy, BuildTwiceChangesNothingAndResetRestoresTheVeryImages)
{
    ResourceRef<Layer> layer(PaintedLayer(ilTile(0, 0, 0, 40, 30, 1), 10.5f, 20.25f, 1));
    ilImage* color = layer->GetColorImage();
    ilImage* stencil = layer->GetStencilImage();
    layer->BuildProxy(0, 0, false);
    ASSERT_TRUE(layer->IsInProxy());
    ilImage* working = layer->GetColorImage();
    EXPECT_NE(working, color);
    layer->BuildProxy(1, 3, false);
    EXPECT_EQ(layer->GetColorImage(), working);

    for (float scale : {1.5f, 0.5f, 2.0f})
        layer->TransformProxyAffine(Record(scale, 15, 3, 4));
    layer->ResetProxy(false);
    EXPECT_FALSE(layer->IsInProxy());
    EXPECT_EQ(layer->GetColorImage(), color);
    EXPECT_EQ(layer->GetStencilImage(), stencil);
    float x = 0, y = 0;
    layer->GetOffsetF(&x, &y);
    EXPECT_EQ(x, 10.5f);
    EXPECT_EQ(y, 20.25f);
}

TEST(LayerProxy, ContentAwayFromTheOriginKeepsItsPlaceOnTheCanvas)
{
    const ilTile content(70, 90, 0, 30, 20, 1);
    ResourceRef<Layer> layer(PaintedLayer(content, 5, 6, 2));
    const ilTile canvas(60, 80, 0, 200, 200, 1);
    const std::vector<uint32_t> before = CanvasPixels(layer.get(), canvas);
    layer->BuildProxy(0, 0, false);
    EXPECT_EQ(layer->GetOffsetX(), 75);
    EXPECT_EQ(layer->GetOffsetY(), 96);
    EXPECT_EQ(CanvasPixels(layer.get(), canvas), before);
    layer->TransformProxyAffine(Record(1, 0, 0, 0));
    EXPECT_EQ(CanvasPixels(layer.get(), canvas), before);
    layer->ResetProxy(false);
    EXPECT_EQ(CanvasPixels(layer.get(), canvas), before);
}

TEST(LayerProxy, OutsideProxyModeTheStepsDoNothing)
{
    ResourceRef<Layer> layer(PaintedLayer(ilTile(0, 0, 0, 8, 8, 1), 1, 2, 3));
    ilImage* color = layer->GetColorImage();
    layer->TransformProxyAffine(Record(2, 0, 5, 5));
    Quad quad;
    quad.SetRect(0, 0, 16, 16);
    layer->WarpProxyToQuad(quad, 1, 0, 1, 1);
    EXPECT_EQ(layer->GetColorImage(), color);
    EXPECT_EQ(layer->GetOffsetX(), 1);
}

TEST(LayerProxy, DisplayOnlyStoresTheTransformAndKeepsThePixels)
{
    ResourceRef<Layer> layer(PaintedLayer(ilTile(0, 0, 0, 20, 20, 1), 0, 0, 4));
    layer->BuildProxy(0, 0, false);
    layer->ClearRenderChanged();
    const std::vector<uint32_t> before = PixelsOf(layer->GetColorImage(), ilTile(0, 0, 0, 20, 20, 1));
    LayerResampleRecord record = Record(3, 45, 7, 8);
    record.displayOnly = 1;
    layer->TransformProxyAffine(record);
    EXPECT_TRUE(layer->IsRenderChanged());
    EXPECT_EQ(layer->GetProxyTransform().scaleX, 3.0f);
    EXPECT_EQ(layer->GetProxyTransform().rotation, 45.0f);
    EXPECT_EQ(layer->GetOffsetX(), 0);
    EXPECT_EQ(PixelsOf(layer->GetColorImage(), ilTile(0, 0, 0, 20, 20, 1)), before);
    ilPointF out{};
    ilImageRef shown = layer->RenderProxyTransformed(ViewTransform(), ilTile(0, 0, 0, 100, 100, 1), {0, 0}, &out);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(ImageBox(shown.get()).empty());
}

TEST(LayerProxy, TheScratchIsReusedInsideOneCellAndNeverShared)
{
    ResourceRef<Layer> layer(PaintedLayer(ilTile(0, 0, 0, 40, 40, 1), 0, 0, 5));
    layer->BuildProxy(0, 0, false);
    layer->TransformProxyAffine(Record(1.5f, 0, 0, 0));
    ilImage* scratch = Layer::GetProxyTransformScratch();
    const int32_t serial = ilSmartImage::isSmartImage(scratch)->getSerial();
    EXPECT_EQ(layer->GetColorImage(), scratch);
    EXPECT_NE(PixelAt(scratch, 50, 50), 0u);
    layer->TransformProxyAffine(Record(1.0f, 0, 2, 2));
    EXPECT_EQ(Layer::GetProxyTransformScratch(), scratch);
    // The smaller picture leaves nothing of the larger one behind.
    EXPECT_EQ(PixelAt(scratch, 50, 50), 0u);
    layer->TransformProxyAffine(Record(8.0f, 0, 0, 0));
    EXPECT_NE(ilSmartImage::isSmartImage(Layer::GetProxyTransformScratch())->getSerial(), serial);

    // A second layer in proxy mode renders elsewhere: the first keeps its
    // picture.
    layer->TransformProxyAffine(Record(1.0f, 0, 0, 0));
    const std::vector<uint32_t> first = PixelsOf(layer->GetColorImage(), ilTile(0, 0, 0, 40, 40, 1));
    ResourceRef<Layer> other(PaintedLayer(ilTile(0, 0, 0, 40, 40, 1), 0, 0, 6));
    other->BuildProxy(0, 0, false);
    other->TransformProxyAffine(Record(1.0f, 0, 0, 0));
    EXPECT_NE(other->GetColorImage(), layer->GetColorImage());
    EXPECT_EQ(PixelsOf(layer->GetColorImage(), ilTile(0, 0, 0, 40, 40, 1)), first);
    Layer::ReleaseProxyTransformScratch();
}

TEST(LayerTransform, PanMovesTheContentOnTheCanvas)
{
    const ilTile content(20, 30, 0, 40, 20, 1);
    ResourceRef<Layer> layer(PaintedLayer(content, 3, 4, 7));
    const ilTile canvas(0, 0, 0, 100, 80, 1);
    const std::vector<uint32_t> before = CanvasPixels(layer.get(), canvas);
    layer->TransformAffine(Record(1, 0, 5, 7));
    const std::vector<uint32_t> after = CanvasPixels(layer.get(), ilTile(5, 7, 0, 100, 80, 1));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(layer->IsThumbnailStale());
}

TEST(LayerTransform, APreviewEqualsItsCommit)
{
    const ilTile content(10, 10, 0, 50, 40, 1);
    for (const LayerResampleRecord& record : {Record(1.5f, 0, 3, -2), Record(0.75f, 30, 0, 0), Record(2, 90, 1, 1)}) {
        ResourceRef<Layer> previewed(PaintedLayer(content, 4, 6, 8));
        ResourceRef<Layer> committed(PaintedLayer(content, 4, 6, 8));
        previewed->BuildProxy(0, 0, false);
        previewed->TransformProxyAffine(record);
        const ilTile canvas(-100, -100, 0, 400, 400, 1);
        const std::vector<uint32_t> preview = CanvasPixels(previewed.get(), canvas);
        previewed->ResetProxy(false);
        previewed->TransformAffine(record);
        committed->TransformAffine(record);
        EXPECT_EQ(CanvasPixels(previewed.get(), canvas), CanvasPixels(committed.get(), canvas));
        // The preview shows every pixel the commit keeps, the partly
        // covered edges included.
        EXPECT_EQ(CanvasPixels(committed.get(), canvas), preview) << record.transform.rotation;
    }
}

TEST(LayerTransform, WarpInProxyModeResetsFirst)
{
    ResourceRef<Layer> layer(PaintedLayer(ilTile(0, 0, 0, 32, 32, 1), 0, 0, 9));
    ilImage* color = layer->GetColorImage();
    layer->BuildProxy(0, 0, false);
    layer->TransformProxyAffine(Record(2, 0, 0, 0));
    Quad quad;
    quad.SetRect(0, 0, 32, 32);
    layer->WarpToQuad(quad, 1, 0, 1, 1);
    EXPECT_FALSE(layer->IsInProxy());
    EXPECT_EQ(layer->GetColorImage(), color);
    EXPECT_EQ(layer->GetOffsetX(), 0);
    EXPECT_EQ(ImageBox(color), ilTile(0, 0, 0, 32, 32, 1));
}

TEST(LayerTransform, ACloneOfALayerInProxyModeSharesTheSavedImages)
{
    ResourceRef<Layer> layer(PaintedLayer(ilTile(0, 0, 0, 16, 16, 1), 0, 0, 10));
    ilImage* color = layer->GetColorImage();
    layer->BuildProxy(0, 0, false);
    ResourceRef<Layer> clone(layer->Clone());
    EXPECT_FALSE(layer->IsInProxy());
    EXPECT_FALSE(clone->IsInProxy());
    EXPECT_EQ(clone->GetColorImage(), color);
}

namespace {

// The centre of the opaque pixels the layer shows over a canvas box.
void OpaqueCentre(Layer* layer, const ilTile& canvas, double* x, double* y)
{
    const std::vector<uint32_t> pixels = CanvasPixels(layer, canvas);
    double sx = 0, sy = 0, n = 0;
    for (int j = 0; j < canvas.ny; ++j)
        for (int i = 0; i < canvas.nx; ++i) {
            const double a = double(pixels[size_t(j) * size_t(canvas.nx) + size_t(i)] >> 24);
            sx += a * (canvas.x + i + 0.5);
            sy += a * (canvas.y + j + 0.5);
            n += a;
        }
    *x = sx / n;
    *y = sy / n;
}

}  // namespace

TEST(LayerTransform, ATurnKeepsContentAwayFromTheOriginAboutItsCentre)
{
    const ilTile canvas(-200, -200, 0, 600, 600, 1);
    for (float offset : {0.0f, 7.0f}) {
        ResourceRef<Layer> layer(PaintedLayer(ilTile(40, 40, 0, 120, 120, 1), offset, offset, 9));
        double bx = 0, by = 0, ax = 0, ay = 0;
        OpaqueCentre(layer.get(), canvas, &bx, &by);
        layer->TransformAffine(Record(1, 30, 0, 0));
        OpaqueCentre(layer.get(), canvas, &ax, &ay);
        EXPECT_NEAR(ax, bx, 1.0) << offset;
        EXPECT_NEAR(ay, by, 1.0) << offset;
    }
}

namespace {

// What a layer shows: where its content sits and every pixel of it.
struct Shown {
    float x = 0, y = 0;
    ilTile box;
    std::vector<uint32_t> pixels;
    bool operator==(const Shown& o) const { return x == o.x && y == o.y && box == o.box && pixels == o.pixels; }
};

// In canvas terms: the box its pixels cover under the whole part of its
// offset, and the fraction left over.
Shown ShownBy(Layer* layer)
{
    Shown shown;
    layer->GetOffsetF(&shown.x, &shown.y);
    const ilTile box = ImageBox(layer->GetColorImage());
    shown.pixels = PixelsOf(layer->GetColorImage(), box);
    const float wholeX = std::floor(shown.x), wholeY = std::floor(shown.y);
    shown.box = ilTile(box.x + int(wholeX), box.y + int(wholeY), 0, box.nx, box.ny, 1);
    shown.x -= wholeX;
    shown.y -= wholeY;
    return shown;
}

}  // namespace

// Page memory refused from the k-th request on, for every k in turn, while
// no other page can give up its memory: a commit, a warp or a proxy step
// either draws what it draws with memory to spare, or answers ilNoMemory
// and leaves the layer showing what it showed before (a proxy step, its
// last frame), never some of the new picture.
TEST(LayerTransform, AStepThatCannotBeDrawnWholeLeavesTheLayerAsItWas)
{
    Quad quad;
    quad.SetRect(-20, 10, 390, 300);
    Quad wide;
    wide.SetRect(-20, 10, 1000, 900);
    // `refused`: some refused page always reaches the step. A proxy warp's
    // working copies share the layer's pages, and its target takes the
    // pages it needs by paging out its own finished ones: only the records
    // of its cleared pages may need memory, when their pool holds none.
    // `shared`: the layer paints on a copy-on-write picture whose pages an
    // undo record still holds, so clearing it frees no memory for putting
    // the content back.
    struct {
        const char* name;
        bool proxy, framed, refused, shared;
        std::function<void(Layer*)> step;
    } const cases[] = {
        {"commit", false, false, true, false, [](Layer* l) { l->TransformAffine(Record(1.3f, 30, 4, 2)); }},
        {"warp", false, false, true, false, [&](Layer* l) { l->WarpToQuad(quad, 1, 0, 1, 1); }},
        {"commit over shared pages", false, false, true, true,
         [](Layer* l) { l->TransformAffine(Record(1.3f, 30, 4, 2)); }},
        {"warp over shared pages", false, false, true, true, [&](Layer* l) { l->WarpToQuad(quad, 1, 0, 1, 1); }},
        {"proxy step", true, false, true, false, [](Layer* l) { l->TransformProxyAffine(Record(2.5f, 20, 0, 0)); }},
        {"proxy warp", true, false, false, false, [&](Layer* l) { l->WarpProxyToQuad(quad, 1, 0, 1, 1); }},
        // A frame of another box drawn before: it is the one kept.
        {"proxy step after a frame", true, true, true, false,
         [](Layer* l) { l->TransformProxyAffine(Record(2.5f, 20, 0, 0)); }},
        {"proxy warp after a frame", true, true, true, false, [&](Layer* l) { l->WarpProxyToQuad(wide, 1, 0, 1, 1); }},
    };
    const ilTile content(20, 30, 0, 300, 260, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pages are pinned before the proxy copies are made of them.
        ilImageRef recordHeld;
        const auto fresh = [&](std::vector<SmartPage*>* pinned) {
            ResourceRef<Layer> layer(PaintedLayer(content, 3, 4, 11));
            if (c.shared) {
                recordHeld = layer->GetColorImage();
                layer->SetColorImage(SeededCopy(recordHeld.get()).get());
            }
            if (pinned)
                for (ilImage* image = layer->GetColorImage(); ilSmartImage* smart = ilSmartImage::isSmartImage(image);
                     image = smart->getSeedImage())
                    for (SmartPage* page : PinResidentPages(*smart))
                        pinned->push_back(page);
            if (c.proxy) {
                EXPECT_EQ(layer->BuildProxy(0, 0, false), 0);
                // The working copies read through to the layer's images,
                // whose pages the trim may have made anew.
                if (pinned)
                    for (ilImage* image : {layer->GetColorImage(), layer->GetStencilImage()})
                        for (; ilSmartImage* smart = ilSmartImage::isSmartImage(image); image = smart->getSeedImage())
                            for (SmartPage* page : PinResidentPages(*smart))
                                pinned->push_back(page);
            }
            if (c.framed) {
                layer->TransformProxyAffine(Record(1.1f, 45, 7, 3));
                if (pinned)
                    for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(layer->GetColorImage())))
                        pinned->push_back(page);
            }
            return layer;
        };
        ResourceRef<Layer> reference = fresh(nullptr);
        c.step(reference.get());
        ASSERT_EQ(reference->GetTransformStatus(), 0);
        const Shown drawn = ShownBy(reference.get());
        reference = nullptr;
        Layer::ReleaseProxyTransformScratch();

        int refusals = 0;
        for (int k = 0;; ++k) {
            ASSERT_LT(k, 100000);
            std::vector<SmartPage*> pinned;
            ResourceRef<Layer> layer = fresh(&pinned);
            const Shown before = ShownBy(layer.get());
            SmartPageMemoryFailAfter(k, 1 << 30);
            c.step(layer.get());
            SmartPageMemoryFailAfter(0, 0);
            for (SmartPage* page : pinned)
                page->Unpin();
            const int status = layer->GetTransformStatus();
            if (status == 0) {
                EXPECT_TRUE(ShownBy(layer.get()) == drawn) << "after " << k << " pages";
                break;
            }
            ASSERT_EQ(status, ilNoMemory) << "after " << k << " pages";
            EXPECT_TRUE(ShownBy(layer.get()) == before) << "after " << k << " pages";
            EXPECT_EQ(layer->IsInProxy(), c.proxy);
            if (c.proxy) {
                EXPECT_EQ(Layer::GetProxyTransformScratch(), nullptr);
            }
            ++refusals;
        }
        if (c.refused) {
            EXPECT_GT(refusals, 0);
        }
        Layer::ReleaseProxyTransformScratch();
    }
}

// A step of the same box as the last one draws over the last one's target
// in place, clearing it first. A page of it that cannot be cleared (and
// stays short of memory) fails the step: the layer shows the picture the period began with, never some
// of the last frame beside the new one, and the next step draws anew.
TEST(LayerTransform, AProxyStepThatCannotClearItsTargetShowsNoneOfTheLastFrame)
{
    paintcore_test::RefusedPageLocks locks;
    const ilTile content(20, 30, 0, 300, 260, 1);
    // The same picture, drawn only where the view shows it: the rest of the
    // target holds the clear value.
    const LayerResampleRecord last = Record(1.1f, 30, 0, 0);
    LayerResampleRecord step = last;
    step.shown = ilTile(100, 120, 0, 60, 50, 1);
    const auto framed = [&] {
        ResourceRef<Layer> layer(PaintedLayer(content, 3, 4, 12));
        EXPECT_EQ(layer->BuildProxy(0, 0, false), 0);
        return layer;
    };
    ResourceRef<Layer> reference = framed();
    const Shown begun = ShownBy(reference.get());
    ASSERT_EQ(reference->TransformProxyAffine(last), 0);
    ilImage* target = Layer::GetProxyTransformScratch();
    ASSERT_EQ(reference->TransformProxyAffine(step), 0);
    // The second step drew over the first one's target.
    ASSERT_EQ(Layer::GetProxyTransformScratch(), target);
    const Shown drawn = ShownBy(reference.get());
    reference = nullptr;
    Layer::ReleaseProxyTransformScratch();

    int refusals = 0;
    for (int k = 0;; ++k) {
        ASSERT_LT(k, 10000);
        ResourceRef<Layer> layer = framed();
        ASSERT_EQ(layer->TransformProxyAffine(last), 0);
        locks.Arm(k, true);
        const int status = layer->TransformProxyAffine(step);
        const bool refused = locks.Refused();
        locks.Arm(-1);
        if (!refused) {
            ASSERT_EQ(status, 0);
            EXPECT_TRUE(ShownBy(layer.get()) == drawn) << "lock " << k;
            break;
        }
        ++refusals;
        if (status == 0) {
            EXPECT_TRUE(ShownBy(layer.get()) == drawn) << "lock " << k;
        } else {
            ASSERT_EQ(status, ilNoMemory) << "lock " << k;
            EXPECT_EQ(layer->GetTransformStatus(), status);
            EXPECT_TRUE(ShownBy(layer.get()) == begun) << "lock " << k;
            EXPECT_EQ(Layer::GetProxyTransformScratch(), nullptr);
            EXPECT_EQ(layer->TransformProxyAffine(step), 0) << "lock " << k;
            EXPECT_TRUE(ShownBy(layer.get()) == drawn) << "lock " << k;
        }
        Layer::ReleaseProxyTransformScratch();
    }
    EXPECT_GT(refusals, 0);
    Layer::ReleaseProxyTransformScratch();
}
