/*
 * Builds the tool set from the scroll tool and the registered makers, relays the view routing's
 * signals to the manager's own, and carries out the operations that span several tools. Makers and
 * pending operations sit in static lists outside any manager, so they can be registered before one
 * exists; a maker added after a manager is constructed does not reach that manager. Canvas code
 * comes in by two ports: one installed by instance() for commands, and the nested one for pen and
 * view events. Tools are found by id, and an absent one is skipped.
 */
#include "tools/core/sketch_tool_manager.h"

#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "canvas/controller/canvas_tools_port.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/layer_stack_view.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/ops/stroke_canvas.h"
#include "tools/core/current_stack_view.h"
#include "tools/core/scroll_tool.h"
#include "tools/core/tool_ids.h"

#include <algorithm>
#include <vector>

namespace {

// Set by instance() alone, after construction: it is still false while the constructor runs, and a
// manager constructed directly leaves it unchanged.
bool g_exists = false;

std::vector<ZnSketchToolManager::ToolMaker>& toolMakers()
{
    // Local to the function so that it is built on first use; a registration from another file's
    // static initialiser then finds a ready list whatever the initialisation order.
    static std::vector<ZnSketchToolManager::ToolMaker> makers;
    return makers;
}

std::vector<ZnSketchToolManager::PendingOperation>& pendingOperations()
{
    static std::vector<ZnSketchToolManager::PendingOperation> operations;
    return operations;
}

void redrawInCurrentStackView(const ilTile& box)
{
    if (ZnLayerStackView* view = currentStackView())
        view->invalidateBox(box, false);
}

}  // namespace

namespace {

// The canvas windows' view of the program's one manager.
class ManagerCanvasToolsPort : public ZnCanvasToolsPort {
public:
    explicit ManagerCanvasToolsPort(ZnSketchToolManager& manager) : m_manager(manager) {}
    void finishPendingOperations() override { m_manager.finishPendingOperations(0); }
    void prepareForAddedImage() override
    {
        // Guides and symmetry go first, then the stroke shape, then the tool changes. The
        // suspension is asked for only when a shape is engaged, because suspendStrokeShapeMode()
        // resets the remembered id to -1 and would forget an earlier suspension.
        m_manager.closeSymmetryAndGuides();
        if (m_manager.isStrokeShapeModeActive())
            m_manager.suspendStrokeShapeMode();
        // The lasso may stay current; with any other tool, or none, the rectangle selection takes
        // over.
        if (!m_manager.currentTool() || m_manager.currentTool()->id() != kLassoToolId)
            m_manager.setCurrentTool(kRectSelectToolId);
    }
    bool isLassoActive() const override { return m_manager.isToolActive(kLassoToolId); }
    bool isBrushResizeActive() const override { return m_manager.isToolActive(kBrushResizeToolId); }

private:
    ZnSketchToolManager& m_manager;
};

}  // namespace

ZnSketchToolManager* ZnSketchToolManager::instance()
{
    static ZnSketchToolManager manager;
    // Made after the manager it refers to, so at exit it is destroyed before it.
    static ManagerCanvasToolsPort canvasPort(manager);
    if (!g_exists)
        setCanvasToolsPort(&canvasPort);
    g_exists = true;
    return &manager;
}

bool ZnSketchToolManager::exists() { return g_exists; }

void ZnSketchToolManager::addToolMaker(ToolMaker maker)
{
    // A null maker is ignored, and the search keeps a repeated registration from making the same
    // tool twice.
    std::vector<ToolMaker>& makers = toolMakers();
    if (maker && std::find(makers.begin(), makers.end(), maker) == makers.end())
        makers.push_back(maker);
}

void ZnSketchToolManager::addPendingOperation(PendingOperation operation)
{
    std::vector<PendingOperation>& operations = pendingOperations();
    if (operation && std::find(operations.begin(), operations.end(), operation) == operations.end())
        operations.push_back(operation);
}

