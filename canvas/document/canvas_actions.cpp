#include "canvas/document/canvas_actions.h"

#include "actions/core/action_properties.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/canvas_operations.h"
#include "canvas/document/sketch_document.h"
#include "paintcore/manager/paint_manager.h"
#include "services/shell/message_box.h"

#include <algorithm>
#include <cstdint>

using paintcore::PaintManager;

namespace {

// The share of the view's height a grow adds when told no number.
constexpr float kGrowShareOfView = 0.6f;

bool sideAllowed(int side)
{
    return side >= ZnCanvasSizeAction::kSmallestSide && side <= ZnCanvasSizeAction::kLargestSide;
}

// The new low edge for a change of d: kept, centred or the high edge kept.
int anchoredEdge(int edge, int d, int anchor)
{
    if (anchor == 0)
        return edge - d / 2;
    return anchor > 0 ? edge - d : edge;
}

}  // namespace

bool ZnCanvasSizeAction::perform()
{
    if (!sideAllowed(width) || !sideAllowed(height))
        return false;
    const ilTile old = currentCanvasBox();
    const int dw = width - old.nx, dh = height - old.ny;
    if (dw == 0 && dh == 0)
        return false;
    const ilTile wanted(anchoredEdge(old.x, dw, anchorX), anchoredEdge(old.y, dh, anchorY), 0, old.nx + dw, old.ny + dh,
                        1);
    performCrop(old, wanted, true, nullptr);
    return true;
}

kyDictionary* ZnCanvasSizeAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeNumber(*d, u"width", width);
    writeNumber(*d, u"height", height);
    writeNumber(*d, u"anchorX", anchorX);
    writeNumber(*d, u"anchorY", anchorY);
    return d;
}

void ZnCanvasSizeAction::setProperties(const kyDictionary& d)
{
    readInt(d, u"width", width);
    readInt(d, u"height", height);
    readInt(d, u"anchorX", anchorX);
    readInt(d, u"anchorY", anchorY);
}

bool ZnGrowCanvasAction::perform()
{
    if (dy == 0) {
        ZnSketchViewController* view = ZnSketchViewController::current();
        if (!view)
            return false;
        dy = int(float(view->viewHeight()) * kGrowShareOfView);
    }
    // A recorded number is anything: no rows to take away, and the sum in
    // 64 bits.
    if (dy < 0)
        return false;
    const ilTile old = currentCanvasBox();
    const int height =
        int(std::min<std::int64_t>(std::int64_t(old.ny) + dy, std::int64_t(ZnCanvasSizeAction::kLargestSide)));
    const ilTile grown(old.x, old.y - (height - old.ny), 0, old.nx, height, 1);
    if (grown != old)
        performGrowCanvas(old, grown);
    else
        beepWarning();
    return true;
}

kyDictionary* ZnGrowCanvasAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeNumber(*d, u"dy", dy);
    return d;
}

void ZnGrowCanvasAction::setProperties(const kyDictionary& d) { readInt(d, u"dy", dy); }

bool ZnImageSizeAction::perform()
{
    if (width <= 15 || height <= 15 || !PaintManager::Instance().IsImageSizeAllowed(width, height))
        return false;
    ZnSketchDocument* document = ZnSketchDocumentHolder::document();
    if (!document)
        return false;
    float oldResolution = 0.0f;
    int oldUnit = 0;
    document->resolution(oldResolution, oldUnit);
    const ilTile old = currentCanvasBox();
    const int dw = width - old.nx, dh = height - old.ny;
    const ilTile scaled(old.x - dw / 2, old.y - dh / 2, 0, old.nx + dw, old.ny + dh, 1);
    ZnSketchViewController* view = ZnSketchViewController::current();
    const bool wasBlocked = view ? view->setDrawingBlocked(true) : false;
    performScaleCanvas(old, oldResolution, oldUnit, scaled, resolution, resolutionUnit, nullptr);
    if (view) {
        view->setDrawingBlocked(wasBlocked);
        PaintManager::Instance().InvalidateCurrentStack(1, 1);
        view->redraw();
    }
    return true;
}

kyDictionary* ZnImageSizeAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeNumber(*d, u"width", width);
    writeNumber(*d, u"height", height);
    writeNumber(*d, u"resolution", resolution);
    writeResolutionUnit(*d, u"resolutionUnit", resolutionUnit);
    return d;
}

void ZnImageSizeAction::setProperties(const kyDictionary& d)
{
    readInt(d, u"width", width);
    readInt(d, u"height", height);
    readFloat(d, u"resolution", resolution);
    resolutionUnit = readResolutionUnit(d, u"resolutionUnit");
}

bool ZnFlipAction::perform()
{
    FlipCommand::performCommand(flipVertical ? 1 : 0, flipLayerOnly);
    return true;
}

kyDictionary* ZnFlipAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeNumber(*d, u"flipVertical", flipVertical);
    writeNumber(*d, u"flipLayerOnly", flipLayerOnly);
    return d;
}

void ZnFlipAction::setProperties(const kyDictionary& d)
{
    readBool(d, u"flipVertical", flipVertical);
    readBool(d, u"flipLayerOnly", flipLayerOnly);
}

bool ZnRotateAction::perform()
{
    performRotateCanvas(rotateRight);
    return true;
}

kyDictionary* ZnRotateAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeNumber(*d, u"rotateRight", rotateRight);
    return d;
}

void ZnRotateAction::setProperties(const kyDictionary& d) { readBool(d, u"rotateRight", rotateRight); }

bool ZnImageColorAction::perform()
{
    performAdjustColor(type, parm1, parm2, parm3, parm4 ? 1.0f : 0.0f);
    return true;
}

kyDictionary* ZnImageColorAction::properties() const
{
    kyDictionary* d = newPropertyDictionary();
    writeNumber(*d, u"type", type);
    writeNumber(*d, u"parm1", parm1);
    writeNumber(*d, u"parm2", parm2);
    writeNumber(*d, u"parm3", parm3);
    writeNumber(*d, u"parm4", parm4);
    return d;
}

void ZnImageColorAction::setProperties(const kyDictionary& d)
{
    readInt(d, u"type", type);
    readFloat(d, u"parm1", parm1);
    readFloat(d, u"parm2", parm2);
    readFloat(d, u"parm3", parm3);
    readBool(d, u"parm4", parm4);
}
