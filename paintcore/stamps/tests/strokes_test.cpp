#include "foundation/maths/classic_random.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/stamps/flt_interpolate_2d.h"
#include "paintcore/stamps/smooth_interpolate_2d.h"
#include "paintcore/stamps/stroke_jitter.h"
#include "paintcore/stamps/timer_stamp_stroke_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace paintcore;

namespace {

// Pulls every dab the stroke produces and records it with the stamp's values.
struct DabCollector : PaintOps {
    struct Dab {
        float x, y, radius, opacity, rotation;
    };
    std::vector<Dab> dabs;
    std::vector<Dab> dwell;
    Stamp* stamp = nullptr;
    int begins = 0, ends = 0;
    // What the dwell dabs and the stroke's start and end answer.
    int dwellStatus = 0, beginStatus = 0, endStatus = 0;

    int set_stamp(StampView* s, DabCallback) override
    {
        stamp = dynamic_cast<Stamp*>(s);
        return 1;
    }
    int draw_stroke(PointStream* points, int) override
    {
        float x, y;
        while (points->NextPoint(x, y))
            dabs.push_back({x, y, stamp->GetRadius(), stamp->GetOpacity(), stamp->GetRotation()});
        return 0;
    }
    int draw_stamps(const float* p, int count, int) override
    {
        for (int i = 0; i < count; ++i)
            dwell.push_back({p[2 * i], p[2 * i + 1], 0, 0, 0});
        return dwellStatus;
    }
    int begin_stroke() override { return ++begins, beginStatus; }
    int end_stroke() override { return ++ends, endStatus; }
};

struct Strokes : testing::Test {
    DabCollector ops;
    Stamp* stamp = new Stamp;
    Interpolate2D* walk = new FltInterpolate2D(true);
    Stroke stroke;

