#include "paintcore/manager/stroke_values.h"
#include "paintcore/manager/tests/stroke_fixture.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/ops/dither.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stroke.h"
#include "paintcore/stamps/stroke_jitter.h"

#include <cmath>
#include <cstdlib>

namespace paintcore {
namespace {

TEST_F(StrokeTest, AStrokePaintsWhereThePenWentAndRecordsOneUndo)
{
    ASSERT_TRUE(manager.CreateUndoQueue());
    const std::vector<uint32_t> before = Pixels();
    Paint({{10, 10}, {30, 10}, {50, 20}});
    EXPECT_FALSE(manager.IsStrokeActive());
    EXPECT_EQ(Pixel(20, 10), 0xff0000ffu);
    EXPECT_EQ(Pixel(10, 40), 0u);
    PntUndoDatabase* database = manager.GetUndoDatabase();
    ASSERT_EQ(database->GetCount(), 1);
    EXPECT_TRUE(database->OperHasId(database->GetRecord(0)->GetHandle(), "SidStroke"));

    const std::vector<uint32_t> after = Pixels();
    auto* queue = static_cast<PntUndoQueue*>(database);
    uint8_t redraw = 0;
    ASSERT_TRUE(queue->Undo(&redraw));
    EXPECT_EQ(Pixels(), before);
    ASSERT_TRUE(queue->Redo(&redraw));
    EXPECT_EQ(Pixels(), after);
}

TEST_F(StrokeTest, PenValuesAreLimitedBeforeTheyReachTheStroke)
{
    manager.BeginStroke();
    manager.StrokeTo(10, 10, 0.0f, 1.0f, 0.2f, 0.0f);
    const float points[] = {20, 10, 30, 10};
    manager.StrokeToPoints(points, 2, 0.0f, 1.0f, 0.2f, 0.0f);
    const Stroke& stroke = *manager.GetStrokeState().stroke;
    ASSERT_EQ(stroke.GetCount(), 3);
    EXPECT_EQ(stroke.GetSample(0).radius, 0.01f);
    EXPECT_EQ(stroke.GetSample(0).aspect, 1.0f / 0.01f);
    EXPECT_EQ(stroke.GetSample(1).radius, 1.0f);
    EXPECT_EQ(stroke.GetSample(2).radius, 1.0f);
    EXPECT_EQ(stroke.GetSample(2).aspect, 1.0f);
    manager.EndStroke();

    struct Case {
        float squish, radius, expected;
    };
    for (const Case& c : {Case{0.2f, 2.0f, 0.5f}, Case{0.2f, 10.0f, 0.2f}, Case{1.5f, 0.5f, 1.5f}})
        EXPECT_EQ(LimitSquish(c.squish, c.radius), c.expected) << c.squish << " at " << c.radius;
}

TEST_F(StrokeTest, AHiddenOrLockedLayerRefusesTheStroke)
{
    ASSERT_TRUE(manager.CreateUndoQueue());
    for (int refusal = 0; refusal < 2; ++refusal) {
        if (refusal == 0)
            Stack().SetLayerVisible(LayerStack::kCurrent, false, 0);
        else
            Stack().SetLayerLocked(LayerStack::kCurrent, true);
        host.clearCalls();
        manager.BeginStroke();
        EXPECT_FALSE(manager.IsStrokeActive());
        manager.StrokeTo(20, 20, 4, 1, 1, 0);
        manager.EndStroke();
        EXPECT_EQ(manager.GetUndoDatabase()->GetCount(), 0);
        EXPECT_EQ(PaintedCount(Pixels()), 0);
        EXPECT_EQ(host.countCalls("viewStartRepaintTimer"), 0);
        EXPECT_EQ(host.countCalls("startTimer"), 0);
        Stack().SetLayerVisible(LayerStack::kCurrent, true, 0);
        Stack().SetLayerLocked(LayerStack::kCurrent, false);
    }
}

TEST_F(StrokeTest, ASecondBeginIsRefusedAndSettersWaitForTheEnd)
{
    manager.BeginStroke();
    ASSERT_TRUE(manager.IsStrokeActive());
    const Stroke* first = manager.GetStrokeState().stroke;
    manager.BeginStroke();
    EXPECT_EQ(manager.GetStrokeState().stroke, first);
    manager.SetPaintColor(kyColorRGBA(0.0f, 0.0f, 1.0f, 1.0f), true);
    manager.StrokeTo(10, 10, 4, 1, 1, 0);
    manager.StrokeTo(30, 10, 4, 1, 1, 0);
    manager.EndStroke();
    EXPECT_EQ(Pixel(20, 10), 0xff0000ffu);
}

TEST_F(StrokeTest, WithoutUndoTheStrokeRecordsNothingAndStillEndsTheEdit)
{
    ASSERT_TRUE(manager.CreateUndoQueue());
    manager.SetUndoSuspended(true);
    host.clearCalls();
    Paint({{10, 10}, {20, 10}});
    EXPECT_EQ(manager.GetUndoDatabase()->GetCount(), 0);
    EXPECT_NE(Pixel(15, 10), 0u);
    EXPECT_EQ(Calls({"startTimer"}), std::vector<std::string>{"startTimer(2030, 1)"});
}

// Small strokes never exceed the damage threshold: the view hears of them
// every fifth sample, counted across strokes.
TEST_F(StrokeTest, TheViewIsToldEveryFifthSampleAcrossStrokes)
{
    const int countdown = manager.GetViewUpdateCountdown();
    std::vector<int> notified;
    for (int stroke = 0; stroke < 3; ++stroke) {
        manager.BeginStroke();
        for (int sample = 0; sample < 3; ++sample) {
            host.clearCalls();
            manager.StrokeTo(float(10 + sample), 10.0f, 1.0f, 1.0f, 1.0f, 0.0f);
            if (host.countCalls("viewQuery20") > 0)
                notified.push_back(stroke * 3 + sample);
            EXPECT_EQ(host.countCalls("viewUpdate"), 0);
        }
        manager.EndStroke();
    }
    std::vector<int> expected;
    for (int i = countdown - 1; i < 9; i += 5)
        expected.push_back(i);
    EXPECT_EQ(notified, expected);
}

TEST_F(StrokeTest, MarkerBrushesSpaceTheirDabsCloserWhenSmall)
{
    StrokeParms marker;
    marker.markerBlend = 1;
    marker.interpolator = StrokeParms::kStraight;
    marker.spacing = 0.5f;
    manager.GetCurrentLayerStack()->GetCurrentPaintOps();
    manager.SetStrokeParms(marker);
    struct Case {
        float radius, factor;
    };
    for (const Case& c : {Case{8, 0.3f}, Case{10, 0.3833333f}, Case{20, 0.8f}, Case{40, 1.0f}, Case{4, 0.3f}}) {
        EXPECT_NEAR(manager.GetMarkerSizeFactor(c.radius), c.factor, 1e-6f) << c.radius;
        PaintParms paint = *manager.GetPaintParms();
        paint.maxRadius = c.radius;
        manager.SetPaintParms(paint, true);
        manager.BeginStroke();
        EXPECT_NEAR(GetStrokeJitter().spacingScale, 0.5 * c.factor, 1e-6) << c.radius;
        manager.EndStroke();
    }
}

// The compositing dither runs on across strokes; both strokes start it
// afresh so that their pixels can be compared.
TEST_F(StrokeTest, RecordedPenSamplesPaintAsTheSameStrokeToCalls)
{
    ASSERT_TRUE(manager.CreateUndoQueue());
    PaintParms paint = *manager.GetPaintParms();
    paint.minRadius = 1.0f;
    paint.maxRadius = 5.0f;
    paint.minOpacity = 0.2f;
    manager.SetPaintParms(paint, true);
    StrokeParms smoothed = *manager.GetStrokeParms();
    smoothed.interpolator = StrokeParms::kSmoothed;
    manager.SetStrokeParms(smoothed);
    const std::vector<StrokePointData> samples = {{8, 8, 0.0f}, {20, 14, 0.5f}, {40, 30, 1.0f}, {55, 20, 0.25f}};

    threadDither() = DitherState();
    manager.StrokeFromPointData(samples.data(), int(samples.size()), 1.0f, 0.0f);
    EXPECT_EQ(manager.GetStrokeParms()->interpolator, StrokeParms::kSmoothed);
    const std::vector<uint32_t> replayed = Pixels();
    EXPECT_GT(PaintedCount(replayed), 100);
    uint8_t redraw = 0;
    ASSERT_TRUE(static_cast<PntUndoQueue*>(manager.GetUndoDatabase())->Undo(&redraw));

    StrokeParms straight = smoothed;
    straight.interpolator = StrokeParms::kStraight;
    manager.SetStrokeParms(straight);
    threadDither() = DitherState();
    manager.BeginStroke();
    for (const StrokePointData& s : samples)
        manager.StrokeTo(s.x, s.y, 1.0f + 4.0f * s.pressure, 0.2f + 0.8f * s.pressure, 1.0f, 0.0f);
    manager.EndStroke();
    EXPECT_EQ(Pixels(), replayed);
}

// Smoothing trails the pen; ending the stroke finishes it at its last
// sample.
TEST_F(StrokeTest, ASmoothedStrokeIsFinishedAtItsLastSample)
{
    ApplyBrush(2.0f, StrokeParms::kSmoothed);
    std::vector<std::pair<float, float>> path;
    for (int x = 8; x <= 56; x += 8)
        path.push_back({float(x), 24.0f});
    Paint(path, 2.0f);
    EXPECT_NE(Pixel(8, 24), 0u);
    EXPECT_NE(Pixel(55, 24), 0u);
    EXPECT_NE(Pixel(56, 24), 0u);
    EXPECT_EQ(Pixel(60, 24), 0u);
}

TEST_F(StrokeTest, APathStrokeWithoutItsPathStillHasAWalk)
{
    for (int mode : {StrokeParms::kPath, StrokeParms::kSmoothedWithPath}) {
        ApplyBrush(4.0f, mode);
        manager.BeginStroke();
        ASSERT_NE(manager.GetStrokeState().renderer, nullptr) << mode;
        for (int i = 0; i < 12; ++i)
            manager.StrokeTo(float(8 + 4 * i), 24.0f, 4.0f, 1.0f, 1.0f, 0.0f);
        manager.EndStroke();
        EXPECT_EQ(Pixel(30, 24), 0xff0000ffu) << mode;
        Stack().ClearLayerContents(layer);
    }
}

TEST_F(StrokeTest, SymmetryConfinementKeepsTheStrokeInItsHalf)
{
    manager.SetSymmetryConfinement(true, true, false);
    // From the lower half (rows 0 .. 23 of 48) across the centre line.
    Paint({{20, 10}, {20, 20}, {20, 30}, {20, 40}});
    EXPECT_NE(Pixel(20, 15), 0u);
    EXPECT_EQ(Pixel(20, 35), 0u);
    EXPECT_EQ(manager.symmetryBounds[2], 0.0f);
    EXPECT_EQ(manager.symmetryBounds[3], 24.0f);

    // Without the master switch the bands are not applied.
    manager.SetSymmetryConfinement(false, true, false);
    Paint({{40, 10}, {40, 40}});
    EXPECT_NE(Pixel(40, 35), 0u);
}

TEST_F(StrokeTest, StrokeHooksFrameTheStrokeAndSeeItsDabs)
{
    static std::vector<int> events;
    static int dabs = 0;
    events.clear();
    dabs = 0;
    manager.SetStrokeHooks(
        true, [](uint8_t on) { events.push_back(on); }, [](uint8_t on) { events.push_back(10 + on); },
        [](int count, DabRecord*) { dabs += count; });
    Paint({{10, 10}, {40, 10}});
    EXPECT_EQ(events, (std::vector<int>{1, 11}));
    EXPECT_GT(dabs, 5);
    manager.SetStrokeHooks(false, nullptr, nullptr, nullptr);
}

TEST_F(StrokeTest, ASingleDabPaintsThroughTheProxy)
{
    host.clearCalls();
    EXPECT_TRUE(manager.StampOnce(20, 20, 0.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(manager.GetStamp()->GetRadius(), 1.0f);
    EXPECT_EQ(manager.stampOnceBusy, 0);
    EXPECT_TRUE(Stack().IsInProxy());
    EXPECT_NE(Pixel(20, 20), 0u);
    EXPECT_EQ(host.countCalls("viewQuery20"), 0);

    PaintParms smear = *manager.GetPaintParms();
    smear.smear = true;
    manager.SetPaintParms(smear, true);
    EXPECT_FALSE(manager.StampOnce(40, 30, 4.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Pixel(40, 30), 0u);
}

// Page memory refused from each allocation on in turn, with every page out
// of memory, over the corner where four pages meet: a dab that cannot be
// painted leaves every page of the layer as it was, tells the painter once
// that memory ran short and answers false; the first that goes through
// paints the whole dab without a word.
TEST_F(StrokeTest, ADabShortOfMemoryPaintsNothingAndSaysSo)
{
    ASSERT_TRUE(manager.CreateUndoQueue());
    // Pixels in each of the four pages.
    FillBoxWith(Image(), ilTile(-8, -8, 0, 16, 16, 1), 0xff00ff00u);
    const ilTile box(-16, -16, 0, 32, 32, 1);
    const std::vector<uint32_t> before = PixelsOf(Image(), box);
    // Every attempt rounds as the first did.
    const DitherState dither = threadDither();
    ASSERT_TRUE(manager.StampOnce(0, 0, 6.0f, 1.0f, 1.0f, 0.0f));
    const std::vector<uint32_t> whole = PixelsOf(Image(), box);
    ASSERT_NE(whole, before);
    const std::string told = "reportMessage(-1, -1, 16, There is not enough memory to paint the brush mark.\n)";
    int n = 0;
    for (; n < 200; ++n) {
        SCOPED_TRACE(n);
        // Each dab leaves the last one's proxy first, so starts from `before`.
        SwapAllPagesOut();
        host.clearCalls();
        threadDither() = dither;
        SmartPageMemoryFailAfter(n, 1 << 30);
        const bool painted = manager.StampOnce(0, 0, 6.0f, 1.0f, 1.0f, 0.0f);
        SmartPageMemoryFailAfter(0, 0);
        if (painted) {
            EXPECT_TRUE(Calls({"reportMessage"}).empty());
            EXPECT_EQ(PixelsOf(Image(), box), whole);
            break;
        }
        EXPECT_EQ(Calls({"reportMessage"}), std::vector<std::string>{told});
        EXPECT_EQ(PixelsOf(Image(), box), before);
        if (HasFailure())
            return;
    }
    EXPECT_GT(n, 1);
}

// A stroke of dabs spaced apart along the edge between two page rows, its
// first dab over the corner of four pages, painted with undo on and page
// memory refused from each allocation on in turn (every page out of
// memory): the stroke stops at the dab that cannot be painted, every dab
// before it is whole and it and every later dab left nothing; the painter
// is told once that memory ran short, and undo takes back what was drawn.
// The stroke that goes through draws every dab without a word.
TEST_F(StrokeTest, AStrokeShortOfMemoryStopsAtAWholeDab)
{
    ASSERT_TRUE(manager.CreateUndoQueue());
    StrokeParms stroke;
    stroke.interpolator = StrokeParms::kStraight;
    stroke.maxRadius = 6.0f;
    stroke.spacing = 10.0f;  // dabs some pixels apart
    PaintParms paint;
    paint.color = kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f);
    paint.minRadius = paint.maxRadius = 6.0f;
    paint.minOpacity = paint.maxOpacity = 1.0f;
    ASSERT_EQ(manager.ApplyBrushParms(stroke, paint), 0);
    FillBoxWith(Image(), ilTile(-16, -16, 0, 96, 32, 1), 0xff00ff00u);
    const ilTile box(-16, -16, 0, 96, 32, 1);
    const std::vector<uint32_t> before = PixelsOf(Image(), box);
    // Every stroke rounds as the first did.
    const DitherState dither = threadDither();
    const auto paintStroke = [&] {
        threadDither() = dither;
        Paint({{1, 0}, {62, 0}}, 6.0f);
    };

    // Where each dab goes: a changed pixel belongs to the dab nearest along
    // the stroke.
    static std::vector<float> dabX;
    dabX.clear();
    manager.SetStrokeHooks(true, nullptr, nullptr, [](int count, DabRecord* dabs) {
        for (int i = 0; i < count; ++i)
            dabX.push_back(dabs[i].x);
    });
    paintStroke();
    manager.SetStrokeHooks(false, nullptr, nullptr, nullptr);
    const std::vector<uint32_t> full = PixelsOf(Image(), box);
    ASSERT_GE(dabX.size(), 3u);
    std::vector<int> owner(full.size(), -1);
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == before[i])
            continue;
        const float x = float(box.x + int(i % size_t(box.nx)));
        size_t nearest = 0;
        for (size_t k = 1; k < dabX.size(); ++k)
            if (std::fabs(dabX[k] - x) < std::fabs(dabX[nearest] - x))
                nearest = k;
        owner[i] = int(nearest);
    }
    ASSERT_TRUE(Undo());
    ASSERT_EQ(PixelsOf(Image(), box), before);

    const std::string told = "reportMessage(-1, -1, 16, There is not enough memory to paint the stroke.\n)";
    // Refused from the n-th allocation on, or only the n-th and the next (a
    // single refusal is met by the second road a dab may take): a stroke
    // that went on past a refused dab would draw the later ones.
    for (const int failures : {1 << 30, 2}) {
        int refused = 0, n = 0;
        for (; n < 60; ++n) {
            SCOPED_TRACE(testing::Message() << n << " of " << failures);
            SwapAllPagesOut();
            host.clearCalls();
            SmartPageMemoryFailAfter(n, failures);
            paintStroke();
            SmartPageMemoryFailAfter(0, 0);
            const std::vector<uint32_t> after = PixelsOf(Image(), box);
            const bool whole = after == full;
            if (whole) {
                EXPECT_TRUE(Calls({"reportMessage"}).empty());
            } else {
                ++refused;
                EXPECT_EQ(Calls({"reportMessage"}), std::vector<std::string>{told});
                // Per dab: how many of its pixels are as after the full
                // stroke, and how many as before it.
                std::vector<int> asFull(dabX.size(), 0), asBefore(dabX.size(), 0), size(dabX.size(), 0);
                for (size_t i = 0; i < after.size(); ++i) {
                    if (owner[i] < 0) {
                        ASSERT_EQ(after[i], before[i]) << "pixel " << i << " beside every dab";
                        continue;
                    }
                    ++size[size_t(owner[i])];
                    asFull[size_t(owner[i])] += after[i] == full[i];
                    asBefore[size_t(owner[i])] += after[i] == before[i];
                }
                size_t drawn = 0;
                while (drawn < dabX.size() && asFull[drawn] == size[drawn])
                    ++drawn;
                for (size_t k = drawn; k < dabX.size(); ++k)
                    EXPECT_EQ(asBefore[k], size[k])
                        << "dab " << k << " of " << dabX.size() << ", " << drawn << " whole";
            }
            if (manager.GetUndoDatabase()->GetCount() > 0) {
                ASSERT_TRUE(Undo());
            }
            EXPECT_EQ(PixelsOf(Image(), box), before);
            if (HasFailure())
                return;
            if (whole && failures > 1)
                break;
        }
        EXPECT_GT(refused, 2);
        if (failures > 2) {
            EXPECT_LT(n, 60);
        }
    }
}

TEST_F(StrokeTest, FeedbackStrokesReportTheirDabs)
{
    static int reported = 0;
    static float largestRadius = 0;
    reported = 0;
    const DabCallback callback = [](float, float, float radius, float, float, float) {
        ++reported;
        largestRadius = radius > largestRadius ? radius : largestRadius;
        return 0;
    };
    ASSERT_GE(manager.BeginFeedbackStroke(callback), 0);
    EXPECT_EQ(manager.BeginFeedbackStroke(callback), -1);
    manager.BeginStroke();  // refused while the feedback stroke is open
    manager.StrokeTo(30, 30, 4, 1, 1, 0);
    manager.EndStroke();  // neither touches the feedback stroke
    EXPECT_TRUE(manager.GetStrokeState().feedbackOpen);
    EXPECT_EQ(manager.GetStrokeState().stroke->GetCount(), 0);
    manager.FeedbackStrokeTo(10, 10, 0.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(manager.GetStrokeState().stroke->GetSample(0).radius, 1.0f);
    for (int i = 1; i < 10; ++i)
        manager.FeedbackStrokeTo(float(10 + 4 * i), 10, 3.0f, 1.0f, 1.0f, 0.0f);
    manager.EndFeedbackStroke();
    EXPECT_FALSE(manager.IsStrokeActive());
    EXPECT_FALSE(manager.GetStrokeState().feedbackOpen);
    EXPECT_GT(reported, 5);
    EXPECT_EQ(PaintedCount(Pixels()), 0);
}

TEST_F(StrokeTest, AViewBoxBecomesDamageOfThePicture)
{
    Stack().ResetPaintDamage();
    manager.ExpandDirtyToView(10, 12, 5, 6, 1, PaintManager::kCurrentStack);
    const ilTile& box = Stack().GetDamageBox();
    EXPECT_EQ((std::vector<int>{box.x, box.y, box.nx, box.ny}), (std::vector<int>{10, 12, 5, 6}));
    manager.ExpandDirtyToView(10, 12, 5, 6, 1, 9);  // no such stack
}

TEST_F(StrokeTest, ALayerPatchNeedsAStack)
{
    FillBoxWith(Image(), ilTile(0, 0, 0, 64, 48, 1), 0xff00ff00u);
    ilImageRef patch;
    manager.CopyLayerPatch(patch, 20, 20, 8, 0, 1.0f, PaintManager::kCurrentStack);
    ASSERT_TRUE(patch);
    EXPECT_EQ(PixelAt(patch.get(), 4, 4), 0xff00ff00u);
    manager.CopyLayerPatch(patch, 20, 20, 8, 0, 1.0f, 7);
    EXPECT_FALSE(patch);
}

}  // namespace
}  // namespace paintcore

namespace paintcore {
namespace {

TEST_F(StrokeTest, APenDownCancelsThePendingPaletteRefresh)
{
    Paint({{10, 10}, {20, 10}});
    const int timer = manager.GetDeferredRedrawTimer();
    ASSERT_NE(timer, -1);
    manager.SetUndoSuspended(true);  // an undo record ends an edit of its own
    host.clearCalls();
    manager.BeginStroke();
    EXPECT_EQ(Calls({"stopTimer", "startTimer"}), std::vector<std::string>{"stopTimer(" + std::to_string(timer) + ")"});
    EXPECT_EQ(manager.GetDeferredRedrawTimer(), -1);
    manager.EndStroke();
    EXPECT_NE(manager.GetDeferredRedrawTimer(), -1);
}

// A clone brush paints from another layer, shifted by the clone offset.
TEST_F(StrokeTest, ACloneBrushPaintsFromItsSourceLayer)
{
    const int source = layer;
    FillBoxWith(Image(), ilTile(0, 0, 0, 64, 48, 1), 0xff00ff00u);
    layer = AddLayer();
    PaintParms clone = *manager.GetPaintParms();
    clone.flagA = true;
    clone.index = source;
    clone.valueA = 2.4f;
    clone.valueB = -1.6f;
    manager.SetPaintParms(clone, true);
    manager.BeginStroke();
    EXPECT_EQ(manager.GetStamp()->GetFlags(), 2);
    int32_t x = 0, y = 0;
    manager.GetStamp()->GetOffset(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, -1);
    manager.StrokeTo(20, 20, 4, 1, 1, 0);
    manager.StrokeTo(40, 20, 4, 1, 1, 0);
    manager.EndStroke();
    EXPECT_EQ(Pixel(30, 20), 0xff00ff00u);
    EXPECT_EQ(Pixel(30, 40), 0u);
}

}  // namespace
}  // namespace paintcore
