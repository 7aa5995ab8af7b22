#pragma once
// A recording made by the program's own main frame in the test process: a
// black square outline drawn with the brush on a 640 x 480 canvas and a
// flood fill inside it, red, through the flood-fill tool; then, when asked,
// the colour goes back to black. Saved where the path says, for the
// program to play.
#include "app/program/playback_canvas.h"
#include "app/program/sketch_window.h"
#include "app/program/win_main.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/w32.h"
#include "services/actions/action_manager.h"
#include "services/recording/action_recording_io.h"
#include "tools/actions/color_action.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "windows/records/pen_event.h"

#include <string>

namespace outline_fill {

// The square's corners in canvas pixels (y up), and a point inside it.
constexpr int kLeft = 200, kBottom = 150, kSide = 180;
constexpr int kInsideX = kLeft + kSide / 2, kInsideY = kBottom + kSide / 2;

// One straight pen stroke from (x0, y0) to (x1, y1).
inline void line(ZnSketchToolManager& tools, float x0, float y0, float x1, float y1)
{
    const auto at = [](float x, float y, float pressure) {
        return ZnPenEvent(x, y, pressure, 0, ZnPenEvent::kPen, 1.0f);
    };
    tools.penPressed.emit<const ZnPenEvent&>(at(x0, y0, 1.0f));
    for (int i = 1; i <= 40; ++i) {
        const float t = float(i) / 40.0f;
        tools.penDragged.emit<const ZnPenEvent&>(at(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 1.0f));
    }
    tools.penReleased.emit<const ZnPenEvent&>(at(x1, y1, 0.0f));
}

// False when the frame could not be made or the file not written.
inline bool recordOutlineAndFill(const std::string& path, bool blackAfterwards)
{
    ZnWinMain program(w32::GetModuleHandleW(nullptr));
    if (!gdiplusAcquire())
        return false;
    program.initPaintCore();
    ZnWinMain::registerRecordedNames();
    ZnSketchMainWindow frame;
    if (!frame.createFrame(1024, 720))
        return false;
    ZnDocumentPlaybackCanvas canvas(*frame.canvas());
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    canvas.setCanvasSize(640, 480);
    // The view fits the canvas: the pen is given view pixels.
    const auto view = [](float x, float y, float* vx, float* vy) {
        *vx = x;
        *vy = y;
        paintcore::PaintManager::Instance().GetCurrentLayerStack()->ImageToView(vx, vy);
    };
    ZnSketchToolManager& tools = *ZnSketchToolManager::instance();
    const float l = kLeft, b = kBottom, r = kLeft + kSide, t = kBottom + kSide, over = 20;
    const float strokes[4][4] = {
        {l - over, b, r + over, b}, {r, b - over, r, t + over}, {r + over, t, l - over, t}, {l, t + over, l, b - over}};
    for (const auto& s : strokes) {
        float x0, y0, x1, y1;
        view(s[0], s[1], &x0, &y0);
        view(s[2], s[3], &x1, &y1);
        line(tools, x0, y0, x1, y1);
    }
    actions.submitAction(new ZnChangeColorAction(kyColorRGBA(1, 0, 0, 1), nullptr), true);
    tools.setCurrentTool(kFloodFillToolId);
    float x, y;
    view(kInsideX, kInsideY, &x, &y);
    tools.penPressed.emit<const ZnPenEvent&>(ZnPenEvent(x, y, 1.0f, 0, ZnPenEvent::kMouse, 1.0f));
    tools.penReleased.emit<const ZnPenEvent&>(ZnPenEvent(x, y, 0.0f, 0, ZnPenEvent::kMouse, 1.0f));
    tools.setCurrentTool(kBrushToolId);
    if (blackAfterwards)
        actions.submitAction(new ZnChangeColorAction(kyColorRGBA(0, 0, 0, 1), nullptr), true);
    actions.stopRecording();
    const bool saved = kyActionRecordingIO::instance().saveRecording(kyString::IString(path.c_str()));
    actions.clearRecording();
    return saved;
}

}  // namespace outline_fill
