// The brush tool itself: its preferences, its signals while active, its
// recorder's lifetime, the cursor over layers it cannot paint on, and the
// eraser giving way when the colour changes.
#include "tools/brush/brush_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "services/actions/action_manager.h"
#include "services/preferences/user_preference.h"
#include "tools/brush/brush_action.h"
#include "tools/brush/brush_selection.h"
#include "tools/brush/brush_tool_context.h"
#include "tools/core/sketch_tool_manager.h"

using kyString::IString;
using namespace zn_brush_tool;

namespace {

constexpr int kNoPaintCursor = 13;

}  // namespace

ZnBrush::ZnBrush(ZnSketchToolManager* manager) : ZnTool(manager)
{
    m_steadyStroke = *kyUserPreferenceBool::registerOrGet(IString(u"Enable Steady Stroke"), false);
    // The application's preference, which the steady-stroke dialog sets.
    m_smoothness = kyUserPreferenceFloat::registerOrGet(IString(u"Steady Stroke Smoothness"), 0.2f);
    for (int i = 0; i < 5; ++i)
        m_outlinePreferences[i] = kyUserPreferenceBool::registerOrGet(IString(kOutlineKeys[i]), true);
    kyPreferenceResetEventHandler::registerHandler(this);
}

ZnBrush::~ZnBrush()
{
    forgetBrushTool(this);
    stopSteadyTimer();
    removeOutline();
    removeSteadyOverlay();
    kyPreferenceResetEventHandler::unregisterHandler(this);
    // The action manager lists the recorder as in progress: it takes it back
    // rather than keep a dangling pointer.
    if (ZnBrushAction* recorder = m_recorder) {
        m_recorder = nullptr;
        kyActionManager::instance().submitAction(recorder, false);
    }
}

void ZnBrush::beforeReset(int kind)
{
    if (!(kind & 1))
        return;
    for (const char16_t* key : kOutlineKeys)
        kyUserPreference::resetByName(IString(key));
}

IString ZnBrush::modeIndicatorImage() const { return modeIndicatorImageName(currentBrushCommand()); }

void ZnBrush::connectHandlers()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    if (!m_eraserEndConnected) {
        // Kept for good: turning the pen over flips to the eraser whichever
        // tool is active.
        m_connections[2] =
            tools->eraserEndEntered.connect(kyRTB::bind(this, &ZnBrush::onEraserEndEntered), connections);
        m_connections[3] = tools->eraserEndLeft.connect(kyRTB::bind(this, &ZnBrush::onEraserEndLeft), connections);
        m_eraserEndConnected = true;
    }
    if (connected)
        return;
    m_connections[0] = tools->penPressed.connect(kyRTB::bind(this, &ZnBrush::onPenPressed), connections);
    m_connections[1] = tools->penReleased.connect(kyRTB::bind(this, &ZnBrush::onPenReleased), connections);
    m_connections[4] = tools->penHovered.connect(kyRTB::bind(this, &ZnBrush::onPenHovered), connections);
    m_connections[5] = tools->viewAboutToChange.connect(kyRTB::bind(this, &ZnBrush::onViewAboutToChange), connections);
    m_connections[6] = tools->penDragged.connect(kyRTB::bind(this, &ZnBrush::onPenDragged), connections);
    m_connections[7] = tools->pointerLeftView.connect(kyRTB::bind(this, &ZnBrush::onPointerLeftView), connections);
    m_connections[8] =
        tools->pointerHoverTimeout.connect(kyRTB::bind(this, &ZnBrush::onPointerHoverTimeout), connections);
    m_connections[9] = tools->penOverRondel.connect(kyRTB::bind(this, &ZnBrush::onPenOverRondel), connections);
    connected = true;
}

void ZnBrush::disconnectHandlers()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    kyRTB::Signal* signals[10] = {&tools->penPressed,
                                  &tools->penReleased,
                                  nullptr,
                                  nullptr,
                                  &tools->penHovered,
                                  &tools->viewAboutToChange,
                                  &tools->penDragged,
                                  &tools->pointerLeftView,
                                  &tools->pointerHoverTimeout,
                                  &tools->penOverRondel};
    for (int i = 0; i < 10; ++i)
        if (signals[i] && m_connections[i]) {
            signals[i]->disconnect(m_connections[i]);
            m_connections[i] = nullptr;
        }
    connected = false;
}

bool ZnBrush::activate()
{
    connectHandlers();
    updateToolIndicator();
    if (!m_recorder)
        m_recorder = new ZnBrushAction(true);
    float x = 0, y = 0;
    if (managerAsSketchToolManager()->cursorPosition && managerAsSketchToolManager()->cursorPosition(&x, &y))
        updateCursor(x, y);
    if (surroundings().setPadsActive)
        surroundings().setPadsActive(true);
    return true;
}

bool ZnBrush::deactivate()
{
    if (surroundings().setPadsActive)
        surroundings().setPadsActive(false);
    suspend();
    return true;
}

void ZnBrush::suspend()
{
    disconnectHandlers();
    removeOutline();
    paint().FinishCurrentLayerEdit();
    if (ZnBrushAction* recorder = m_recorder) {
        m_recorder = nullptr;
        kyActionManager::instance().submitAction(recorder, false);
    }
}

// Marked hot: it runs on every pen sample, and the hot functions are laid
// out together, so the path takes fewer instruction-cache lines from the
// paint core's work between samples.
[[gnu::hot]] bool ZnBrush::canPaintOnCurrentLayer() const
{
    // The current layer found once for all three flags, in a stack the
    // manager hands out inline: the pen asks on every sample.
    paintcore::LayerStack* stack = paint().GetCurrentLayerStack();
    const paintcore::Layer* layer = stack ? stack->FindLayer(paintcore::LayerStack::kCurrent) : nullptr;
    return layer && layer->IsVisible() && !layer->IsLocked() && !(layer->GetFlags() & paintcore::Layer::kTextLayerFlag);
}

[[gnu::hot]] void ZnBrush::updateCursor(float, float)
{
    // The router shows the cursor when it should: with the pen down only a
    // change of cursor, so a drag does not set the same cursor every sample.
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->router().setCursor(canPaintOnCurrentLayer() ? 0 : kNoPaintCursor);
}

void ZnBrush::onColorChanged()
{
    if (!isEraserBrush(currentBrushCommand()))
        return;
    setCurrentBrushCommand(lastNonEraserBrushCommand());
    brushUI().brushPaneCurrentBrushChanged();
    brushUI().refreshBrushEditor();
    if (!eraserFlipActive()) {
        selectBrush(lastNonEraserBrushCommand());
        updateToolIndicator();
    }
}
