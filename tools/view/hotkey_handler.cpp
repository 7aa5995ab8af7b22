/*
 * Turns key presses and releases, given as type numbers, into changes of tool, brush pad, marking
 * menu and view. Held keys go through heldKeyDown and heldKeyUp, which share one slot, held and
 * heldType, so one key holds at a time. A spring-loaded tool's release that comes during a block
 * is parked in m_deferredRelease, and a timer retries it until the block is over. One-shot keys go
 * through oneShot, which acts on the tools and the view or calls the hooks in surroundings.
 */
#include "tools/view/hotkey_handler.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/view_actions.h"
#include "paintcore/manager/paint_manager.h"
#include "services/actions/action_manager.h"
#include "services/shell/timer.h"
#include "tools/actions/brush_actions.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/pads/brush_resize_pad.h"
#include "tools/pads/brush_resize_tool.h"

namespace {

ZnToolHotkeyHandler* g_current = nullptr;
bool g_dKeyHeld = false;

constexpr int kAlt = 1, kSpace = 2, kTransformKey = 3, kSizeKey = 4, kDiagonalKey = 5;
constexpr int kFirstMenuKey = 6, kLastMenuKey = 11, kOpacityKey = 13, kSlantKey = 14;
constexpr int kLastHeldType = 15;
constexpr std::uint32_t kDeferredCheckMs = 10;

// The marking menus the keys 1 to 6 arm.
const int kMenuOfKey[] = {5, 0, 1, 2, 3, 4};

bool isPadKey(int type) { return type == kSizeKey || type == kOpacityKey || type == kSlantKey; }

// Registered as a plain function pointer, so it finds the handler through g_current and gives -1
// when there is none.
int heldTypeOfCurrentHandler() { return g_current ? g_current->heldType : -1; }

// Carries the timer's tick to the handler. The reference stays good as long as the timer does not
// outlive the handler, which owns it.
class DeferredCheck : public kyRTB::FunctionVoid {
public:
    explicit DeferredCheck(ZnToolHotkeyHandler& handler) : m_handler(handler) {}
    void call() override { m_handler.applyDeferredRelease(); }

private:
    ZnToolHotkeyHandler& m_handler;
};

}  // namespace

bool dKeyHeld() { return g_dKeyHeld; }

ZnToolHotkeyHandler::ZnToolHotkeyHandler(ZnSketchToolManager* tools) : m_tools(tools)
{
    g_current = this;
    setHeldHotkeyTypeSource(&heldTypeOfCurrentHandler);
}

ZnToolHotkeyHandler::~ZnToolHotkeyHandler()
{
    // A handler that dies after a newer one was made leaves the newer one's registration alone.
    if (g_current == this) {
        g_current = nullptr;
        setHeldHotkeyTypeSource(nullptr);
    }
}

ZnToolHotkeyHandler* ZnToolHotkeyHandler::current() { return g_current; }

bool ZnToolHotkeyHandler::isHotkeyBlocked() const
{
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    if (paint.IsStrokePending() || paint.IsStrokeActive())
        return true;
    // The selection tools' drags block here once those tools exist.
    const kyTool* current = m_tools ? m_tools->currentTool() : nullptr;
    if (!current || !current->isEngaged())
        return false;
    // Engagement of another tool does not block by itself; brush strokes are covered by the paint
    // manager's tests above.
    const int id = current->id();
    return id == kEyeDropperToolId || id == kTransformLayerToolId || id == kPanZoomToolId;
}

bool ZnToolHotkeyHandler::cancelHeldKey()
{
    if (!held)
        return false;
    if (m_tools)
        m_tools->popTemporaryTool();
    const int cancelled = heldType;
    held = false;
    heldType = -1;
    m_deferredRelease = -1;
    // The result tells heldKeyDown whether to swallow the press that cancelled. Space pressed
    // during Alt gets false, so it ends the eyedropper and goes on to start pan/zoom; Space
    // pressed during V gets true, so it just ends the transform tool and a second press is needed.
    return !(cancelled == kAlt || (cancelled >= kFirstMenuKey && cancelled <= kLastMenuKey));
}

