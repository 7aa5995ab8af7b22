// A stroke's frames compose the bands of rows its dabs changed rather than
// the whole box around them. Each case paints the same strokes on two fresh
// stacks: once as the program paints them, once with a pixel of other
// damage inside the box booked before every sample, which makes every
// frame compose its whole box, the road the bands replace (and a stroke
// inside a selection apply its mask over its whole region). The layers,
// the view and the dither the next paint starts from come out the same.

#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/manager/tests/facade_fixture.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/masking_paint_ops.h"

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

namespace paintcore {
namespace {

constexpr int kWidth = 256, kHeight = 192;
// Inside the box of the first stroke's first frame, far from its dabs.
constexpr int kUntouchedX = 100, kUntouchedY = 20;
constexpr uint32_t kSentinel = 0xff123456u;

struct Painted {
    std::vector<std::vector<uint32_t>> layers;
    std::vector<uint32_t> view;
    uint32_t ditherCounter = 0;
};

struct Arrangement {
    const char* name;
    // Prepares the stack before the strokes (its one layer is current).
    std::function<void(PaintManager&, LayerStack&, paintcore_testing::FakePaintCoreHost&)> arrange;
    // The frames compose the bands only; false where they compose the
    // whole box.
    bool bandsStay;
};

void PrintTo(const Arrangement& arrangement, std::ostream* out) { *out << arrangement.name; }

class StrokeViewBandsTest : public FacadeTest, public ::testing::WithParamInterface<Arrangement> {
protected:
    void SetUp() override
    {
        host.viewWidth = kWidth;
        host.viewHeight = kHeight;
        manager.Startup();
    }

    void ApplyBrush(float radius) { ApplyRoundBrush(radius, kyColorRGBA(0.9f, 0.3f, 0.1f, 0.8f)); }

    // With `whole`, books a pixel of the damage box as damage of its own,
    // so that the next frame composes the box whole; the box itself stays as
    // it is. Both runs read the box alike.
    static void ReadDamage(LayerStack& stack, bool whole)
    {
        const ilTile damage = stack.GetDirtyBox();
        if (whole && !damage.empty())
            stack.AddDirtyBox(ilTile(damage.x, damage.y, 0, 1, 1, 1));
    }

    void Stroke(LayerStack& stack, bool whole, float radius, const std::vector<std::pair<float, float>>& points)
    {
        ApplyBrush(radius);
        manager.BeginStroke();
        for (const auto& point : points) {
            ReadDamage(stack, whole);
            manager.StrokeTo(point.first, point.second, radius, 1.0f, 1.0f, 0.0f);
        }
        ReadDamage(stack, whole);
        manager.EndStroke();
    }