    Strokes()
    {
        stamp->Ref();
        walk->Ref();
        SetStampJitter(0, 0, 0, 0, 0);
        GetStrokeJitter().smearFollow = 0;
        kyRandom::ClassicRandomSeed(1);
    }
    ~Strokes() override
    {
        walk->Unref();
        stamp->Unref();
        SetStampJitter(0, 0, 0, 0, 0);
        GetStrokeJitter().spacingScale = 1.0;
    }
};

TEST(StrokeRecord, SamplesKindsAndIgnoredValues)
{
    Stroke stroke;
    EXPECT_EQ(stroke.Capacity(), 511);
    stroke.MarkEnd();  // nothing to mark
    stroke.MarkStart();
    EXPECT_EQ(stroke.AddPoint(1, 2, 3, 0.5f, 1, 10), 1);
    stroke.ignoreOpacity = false;
    stroke.AddPoint(4, 5, 6, 0.25f, 1, 20);
    stroke.MarkEnd();
    ASSERT_EQ(stroke.GetCount(), 2);
    const StrokeSample& first = stroke.GetSample(0);
    EXPECT_EQ(first.GetKind(), kFirstSample);
    EXPECT_EQ(first.present, 0);
    float v = -1;
    EXPECT_FALSE(first.GetRadius(v));
    EXPECT_EQ(v, -1.0f);
    const StrokeSample& last = stroke.GetSample(1);
    EXPECT_EQ(last.GetKind(), kLastSample);
    ASSERT_TRUE(last.GetOpacity(v));
    EXPECT_EQ(v, 0.25f);
    EXPECT_EQ(last.x, 4.0f);
}

TEST(StrokeRecordDeath, IndexOutsideTheSamplesEndsTheProgram)
{
    Stroke stroke;
    stroke.AddPoint(0, 0, 0, 0, 0, 0);
    EXPECT_DEATH(stroke.GetSample(1), "");
}

TEST_F(Strokes, SpacingFollowsRadiusAndAspect)
{
    StampStrokeImpl impl(&stroke, &ops, stamp, walk, 1.0);
    struct Case {
        float radius, aspect, spacing, tolerance;
    };
    const Case cases[] = {
        {1.0f, 1, 0.39375f, 1e-6f}, {0.5f, 1, 0.39375f, 1e-6f}, {4, 1, 1.36f, 0.01f},
        {50, 1, 15, 1e-5f},         {20, 1, 6, 1e-5f},          {40, 0.5f, 3.70f, 0.01f},
    };
    for (const Case& c : cases) {
        stamp->SetSize(c.radius);
        stamp->SetAspect(c.aspect);
        impl.ComputeSpacing(*stamp);
        EXPECT_NEAR(impl.GetSpacing(), c.spacing, c.tolerance) << c.radius << " " << c.aspect;
    }
}

TEST_F(Strokes, SpacingJitterStaysWithinHalfAndAboveTheFloor)
{
    stamp->SetSize(20);
    StampStrokeImpl impl(&stroke, &ops, stamp, walk, 1.0);
    SetStampJitter(0.5f, 0, 0, 0, 0);
    for (int i = 0; i < 500; ++i) {
        const float before = impl.GetSpacing();
        impl.ComputeSpacing(*stamp);
        EXPECT_EQ(impl.GetSpacing(), before);  // kept while jitter is on
    }
    float low = 100, high = 0;
    for (int i = 0; i < 2000; ++i) {
        StampStrokeImpl fresh(&stroke, &ops, stamp, walk, 1.0);
        low = std::min(low, fresh.GetSpacing());
        high = std::max(high, fresh.GetSpacing());
    }
    EXPECT_GE(low, 3.0f - 1e-4f);
    EXPECT_LE(high, 9.0f + 1e-3f);
    EXPECT_LT(low, 3.5f);
    EXPECT_GT(high, 8.5f);
    stamp->SetSize(0.1f);
    for (int i = 0; i < 200; ++i) {
        StampStrokeImpl tiny(&stroke, &ops, stamp, walk, 0.1);
        EXPECT_GE(tiny.GetSpacing(), 0.125f);
    }
}

TEST_F(Strokes, FirstSampleOnlyPrimesThenDabsFollowTheSpacing)
{
    stamp->SetSize(20);
    StampStrokeImpl impl(&stroke, &ops, stamp, walk, 1.0);
    stroke.MarkStart();
    stroke.AddPoint(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(impl.Process(), 0);
    EXPECT_TRUE(ops.dabs.empty());
    EXPECT_EQ(ops.begins, 1);
    stroke.AddPoint(10, 0, 0, 0, 0, 0);
    stroke.MarkEnd();
    EXPECT_EQ(impl.Process(), 0);
    ASSERT_EQ(ops.dabs.size(), 2u);
    EXPECT_EQ(ops.dabs[0].x, 0.0f);
    EXPECT_EQ(ops.dabs[1].x, 6.0f);
    EXPECT_EQ(ops.ends, 1);
    EXPECT_EQ(impl.GetNext(), 2);
}

// The paint core's pen-up marks the end on a sample that was drawn already;
// a smoothed stroke reaches its last sample either way, and its last dabs
// carry the last sample's radius.
TEST_F(Strokes, ASmoothedStrokeReachesItsLastSampleHoweverItsEndIsMarked)
{
    for (bool markedBeforeDrawing : {true, false}) {
        ops.dabs.clear();
        Stroke s;
        s.ignoreRadius = false;
        StampStrokeImpl impl(&s, &ops, stamp, new SmoothInterpolate2D(0.9f, 0.921f, 6), 1.0);
        s.MarkStart();
        for (int x = 0; x < 100; x += 10) {
            s.AddPoint(float(x), 0, 2, 0, 0, 0);
            impl.Process();
        }
        s.AddPoint(100, 0, 4, 0, 0, 0);
        if (markedBeforeDrawing) {
            s.MarkEnd();
            impl.Process();
        } else {
            impl.Process();
            ASSERT_FALSE(ops.dabs.empty());
            EXPECT_LT(ops.dabs.back().x, 95.0f);
            s.MarkEnd();
            impl.Process();
        }
        ASSERT_FALSE(ops.dabs.empty()) << markedBeforeDrawing;
        EXPECT_GT(ops.dabs.back().x, 100.0f - impl.GetSpacing()) << markedBeforeDrawing;
        EXPECT_LE(ops.dabs.back().x, 100.0f) << markedBeforeDrawing;
        EXPECT_EQ(ops.dabs.back().radius, 4.0f) << markedBeforeDrawing;
        const size_t count = ops.dabs.size();
        impl.Process();
        EXPECT_EQ(ops.dabs.size(), count) << markedBeforeDrawing;
    }
}

TEST_F(Strokes, RampsRadiusAndKeepsIgnoredOpacity)
{
    stamp->SetSize(10);
    stamp->SetOpacity(0.4f);
    const float opacity = stamp->GetOpacity();
    stroke.ignoreRadius = false;
    StampStrokeImpl impl(&stroke, &ops, stamp, walk, 1.0);
    stroke.AddPoint(0, 0, 10, 1.0f, 1, 0);
    stroke.AddPoint(40, 0, 20, 1.0f, 1, 0);
    impl.Process();
    ASSERT_GE(ops.dabs.size(), 3u);
    for (size_t i = 1; i < ops.dabs.size(); ++i) {
        EXPECT_NEAR(ops.dabs[i].radius, 10 + 10 * ops.dabs[i].x / 40, 0.2f);
        EXPECT_GE(ops.dabs[i].radius, ops.dabs[i - 1].radius);
        EXPECT_EQ(ops.dabs[i].opacity, opacity);
        // Spacing is taken from the previous dab's radius.
        const float gap = ops.dabs[i].x - ops.dabs[i - 1].x;
        EXPECT_GT(gap, 2.5f);
    }
}

TEST_F(Strokes, RotateAlongTheStroke)
{
    SetStampJitter(0, 0, 0, 0, 1);
    stamp->SetRotation(10);
    struct Case {
        float toX, toY;
        float rotation;
    };
    for (const Case& c : {Case{20, 0, 280}, Case{0, 20, 370}}) {
        ops.dabs.clear();
        Interpolate2D* fresh = new FltInterpolate2D(true);
        Stroke s;
        {
            StampStrokeImpl impl(&s, &ops, stamp, fresh, 1.0);
            s.AddPoint(0, 0, 0, 0, 0, 0);
            s.AddPoint(c.toX, c.toY, 0, 0, 0, 0);
            impl.Process();
        }
        ASSERT_GE(ops.dabs.size(), 2u);
        for (size_t i = 1; i < ops.dabs.size(); ++i) {
            EXPECT_NEAR(ops.dabs[i].rotation, c.rotation, 1e-3f);
            EXPECT_EQ(std::fmod(ops.dabs[i].rotation - 10.0f, 3.0f), 0.0f);
        }
        // The stamp keeps the sample rotation after the stroke.
        EXPECT_EQ(stamp->GetRotation(), 10.0f);
    }
}

TEST_F(Strokes, RotationJitterDrawsAreFarApart)
{
    int previous = JitterRandom();
    for (int i = 0; i < 1000; ++i) {
        const int r = JitterRandom();
        ASSERT_GE(std::abs(r - previous), 8191);
        ASSERT_LE(r, 32767);
        previous = r;
    }
}

TEST_F(Strokes, OpacityAndRadiusJitterOnlyLower)
{
    SetStampJitter(0, 0, 10, 20, 0);
    stamp->SetSize(10);
    stamp->SetOpacity(0.8f);
    StampStrokeImpl impl(&stroke, &ops, stamp, walk, 1.0);
    stroke.AddPoint(0, 0, 0, 0, 0, 0);
    stroke.AddPoint(60, 0, 0, 0, 0, 0);
    impl.Process();
    ASSERT_GT(ops.dabs.size(), 3u);
    bool lowered = false;
    for (const auto& d : ops.dabs) {
        EXPECT_LE(d.opacity, 0.8f + 1e-6f);
        EXPECT_GE(d.opacity, 0.4f - 1e-3f);
        EXPECT_LE(d.radius, 10.0f + 0.1f);
        lowered = lowered || d.opacity < 0.79f;
    }
    EXPECT_TRUE(lowered);
}

std::vector<int> recorderCalls;
void Recorder(int count, DabRecord*) { recorderCalls.push_back(count); }

// What the ops answer as a stroke starts or ends (a masked stroke keeps
// and applies its region there) is what processing that sample answers.
TEST_F(Strokes, TheOpsAnswerAtTheStartAndEndIsTheSamplesAnswer)
{
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "start" : "end");
        Stroke samples;
        ops.beginStatus = atStart ? int(ilNoMemory) : 0;
        ops.endStatus = atStart ? 0 : int(ilNoMemory);
        StampStrokeImpl impl(&samples, &ops, stamp, new FltInterpolate2D(true), 1.0);
        samples.MarkStart();
        samples.AddPoint(10, 10, 0, 0, 0, 0);
        EXPECT_EQ(impl.Process(), atStart ? int(ilNoMemory) : 0);
        samples.AddPoint(30, 10, 0, 0, 0, 0);
        samples.MarkEnd();
        EXPECT_EQ(impl.Process(), atStart ? 0 : int(ilNoMemory));
    }
}

