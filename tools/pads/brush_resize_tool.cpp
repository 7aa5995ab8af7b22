/*
 * Turns a pen drag into live changes of the brush's size, opacity or slant. Between activate and
 * deactivate the tool manager's pen signals pass through the feed methods into a compressor, whose
 * own signals go to the recorder action; the action in turn drives startResize, moveTo and
 * finishResize, so no pen handler changes a parameter itself. moveTo and applyDelta choose what a
 * drag changes, and the change methods write it to the shared brush editor parameters. Each
 * beginResize needs its endResize, which undoes the forced outline, the faded pad, the
 * proportional edit and the eraser swap. stepSize bypasses this path and needs no active tool.
 */
#include "tools/pads/brush_resize_tool.h"

#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/layer_stack_view.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "services/actions/action_manager.h"
#include "services/preferences/user_preference.h"
#include "services/shell/timer.h"
#include "tools/actions/brush_actions.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/current_stack_view.h"
#include "tools/core/event_compress_helper.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/pads/brush_editor_parameters.h"
#include "tools/pads/brush_resize_action.h"
#include "tools/pads/brush_resize_pad.h"
#include "tools/pads/canvas_readout.h"
#include "windows/records/pen_event.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kCompressInterval = 0.01;
constexpr std::uint32_t kReadoutMs = 1000;
constexpr float kDirectionDistance = 5.0f;
constexpr int kOpacityKey = 13, kSlantKey = 14;
constexpr int kCustomBrush = 23;

int (*g_heldTypeSource)() = nullptr;

bool opacityPreference()
{
    // The pointer is looked up once but read on each call, so a change of the preference takes
    // effect at the next move of a running drag.
    static bool* on = kyUserPreferenceBool::registerOrGet(kyString::IString(u"Enable Brush Resize Opacity"), false);
    return *on;
}

// Linear map with the result held between outLow and outHigh. inLow and inHigh must differ, since
// their difference is the divisor. Example: 0.35 from 0..1 onto 0.1..1.5 gives 0.1 + 0.35 * 1.4 =
// 0.59.
float mapRangeClamped(float value, float inLow, float inHigh, float outLow, float outHigh)
{
    float t = (value - inLow) / (inHigh - inLow);
    t = std::min(std::max(t, 0.0f), 1.0f);
    return outLow + t * (outHigh - outLow);
}

// Null when the tool under that id is not a ZnBrush, so callers test the result before use.
ZnBrush* brushTool(kyToolManager* manager) { return dynamic_cast<ZnBrush*>(manager->toolById(kBrushToolId)); }

void setCursor(int id)
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->router().setCursor(id);
}

// Hides the readout when it fires.
class ReadoutTimeout : public kyRTB::FunctionVoid {
public:
    void call() override { canvasReadout().hide(); }
};

}  // namespace

int heldHotkeyType() { return g_heldTypeSource ? g_heldTypeSource() : -1; }

void setHeldHotkeyTypeSource(int (*source)()) { g_heldTypeSource = source; }

ZnBrushResizeTool::ZnBrushResizeTool(ZnSketchToolManager* manager) : ZnTool(manager) {}

// Matters only when the tool dies while active: deactivate has otherwise already submitted the
// recorder and cleared the pointer.
ZnBrushResizeTool::~ZnBrushResizeTool()
{
    if (ZnBrushResizeAction* action = m_recorder) {
        m_recorder = nullptr;
        kyActionManager::instance().submitAction(action, false);
    }
}

bool ZnBrushResizeTool::hasOpacity(int type)
{
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 8:
    case 9:
    case 20:
    case 21:
    case 22:
    case 23:
        return true;
    default:
        return false;
    }
}

bool ZnBrushResizeTool::hasSlant(int type) { return type == 4 || type == 7 || type == 16 || type == 17 || type == 23; }

