/*
 * Answers the canvas's questions about outlines by looking at the crop, selection and shape tools
 * at the moment of asking. The object registers itself as the canvas's outline source while it
 * lives and keeps no outline between calls, so each answer reflects the tools' present state. A
 * false return means there is nothing to draw.
 */
#include "app/program/canvas_outline_wiring.h"

#include "marking_menus/rondel/sketch_rondel.h"
#include "paintcore/manager/paint_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/selection/rect_crop.h"
#include "tools/selection/select_tool.h"
#include "tools/shapes/shape_tool.h"

#include <memory>

ZnCanvasOutlineWiring::ZnCanvasOutlineWiring(ZnSketchToolManager& tools, ZnSketchRondel* rondel)
    : m_tools(tools), m_rondel(rondel)
{
    setCanvasOutlineSource(this);
}

ZnCanvasOutlineWiring::~ZnCanvasOutlineWiring()
{
    // Another source may have been installed since; that one must stay.
    if (canvasOutlineSource() == this)
        setCanvasOutlineSource(nullptr);
}

bool ZnCanvasOutlineWiring::cropBox(ilTile* box)
{
    const auto* crop = dynamic_cast<const ZnRectCrop*>(m_tools.toolById(kCropToolId));
    if (!crop || !crop->isCropSelection())
        return false;
    crop->selectionBox(box);
    return true;
}

bool ZnCanvasOutlineWiring::selectionOutline(std::vector<float>* xy)
{
    // The first tool that yields an outline decides the answer, and the later ones are not asked.
    for (int id : {kRectSelectToolId, kLassoToolId, kCropToolId}) {
        const auto* select = dynamic_cast<const ZnSelect*>(m_tools.toolById(id));
        float* points = nullptr;
        int count = 0;
        if (!select || !select->outlineForCanvas(&points, &count))
            continue;
        // The array is ours to free once handed over, so it is owned before the copy. The count is
        // in points, two floats each: 3 points copy 6 floats.
        std::unique_ptr<float[]> owned(points);
        xy->assign(points, points + 2 * count);
        return count >= 2;
    }
    return false;
}

bool ZnCanvasOutlineWiring::shapeOutline(std::vector<float>* xy, bool* closed)
{
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    // No shape outline while the Rondel is pressed, while brush resizing is the temporary tool, on
    // a text layer, or when no stroke shape is under way.
    if ((m_rondel && m_rondel->isPressed()) || m_tools.isTemporaryTool(kBrushResizeToolId) ||
        paint.IsTextLayer(paint.GetCurrentLayerPosition(paintcore::PaintManager::kCurrentStack),
                          paintcore::PaintManager::kCurrentStack) ||
        !m_tools.isStrokeShapeModeBusy())
        return false;
    ZnShapeTool* shape = ZnShapeTool::activeShape();
    if (!shape)
        return false;
    int count = 0;
    std::unique_ptr<float[]> points(shape->shapePoints(&count, closed));
    if (!points || count < 2)
        return false;
    xy->assign(points.get(), points.get() + 2 * count);
    return true;
}