void ZnToolHotkeyHandler::heldKeyDown(int type)
{
    if (type == -1)
        return;
    if (held && cancelHeldKey())
        return;
    if (isHotkeyBlocked() || type > kLastHeldType || held)
        return;
    // Done before the push below, while the tool the user was working in is still current.
    // heldKeyUp resumes the stroke shape mode suspended here.
    if (type == kTransformKey) {
        m_tools->finishPendingOperations(1);
        m_tools->suspendStrokeShapeMode();
        m_tools->closeSymmetryAndGuides();
    } else if (type == kSpace) {
        m_tools->suspendStrokeShapeMode();
    }
    held = true;
    heldType = type;
    if (type == kAlt || type == kSpace || type == kTransformKey) {
        m_tools->pushTemporaryToolByCommand(type);
        if (type != kAlt)
            m_tools->refreshHover();
    } else if (isPadKey(type)) {
        ZnBrushResizePad::instance().hotkeyDown();
    } else if (type == kDiagonalKey) {
        g_dKeyHeld = true;
    } else if (type >= kFirstMenuKey && type <= kLastMenuKey) {
        if (ZnSketchViewController* view = ZnSketchViewController::current()) {
            view->router().setMarkingMenuIndex(kMenuOfKey[type - kFirstMenuKey]);
            view->router().setMarkingMenuArmed(true);
        }
    }
}

void ZnToolHotkeyHandler::heldKeyUp(int type)
{
    if (type == -1 || type > kLastHeldType)
        return;
    // These are undone without testing held, so the release of a key whose hold was cancelled
    // earlier still ends the pad's, the D key's or the menu's state.
    if ((type >= kSizeKey && type <= kLastMenuKey) || type == kOpacityKey || type == kSlantKey) {
        if (isPadKey(type))
            ZnBrushResizePad::instance().hotkeyUp();
        else if (type == kDiagonalKey)
            g_dKeyHeld = false;
        else if (ZnSketchViewController* view = ZnSketchViewController::current())
            view->router().setMarkingMenuArmed(false);
        held = false;
        heldType = -1;
    } else if (type <= kTransformKey) {
        if (isHotkeyBlocked()) {
            // Kept for the end of the block rather than dropped, which would
            // leave the spring-loaded tool behind.
            if (held && heldType == type) {
                m_deferredRelease = type;
                startDeferredCheck();
            }
            return;
        }
        // The block is over and this release is handled now, so a parked one must not be applied
        // later.
        m_deferredRelease = -1;
        if (held && heldType == type) {
            m_tools->popTemporaryToolByCommand(type);
            held = false;
            heldType = -1;
        }
    } else {
        return;
    }
    // Reached even when the hold was cancelled before the key came up, so the stroke shape mode
    // suspended at the press does not stay suspended.
    if (type == kSpace || type == kTransformKey)
        m_tools->resumeStrokeShapeMode();
    m_tools->refreshHover();
}

void ZnToolHotkeyHandler::startDeferredCheck()
{
    // Made at the first parked release and kept for later ones, so the check is connected just
    // once.
    if (!m_deferredCheck) {
        m_deferredCheck = std::make_unique<kyTimer>(kDeferredCheckMs, true);
        m_deferredCheck->fired.connect(new DeferredCheck(*this));
    }
    if (!m_deferredCheck->isRunning())
        m_deferredCheck->start();
}

bool ZnToolHotkeyHandler::applyDeferredRelease()
{
    // A parked release has lost its point when the key was cancelled or another key has taken hold
    // since; applying it would pop the wrong tool.
    if (m_deferredRelease == -1 || !held || heldType != m_deferredRelease) {
        m_deferredRelease = -1;
        if (m_deferredCheck)
            m_deferredCheck->stop();
        return false;
    }
    if (isHotkeyBlocked())
        return false;
    if (m_deferredCheck)
        m_deferredCheck->stop();
    // Taken out and cleared before the call. The block was tested just above, so heldKeyUp goes on
    // to pop the tool instead of parking the release again.
    const int type = m_deferredRelease;
    m_deferredRelease = -1;
    heldKeyUp(type);
    return true;
}

