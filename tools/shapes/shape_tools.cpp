#include "tools/shapes/shape_tools.h"

#include "canvas/controller/pen_routing_clients.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/shapes/line_tool.h"
#include "tools/shapes/oval_tool.h"
#include "tools/shapes/polyline_tool.h"
#include "tools/shapes/rectangle_tool.h"
#include "tools/shapes/smooth_tool.h"

namespace {

template <class Tool>
kyTool* make(ZnSketchToolManager* manager)
{
    return new Tool(manager);
}

// The routing's view of one shape tool: active while engaged; it takes the
// presses and drags it is offered, and the tool manager's signals do not
// emit them then.
template <class Tool>
class ShapeClient : public ZnShapeToolClient {
public:
    explicit ShapeClient(int id) : m_id(id) {}
    bool isActive() const override
    {
        const Tool* tool = find();
        return tool && tool->isEngaged();
    }
    bool onPenDown(const ZnPenEvent& event) override
    {
        if (Tool* tool = find())
            tool->onPenPressed(event);
        return true;
    }
    bool onPenDrag(const ZnPenEvent& event) override
    {
        if (Tool* tool = find())
            tool->onPenDragged(event);
        return true;
    }
    // Hovers reach the polyline through the tool manager's signal.

private:
    Tool* find() const
    {
        if (!ZnSketchToolManager::exists())
            return nullptr;
        return dynamic_cast<Tool*>(ZnSketchToolManager::instance()->toolById(m_id));
    }
    int m_id;
};

}  // namespace

void registerShapeTools()
{
    for (ZnSketchToolManager::ToolMaker maker :
         {&make<ZnLineTool>, &make<ZnRectangleTool>, &make<ZnOvalTool>, &make<ZnPolylineTool>, &make<ZnSmoothTool>})
        ZnSketchToolManager::addToolMaker(maker);
    // An open polyline is dropped before a command changes the document.
    ZnSketchToolManager::addPendingOperation([](ZnSketchToolManager& manager) {
        if (auto* polyline = dynamic_cast<ZnPolylineTool*>(manager.toolById(kPolylineToolId)))
            polyline->commitPendingOperation();
    });
    ZnBrush::surroundings().steadyStrokeActive = [] { return ZnSmoothTool::steadyStrokeActive(); };
}

void installShapeToolClients(ZnPenRoutingClients& clients)
{
    static ShapeClient<ZnLineTool> line(kLineToolId);
    static ShapeClient<ZnRectangleTool> rectangle(kRectangleToolId);
    static ShapeClient<ZnOvalTool> oval(kOvalToolId);
    static ShapeClient<ZnPolylineTool> polyline(kPolylineToolId);
    clients.shapeTools[0] = &line;
    clients.shapeTools[1] = &rectangle;
    clients.shapeTools[2] = &oval;
    clients.shapeTools[3] = &polyline;
}

void removeShapeToolClients(ZnPenRoutingClients& clients)
{
    for (ZnShapeToolClient*& client : clients.shapeTools)
        client = nullptr;
}