TEST_F(Strokes, DabRecorderGetsBatches)
{
    recorderCalls.clear();
    stamp->SetSize(1);
    {
        StampStrokeImpl impl(&stroke, &ops, stamp, walk, 1.0);
        impl.SetDabRecorder(Recorder);
        // Spacing 0.39375 at radius 1: 4097 dabs from 0 to 4096 spacings.
        stroke.AddPoint(0, 0, 0, 0, 0, 0);
        stroke.AddPoint(4096.5f * impl.GetSpacing(), 0, 0, 0, 0, 0);
        impl.Process();
        ASSERT_EQ(ops.dabs.size(), 4097u);
        EXPECT_EQ(recorderCalls, std::vector<int>{4096});
    }
    EXPECT_EQ(recorderCalls, (std::vector<int>{4096, 1}));
}

// Timers on a clock the test advances by hand.
struct ManualTimers : StrokeTimerHost {
    struct Timer {
        int handle, interval, due;
        Callback callback;
        void* context;
    };
    std::vector<Timer> timers;
    int now = 0, nextHandle = 1;
    bool refuse = false;
    std::vector<int> stopped;

    int StartTimer(int interval, Callback callback, void* context) override
    {
        if (refuse)
            return -1;
        timers.push_back({nextHandle, interval, now + interval, callback, context});
        return nextHandle++;
    }
    void StopTimer(int handle) override
    {
        stopped.push_back(handle);
        for (size_t i = 0; i < timers.size(); ++i)
            if (timers[i].handle == handle)
                timers.erase(timers.begin() + static_cast<long>(i));
    }
    void AdvanceTo(int time)
    {
        for (; now < time;) {
            ++now;
            for (size_t i = 0; i < timers.size(); ++i) {
                if (timers[i].due != now)
                    continue;
                timers[i].due += timers[i].interval;
                Timer fired = timers[i];
                fired.callback(fired.context);
            }
        }
    }
};