// Index into the brush editor's parameters, where 0 is the size. The same index can mean different
// things: 1 is the opacity for type 1 but the slant for type 4, and type 23 has both, at 2 and 5.
// The result therefore means something only after hasOpacity, or hasSlant for slantIndex, has
// accepted the type.
int ZnBrushResizeTool::opacityIndex(int type) { return type == kCustomBrush ? 2 : 1; }

int ZnBrushResizeTool::slantIndex(int type)
{
    if (type == kCustomBrush)
        return 5;
    return type == 16 || type == 17 ? 2 : 1;
}

// The library entry of the applied command decides the type; the editor's current parameters are
// the fallback for a command the library doesn't know. It has to run again whenever the brush
// changes, because m_brushType selects the parameter indices.
void ZnBrushResizeTool::takeBrushType()
{
    m_appliedBrushCommand = appliedBrushCommand();
    const ZnBrushLibrary& library = ZnBrushLibrary::instance();
    m_brushType = library.hasBrushForCommand(m_appliedBrushCommand)
                      ? library.brushForCommand(m_appliedBrushCommand).mediaType
                      : currentBrushParameters().mediaType;
}

// The connected flag keeps a repeated call from connecting the pen signals twice, which would feed
// each event twice. The compressor is new on each call, so its signals are connected again each
// time. One recorder spans the whole activation and is submitted by deactivate.
bool ZnBrushResizeTool::activate()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    if (!connected) {
        tools->penPressed.connect(kyRTB::bind(this, &ZnBrushResizeTool::feedPress), connections);
        tools->penReleased.connect(kyRTB::bind(this, &ZnBrushResizeTool::feedRelease), connections);
        tools->penHovered.connect(kyRTB::bind(this, &ZnBrushResizeTool::onPenHovered), connections);
        tools->penOverRondel.connect(kyRTB::bind(this, &ZnBrushResizeTool::onPenOverRondel), connections);
        tools->penDragged.connect(kyRTB::bind(this, &ZnBrushResizeTool::feedDrag), connections);
        connected = true;
    }
    m_compressor = std::make_unique<EventCompressHelper>(kCompressInterval);
    connectCompressHelper(true);
    takeBrushType();
    std::printf("brush type %d\n", m_brushType);
    m_startPoint[0] = m_startPoint[1] = 0.0f;
    if (tools->cursorPosition)
        tools->cursorPosition(&m_startPoint[0], &m_startPoint[1]);
    if (!m_recorder) {
        m_recorder = new ZnBrushResizeAction(true);
        m_recorder->recordActivate(m_startPoint[0], m_startPoint[1]);
    }
    setEngaged();
    return true;
}

// Also works on a suspended tool: the compressor and the recorder are then already gone and their
// steps are skipped, while disconnecting penReleased removes the suspended handler too.
bool ZnBrushResizeTool::deactivate()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    for (kyRTB::Signal* signal :
         {&tools->penPressed, &tools->penReleased, &tools->penHovered, &tools->penOverRondel, &tools->penDragged})
        signal->disconnectObject(this);
    connected = false;
    m_suspendedConnected = false;
    m_penDown = false;
    connectCompressHelper(false);
    // The compressor may be the one calling (its release ends the tool):
    // its signals may go while they emit, and nothing of it runs after.
    m_compressor.reset();
    if (ZnBrushResizeAction* action = m_recorder) {
        action->recordDeactivate(0.0f, 0.0f);
        // Cleared before the submission, so that nothing running during it can record into an
        // action that has been handed over.
        m_recorder = nullptr;
        kyActionManager::instance().submitAction(action, false);
    }
    clearEngaged();
    setCursor(0);
    m_startPoint[0] = m_startPoint[1] = 0.0f;
    m_anchor[0] = m_anchor[1] = 0.0f;
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->redraw();
    return true;
}

void ZnBrushResizeTool::suspend()
{
    deactivate();
    // Connected after deactivate, which drops every penReleased connection of this tool and would
    // take this one with it.
    managerAsSketchToolManager()->penReleased.connect(kyRTB::bind(this, &ZnBrushResizeTool::onSuspendedRelease),
                                                      connections);
    m_suspendedConnected = true;
}

