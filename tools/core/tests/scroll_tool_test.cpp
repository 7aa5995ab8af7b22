// The scroll tool and its action: scroll-bar steps recorded as timed events
// and applied at once, replayed through the scroll tool, the bars kept in
// step with the canvas, and a recording of them that outside readers take.
#include "tools/core/scroll_tool.h"
#include "tools/core/scroll_action.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

#include "actions/core/action_event_types.h"
#include "actions/core/scroll_event.h"
#include "canvas/testing/test_view_controller.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "services/actions/action_manager.h"
#include "services/actions/action_registry.h"
#include "services/actions/testing/jumping_clock.h"
#include "services/recording/action_recording_io.h"
#include "services/shell/message_pump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using paintcore::PaintManager;

namespace {

// Returns what the command writes to standard output, joined from pieces of up to 255 characters.
// Error output is included only if the command redirects it, and the exit status is not examined.
std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        ::pclose(pipe);
    }
    return output;
}

// Stands in as the message pump for the life of a test, so that code which pumps messages while it
// waits handles none. The destructor unregisters it, leaving no pointer to a dead object.
struct QuietPump : ZnWin32MessagePump {
    QuietPump() { setInstance(this); }
    ~QuietPump() override { setInstance(nullptr); }
    void pump() override {}
};

class ScrollTool : public ::testing::Test {
protected:
    ScrollTool()
    {
        // The paint services come before the stack, and the stack before the view that shows it.
        PaintManagerServices::install(&paint);
        stack = paint.CreateLayerStack(nullptr);
        view = std::make_unique<TestViewController>(stack, 200, 100, 1000, 1000);
        registerActionEvents();
        registerToolActions();
        // One manager serves every test in the process, so its tools and their open action carry
        // over from test to test.
        tools = ZnSketchToolManager::instance();
        scroll = static_cast<ZnScrollTool*>(tools->toolById(kScrollToolId));
        // Completes the path under test: the view's router emits on this port, the port relays to
        // the manager's signal, and the scroll tool listens there.
        view->setToolManagerPort(&tools->port());
    }
    ~ScrollTool() override
    {
        // The action manager is shared too; a recording left running or filed would show up in the
        // next test's list.
        kyActionManager::instance().stopRecording();
        kyActionManager::instance().clearRecording();
    }
    float panY() const { return paint.GetViewTransform(stack)->panY; }
    // Enters at the router, so a step passes through the port and the manager before it reaches
    // the tool.
    void message(int bar, int action, float position)
    {
        view->router().onScrollBar(ZnScrollBarMessage(bar, action, position));
    }

    // Declared ahead of the paint manager reference and the view, so the fake host exists before
    // either is used and outlives the view.
    paintcore_testing::FakePaintCoreHost host;
    PaintManager& paint = PaintManager::Instance();
    JumpingClock clock;
    QuietPump pump;
    int stack = -1;
    std::unique_ptr<TestViewController> view;
    ZnSketchToolManager* tools = nullptr;
    ZnScrollTool* scroll = nullptr;
};

TEST_F(ScrollTool, AThumbTrackBecomesOneEventAndScrollsAtOnce)
{
    const float before = panY();
    // Code 6 is the top of the recorded range 1 to 6.
    message(1, 6, 0.5f);
    ASSERT_EQ(scroll->scrollAction()->events.size(), 1u);
    auto* event = dynamic_cast<ZnScrollEvent*>(scroll->scrollAction()->events[0]);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->orientation, 1);
    EXPECT_EQ(event->hitPart, 6);
    EXPECT_EQ(event->position, 0.5f);
    EXPECT_NE(panY(), before);
    const float after = panY();
    // Codes just outside the range, 0 below and 7 and 8 above. The position 0.1 differs from the
    // earlier 0.5, so a step applied by mistake would change the pan.
    for (int code : {0, 7, 8}) {
        message(1, code, 0.1f);
        EXPECT_EQ(scroll->scrollAction()->events.size(), 1u) << code;
    }
    EXPECT_EQ(panY(), after);
}

TEST_F(ScrollTool, CanvasSizeChangesUpdateTheBars)
{
    view->setUseScrollBars(true);
    view->onResize(200, 100);
    EXPECT_EQ(view->scrollBarUpdates, 1) << "through the tool manager's port";
    // Emitted on the manager directly, past the port, so the count rises by one more.
    tools->canvasSizeChanged.emit();
    EXPECT_EQ(view->scrollBarUpdates, 2);
    EXPECT_GT(view->bars[3], 0.0f) << "a vertical bar for a canvas taller than the window";
}