// The lambdas hold a reference to the manager, whose signals are already constructed because
// m_port is its last member.
ZnSketchToolManager::Port::Port(ZnSketchToolManager& m) : m_manager(m)
{
    // Each of the routing's signals goes on to the manager's signal.
    penPressed.connect([&m](const ZnPenEvent& e) { m.penPressed.emit<const ZnPenEvent&>(e); });
    penDragged.connect([&m](const ZnPenEvent& e) { m.penDragged.emit<const ZnPenEvent&>(e); });
    penHovered.connect([&m](const ZnPenEvent& e) { m.penHovered.emit<const ZnPenEvent&>(e); });
    penReleased.connect([&m](const ZnPenEvent& e) { m.penReleased.emit<const ZnPenEvent&>(e); });
    pointerLeftView.connect([&m] { m.pointerLeftView.emit(); });
    pointerHoverTimeout.connect([&m] { m.pointerHoverTimeout.emit(); });
    eraserEndEntered.connect([&m] { m.eraserEndEntered.emit(); });
    eraserEndLeft.connect([&m] { m.eraserEndLeft.emit(); });
    scrollBarMoved.connect([&m](const ZnScrollBarMessage& s) { m.scrollBarMoved.emit<const ZnScrollBarMessage&>(s); });
    viewAboutToChange.connect([&m] { m.viewAboutToChange.emit(); });
    canvasSizeChanged.connect([&m] { m.canvasSizeChanged.emit(); });
    viewResized.connect([&m] { m.viewResized.emit(); });
}

bool ZnSketchToolManager::Port::isBrushResizeTemporary() const { return m_manager.isTemporaryTool(kBrushResizeToolId); }

bool ZnSketchToolManager::Port::canOpenMarkingMenu() const
{
    // Refused while a temporary tool is in force or a stroke is being painted.
    return !m_manager.temporaryToolNow() && !paintcore::PaintManager::Instance().IsStrokeActive();
}

ZnSketchToolManager::ZnSketchToolManager() : redrawViewBox(redrawInCurrentStackView), m_port(*this)
{
    // The tools in the order they are made; the others join as they exist.
    addTool(new ZnScrollTool(this));
    // Each maker receives a manager whose signals and port are ready, but which has no current
    // tool yet and lacks the tools of later makers.
    for (ToolMaker make : toolMakers())
        addTool(make(this));
    // Activated directly and not through setCurrentTool(), so that it runs beside the brush chosen
    // next.
    if (kyTool* scroll = toolById(kScrollToolId))
        scroll->activate();
    setCurrentTool(kBrushToolId);
}

// Done here and not left to the base class: the tools are connected to signals that are members of
// this class and are gone by the time the base destructor runs.
ZnSketchToolManager::~ZnSketchToolManager() { deleteAllTools(); }

// Operations run in the order they were added. One must not call addPendingOperation() meanwhile,
// since growing the vector would invalidate this loop.
void ZnSketchToolManager::finishPendingOperations(int)
{
    // The tools that hold an operation open (a transform, a polyline, a
    // warp, ...) commit it here.
    for (PendingOperation finish : pendingOperations())
        finish(*this);
}

void ZnSketchToolManager::cancelShapeAndCrop()
{
    // toolById() may give null, which dynamic_cast passes on as null, so a missing tool needs no
    // test of its own.
    for (int id : {kCropToolId, kPolylineToolId})
        if (auto* tool = dynamic_cast<ZnTool*>(toolById(id)))
            tool->endOpenShape();
}

void ZnSketchToolManager::rememberSelection()
{
    if (auto* tool = dynamic_cast<ZnTool*>(current))
        tool->rememberSelection();
}

void ZnSketchToolManager::restoreRememberedSelection()
{
    if (auto* tool = dynamic_cast<ZnTool*>(current))
        tool->restoreRememberedSelection();
}

void ZnSketchToolManager::discardRememberedSelection()
{
    if (auto* tool = dynamic_cast<ZnTool*>(current))
        tool->discardRememberedSelection();
}

bool ZnSketchToolManager::isFloodFillCurrent() const
{
    return current && (current->id() == kFloodFillToolId || current->id() == kFloodFillAllToolId);
}

int ZnSketchToolManager::defaultToolForBrush() const
{
    const ZnBrushLibrary& library = ZnBrushLibrary::instance();
    const int command = currentBrushCommand();
    if (library.isFloodFillCommand(command))
        return kFloodFillToolId;
    if (library.isFloodFillAllCommand(command))
        return kFloodFillAllToolId;
    return kBrushToolId;
}

void ZnSketchToolManager::selectDefaultToolForBrush() { setCurrentTool(defaultToolForBrush()); }

void ZnSketchToolManager::closeActiveSnapTool()
{
    // A guide closes by deactivating itself; only one is on at a time.
    for (int id : {kRulerToolId, kEllipseToolId, kFrenchCurveToolId}) {
        // Each guide is checked for being engaged, so that one already off is not deactivated
        // again.
        kyTool* guide = toolById(id);
        if (guide && guide->isEngaged())
            guide->deactivate();
    }
}