void ZnBrushResizeTool::resume()
{
    // Must come before activate: disconnectObject removes all of this tool's connections to the
    // signal, including the feedRelease one that activate makes.
    if (m_suspendedConnected)
        managerAsSketchToolManager()->penReleased.disconnectObject(this);
    m_suspendedConnected = false;
    activate();
}

void ZnBrushResizeTool::onSuspendedRelease(const ZnPenEvent&) { manager->popTemporaryTool(); }

bool ZnBrushResizeTool::wantsPen() const { return !manager->isToolActive(kBrushToolId); }

void ZnBrushResizeTool::connectCompressHelper(bool on)
{
    if (!m_compressor)
        return;
    if (on) {
        m_compressor->pressed.connect(kyRTB::bind(this, &ZnBrushResizeTool::onCompressedPress), connections);
        m_compressor->moved.connect(kyRTB::bind(this, &ZnBrushResizeTool::onCompressedDrag), connections);
        m_compressor->released.connect(kyRTB::bind(this, &ZnBrushResizeTool::onCompressedRelease), connections);
    } else {
        m_compressor->pressed.disconnectObject(this);
        m_compressor->moved.disconnectObject(this);
        m_compressor->released.disconnectObject(this);
    }
}

void ZnBrushResizeTool::feedPress(const ZnPenEvent& event)
{
    // The pad hands over the press that started the tool, and the canvas
    // then emits it again: one press per drag.
    if (m_compressor && !m_penDown) {
        m_penDown = true;
        m_compressor->onPressed(event);
    }
}

void ZnBrushResizeTool::feedDrag(const ZnPenEvent& event)
{
    if (m_compressor)
        m_compressor->onMoved(event);
}

// The release can end the tool and destroy the compressor before onReleased returns, so m_penDown
// is cleared first and nothing touches the compressor afterwards.
void ZnBrushResizeTool::feedRelease(const ZnPenEvent& event)
{
    m_penDown = false;
    if (m_compressor)
        m_compressor->onReleased(event);
}

void ZnBrushResizeTool::onCompressedPress(const ZnPenEvent& event)
{
    if (m_recorder)
        m_recorder->recordPenDown(event.scaledX(), event.scaledY());
}

void ZnBrushResizeTool::onCompressedDrag(const ZnPenEvent& event) { forwardMove(event.scaledX(), event.scaledY()); }

void ZnBrushResizeTool::onCompressedRelease(const ZnPenEvent& event)
{
    if (m_recorder)
        m_recorder->recordPenUp(event.scaledX(), event.scaledY());
    // Kept last, because popping the tool leads to deactivate, which submits the recorder and
    // drops the compressor that is emitting this signal.
    manager->popTemporaryTool();
}

// Shared by drags and by hovering. Moves that arrive outside an activation are dropped, as there
// is no recorder to take them.
void ZnBrushResizeTool::forwardMove(float x, float y)
{
    if (engaged && m_recorder)
        m_recorder->recordMove(x, y);
}

void ZnBrushResizeTool::onPenHovered(const ZnPenEvent& event)
{
    m_overRondel = false;
    forwardMove(event.scaledX(), event.scaledY());
}

void ZnBrushResizeTool::onPenOverRondel(const ZnPenEvent& event)
{
    m_overRondel = true;
    forwardMove(event.scaledX(), event.scaledY());
}

void ZnBrushResizeTool::resetCursor()
{
    if (!m_hoverCursorFlag)
        setCursor(0);
}

void ZnBrushResizeTool::startResize(float x, float y)
{
    beginResize(x, y);
    resetCursor();
    // No mode carries over from the previous drag, so moveTo chooses the direction afresh.
    m_directionChosen = m_sizeMode = m_opacityMode = false;
}

