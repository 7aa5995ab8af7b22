// Strokes painted on the main frame's canvas and recorded through the action
// manager, played back by the program itself on a canvas of the same size:
// the image it saves, read by PIL, equals the layer painted live. The frame
// here has the program's menu bar, so its canvas view fits the canvas as the
// program's does.
#include "actions/core/action_event_types.h"
#include "app/program/playback_canvas.h"
#include "app/program/sketch_window.h"
#include "app/program/tests/program_process.h"
#include "app/program/win_main.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/w32.h"
#include "services/actions/action_manager.h"
#include "services/recording/action_recording_io.h"
#include "tools/core/sketch_tool_manager.h"
#include "windows/records/pen_event.h"

#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace program_process;

namespace {

// A stroke through the tool manager's pen signals, as the canvas hands them
// on, with the pressure of a pen.
void stroke(ZnSketchToolManager& tools, float x0, float y, float length, float pressure)
{
    tools.penPressed.emit<const ZnPenEvent&>(ZnPenEvent(x0, y, pressure, 0, ZnPenEvent::kPen, 1.0f));
    for (float d = 6; d <= length; d += 6)
        tools.penDragged.emit<const ZnPenEvent&>(ZnPenEvent(x0 + d, y + d / 5, pressure, 0, ZnPenEvent::kPen, 1.0f));
    tools.penReleased.emit<const ZnPenEvent&>(ZnPenEvent(x0 + length, y, 0.0f, 0, ZnPenEvent::kPen, 1.0f));
}

TEST(BrushPlayback, TheProgramReplaysARecordingToTheLayerPaintedLive)
{
    PrivateEnvironment env;
    ZnWinMain program(w32::GetModuleHandleW(nullptr));
    ASSERT_TRUE(gdiplusAcquire());
    program.initPaintCore();
    ZnWinMain::registerRecordedNames();
    // The frame and canvas the program plays on.
    ZnSketchMainWindow frame;
    ASSERT_TRUE(frame.createFrame(1024, 720));
    ZnDocumentPlaybackCanvas canvas(*frame.canvas());

    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    canvas.setCanvasSize(640, 480);
    ZnSketchToolManager& tools = *ZnSketchToolManager::instance();
    stroke(tools, 100, 200, 300, 1.0f);
    stroke(tools, 150, 320, 200, 0.6f);
    //tools.penHovered.emit<const ZnPenEvent&>(ZnPenEvent(30.0f, 40.0f, 0.0f, 0, ZnPenEvent::kPen, 1.0f));
    actions.stopRecording();
    ASSERT_FALSE(actions.recordingList().empty());
    const std::string recording = env.root() + "/strokes.xml";
    ASSERT_TRUE(kyActionRecordingIO::instance().saveRecording(recording.c_str()));
    const std::string live = env.root() + "/live.png";
    ASSERT_TRUE(canvas.saveDocumentAs(kyString::IString(live.c_str(), kyString::UTF8Encoding)));

    const std::string played = env.root() + "/played.png";
    std::string output;
    EXPECT_EQ(playRecordingToImage(env, recording, played, &output), 0) << output;
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "a, b = (Image.open(p).convert('RGBA') for p in sys.argv[1:3])\n"
        "dark = sum(1 for p in a.getdata() if p[0] < 128)\n"
        "print(a.size, b.size, dark > 200, list(a.getdata()) == list(b.getdata()))\n";
    EXPECT_EQ(commandOutput("/usr/bin/python3 -c \"" + script + "\" '" + live + "' '" + played + "'"),
              "(640, 480) (640, 480) True True\n");
}

}  // namespace
