/*
 * Runs the mesh warp as a tool. Pen signals go through the event compressor to the onCompressed
 * handlers, which hand the points to the open warp action; press, drag and release are the steps
 * that then move the manipulator, live or in a replay. Activation makes the action, and leaving
 * the tool records the end and submits it. commitOnEnd carries the ok or cancel choice from
 * finishLater to endWarp. Hovering is not recorded and changes just the active part and the
 * cursor.
 */
#include "guides/warp/warp_tool.h"

#include "guides/warp/warp_action.h"

#include "canvas/controller/sketch_view_controller.h"
#include "paintcore/manager/paint_manager.h"
#include "services/actions/action_manager.h"
#include "services/shell/timer.h"
#include "services/shell/wait_cursor.h"
#include "tools/core/event_compress_helper.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "windows/records/pen_event.h"

namespace {

constexpr double kCompressInterval = 0.05;
constexpr int kArrowCursor = 9, kNotAllowedCursor = 13, kMoveCursor = 15, kRotateCursor = 16;
constexpr int kShiftAlone = 1;
constexpr int kCurrent = paintcore::PaintManager::kCurrentStack;

}  // namespace

ZnWarpTool* ZnWarpTool::ofToolManager()
{
    if (!ZnSketchToolManager::exists())
        return nullptr;
    return dynamic_cast<ZnWarpTool*>(ZnSketchToolManager::instance()->toolById(kWarpToolId));
}

ZnWarpTool::ZnWarpTool(ZnSketchToolManager* manager) : ZnTool(manager)
{
    manip = std::make_unique<WarpManip>(this, manager);
    compressor = std::make_unique<EventCompressHelper>(kCompressInterval);
    connectCompressor(true);
}

ZnWarpTool::~ZnWarpTool()
{
    // The manipulator goes first: an endWarp reached from the submit below finds none and leaves
    // the layer alone.
    manip.reset();
    finishTimer.reset();
    compressor.reset();
    // The action manager lists the action as in progress: it takes it back.
    if (ZnWarpAction* open = action) {
        // Cleared before the submit, so nothing called from it can record into an action already
        // given away.
        action = nullptr;
        kyActionManager::instance().submitAction(open, false);
    }
}

bool ZnWarpTool::isLayerEditable()
{
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    return !paint.IsLayerLocked(kCurrent, kCurrent) && paint.IsLayerVisible(kCurrent, kCurrent);
}

void ZnWarpTool::connectPenSignals(bool on)
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    if (on) {
        tools->penPressed.connect(kyRTB::bind(this, &ZnWarpTool::onPenPressed), connections);
        tools->penDragged.connect(kyRTB::bind(this, &ZnWarpTool::onPenDragged), connections);
        tools->penHovered.connect(kyRTB::bind(this, &ZnWarpTool::onPenHovered), connections);
        tools->penOverRondel.connect(kyRTB::bind(this, &ZnWarpTool::onPenOverRondel), connections);
        tools->penReleased.connect(kyRTB::bind(this, &ZnWarpTool::onPenReleased), connections);
    } else {
        for (kyRTB::Signal* signal :
             {&tools->penPressed, &tools->penDragged, &tools->penHovered, &tools->penOverRondel, &tools->penReleased})
            signal->disconnectObject(this);
    }
}

// Unlike the pen signals, these links are made once and stay through suspend and deactivate, so
// the handlers must cope with a null action.
void ZnWarpTool::connectCompressor(bool on)
{
    if (!compressor)
        return;
    if (on) {
        compressor->pressed.connect(kyRTB::bind(this, &ZnWarpTool::onCompressedPress), connections);
        compressor->moved.connect(kyRTB::bind(this, &ZnWarpTool::onCompressedDrag), connections);
        compressor->released.connect(kyRTB::bind(this, &ZnWarpTool::onCompressedRelease), connections);
    } else {
        compressor->pressed.disconnectObject(this);
        compressor->moved.disconnectObject(this);
        compressor->released.disconnectObject(this);
    }
}

bool ZnWarpTool::activate()
{
    kyWaitCursor wait;
    // The signals may still be connected from an earlier activation; the flag keeps the handlers
    // from being connected twice.
    if (!connected) {
        connectPenSignals(true);
        setConnected(true);
    }
    deactivated = false;
    commitOnEnd = true;
    if (!action)
        action = new ZnWarpAction(true);
    action->recordActivate(0.0f, 0.0f);
    highlightInToolUI(true);
    return action->began();
}

bool ZnWarpTool::deactivate()
{
    // The flag is also true before the first activation, so leaving a tool that was never entered
    // does nothing.
    if (deactivated)
        return true;
    kyWaitCursor wait;
    deactivated = true;
    connectPenSignals(false);
    setConnected(false);
    if (ZnWarpAction* open = action) {
        open->recordDeactivate(0.0f, 0.0f);
        action = nullptr;
        kyActionManager::instance().submitAction(open, false);
    }
    highlightInToolUI(false);
    return true;
}

// The action stays open and the warp uncommitted: resume only has to reconnect and show the
// manipulator again, and a deactivate in between still submits the action.
void ZnWarpTool::suspend()
{
    connectPenSignals(false);
    setConnected(false);
    highlightInToolUI(false);
    if (manip)
        manip->hide();
}

void ZnWarpTool::resume()
{
    if (!connected) {
        connectPenSignals(true);
        setConnected(true);
    }
    highlightInToolUI(true);
    if (manip)
        manip->show();
}