void ZnBrushResizeTool::beginResize(float x, float y)
{
    m_anchor[0] = m_lastPoint[0] = x;
    m_anchor[1] = m_lastPoint[1] = y;
    m_moveFilterPoint[0] = x;
    m_moveFilterPoint[1] = y;
    if (ZnBrush* brush = brushTool(manager))
        brush->setOutlineForced(true);
    ZnSketchViewController* view = ZnSketchViewController::current();
    // Remembered for the whole drag, so that endResize swaps back exactly when a swap was made
    // here, whatever the pen reports by then.
    m_eraserSwapped = view && view->router().eraserEnd();
    if (m_eraserSwapped) {
        // The eraser of the pen's other end is what gets resized.
        kyActionManager::instance().submitAction(new ZnChangeBrushAction(kEraserBrushCommand), true);
        takeBrushType();
    }
    // Opened after the eraser swap, so that the edit applies to the brush being resized; endResize
    // closes it before swapping back.
    brushEditorParameters().beginProportionalEdit();
}

void ZnBrushResizeTool::moveTo(float x, float y)
{
    // Skips moves of less than one unit on both axes. The filter point advances only with an
    // applied move, so a slow drag adds up until it counts.
    if (std::fabs(x - m_moveFilterPoint[0]) < 1.0f && std::fabs(y - m_moveFilterPoint[1]) < 1.0f)
        return;
    // Without the opacity preference each drag means size. The modes are set again at every move
    // because a held opacity or slant key clears m_sizeMode in applyDelta; once the key is up, the
    // drag goes on with the size.
    if (!opacityPreference()) {
        m_directionChosen = true;
        m_sizeMode = true;
        m_opacityMode = false;
    } else if (!m_directionChosen) {
        // The first 5 units of travel on either axis decide the mode for the rest of the drag:
        // mostly sideways is size, otherwise opacity, also on a tie. From (100, 100) a move to
        // (103, 102) is ignored, and one to (106, 102) chooses size. The ignored travel isn't
        // lost, since m_lastPoint is still the press point and the first step covers all 6 units.
        const float dx = std::fabs(x - m_anchor[0]), dy = std::fabs(y - m_anchor[1]);
        if (dx < kDirectionDistance && dy < kDirectionDistance)
            return;
        m_directionChosen = true;
        m_sizeMode = dx > dy;
        m_opacityMode = !m_sizeMode;
    }
    resizeTo(x, y);
    m_moveFilterPoint[0] = x;
    m_moveFilterPoint[1] = y;
}

void ZnBrushResizeTool::resizeTo(float x, float y)
{
    ZnBrushResizePad& pad = ZnBrushResizePad::instance();
    // The pad gets out of the way in two steps: a fade of 1.0 becomes 0.5, then 0. endResize
    // brings it back to 1.0.
    pad.setFade(pad.fade() > 0.5f ? pad.fade() - 0.5f : 0.0f);
    const float dx = x - m_lastPoint[0], dy = y - m_lastPoint[1];
    applyDelta(dx / 5.0f, dy / 5.0f);
    // Hovering at the press point rather than at the pen keeps the outline in place while its size
    // changes.
    if (ZnBrush* brush = brushTool(manager))
        brush->hover(m_anchor[0], m_anchor[1]);
    if (dx < 0.0f || dy < 0.0f) {
        // A step that can make the brush smaller: the square the old outline
        // covered is refreshed at once.
        ZnSketchViewController* view = ZnSketchViewController::current();
        ZnLayerStackView* stackView = currentStackView();
        if (view && stackView) {
            const float s = view->displayScale();
            // Half the side of the square, from the size parameter's range plus a margin of 5.
            // With a range of 50 and a display scale of 2, the box starts 110 left of and above
            // the anchor and is 220 wide.
            const float w = brushEditorParameters().parameterRange(0) + 5.0f;
            const ilTile box(int(m_anchor[0] - s * w), int(m_anchor[1] - s * w), 0, int(s * 2 * w), int(s * 2 * w), 1);
            stackView->invalidateBox(box, true);
        }
    }
    showReadout(true);
    m_lastPoint[0] = x;
    m_lastPoint[1] = y;
}

