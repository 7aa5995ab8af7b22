// The brush action: the events a stroke and a hover become, the fixed-point
// forms they restore, the replay of a recording at its pace, pixel for pixel
// as painted live, and the recording file as outside readers see it.
#include "tools/brush/tests/brush_fixture.h"

#include "brushes/library/brush_library.h"
#include "foundation/files/tests/file_test_support.h"
#include "paintcore/testing/view_placement.h"
#include "services/actions/action_registry.h"
#include "services/recording/action_recording_io.h"
#include "tools/brush/brush_selection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace brush_test;

namespace {

std::string temporaryPath(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

class BrushRecording : public BrushFixture {
protected:
    // The event type names of the action's events, one letter each:
    // D down, d delta, P point, U up, V preview point, v preview delta.
    static std::string kinds(const kyAction& action)
    {
        std::string text;
        for (const kyActionEvent* e : action.events) {
            switch (e->typeId()) {
            case kStrokeDownEventId:
                text += 'D';
                break;
            case kStrokeDeltaEventId:
                text += 'd';
                break;
            case kStrokePointEventId:
                text += 'P';
                break;
            case kStrokeUpEventId:
                text += 'U';
                break;
            case kPreviewPointEventId:
                text += 'V';
                break;
            case kPreviewDeltaEventId:
                text += 'v';
                break;
            default:
                text += '?';
            }
        }
        return text;
    }
    void stroke(float y, int steps, float pressure = 1.0f)
    {
        press(20, y);
        for (int i = 1; i <= steps; ++i) {
            clock.advanceMilliseconds(20);
            drag(20.0f + 8.0f * float(i), y + float(i % 3), pressure);
        }
        release(20.0f + 8.0f * float(steps), y);
    }
};

TEST_F(BrushRecording, MovesThatFitAreDeltasAndAJumpIsAPoint)
{
    ZnBrushAction* action = brush->recorder();
    ASSERT_NE(action, nullptr);
    hoverAt(10, 10);
    hoverAt(12, 11);
    hoverAt(190, 190);  // beyond 127 pixels
    hoverAt(191, 190);
    press(20, 20);
    drag(30, 20);
    drag(40, 25);
    drag(40, 190);  // 165 pixels down the canvas
    drag(45, 190);
    release(45, 190);
    hoverAt(50, 180);
    hoverAt(52, 181);
    EXPECT_EQ(kinds(*action), "VvVvDddPdUVv");
}

TEST_F(BrushRecording, PressureIsKeptAsAFractionOf65535)
{
    struct Case {
        float pressure;
        std::int64_t kept;
    };
    for (const Case& c : {Case{1.0f, 65535}, Case{0.5f, 32767}, Case{0.0f, 0}}) {
        press(20, 20);
        drag(30, 20, c.pressure);
        EXPECT_EQ(brush->recorder()->lastPoint().pressure, c.kept) << c.pressure;
        release(30, 20);
    }
}

// Each stroke painted live and played back from the recording leaves the
// layer byte for byte the same, whatever the brush.
TEST_F(BrushRecording, AReplayPaintsExactlyWhatWasPaintedLive)
{
    for (const int type : {PencilMedia, MarkerMedia, EraserMedia, SmudgeMedia}) {
        clearLayer();
        kyActionManager& actions = kyActionManager::instance();
        actions.startRecording();
        // A first stroke with a pencil gives the others something to act on.
        selectBrush(commandOfType(PencilMedia));
        brush->color = kyColorRGBA(0.1f, 0.3f, 0.7f, 1.0f);
        stroke(60, 12);
        const int command = commandOfType(type);
        ASSERT_GE(command, 0) << type;
        selectBrush(command);
        brush->color = kyColorRGBA(0.8f, 0.2f, 0.1f, 1.0f);
        stroke(62, 15, 0.8f);
        actions.stopRecording();
        const std::vector<std::uint32_t> live = layerPixels();
        ASSERT_NE(live, std::vector<std::uint32_t>(live.size(), 0xFFFFFFFFu)) << type;

        clearLayer();
        // Another brush and colour in use: the recording brings its own.
        selectBrush(commandOfType(AirbrushMedia));
        brush->color = kyColorRGBA(0, 1, 0, 1);
        kyActionPlaybackResult result;
        ASSERT_TRUE(actions.play(result));
        const std::vector<std::uint32_t> played = layerPixels();
        int differing = 0;
        for (std::size_t i = 0; i < live.size(); ++i)
            differing += played[i] != live[i];
        EXPECT_EQ(differing, 0) << "brush type " << type;
        actions.clearRecording();
    }
}

TEST_F(BrushRecording, PlaybackSpeedScalesTheRecordedPace)
{
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    press(20, 20);
    for (int i = 1; i <= 20; ++i) {
        clock.advanceMilliseconds(100);
        drag(20.0f + float(i), 20, 0.5f);
    }
    release(40, 20);
    actions.stopRecording();
    actions.setPlaybackSpeed(4.0f);
    const kyOS::ClockNanoseconds start = kyOS::clockNow();
    kyActionPlaybackResult result;
    ASSERT_TRUE(actions.play(result));
    EXPECT_NEAR(double(kyOS::clockNow() - start) / 1e9, 0.5, 0.01);
    actions.setPlaybackSpeed(1.0f);
}

// The recording file: well-formed XML whose samples a script re-derives from
// the stroke-down position and the sum of the deltas, as the tool got them.
TEST_F(BrushRecording, ARecordingFileGivesBackTheSamplesFed)
{
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    press(20, 30);
    const float xs[] = {25, 33.5f, 200 - 30, 180};  // one jump beyond a delta
    for (float x : xs) {
        clock.advanceMilliseconds(15);
        drag(x, 30 + x / 10, 0.75f);
    }
    release(180, 48);
    actions.stopRecording();
    const std::string xml = temporaryPath("strokes.xml");
    ASSERT_TRUE(kyActionRecordingIO::instance().saveRecording(kyString::IString(xml.c_str())));
    EXPECT_EQ(commandOutput("xmllint --noout '" + xml + "' 2>&1"), "");
    std::string expected = "down 20.0000 30.0000\n";
    for (float x : xs) {
        char line[64];
        std::snprintf(line, sizeof line, "%.4f %.4f %.6f\n", double(int(x * 256) / 256.0),
                      double(int((30 + x / 10) * 256) / 256.0), 49151.0 / 65535.0);
        expected += line;
    }
    expected += "up\n";
    EXPECT_EQ(commandOutput("/usr/bin/python3 '" QM_TOOLS_BRUSH_TESTS "/rederive_samples.py' '" + xml + "'"), expected);

    const std::string zip = temporaryPath("strokes.zip");
    ASSERT_TRUE(kyActionRecordingIO::instance().saveRecording(kyString::IString(zip.c_str())));
    EXPECT_EQ(commandOutput("/usr/bin/python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                            "print(z.testzip(), len(z.namelist()) > 0)\" '" +
                            zip + "'"),
              "None True\n");
}

// A stroke after an eraser stroke records the brush colour it paints with,
// not the transparent colour the eraser left in the paint core.
TEST_F(BrushRecording, AStrokeDownKeepsTheBrushColour)
{
    brush->color = kyColorRGBA(0.3f, 0.2f, 0.1f, 1.0f);
    applyBrushParameters(*typeBaseBrushParameters(EraserMedia));
    stroke(40, 6);
    applyBrushParameters(*typeBaseBrushParameters(PencilMedia));
    press(30, 90);
    const kyActionEvent* last = nullptr;
    for (const kyActionEvent* e : brush->recorder()->events)
        if (e->typeId() == kStrokeDownEventId)
            last = e;
    ASSERT_NE(last, nullptr);
    const auto* down = static_cast<const ZnStrokeDownEvent*>(last);
    EXPECT_EQ(down->color[0], 0.3f);
    EXPECT_EQ(down->color[3], 1.0f);
    release(30, 90);
}

// Playback stopped while a stroke replays: the stroke is finished where it
// is and nothing after it is painted.
TEST_F(BrushRecording, AStoppedReplayFinishesItsStrokeAndGoesNoFurther)
{
    struct StoppingPump : ZnWin32MessagePump {
        StoppingPump() : previous(&ZnWin32MessagePump::instance()) { setInstance(this); }
        ~StoppingPump() override { setInstance(previous); }
        void pump() override
        {
            if (++pumps == 3)
                kyActionManager::instance().stopPlayback();
        }
        ZnWin32MessagePump* previous;
        int pumps = 0;
    };
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    stroke(60, 12);
    stroke(120, 12);
    actions.stopRecording();
    const std::size_t live = brush->samples.size();
    brush->samples.clear();
    StoppingPump stopping;
    kyActionPlaybackResult result;
    actions.play(result);
    EXPECT_GT(stopping.pumps, 2);
    EXPECT_FALSE(paint.IsStrokeActive());
    EXPECT_LT(brush->samples.size(), live / 2) << "the second stroke is not painted";
}

// The refusal's message box is for the user, not for a playback.
TEST_F(BrushRecording, ARefusedStrokeWarnsLiveButNotInPlayback)
{
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    brush->color = kyColorRGBA(1, 1, 1, 1);
    applyBrushParameters(*typeBaseBrushParameters(MarkerMedia));
    stroke(50, 6);
    actions.stopRecording();
    EXPECT_EQ(view->warnings, 1);
    kyActionPlaybackResult result;
    ASSERT_TRUE(actions.play(result));
    EXPECT_EQ(view->warnings, 1);
    EXPECT_TRUE(brush->samples.empty());
}

// The events go to the brush tool the manager holds now, not to one that
// took them before and was put out of its place.
TEST_F(BrushRecording, ABrushToolPutInTheOldOnesPlaceTakesTheNextStroke)
{
    stroke(60, 4);
    ASSERT_FALSE(brush->samples.empty());
    auto* successor = new LoggingBrush(tools);
    tools->addTool(successor);  // deletes the old tool
    brush = successor;
    tools->setCurrentTool(kBrushToolId);
    stroke(80, 4);
    EXPECT_FALSE(successor->samples.empty());
}

// A digest of everything a set of strokes leaves behind: the samples the
// tool hands the paint core, the damage each leaves, the recorded events
// field by field, and the layer's and the view's pixels. The expected values
// were recorded from the tool: any change in a coordinate, a pressure, a
// damage box, an event or a pixel changes them, so a change meant to keep
// behaviour leaves them as they are.
class StrokeDigest : public BrushRecording {
protected:
    void add(const void* bytes, std::size_t size)
    {
        const auto* b = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& value)
    {
        add(&value, sizeof value);
    }
    void addEvents(const kyAction& action)
    {
        for (const kyActionEvent* e : action.events) {
            add(e->typeId());
            switch (e->typeId()) {
            case kStrokeDownEventId: {
                const auto* d = static_cast<const ZnStrokeDownEvent*>(e);
                add(d->x), add(d->y), add(d->time_), add(d->flags), add(d->color);
                break;
            }
            case kStrokeUpEventId: {
                const auto* u = static_cast<const ZnStrokeUpEvent*>(e);
                add(u->x), add(u->y), add(u->time_);
                break;
            }
            case kStrokePointEventId:
            case kPreviewPointEventId: {
                const auto* p = static_cast<const ZnStrokePointEvent*>(e);
                add(p->x), add(p->y), add(p->pressure), add(p->milliseconds);
                break;
            }
            case kStrokeDeltaEventId: {
                const auto* d = static_cast<const ZnStrokeDeltaEvent*>(e);
                add(d->dx), add(d->dy), add(d->pressure), add(d->dt);
                break;
            }
            case kPreviewDeltaEventId: {
                const auto* d = static_cast<const ZnPreviewDeltaEvent*>(e);
                add(d->dx), add(d->dy), add(d->dt);
                break;
            }
            default:
                break;
            }
        }
    }
    void place(float scale, float panX, float panY, float rotation)
    {
        placeStackView(paint, stack, scale, panX, panY, rotation);
    }
    // Strokes of every shape the tool gives its samples: pen pressure, the
    // mouse's start taper, the Shift constraint, a tap, jumps beyond a
    // delta, hovers between them, and the end taper of each; with the
    // steady stroke on, each pulled along behind the pen.
    void paintStrokes()
    {
        hoverAt(15, 15);
        hoverAt(17.3f, 16.1f);
        press(20, 30);
        for (int i = 1; i <= 40; ++i) {
            clock.advanceMilliseconds(7);
            drag(20.0f + 3.3f * float(i), 30.0f + 1.7f * float(i), 0.2f + 0.02f * float(i));
        }
        release(152, 98);
        brush->color = kyColorRGBA(0.8f, 0.2f, 0.1f, 1.0f);
        press(30, 150);
        for (int i = 1; i <= 12; ++i) {
            clock.advanceMilliseconds(11);
            drag(30.0f + 9.1f * float(i), 150.0f - 2.3f * float(i), 1.0f);
        }
        drag(190, 20, 1.0f);
        release(190, 20);
        hoverAt(60.5f, 60.25f);
        press(40, 40, 1);
        for (int i = 1; i <= 10; ++i) {
            clock.advanceMilliseconds(9);
            drag(40.0f + 6.0f * float(i), 40.0f + 2.5f * float(i), 0.6f);
        }
        release(100, 65);
        press(120, 120);
        release(120, 120);
    }
    std::uint64_t hash = 1469598103934665603ull;
};

TEST_F(StrokeDigest, StrokesPaintAndRecordWhatTheyAlwaysHave)
{
    struct Case {
        const char* view;
        float scale, panX, panY, rotation;
        int brushType;
        bool steady;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {"as placed", 1.0f, 0.0f, 0.0f, 0.0f, PencilMedia, false, 12141802712091230702ull},
        {"zoomed and panned", 1.7f, 13.25f, -7.5f, 0.0f, PencilMedia, false, 6709457497084574944ull},
        {"turned", 0.8f, -4.0f, 9.0f, 33.0f, MarkerMedia, false, 10182092409349421000ull},
        {"zoomed out and turned back", 0.9f, 2.5f, 3.0f, -71.0f, AirbrushMedia, false, 3812282153759858645ull},
        {"steady stroke, zoomed", 1.3f, 5.0f, -3.0f, 0.0f, PencilMedia, true, 14820047822730683690ull},
    };
    for (const Case& c : cases) {
        clearLayer();
        place(c.scale, c.panX, c.panY, c.rotation);
        selectBrush(commandOfType(c.brushType));
        brush->color = kyColorRGBA(0.1f, 0.3f, 0.7f, 1.0f);
        brush->samples.clear();
        brush->damage.clear();
        if (c.steady)
            ZnBrush::surroundings().steadyStrokeActive = [] { return true; };
        kyActionManager& actions = kyActionManager::instance();
        actions.startRecording();
        paintStrokes();
        hash = 1469598103934665603ull;
        addEvents(*brush->recorder());
        actions.stopRecording();
        ASSERT_GT(brush->samples.size(), 40u) << c.view;
        for (const Sample& s : brush->samples)
            add(s);
        ASSERT_EQ(brush->damage.size(), brush->samples.size()) << c.view;
        ASSERT_TRUE(std::any_of(brush->damage.begin(), brush->damage.end(), [](const Damage& d) { return d.nx > 0; }))
            << c.view;
        for (const Damage& d : brush->damage)
            add(d);
        const std::vector<std::uint32_t> live = layerPixels();
        ASSERT_NE(live, std::vector<std::uint32_t>(live.size(), 0xFFFFFFFFu)) << c.view;
        add(live.data(), live.size() * sizeof live[0]);
        const std::vector<std::uint32_t> shown = viewPixels();
        add(shown.data(), shown.size() * sizeof shown[0]);
        EXPECT_EQ(hash, c.digest) << c.view;

        clearLayer();
        kyActionPlaybackResult result;
        ASSERT_TRUE(actions.play(result));
        EXPECT_EQ(layerPixels(), live) << c.view << ": the replay";
        actions.clearRecording();
        ZnBrush::surroundings().steadyStrokeActive = nullptr;
    }
}

TEST_F(BrushRecording, AnActionOfOneEventReplaysNothing)
{
    ZnBrushAction single(false);
    single.events.push_back(new ZnPreviewPointEvent(10, 10));
    brush->samples.clear();
    EXPECT_TRUE(single.perform());
    EXPECT_EQ(brush->outlineImage(), nullptr);
    EXPECT_TRUE(brush->samples.empty());
}

}  // namespace