    Painted Paint(bool whole)
    {
        Painted out;
        EXPECT_GE(manager.CreateLayerStack(nullptr), 0);
        LayerStack& stack = *manager.GetCurrentLayerStack();
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        GetParam().arrange(manager, stack, host);
        if (auto* masking = dynamic_cast<MaskingPaintOps*>(stack.GetCurrentPaintOps()))
            masking->apply_where_painted(!whole);
        stack.AddDirtyBox(stack.GetCanvasBox());
        manager.UpdateCurrentView();
        ilImage* view = stack.GetViewImage();
        if (!view)
            return out;
        FillBoxWith(view, ilTile(kUntouchedX, kUntouchedY, 0, 1, 1, 1), kSentinel);
        threadDither() = DitherState();
        // Samples 30 to 45 pixels apart: a frame every few samples.
        Stroke(stack, whole, 4.0f, {{12, 12}, {40, 40}, {68, 68}, {96, 96}, {124, 124}, {152, 152}, {180, 170}});
        Stroke(stack, whole, 9.0f, {{20, 150}, {50, 110}, {80, 150}, {110, 110}, {140, 150}, {170, 110}, {200, 150}});
        Stroke(stack, whole, 1.5f, {{240, 30}, {200, 34}, {160, 38}, {120, 42}, {80, 46}, {40, 50}});
        out.ditherCounter = threadDither().ditherCounter;
        for (Layer* layer = stack.GetBottomLayer(); layer; layer = layer->GetAbove())
            out.layers.push_back(PixelsOf(layer->GetColorImage(), ilTile(-16, -16, 0, kWidth + 32, kHeight + 32, 1)));
        out.view = PixelsOf(view, ilTile(0, 0, 0, kWidth, kHeight, 1));
        return out;
    }
};

TEST_P(StrokeViewBandsTest, FramesComposedInBandsShowWhatTheWholeBoxShows)
{
    const Painted bands = Paint(false);
    const Painted whole = Paint(true);
    ASSERT_EQ(bands.view.size(), size_t(kWidth * kHeight));
    ASSERT_EQ(bands.layers.size(), whole.layers.size());
    for (size_t i = 0; i < bands.layers.size(); ++i)
        EXPECT_EQ(bands.layers[i], whole.layers[i]) << "layer " << i;
    EXPECT_EQ(bands.ditherCounter, whole.ditherCounter);
    const size_t untouched = size_t(kUntouchedY * kWidth + kUntouchedX);
    // The whole box of the first frame covered the pixel; the bands did not.
    EXPECT_NE(whole.view[untouched], kSentinel);
    EXPECT_EQ(bands.view[untouched] == kSentinel, GetParam().bandsStay);
    std::vector<uint32_t> shown = bands.view;
    shown[untouched] = whole.view[untouched];
    EXPECT_EQ(shown, whole.view);
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, StrokeViewBandsTest,
    ::testing::Values(
        Arrangement{"OneLayer", [](PaintManager&, LayerStack&, paintcore_testing::FakePaintCoreHost&) {}, true},
        Arrangement{
            "OverAFilledLayer",
            [](PaintManager&, LayerStack& stack, paintcore_testing::FakePaintCoreHost&) {
                FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(30, 20, 0, 150, 120, 1), 0xff20a040u);
                stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
            },
            true},
        Arrangement{
            "UnderAFilledLayer",
            [](PaintManager&, LayerStack& stack, paintcore_testing::FakePaintCoreHost&) {
                stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
                FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(60, 40, 0, 120, 90, 1), 0x80402010u);
                stack.SetCurrentLayer(1, true, false);
            },
            true},
        Arrangement{
            "UnderAMultiplyLayer",
            [](PaintManager&, LayerStack& stack, paintcore_testing::FakePaintCoreHost&) {
                stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
                FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(60, 40, 0, 120, 90, 1), 0xc0806040u);
                stack.SetLayerBlendMode(2, 1);
                stack.SetCurrentLayer(1, true, false);
            },
            true},
        Arrangement{"HalfOpaqueLayer",
                    [](PaintManager&, LayerStack& stack, paintcore_testing::FakePaintCoreHost&) {
                        stack.SetLayerOpacity(1, 0.5f);
                    },
                    true},
        Arrangement{"MovedLayer",
                    [](PaintManager&, LayerStack& stack, paintcore_testing::FakePaintCoreHost&) {
                        stack.GetCurrentLayer()->SetOffset(5.0f, -3.0f);
                    },
                    true},
        Arrangement{"TransparentView",
                    [](PaintManager&, LayerStack& stack, paintcore_testing::FakePaintCoreHost& host) {
                        host.showsTransparency = true;
                        stack.SetTransparentBackground(true);
                    },
                    true},
        Arrangement{"InsideASelection",
                    [](PaintManager& manager, LayerStack&, paintcore_testing::FakePaintCoreHost&) {
                        EXPECT_TRUE(manager.SelectRect(ilTile(0, 0, 0, 150, 192, 1), PaintManager::kCurrentStack));
                    },
                    true},
        // Slanted teeth of a lasso: every band of every stroke crosses soft
        // edges and paint the mask keeps.
        Arrangement{"InsideASoftSelectionOverPaint",
                    [](PaintManager& manager, LayerStack& stack, paintcore_testing::FakePaintCoreHost&) {
                        FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(0, 0, 0, kWidth, kHeight, 1),
                                    0xff20a040u);
                        std::vector<float> lasso = {-5.0f, -5.0f};
                        for (int tooth = 0; tooth < 8; ++tooth) {
                            const float x = 32.0f * float(tooth);
                            lasso.insert(lasso.end(), {x + 2.3f, 197.5f, x + 14.7f, 197.5f, x + 20.1f, -5.0f});
                        }
                        manager.SelectRect(ilTile(0, 0, 0, 0, 0, 1), PaintManager::kCurrentStack);
                        EXPECT_TRUE(manager.FillSelectionStroke(lasso.data(), int(lasso.size() / 2),
                                                                PaintManager::kCurrentStack));
                        EXPECT_TRUE(dynamic_cast<MaskingPaintOps*>(stack.GetCurrentPaintOps()));
                    },
                    true},
        Arrangement{"WithUndo",
                    [](PaintManager& manager, LayerStack&, paintcore_testing::FakePaintCoreHost&) {
                        EXPECT_TRUE(manager.GetUndoDatabase() || manager.CreateUndoQueue());
                    },
                    true}),
    [](const ::testing::TestParamInfo<Arrangement>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace paintcore