struct Dwell : Strokes {
    ManualTimers clock;
    Dwell() { SetStrokeTimerHost(&clock); }
    ~Dwell() override { SetStrokeTimerHost(nullptr); }
};

TEST_F(Dwell, DabsWhileThePenRests)
{
    stamp->SetSize(5);
    TimerStampStrokeImpl impl(&stroke, &ops, stamp, walk, 1.0);
    stroke.AddPoint(20, 30, 0, 0, 0, 0);
    impl.Process();
    clock.AdvanceTo(49);
    EXPECT_TRUE(ops.dwell.empty());
    clock.AdvanceTo(50);
    ASSERT_EQ(ops.dwell.size(), 1u);
    // The still timer fires again at 80 and restarts the repeat timer.
    clock.AdvanceTo(80);
    EXPECT_EQ(ops.dwell.size(), 3u);
    for (const auto& d : ops.dwell) {
        EXPECT_GE(std::fabs(d.x - 20), 1.0f);
        EXPECT_GE(std::fabs(d.y - 30), 1.0f);
        EXPECT_LT(std::fabs(d.x - 20), 2.0f);
    }
    // A move within a pixel leaves the timers alone.
    const int still = impl.GetStillTimer();
    stroke.AddPoint(20.5f, 30.5f, 0, 0, 0, 0);
    impl.Process();
    EXPECT_EQ(impl.GetStillTimer(), still);
    EXPECT_NE(impl.GetRepeatTimer(), 0);
    // A larger move stops the dabbing until the pen rests again.
    stroke.AddPoint(40, 30, 0, 0, 0, 0);
    impl.Process();
    EXPECT_EQ(impl.GetRepeatTimer(), 0);
    const size_t before = ops.dwell.size();
    clock.AdvanceTo(clock.now + 49);
    EXPECT_EQ(ops.dwell.size(), before);
}

TEST_F(Dwell, RefusedTimerLeavesDwellOff)
{
    clock.refuse = true;
    {
        TimerStampStrokeImpl impl(&stroke, &ops, stamp, walk, 1.0);
        stroke.AddPoint(20, 30, 0, 0, 0, 0);
        impl.Process();
        EXPECT_EQ(impl.GetStillTimer(), 0);
        clock.AdvanceTo(200);
        EXPECT_TRUE(ops.dwell.empty());
    }
    EXPECT_TRUE(clock.stopped.empty());
}

// A dwell dab that cannot be drawn stops the dabbing; the next call to
// process answers its status and starts no timer again.
TEST_F(Dwell, ADwellDabThatCannotBeDrawnStopsAndIsTheNextAnswer)
{
    TimerStampStrokeImpl impl(&stroke, &ops, stamp, walk, 1.0);
    stroke.AddPoint(20, 30, 0, 0, 0, 0);
    ASSERT_EQ(impl.Process(), 0);
    ops.dwellStatus = ilNoMemory;
    clock.AdvanceTo(200);
    EXPECT_EQ(ops.dwell.size(), 1u);
    EXPECT_TRUE(clock.timers.empty());
    stroke.AddPoint(40, 30, 0, 0, 0, 0);
    EXPECT_EQ(impl.Process(), int(ilNoMemory));
    EXPECT_TRUE(clock.timers.empty());
}

TEST_F(Dwell, DestructionStopsBothTimers)
{
    {
        TimerStampStrokeImpl impl(&stroke, &ops, stamp, walk, 1.0);
        stroke.AddPoint(20, 30, 0, 0, 0, 0);
        impl.Process();
        clock.AdvanceTo(45);
    }
    EXPECT_TRUE(clock.timers.empty());
    EXPECT_EQ(clock.stopped.size(), 2u);
}

}  // namespace