void ZnSketchToolManager::closeSymmetryAndGuides()
{
    closeActiveSnapTool();
    // Cleared whether or not a symmetry tool exists, and before that tool is deactivated.
    paintcore::mirrorX = paintcore::mirrorY = 0;
    if (kyTool* symmetry = toolById(kSymmetryToolId); symmetry && symmetry->isEngaged())
        symmetry->deactivate();
}

bool ZnSketchToolManager::isStrokeShapeModeActive() const
{
    for (const auto& entry : tools)
        if (ZnTool* tool = entry.second->asZnTool())
            if (tool->isStrokeShapeMode() && tool->isEngaged())
                return true;
    return false;
}

bool ZnSketchToolManager::isStrokeShapeModeBusy() const
{
    for (const auto& entry : tools)
        if (ZnTool* tool = entry.second->asZnTool())
            if (tool->isStrokeShapeMode() && tool->isBusy())
                return true;
    return false;
}

void ZnSketchToolManager::suspendStrokeShapeMode()
{
    // Reset first, so that with nothing engaged a later resume does not bring back a tool from an
    // earlier suspension.
    suspendedStrokeShapeTool = -1;
    for (const auto& entry : tools)
        if (ZnTool* tool = entry.second->asZnTool())
            if (tool->isStrokeShapeMode() && tool->isEngaged()) {
                // Overwritten on each match: with two tools engaged both are deactivated, but only
                // the one visited last can be resumed. deactivate() must not add or remove tools
                // during this walk.
                suspendedStrokeShapeTool = entry.first;
                tool->deactivate();
            }
}

void ZnSketchToolManager::resumeStrokeShapeMode()
{
    // Returning here keeps the remembered id, so a later call with the brush current can still
    // resume the tool.
    if (!current || current->id() != kBrushToolId)
        return;
    if (auto* tool = dynamic_cast<ZnTool*>(toolById(suspendedStrokeShapeTool)))
        if (tool->isStrokeShapeMode() && !tool->isEngaged())
            tool->activate();
}

void ZnSketchToolManager::refreshHover()
{
    ZnSketchViewController* view = ZnSketchViewController::current();
    float x = 0.0f, y = 0.0f;
    // The callback is tested before the call because an empty std::function throws when invoked.
    if (!view || !cursorPosition || !cursorPosition(&x, &y))
        return;
    const float scale = view->displayScale();
    const ZnPenEvent event(x, y, 0.0f, 0, ZnPenEvent::kMouse, scale);
    // The Rondel is asked in whole view pixels, so the position is scaled and rounded: x = 10.3 at
    // scale 2 gives 20.6, plus 0.5 is 21.1, cut to 21. Without a callback the hover goes to
    // penHovered.
    const bool overRondel = rondelContains && rondelContains(int(x * scale + 0.5f), int(y * scale + 0.5f));
    if (overRondel)
        penOverRondel.emit<const ZnPenEvent&>(event);
    else
        penHovered.emit<const ZnPenEvent&>(event);
}

bool ZnSketchToolManager::resumePendingOperation()
{
    // The selection, crop and transform-layer tools keep operations open
    // across an undo; the lasso stands in for the rectangle selection when
    // that has nothing floating.
    const auto pending = [this](int id) {
        auto* tool = dynamic_cast<ZnTool*>(toolById(id));
        return tool && tool->hasPendingOperation() ? tool : nullptr;
    };
    // The first tool with something pending wins, in the order rectangle selection, lasso, crop,
    // layer transform.
    ZnTool* tool = pending(kRectSelectToolId);
    if (!tool)
        tool = pending(kLassoToolId);
    if (!tool)
        tool = pending(kCropToolId);
    if (!tool)
        tool = pending(kTransformLayerToolId);
    if (!tool)
        return false;
    // The change of tool is not drawn half-way.
    ZnSketchViewController* view = ZnSketchViewController::current();
    // The earlier state is kept and put back, so a caller that had already blocked drawing does
    // not find it unblocked.
    const bool wasBlocked = view && view->isDrawingBlocked();
    if (view)
        view->setDrawingBlocked(true);
    if (current != tool)
        setCurrentTool(tool->id());
    if (view)
        view->setDrawingBlocked(wasBlocked);
    // Called after the tool is current and the drawing state is restored.
    tool->resumePendingOperation();
    if (tool->id() == kTransformLayerToolId)
        refreshHover();
    // Compared afresh, so the caller learns whether the tool really is current at the end.
    return current == tool;
}
