#include "paintcore/manager/stroke_values.h"
#include "paintcore/manager/tests/stroke_fixture.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/ops/dither.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stroke.h"
#include "paintcore/stamps/stroke_jitter.h"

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
// of memory: a dab that cannot be painted tells the painter once and answers
// false; the first that goes through paints without a word.
TEST_F(StrokeTest, ASingleDabShortOfMemoryTellsOnce)
{
    // Over the corner where four pages meet, on pixels in each of them.
    FillBoxWith(Image(), ilTile(-8, -8, 0, 16, 16, 1), 0xff00ff00u);
    const std::string told = "reportMessage(-1, -1, 16, The brush mark could not be painted.\n)";
    int n = 0;
    for (; n < 200; ++n) {
        SCOPED_TRACE(n);
        SwapAllPagesOut();
        host.clearCalls();
        SmartPageMemoryFailAfter(n, 1 << 30);
        const bool painted = manager.StampOnce(0, 0, 6.0f, 1.0f, 1.0f, 0.0f);
        SmartPageMemoryFailAfter(0, 0);
        if (painted) {
            EXPECT_TRUE(Calls({"reportMessage"}).empty());
            EXPECT_NE(Pixel(0, 0), 0xff00ff00u);
            break;
        }
        EXPECT_EQ(Calls({"reportMessage"}), std::vector<std::string>{told});
        if (HasFailure())
            return;
    }
    EXPECT_GT(n, 0);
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