// A markingMenuCommand hook takes over completely when set; the switch below is the fallback and
// ignores the commands it has no case for.
void ZnToolHotkeyHandler::performMarkingMenuCommand(int command)
{
    if (surroundings.markingMenuCommand) {
        surroundings.markingMenuCommand(command);
        return;
    }
    kyActionManager& actions = kyActionManager::instance();
    switch (command) {
    case 500:
        actions.submitAction(new ZnActualSizeAction, true);
        break;
    case 501:
        actions.submitAction(new ZnZoomToFitAction, true);
        break;
    case 505:
        actions.submitAction(new ZnLastBrushAction(true), true);
        break;
    default:
        break;
    }
}

void ZnToolHotkeyHandler::oneShot(int type)
{
    // A one-shot key pressed during a hold ends the hold and does nothing else; its own command
    // needs a second press.
    if (held) {
        cancelHeldKey();
        return;
    }
    if (isHotkeyBlocked())
        return;
    ZnSketchViewController* view = ZnSketchViewController::current();
    auto resizeTool = [this] { return dynamic_cast<ZnBrushResizeTool*>(m_tools->toolById(kBrushResizeToolId)); };
    auto call = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    switch (type) {
    case 16:
    case 17:
    case 18:
    case 19:
        // Types 16 and 19 turn one way, 17 and 18 the other; 16 and 17 by 10 degrees, 18 and 19 by
        // 5.
        if (view)
            view->rotateBy(type == 16 || type == 19, type <= 17 ? 10.0f : 5.0f);
        break;
    case 20:
    case 21:
        if (ZnBrushResizeTool* tool = resizeTool())
            tool->stepSize(type == 21);
        break;
    case 22:
    case 23:
        m_tools->finishPendingOperations(1);
        if (surroundings.selectNeighbourLayer)
            surroundings.selectNeighbourLayer(type == 22 ? -1 : 1);
        break;
    case 24:
        performMarkingMenuCommand(503);
        break;
    case 25:
        performMarkingMenuCommand(501);
        break;
    case 26:
        performMarkingMenuCommand(500);
        break;
    case 27:
    case 28:
        if (surroundings.switchRondelMode)
            surroundings.switchRondelMode(type);
        break;
    case 30:
        m_tools->finishPendingOperations(1);
        call(surroundings.newLayer);
        break;
    case 31:
        m_tools->finishPendingOperations(1);
        call(surroundings.mergeLayerDown);
        break;
    case 33:
    case 34: {
        if (!surroundings.documentOpen || !surroundings.documentOpen())
            break;
        // Swaps the two keys' meaning. With pageUpIsPrevious true, 33 sends 587 and 34 sends 585;
        // with it false or the hook empty, 33 sends 585 and 34 sends 587.
        const bool previousFirst = surroundings.pageUpIsPrevious && surroundings.pageUpIsPrevious();
        performMarkingMenuCommand((type == 33) == previousFirst ? 587 : 585);
        break;
    }
    case 35:
        call(surroundings.togglePalettes);
        break;
    case 36:
        performMarkingMenuCommand(604);
        break;
    case 37:
        performMarkingMenuCommand(637);
        break;
    case 38:
        performMarkingMenuCommand(605);
        break;
    case 39:
        performMarkingMenuCommand(606);
        break;
    case 40:
        performMarkingMenuCommand(607);
        break;
    case 41:
        performMarkingMenuCommand(540);
        break;
    case 42:
        call(surroundings.closeActiveSnapGuide);
        m_tools->finishPendingOperations(1);
        break;
    case 43:
        m_tools->cancelShapeAndCrop();
        break;
    case 44:
        performMarkingMenuCommand(505);
        m_tools->refreshHover();
        break;
    case 45:
        performMarkingMenuCommand(506);
        break;
    default:
        break;
    }
}
