// Each step of an interactive transform composes again only where the view
// may show the layer and where it goes, when nothing else can change: the
// view then shows what composing the whole canvas shows, also when the layer
// was moved between steps without damage, or part of the view composed.

#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

// Large enough that the layer's working copies, whose boxes are whole
// multiples of 256 pixels, leave part of the canvas out.
constexpr int kWidth = 1200, kHeight = 900;

ViewTransform Step(float degrees, float scale, float panX, float panY)
{
    ViewTransform t;
    t.rotation = degrees;
    t.scaleX = t.scaleY = scale;
    t.panX = panX;
    t.panY = panY;
    t.Update();
    return t;
}

// Random words in `box` of the layer's picture, one for each square of
// `side` pixels; translucent ones when asked, premultiplied.
void Scatter(Layer* layer, const ilTile& box, unsigned seed, bool translucent, int side = 1)
{
    std::mt19937 random(seed);
    for (int y = box.y; y < box.y + box.ny; y += side)
        for (int x = box.x; x < box.x + box.nx; x += side) {
            const uint32_t alpha = translucent ? random() % 256 : 255;
            uint32_t word = alpha << 24;
            for (int c = 0; c < 3; ++c)
                word |= (random() % (alpha + 1)) << (8 * c);
            FillBoxWith(layer->GetColorImage(), ilTile(x, y, 0, side, side, 1), word);
        }
}

// A host whose view, and so the canvas, has the test's size.
struct SizedHost : FakePaintCoreHost {
    SizedHost()
    {
        viewWidth = kWidth;
        viewHeight = kHeight;
    }
};

class ProxyDamage : public ::testing::Test {
protected:
    // The host repaints from the damage, so what a step damaged stays to be
    // looked at; the test composes it.
    ProxyDamage() { stack.SetPresentThroughHost(true, false); }
    Layer* Add()
    {
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        return stack.GetCurrentLayer();
    }
    std::vector<uint32_t> Shown() { return PixelsOf(stack.GetViewImage(), ilTile(0, 0, 0, kWidth, kHeight, 1)); }
    // The view after the whole canvas is composed again.
    std::vector<uint32_t> ComposedWhole()
    {
        stack.AddDirtyBox(stack.GetCanvasBox());
        stack.ComposeIfNeeded();
        stack.ResetPaintDamage();
        return Shown();
    }

    SizedHost host;
    LayerStack stack{nullptr, 0};
};

TEST_F(ProxyDamage, EveryStepShowsWhatComposingTheWholeCanvasShows)
{
    Scatter(Add(), ilTile(0, 0, 0, kWidth, kHeight, 1), 1, false, 10);
    Layer* moving = Add();
    Scatter(moving, ilTile(0, 0, 0, 90, 70, 1), 2, true);
    moving->SetOffset(500.0f, 400.0f);
    Scatter(Add(), ilTile(560, 300, 0, 40, 300, 1), 3, true, 4);
    stack.SetCurrentLayer(2, true, true);
    ComposedWhole();

    ProxyParms parms(0, 1);
    const int32_t position = 2;
    stack.EnterProxy(parms, 1, &position);
    // What happens between two steps: nothing, a move of the layer alone
    // (which damages nothing), or a move and a compose of part of the view.
    enum Between { Nothing, Move, MoveAndComposePart };
    const struct {
        ViewTransform step;
        Between between;
    } steps[] = {{Step(10, 1, 0, 0), Nothing},           {Step(35, 1.3f, 5, -4), Nothing},
                 {Step(80, 0.6f, 30, 20), Move},         {Step(200, 1, -30, 10), MoveAndComposePart},
                 {Step(0, 2.2f, 0, 0), Nothing},         {Step(0, 1, 0, 0), Move},
                 {Step(15, 1, 0, 0), MoveAndComposePart}};
    bool first = true;
    float moved = 0.0f;
    for (const auto& s : steps) {
        if (s.between != Nothing) {
            moved += 17.0f;
            float x = 0, y = 0;
            moving->GetOffsetF(&x, &y);
            moving->SetOffset(x + moved, y - moved / 2);
        }
        if (s.between == MoveAndComposePart) {
            stack.AddDirtyBox(ilTile(450, 350, 0, 200, 150, 1));
            stack.ComposeIfNeeded();
            stack.ResetPaintDamage();
        }
        stack.TransformProxyLayers(s.step, 1, 1);
        // After the first step the view knows the layer: only part of the
        // canvas is damaged, else the check says nothing.
        EXPECT_EQ(stack.GetDamageBox() == stack.GetCanvasBox(), first) << s.step.rotation;
        first = false;
        stack.ComposeIfNeeded();
        stack.ResetPaintDamage();
        const std::vector<uint32_t> shown = Shown();
        ASSERT_EQ(shown, ComposedWhole()) << "turned " << s.step.rotation << ", scaled " << s.step.scaleX;
    }
    stack.ExitProxy();
}

// A layer whose fill shows, or one over which others may change, damages
// the whole canvas as before.
TEST_F(ProxyDamage, AShowingFillOrAnotherLayerDamagesTheWholeCanvas)
{
    Scatter(Add(), ilTile(0, 0, 0, 20, 20, 1), 4, false);
    Scatter(Add(), ilTile(0, 0, 0, 20, 20, 1), 5, false);
    // Each case takes two steps: the first always damages everything.
    const auto twoSteps = [&] {
        for (float degrees : {20.0f, 30.0f}) {
            stack.ResetPaintDamage();
            stack.TransformProxyLayers(Step(degrees, 1, 0, 0), 1, 1);
            EXPECT_EQ(stack.GetDamageBox(), stack.GetCanvasBox()) << degrees;
            stack.ComposeIfNeeded();
        }
    };
    ProxyParms parms(0, 1);
    const int32_t below = 1;
    stack.EnterProxy(parms, 1, &below);
    twoSteps();
    stack.ExitProxy();

    const int32_t current = 2;
    const uint8_t grey[4] = {40, 40, 40, 255};
    stack.GetCurrentLayer()->GetColorImage()->setFillValue(ilPixel(ilUInt8, 4, grey));
    stack.EnterProxy(parms, 1, &current);
    twoSteps();
    stack.ExitProxy();
}

}  // namespace
}  // namespace paintcore
