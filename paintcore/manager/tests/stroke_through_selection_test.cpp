// A stroke painted while a lasso selection is active changes only what the
// selection holds: selected pixels exactly as the same stroke without a
// selection, unselected ones not at all, and pixels on the lasso's soft edge
// moved toward what they held by the mask's share (mask byte m keeps
// (256 - m) / 256 of the paint).

#include "paintcore/layers/color_adjust/color_adjust_parm.h"
#include "paintcore/manager/tests/stroke_fixture.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart/stroke_depth.h"
#include "paintcore/ops/dither.h"
#include "paintcore/testing/refused_page_locks.h"

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

namespace paintcore {
namespace {

class StrokeThroughSelectionTest : public StrokeTest {
protected:
    void Step(bool (PntUndoQueue::*step)(uint8_t*))
    {
        uint8_t redraw = 0;
        ASSERT_TRUE((static_cast<PntUndoQueue*>(manager.GetUndoDatabase())->*step)(&redraw));
    }
    std::vector<uint32_t> Selection()
    {
        ilImage* mask = manager.GetSelectionMaskImage(PaintManager::kCurrentStack);
        std::vector<uint32_t> values;
        std::vector<uint8_t> bytes(64 * 48);
        mask->readTileBox(0, 0, 0, 64, 48, 1, bytes.data());
        values.assign(bytes.begin(), bytes.end());
        return values;
    }
    // Where the mask byte m is 255 a pixel keeps its old word, where it is 0
    // it takes the new one, and between them it becomes
    // (old x m + new x (256 - m)) >> 8, channel by channel.
    static uint32_t Blend(uint32_t old, uint32_t painted, uint32_t m)
    {
        if (m == 255 || m == 0)
            return m == 255 ? old : painted;
        uint32_t out = 0;
        for (int c = 0; c < 32; c += 8)
            out |= ((((old >> c) & 0xffu) * m + ((painted >> c) & 0xffu) * (256 - m)) >> 8) << c;
        return out;
    }
};

TEST_F(StrokeThroughSelectionTest, OnlySelectedPixelsTakeThePaintAndSoftEdgesTakeTheirShare)
{
    ASSERT_TRUE(manager.CreateUndoQueue());
    const std::vector<std::pair<float, float>> path = {{6, 10}, {18, 16}, {30, 24}, {42, 30}, {56, 38}};
    const std::vector<uint32_t> before = Pixels();
    // The compositing dither runs on across strokes: both start it afresh.
    threadDither() = DitherState();
    Paint(path, 5.0f);
    const std::vector<uint32_t> unmasked = Pixels();
    Step(&PntUndoQueue::Undo);
    ASSERT_EQ(Pixels(), before);

    // Nothing selected, then a slanted lasso over the middle of the stroke.
    manager.SelectRect(ilTile(0, 0, 0, 0, 0, 1), 0);
    const float lasso[] = {14.3f, 4.6f, 40.7f, 9.2f, 35.4f, 44.1f, 11.8f, 37.5f};
    manager.FillSelectionStroke(lasso, 4, 0);
    const std::vector<uint32_t> selection = Selection();
    threadDither() = DitherState();
    Paint(path, 5.0f);
    const std::vector<uint32_t> masked = Pixels();

    int selected = 0, unselected = 0, soft = 0;
    for (size_t i = 0; i < masked.size(); ++i) {
        const uint32_t m = selection[i];
        if ((unmasked[i] >> 24) == 0) {
            ASSERT_EQ(masked[i], before[i]) << i;
            continue;
        }
        if (m == 0) {
            ++selected;
            ASSERT_EQ(masked[i], unmasked[i]) << i;
        } else if (m == 255) {
            ++unselected;
            ASSERT_EQ(masked[i], 0u) << i;
        } else {
            ++soft;
            for (int c = 0; c < 32; c += 8) {
                const int paint = int((unmasked[i] >> c) & 0xFF);
                const int expected = paint * int(256 - m) / 256;
                ASSERT_LE(std::abs(int((masked[i] >> c) & 0xFF) - expected), 1) << i << " channel " << c;
            }
        }
    }
    EXPECT_GT(selected, 50);
    EXPECT_GT(unselected, 50);
    EXPECT_GT(soft, 10);
}

// With a soft selection over the corner where four pages meet, undo on and
// every page out of memory: a dab, then a stroke across the corner, with
// page memory refused from each allocation on in turn, then with each page
// lock of the pictures the mask is applied from refused in turn (no page
// evicted to give its memory, so a refusal lands part-way through the
// mask). A refused dab leaves the layer as it was and tells the painter
// once; one that goes through is the whole masked dab. A refused stroke
// tells once, paints nothing the whole masked stroke leaves as it was, and
// undo takes back what it drew.
TEST_F(StrokeThroughSelectionTest, MaskedPaintRefusedPartWayIsMaskedWholeOrNotDrawn)
{
    ASSERT_TRUE(manager.CreateUndoQueue());
    const ilTile box(-24, -24, 0, 48, 48, 1);
    // Pixels over all of the four pages.
    FillBoxWith(Image(), ilTile(-128, -128, 0, 256, 256, 1), 0xff00ff00u);
    manager.SelectRect(ilTile(0, 0, 0, 0, 0, 1), -2);
    const float lasso[] = {-9.3f, -7.6f, 8.7f, -4.2f, 6.4f, 9.1f, -5.8f, 6.5f};
    ASSERT_TRUE(manager.FillSelectionStroke(lasso, 4, -2));
    const std::vector<uint32_t> before = PixelsOf(Image(), box);
    const DitherState dither = threadDither();
    const auto dab = [&] {
        threadDither() = dither;
        return manager.StampOnce(0, 0, 9.0f, 1.0f, 1.0f, 0.0f);
    };
    ASSERT_TRUE(dab());
    const std::vector<uint32_t> whole = PixelsOf(Image(), box);
    ASSERT_NE(whole, before);
    const auto stroke = [&] {
        threadDither() = dither;
        Paint({{-20, -3}, {20, 3}}, 5.0f);
    };
    stroke();
    const std::vector<uint32_t> full = PixelsOf(Image(), box);
    ASSERT_TRUE(Undo());
    ASSERT_EQ(PixelsOf(Image(), box), before);

    paintcore_test::RefusedPageLocks locks;
    // Page memory refused from the n-th allocation on, then the n-th page
    // lock of the mask's pictures refused.
    for (const bool byLock : {false, true}) {
        SCOPED_TRACE(byLock ? "page lock refused" : "page memory refused");
        const auto refuse = [&](int n) {
            if (byLock)
                locks.Arm(n);
            else
                SmartPageMemoryFailAfter(n, 1 << 30);
        };
        const auto restore = [&] {
            locks.Arm(-1);
            SmartPageMemoryFailAfter(0, 0);
        };
        int refusedDabs = 0, n = 0;
        const std::string dabTold = "reportMessage(-1, -1, 16, There is not enough memory to paint the brush mark.\n)";
        for (; n < 200; ++n) {
            SCOPED_TRACE(testing::Message() << "dab " << n);
            // Each dab leaves the last one's proxy first, so starts from
            // `before`.
            SwapAllPagesOut();
            host.clearCalls();
            refuse(n);
            const bool painted = dab();
            const bool reached = !byLock || locks.Refused();
            restore();
            if (painted) {
                EXPECT_TRUE(Calls({"reportMessage"}).empty());
                EXPECT_EQ(PixelsOf(Image(), box), whole);
                if (!reached || !byLock)
                    break;
            } else {
                ++refusedDabs;
                EXPECT_EQ(Calls({"reportMessage"}), std::vector<std::string>{dabTold});
                EXPECT_EQ(PixelsOf(Image(), box), before);
            }
            if (HasFailure())
                return;
        }
        EXPECT_GT(refusedDabs, 1);
        EXPECT_LT(n, 200);

        const std::string strokeTold = "reportMessage(-1, -1, 16, There is not enough memory to paint the stroke.\n)";
        int refusedStrokes = 0;
        for (n = 0; n < 200; ++n) {
            SCOPED_TRACE(testing::Message() << "stroke " << n);
            SwapAllPagesOut();
            host.clearCalls();
            refuse(n);
            stroke();
            const bool reached = !byLock || locks.Refused();
            restore();
            const std::vector<uint32_t> after = PixelsOf(Image(), box);
            const bool went = after == full;
            if (went) {
                EXPECT_TRUE(Calls({"reportMessage"}).empty());
            } else {
                ++refusedStrokes;
                EXPECT_EQ(Calls({"reportMessage"}), std::vector<std::string>{strokeTold});
                // Unmasked paint shows where the whole masked stroke
                // leaves the layer as it was.
                for (size_t i = 0; i < after.size(); ++i)
                    if (full[i] == before[i] && after[i] != before[i]) {
                        ADD_FAILURE() << "pixel " << i << " painted outside the masked stroke";
                        break;
                    }
            }
            if (manager.GetUndoDatabase()->GetCount() > 0) {
                ASSERT_TRUE(Undo());
            }
            EXPECT_EQ(PixelsOf(Image(), box), before);
            if (HasFailure())
                return;
            if (went && (!byLock || !reached))
                break;
        }
        EXPECT_GT(refusedStrokes, 1);
        EXPECT_LT(n, 200);
    }
}

// The first paint after a lasso is made is masked as every later one: a
// click and a stroke, each starting just off the canvas and reaching in
// across the lasso's soft edge, painted first after the selection is made
// and then again, leave the same pixels, and those are the blend by the mask
// of the layer before and the same paint with nothing selected. A stroke is
// taken back by undo before the next paint; a click is left by the next.
TEST_F(StrokeThroughSelectionTest, TheFirstPaintAfterALassoIsMaskedAsTheNext)
{
    ASSERT_TRUE(manager.CreateUndoQueue());
    FillBoxWith(Image(), ilTile(-128, -128, 0, 256, 256, 1), 0xff00ff00u);
    const std::vector<uint32_t> before = Pixels();
    const float lasso[] = {2.3f, 3.6f, 40.7f, 9.2f, 35.4f, 44.1f, 3.8f, 37.5f};
    struct Case {
        const char* name;
        std::function<void()> paint;
        bool undone;
    };
    const Case cases[] = {
        {"click", [this] { ASSERT_TRUE(manager.StampOnce(-2, 20, 9.0f, 1.0f, 1.0f, 0.0f)); }, false},
        {"stroke", [this] { Paint({{-4, 20}, {12, 22}, {28, 25}}, 5.0f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto paint = [&] {
            threadDither() = DitherState();
            c.paint();
            const std::vector<uint32_t> painted = Pixels();
            if (c.undone)
                Step(&PntUndoQueue::Undo);
            return painted;
        };
        manager.SelectRect(ilTile(0, 0, 0, 0, 0, 1), -2);
        ASSERT_TRUE(manager.FillSelectionStroke(lasso, 4, -2));
        const std::vector<uint32_t> selection = Selection();
        const std::vector<uint32_t> first = paint();
        EXPECT_EQ(paint(), first);
        manager.ClearSelectionMask(-2);
        const std::vector<uint32_t> unmasked = paint();
        int wrong = 0, soft = 0, kept = 0;
        for (size_t i = 0; i < first.size(); ++i) {
            const uint32_t expected = Blend(before[i], unmasked[i], selection[i]);
            if (first[i] != expected && wrong++ == 0)
                ADD_FAILURE() << "pixel " << i % 64 << "," << i / 64 << " mask " << selection[i] << std::hex << ": "
                              << first[i] << " for " << expected;
            soft += selection[i] != 0 && selection[i] != 255 && unmasked[i] != before[i];
            kept += selection[i] == 255 && unmasked[i] != before[i];
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(soft, 4);
        EXPECT_GT(kept, 4);
    }
}

// While a stroke through a soft lasso is painted, every frame shows it as
// the finished stroke leaves it: the view read after each sample keeps its
// pixels outside the lasso and shows elsewhere what the view composed
// afresh after the stroke's end shows. The frames after the end leave the
// view as composing the whole canvas does, and that is the same whether the
// layer is shown through the masking ops' work picture or, with no stroke
// in progress, from its own pixels. Each stack arrangement composes the
// current layer its own way.
TEST_F(StrokeThroughSelectionTest, EveryFrameShowsTheStrokeMaskedAsItWillBeLeft)
{
    struct Case {
        const char* name;
        std::function<void(LayerStack&)> arrange;
    };
    const Case cases[] = {
        {"opaque layer", [](LayerStack&) {}},
        {"half opaque layer", [](LayerStack& stack) { stack.SetLayerOpacity(1, 0.5f); }},
        {"moved layer", [](LayerStack& stack) { stack.GetCurrentLayer()->SetOffset(5.0f, -3.0f); }},
        {"under a multiply layer",
         [](LayerStack& stack) {
             stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
             FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(10, 8, 0, 40, 30, 1), 0xc0806040u);
             stack.SetLayerBlendMode(2, 1);
             stack.SetCurrentLayer(1, true, false);
         }},
        {"transparent view",
         [this](LayerStack& stack) {
             host.showsTransparency = true;
             stack.SetTransparentBackground(true);
         }},
    };
    const float lasso[] = {14.3f, 4.6f, 40.7f, 9.2f, 35.4f, 44.1f, 11.8f, 37.5f};
    const std::vector<std::pair<float, float>> path = {{6, 10}, {18, 16}, {30, 24}, {42, 30}, {56, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(manager.CreateLayerStack(nullptr), 0);
        layer = AddLayer();
        ASSERT_TRUE(manager.GetUndoDatabase() || manager.CreateUndoQueue());
        FillBoxWith(Image(), ilTile(-128, -128, 0, 256, 256, 1), 0xff00ff00u);
        c.arrange(Stack());
        ApplyBrush(5.0f);
        manager.SelectRect(ilTile(0, 0, 0, 0, 0, 1), -2);
        ASSERT_TRUE(manager.FillSelectionStroke(lasso, 4, -2));
        const std::vector<uint32_t> selection = Selection();
        int originX = 0, originY = 0;
        Stack().GetCanvasOrigin(&originX, &originY);
        const auto view = [&] { return PixelsOf(Stack().GetViewImage(), ilTile(originX, originY, 0, 64, 48, 1)); };
        const auto composeAll = [&] {
            Stack().AddDirtyBox(Stack().GetCanvasBox());
            manager.UpdateCurrentView();
            return view();
        };
        const std::vector<uint32_t> before = composeAll();

        threadDither() = DitherState();
        std::vector<std::vector<uint32_t>> frames;
        manager.BeginStroke();
        for (const auto& point : path) {
            manager.StrokeTo(point.first, point.second, 5.0f, 1.0f, 1.0f, 0.0f);
            manager.UpdateCurrentView();
            frames.push_back(view());
        }
        manager.EndStroke();
        manager.UpdateCurrentView();
        const std::vector<uint32_t> ended = view();
        const std::vector<uint32_t> finished = composeAll();
        EXPECT_EQ(ended, finished);
        // Composed from the layer itself, as with no stroke in progress, the
        // view is the same.
        const int depth = StrokeDepth();
        SetStrokeDepth(0);
        const std::vector<uint32_t> fromLayer = composeAll();
        SetStrokeDepth(depth);
        EXPECT_EQ(fromLayer, finished);

        // Outside the lasso every frame and the finished stroke keep the
        // view as it was. The last frame holds every dab (the stroke's end
        // adds none): inside, it shows what the finished stroke shows.
        const auto wrong = [&](const std::vector<uint32_t>& shown, bool inside) {
            for (size_t i = 0; i < shown.size(); ++i) {
                const uint32_t expected = selection[i] == 255 ? before[i] : finished[i];
                if ((inside || selection[i] == 255) && shown[i] != expected) {
                    std::ostringstream out;
                    out << "pixel " << i % 64 << "," << i / 64 << " mask " << selection[i] << std::hex << ": "
                        << shown[i] << " for " << expected;
                    return out.str();
                }
            }
            return std::string();
        };
        EXPECT_EQ(wrong(finished, false), "");
        for (size_t f = 0; f < frames.size(); ++f)
            EXPECT_EQ(wrong(frames[f], f + 1 == frames.size()), "") << "frame " << f;
        int soft = 0;
        for (size_t i = 0; i < finished.size(); ++i)
            soft += selection[i] != 0 && selection[i] != 255 && finished[i] != before[i];
        EXPECT_GT(soft, 10);
        if (HasFailure())
            return;
    }
}

// Paint made before a selection keeps every word outside it, also on the
// pages that the paint inside the selection shares with it. Where the mask
// byte m is 255 a pixel keeps its old word, where it is 0 it takes the new
// one (what the same edit gives without a selection), and between them it
// becomes (old x m + new x (256 - m)) >> 8, channel by channel.
class EditsInsideASelectionTest : public StrokeThroughSelectionTest {
protected:
    void SetUp() override
    {
        StrokeThroughSelectionTest::SetUp();
        ASSERT_TRUE(manager.CreateUndoQueue());
        invert.SetMode(kAdjustInvert);
        Stack().SetFillColor(kyColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
        // The earlier paint: strokes down the left and along the top, beside
        // the selections, and one across them for the filters to change.
        Paint({{6, 4}, {6, 44}}, 4.0f);
        Paint({{4, 6}, {60, 6}}, 4.0f);
        Paint({{4, 26}, {60, 26}}, 4.0f);
        before = Pixels();
    }

    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    std::vector<Case> Cases()
    {
        const int handle = layer;
        return {
            {"stroke",
             [this] {
                 Paint({{2, 30}, {62, 30}}, 5.0f);
             }},
            {"fill layer", [this] { manager.FillCurrentLayer(-2); }},
            {"colours", [this, handle] { manager.AdjustLayerColors(handle, -2, &invert, nullptr); }},
            {"blur",
             [this, handle] {
                 manager.ApplyConvolution({-1.0f, 2.0f, 0.33333334f, handle}, -2);
             }},
        };
    }
    // Each edit without a selection (undone), then with the one `select`
    // makes: every pixel the blend of the two by the mask.
    void CheckEachEdit(const std::function<void()>& select)
    {
        for (const Case& c : Cases()) {
            SCOPED_TRACE(c.name);
            threadDither() = DitherState();
            c.edit();
            const std::vector<uint32_t> unmasked = Pixels();
            ASSERT_NE(unmasked, before);
            Step(&PntUndoQueue::Undo);
            ASSERT_EQ(Pixels(), before);

            select();
            const std::vector<uint32_t> selection = Selection();
            threadDither() = DitherState();
            c.edit();
            const std::vector<uint32_t> masked = Pixels();
            int kept = 0, changed = 0, wrong = 0;
            for (size_t i = 0; i < masked.size(); ++i) {
                const uint32_t expected = Blend(before[i], unmasked[i], selection[i]);
                if (masked[i] != expected && wrong++ == 0)
                    ADD_FAILURE() << "pixel " << i << " mask " << selection[i] << std::hex << ": " << masked[i]
                                  << " for " << expected;
                kept += selection[i] == 255 && before[i] != unmasked[i];
                changed += selection[i] != 255 && masked[i] != before[i];
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(kept, 20);
            EXPECT_GT(changed, 20);
            Step(&PntUndoQueue::Undo);
            ASSERT_EQ(Pixels(), before);
            manager.ClearSelectionMask(-2);
        }
    }

    ColorAdjustParm invert;
    std::vector<uint32_t> before;
};

TEST_F(EditsInsideASelectionTest, ARectangleKeepsTheEarlierPaintOutsideIt)
{
    CheckEachEdit([this] { ASSERT_TRUE(manager.SelectRect(ilTile(20, 12, 0, 30, 30, 1), -2)); });
}

TEST_F(EditsInsideASelectionTest, ASoftEdgeBlendsTheEarlierPaintWithTheNew)
{
    CheckEachEdit([this] {
        manager.SelectRect(ilTile(0, 0, 0, 0, 0, 1), -2);
        const float lasso[] = {2.3f, 1.6f, 40.7f, 9.2f, 35.4f, 44.1f, 11.8f, 37.5f};
        manager.FillSelectionStroke(lasso, 4, -2);
    });
}


}  // namespace
}  // namespace paintcore