// Takes one step of the drag, already divided by 5. A held hotkey overrides the mode chosen by the
// direction, and is asked again at each step, so pressing or releasing it in mid-drag changes what
// the drag does.
void ZnBrushResizeTool::applyDelta(float a, float b)
{
    // The axis with the larger movement wins and keeps its sign, so right or increasing y raises
    // the value. For a = 0.4 and b = -1.0 the step is -1.0; a tie goes to a.
    const float c = std::fabs(b) <= std::fabs(a) ? a : b;
    switch (heldHotkeyType()) {
    case kOpacityKey:
        m_opacityMode = m_opacityAllowed = hasOpacity(m_brushType);
        if (m_opacityAllowed)
            changeOpacity(c);
        m_sizeMode = false;
        break;
    case kSlantKey:
        if (hasSlant(m_brushType))
            changeSlant(c);
        m_sizeMode = m_opacityMode = m_opacityAllowed = false;
        break;
    default:
        if (m_sizeMode) {
            changeSize(c);
        } else if (m_opacityMode) {
            m_opacityAllowed = hasOpacity(m_brushType);
            if (m_opacityAllowed)
                changeOpacity(c);
        }
        break;
    }
}

// The step grows with the brush, so small brushes can be set finely. For a range above 20 the
// factor e is 0.1 up to radius 3, rises in between, and is 1.5 from a fifth of the range on. Range
// 100 and radius 10 give (10 - 3) / 20 = 0.35 and so e = 0.59.
void ZnBrushResizeTool::changeSize(float c)
{
    m_sizeMode = true;
    m_opacityMode = false;
    ZnBrushEditorParameters& editor = brushEditorParameters();
    const float r = editor.parameterValue(0);
    const float R = editor.parameterRange(0);
    const float M = kMaximumBrushRadius;
    float e = 1.3f;
    if (R > 20.0f) {
        if (r <= 3.0f)
            e = 0.1f;
        else if (r < 0.2f * R)
            e = mapRangeClamped((r - 3.0f) / (0.2f * R), 0.0f, 1.0f, 0.1f, 1.5f);
        else
            e = 1.5f;
    }
    // R / M scales the step down for brushes with a small range. With R equal to M and e = 1.5, a
    // drag of 10 units (c = 2) adds 6. The result stays between 0.1 and the maximum radius.
    const float h = std::min(std::max(r + e * 2.0f * (R / M) * c, 0.1f), M);
    editor.setParameterValue(0, h, true);
    // Read back from the editor instead of copied from h, so it is the value the editor really
    // holds.
    m_readoutValue = editor.parameterValue(0);
}

void ZnBrushResizeTool::changeOpacity(float c)
{
    m_sizeMode = false;
    m_opacityMode = true;
    ZnBrushEditorParameters& editor = brushEditorParameters();
    const int i = opacityIndex(m_brushType);
    // Each 5 units of drag change the opacity by 2 percent of its range; the floor of 0.01 keeps a
    // drag from making the brush fully transparent.
    const float v = std::min(std::max(editor.parameterValue(i) + editor.parameterRange(i) * 0.02f * c, 0.01f), 1.0f);
    editor.setParameterValue(i, v, true);
    m_readoutValue = editor.parameterValue(i);
}

void ZnBrushResizeTool::changeSlant(float c)
{
    ZnBrushEditorParameters& editor = brushEditorParameters();
    const int i = slantIndex(m_brushType);
    // A drag of 10 units turns the slant by 4. The value stops at 0 and 360 and doesn't wrap
    // round.
    const float v = std::min(std::max(editor.parameterValue(i) + 2.0f * c, 0.0f), 360.0f);
    editor.setParameterValue(i, v, true);
    m_readoutValue = editor.parameterValue(i);
}