bool ZnWarpTool::beginWarp()
{
    if (!manip)
        return false;
    paintcore::PaintManager::Instance().FinishCurrentLayerEdit();
    // An open warp that cannot give the layer its pixels back stays open
    // (the user was told): a new one over it would lose them.
    if (manip->isActive() && !manip->end(false))
        return false;
    // A replayed activation starts with the same choice as a live one.
    commitOnEnd = true;
    // A failed begin still returns true. Live, finishLater sets the choice to false and the timer
    // leaves the tool; in a replay the tool is not swapped and no warp is open.
    if (!manip->begin() && !kyActionManager::instance().isPlaying()) {
        // Nothing to warp on this layer: the previous tool comes back.
        finishLater(false, true);
    }
    return true;
}

void ZnWarpTool::endWarp()
{
    if (manip)
        manip->end(commitOnEnd);
}

void ZnWarpTool::press(float x, float y)
{
    if (!manip || !manip->isLive())
        return;
    const bool playing = kyActionManager::instance().isPlaying();
    // Hovering is not recorded, so a replayed press drops whatever part the live pen left active
    // before penDown gets the point.
    if (playing)
        manip->setActive(kWarpNone, 0);
    manip->penDown(x, y, playing);
}

void ZnWarpTool::drag(float x, float y)
{
    if (manip && manip->isLive())
        manip->penDrag(x, y);
}

void ZnWarpTool::release(float x, float y)
{
    if (manip && manip->isLive())
        manip->penUp(x, y);
}

void ZnWarpTool::commitOpenWarp()
{
    if (manip && manip->isActive())
        manip->end(true);
}

// True also when there is nothing to apply, so a missing manipulator or state does not count as a
// failed undo.
bool ZnWarpTool::undoFromCommand(const ZnWarpCommand& command)
{
    return !manip || !command.before() || manip->applyState(*command.before());
}

bool ZnWarpTool::redoFromCommand(const ZnWarpCommand& command)
{
    return !manip || !command.after() || manip->applyState(*command.after());
}

void ZnWarpTool::finishLater(bool commit, bool)
{
    // The choice waits here until endWarp reads it. A new timer replaces one still waiting, so of
    // two calls the last holds; the unnamed argument has no effect.
    commitOnEnd = commit;
    finishTimer = std::make_unique<kyTimer>(0, false);
    finishTimer->fired.connect(kyRTB::bind(this, &ZnWarpTool::returnToPreviousTool), connections);
    finishTimer->start();
}

void ZnWarpTool::returnToPreviousTool()
{
    // This can run from the timer's own signal, so the timer is stopped here and not destroyed.
    if (finishTimer)
        finishTimer->stop();
    if (manager)
        manager->swapWithPreviousTool();
}

void ZnWarpTool::onPenPressed(const ZnPenEvent& event)
{
    if (compressor)
        compressor->onPressed(event);
}

void ZnWarpTool::onPenDragged(const ZnPenEvent& event)
{
    if (compressor)
        compressor->onMoved(event);
}

void ZnWarpTool::onPenReleased(const ZnPenEvent& event)
{
    if (compressor)
        compressor->onReleased(event);
}

void ZnWarpTool::onCompressedPress(const ZnPenEvent& event)
{
    // The flag stays set until the next hover, so a press over the rondel records nothing.
    if (overRondel)
        return;
    if (action)
        action->recordPenDown(event.scaledX(), event.scaledY());
    refreshCursor();
}

void ZnWarpTool::onCompressedDrag(const ZnPenEvent& event)
{
    float x = event.scaledX(), y = event.scaledY();
    // Called on each drag, with or without Shift, and before the recording: the action gets the
    // constrained point, so a replay needs no modifier. Shift together with another modifier does
    // not constrain.
    if (manip)
        manip->constrainToAxis(event.modifiers() == kShiftAlone, x, y);
    if (action)
        action->recordMove(x, y);
    refreshCursor();
}

void ZnWarpTool::onCompressedRelease(const ZnPenEvent& event)
{
    if (action)
        action->recordPenUp(event.scaledX(), event.scaledY());
    refreshCursor();
}

void ZnWarpTool::onPenHovered(const ZnPenEvent& event)
{
    overRondel = false;
    if (manip && manip->isLive()) {
        int part = kWarpNone;
        if (!manip->hitTest(event.scaledX(), event.scaledY(), part))
            manip->setActive(kWarpNone, 0);
        manip->setActive(part, 1);
    }
    refreshCursor();
}

void ZnWarpTool::onPenOverRondel(const ZnPenEvent&)
{
    overRondel = true;
    if (manip && manip->isLive())
        manip->setActive(kWarpNone, 0);
    refreshCursor();
}

void ZnWarpTool::refreshCursor()
{
    int cursor = kNotAllowedCursor;
    if (manip && manip->isLive() && isLayerEditable()) {
        const int part = manip->getActiveType();
        // Inside gives 15, outside 16 and any other part, kWarpNone too, 9; a locked or hidden
        // layer does not get here and keeps 13.
        cursor = part == kWarpInside ? kMoveCursor : part == kWarpOutside ? kRotateCursor : kArrowCursor;
    }
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->router().setCursor(cursor);
}

void ZnWarpTool::updateCursor(float, float) { refreshCursor(); }