TEST_F(ScrollTool, AReplayScrollsThroughTheScrollToolAtTheRecordedTimes)
{
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    // The steps fall at 100 ms and 350 ms after the start of the recording, and the replay waits
    // for both: 0.1 + 0.25 = 0.35 s, as checked below.
    clock.advanceMilliseconds(100);
    message(1, 2, 0.0f);  // line down
    clock.advanceMilliseconds(250);
    message(1, 2, 0.0f);
    const float live = panY();
    actions.stopRecording();
    ASSERT_EQ(actions.recordingList().size(), 1u);
    ASSERT_STREQ(actions.recordingList()[0]->typeName().c_str(), "Scroll");

    paintcore::ViewTransform t = *paint.GetViewTransform(stack);
    // Line steps move the view from where it stands, so the pan goes back to 0 before the replay;
    // the same end position then shows that both steps were applied again.
    t.panY = 0.0f;
    t.Update();
    paint.SetViewTransform(&t, stack);
    const kyOS::ClockNanoseconds start = kyOS::clockNow();
    kyActionPlaybackResult result;
    ASSERT_TRUE(actions.play(result));
    EXPECT_EQ(panY(), live);
    // The recording's times are single-precision seconds.
    EXPECT_NEAR(double(kyOS::clockNow() - start) / 1e9, 0.35, 1e-6) << "the second step waits its 250 ms";
    // The replay goes from handleEvent() to scrollView(), which only moves the view; recording
    // happens in onScrollBar() alone.
    EXPECT_EQ(scroll->scrollAction()->events.size(), 0u) << "nothing went through onScrollBar";
}

TEST_F(ScrollTool, ARecordingOfScrollsIsWellFormedXml)
{
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    message(0, 6, 0.25f);
    clock.advanceMilliseconds(40);
    message(1, 3, 0.0f);
    actions.stopRecording();
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/scrolls.xml";
    ASSERT_TRUE(kyActionRecordingIO::instance().saveRecording(kyString::IString(path.c_str())));
    // With --noout, xmllint prints nothing for a well-formed file; 2>&1 brings its complaints into
    // the compared text.
    EXPECT_EQ(run("xmllint --noout '" + path + "' 2>&1"), "");
    // Counts the elements whose tag ends in "event", in any case, and checks that each holds the
    // four names. The script is passed to the shell in double quotes, so it must itself contain no
    // double quote, dollar sign or backquote.
    const std::string script =
        "import sys, xml.etree.ElementTree as E\n"
        "root = E.parse(sys.argv[1]).getroot()\n"
        "events = [e for e in root.iter() if e.tag.lower().endswith('event')]\n"
        "print(len(events))\n"
        "for e in events:\n"
        "    text = E.tostring(e, encoding='unicode')\n"
        "    print(all(k in text for k in ('orientation', 'hitPart', 'position', 'timeStamp')))\n";
    EXPECT_EQ(run("/usr/bin/python3 -c \"" + script + "\" '" + path + "'"), "2\nTrue\nTrue\n");

    // Emptied first, so that the single entry found afterwards comes from the file.
    actions.clearRecording();
    ASSERT_TRUE(kyActionRecordingIO::instance().loadRecording(kyString::IString(path.c_str())));
    ASSERT_EQ(actions.recordingList().size(), 1u);
    const kyAction* loaded = actions.recordingList()[0];
    ASSERT_EQ(loaded->events.size(), 2u);
    auto* second = dynamic_cast<ZnScrollEvent*>(loaded->events[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->hitPart, 3);
    // The clock moved 40 ms between the steps, and times are in seconds: 0.04.
    EXPECT_NEAR(second->time(), 0.04, 1e-9);
}

TEST_F(ScrollTool, DeactivationHandsTheActionToTheActionManager)
{
    scroll->deactivate();
    EXPECT_EQ(scroll->scrollAction(), nullptr);
    EXPECT_FALSE(scroll->isConnected());
    message(1, 6, 0.5f);  // nobody listens
    // Also restores the shared tool for the tests that follow.
    scroll->activate();
    EXPECT_NE(scroll->scrollAction(), nullptr);
    // Exactly one connection: deactivation removed the old one, and activation did not add a
    // second beside it.
    EXPECT_EQ(tools->scrollBarMoved.count(), 1);
    kyAction* made = kyActionRegistry::instance().createActionWithoutProperties("Scroll");
    ASSERT_NE(dynamic_cast<ZnScrollAction*>(made), nullptr);
    // The factory's action is registered as in progress by its default constructor, so it is
    // handed back to the action manager and not deleted here.
    kyActionManager::instance().submitAction(made, false);
}

TEST_F(ScrollTool, DeletingTheToolsHandsTheOpenScrollBack)
{
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    message(1, 6, 0.5f);  // the scroll action is the manager's current one
    // The manager makes its tools only in its constructor, so this test has to run after those
    // that need the scroll tool.
    tools->deleteAllTools();
    struct Plain : kyAction {
        bool perform() override { return true; }
        kyString::CString typeName() const override { return "Plain"; }
    };
    actions.submitAction(new Plain, true);  // completes the current action: still alive?
    actions.stopRecording();
    // The scroll comes first, completed by the submission of the plain action, and still holds its
    // one event.
    ASSERT_EQ(actions.recordingList().size(), 2u);
    EXPECT_STREQ(actions.recordingList()[0]->typeName().c_str(), "Scroll");
    EXPECT_EQ(actions.recordingList()[0]->events.size(), 1u);
}

}  // namespace