// A held key or opacity mode takes precedence over size. A brush without opacity gets a message in
// place of a number, chosen by m_opacityAllowed, which applyDelta must have set for the current
// step. With no mode set the text stays empty.
void ZnBrushResizeTool::showReadout(bool show)
{
    if (!show) {
        canvasReadout().hide();
        return;
    }
    ZnBrushEditorParameters& editor = brushEditorParameters();
    const float size = editor.parameterValue(0);
    const float opacity = hasOpacity(m_brushType) ? editor.parameterValue(opacityIndex(m_brushType)) : 1.0f;
    const float slant = hasSlant(m_brushType) ? editor.parameterValue(slantIndex(m_brushType)) : 0.0f;
    const int held = heldHotkeyType();
    kyString::IString text;
    if (held == kOpacityKey || m_opacityMode)
        text = m_opacityAllowed ? formatReadout(u"Opacity: %4.2f", opacity)
                                : localizedReadoutText(u"Cannot change opacity of this brush");
    else if (held == kSlantKey)
        text = formatReadout(u"Slant: %4.1f", slant);
    else if (m_sizeMode)
        text = formatReadout(u"Size: %4.1f", size);
    canvasReadout().show(text);
}

void ZnBrushResizeTool::finishResize(float, float)
{
    endResize();
    m_directionChosen = m_sizeMode = m_opacityMode = false;
    setCursor(0);
}

void ZnBrushResizeTool::endResize()
{
    brushEditorParameters().endProportionalEdit();
    showReadout(false);
    if (ZnBrush* brush = brushTool(manager))
        brush->setOutlineForced(false);
    ZnBrushResizePad& pad = ZnBrushResizePad::instance();
    pad.setActive(true);
    pad.setFade(1.0f);
    if (m_eraserSwapped) {
        kyActionManager::instance().submitAction(new ZnLastBrushAction(true), true);
        m_eraserSwapped = false;
    }
}

// The step depends on the size before the change, so a step up and one down need not cancel: 95
// goes up by 10 to 105, and 105 goes down by 25 to 80. The brush type is taken here because
// activate may not have run for this brush.
void ZnBrushResizeTool::stepSize(bool larger)
{
    m_sizeMode = true;
    m_opacityMode = false;
    takeBrushType();
    ZnBrushEditorParameters& editor = brushEditorParameters();
    float r = editor.parameterValue(0);
    float step = 100.0f;
    if (r < 1.0f)
        step = 0.1f;
    else if (r < 10.0f)
        step = 1.0f;
    else if (r < 50.0f)
        step = 5.0f;
    else if (r < 100.0f)
        step = 10.0f;
    else if (r < 200.0f)
        step = 25.0f;
    else if (r < 300.0f)
        step = 50.0f;
    r = std::min(std::max(larger ? r + step : r - step, 0.1f), kMaximumBrushRadius);
    editor.beginProportionalEdit();
    editor.setParameterValue(0, r, true);
    showReadout(true);
    ZnSketchViewController* view = ZnSketchViewController::current();
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    float cx = 0.0f, cy = 0.0f;
    if (ZnBrush* brush = brushTool(manager))
        if (view && tools->cursorPosition && tools->cursorPosition(&cx, &cy))
            brush->hover(cx * view->displayScale(), cy * view->displayScale());
    editor.endProportionalEdit();
    startReadoutTimer();
}

// The timer is made at the first step and then reused, so its handler is connected only once.
void ZnBrushResizeTool::startReadoutTimer()
{
    if (!m_readoutTimer) {
        m_readoutTimer = std::make_unique<kyTimer>(kReadoutMs, false);
        m_readoutTimer->fired.connect(new ReadoutTimeout);
    }
    m_readoutTimer->start();
}

// Does nothing unless a step's timer is running, so a readout shown by a drag alone is left as it
// is.
void ZnBrushResizeTool::endStepReadout()
{
    if (!readoutTimerRunning())
        return;
    m_readoutTimer->stop();
    canvasReadout().hide();
}

bool ZnBrushResizeTool::readoutTimerRunning() const { return m_readoutTimer && m_readoutTimer->isRunning(); }
