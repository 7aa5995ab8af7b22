/*
 * Turns the numbers held by an action into one call of a canvas operation. The size actions read
 * the current canvas box, work out the wanted box from it and pass both on, so the undo step knows
 * where it came from; flip, rotate and colour pass their fields almost unchanged. Each action has
 * one field list that serves both properties() and setProperties(), which keeps the written and
 * the read keys the same.
 */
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

// Both limits are included: 16 and 30000 pass, 15 and 30001 do not.
bool sideAllowed(int side)
{
    return side >= ZnCanvasSizeAction::kSmallestSide && side <= ZnCanvasSizeAction::kLargestSide;
}

// The new low edge for a change of d: kept, centred or the high edge kept.
int anchoredEdge(int edge, int d, int anchor)
{
    // For an edge at 0 and a growth of 100, the centre anchor gives -50, the high anchor -100 and
    // the low anchor 0. An odd change halves towards zero, so a growth of 5 puts 2 pixels on the
    // low side and 3 on the high side.
    if (anchor == 0)
        return edge - d / 2;
    return anchor > 0 ? edge - d : edge;
}

}  // namespace

bool ZnCanvasSizeAction::perform()
{
    // Checked before the subtraction below, so dw and dh are built from sides between 16 and
    // 30000.
    if (!sideAllowed(width) || !sideAllowed(height))
        return false;
    const ilTile old = currentCanvasBox();
    const int dw = width - old.nx, dh = height - old.ny;
    // An unchanged size ends here, before an undo group is opened for it.
    if (dw == 0 && dh == 0)
        return false;
    const ilTile wanted(anchoredEdge(old.x, dw, anchorX), anchoredEdge(old.y, dh, anchorY), 0, old.nx + dw, old.ny + dh,
                        1);
    // keepWhole is true because the wanted box may reach outside the old one; an intersection
    // would cancel any growth. The null group lets the operation open its own.
    performCrop(old, wanted, true, nullptr);
    return true;
}

// Generic over the action, so the same list takes a const action for writing and a mutable one for
// reading. Changing a key here changes it in both directions.
constexpr auto kCanvasSizeFields = [](auto& a, auto visit) {
    visit(u"width", a.width);
    visit(u"height", a.height);
    visit(u"anchorX", a.anchorX);
    visit(u"anchorY", a.anchorY);
};

kyDictionary* ZnCanvasSizeAction::properties() const { return writeFields(*this, kCanvasSizeFields); }

void ZnCanvasSizeAction::setProperties(const kyDictionary& p) { readFields(p, *this, kCanvasSizeFields); }

bool ZnGrowCanvasAction::perform()
{
    // With a view 1000 high, dy becomes 600. It is stored in the field, so properties() afterwards
    // gives the real number and a repeat does not depend on the view's height.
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
    // The new rows go on the low y side: a box at y 0 with height 1000, grown by 600, becomes y
    // -600 with height 1600, and its high edge stays at 1000.
    const ilTile grown(old.x, old.y - (height - old.ny), 0, old.nx, height, 1);
    // The boxes are equal when the canvas already has the largest height, or when the share of the
    // view came to no rows. The user then hears a beep and no undo step is made.
    if (grown != old)
        performGrowCanvas(old, grown);
    else
        beepWarning();
    return true;
}

constexpr auto kGrowCanvasFields = [](auto& a, auto visit) { visit(u"dy", a.dy); };

kyDictionary* ZnGrowCanvasAction::properties() const { return writeFields(*this, kGrowCanvasFields); }

void ZnGrowCanvasAction::setProperties(const kyDictionary& p) { readFields(p, *this, kGrowCanvasFields); }

bool ZnImageSizeAction::perform()
{
    if (width <= 15 || height <= 15 || !PaintManager::Instance().IsImageSizeAllowed(width, height))
        return false;
    ZnSketchDocument* document = ZnSketchDocumentHolder::document();
    if (!document)
        return false;
    float oldResolution = 0.0f;
    int oldUnit = 0;
    // Read before the scaling, which overwrites the document's values; undo needs the old pair.
    document->resolution(oldResolution, oldUnit);
    const ilTile old = currentCanvasBox();
    const int dw = width - old.nx, dh = height - old.ny;
    // The box grows evenly about its centre, in line with scaleStackWork, which scales the layers
    // about the canvas centre. From 1000 to 1500 wide, x moves by -250.
    const ilTile scaled(old.x - dw / 2, old.y - dh / 2, 0, old.nx + dw, old.ny + dh, 1);
    ZnSketchViewController* view = ZnSketchViewController::current();
    // Blocking here makes performScaleCanvas find drawing already blocked, so it leaves the
    // unblocking and the invalidation to the lines after the call.
    const bool wasBlocked = view ? view->setDrawingBlocked(true) : false;
    performScaleCanvas(old, oldResolution, oldUnit, scaled, resolution, resolutionUnit, nullptr);
    if (view) {
        view->setDrawingBlocked(wasBlocked);
        PaintManager::Instance().InvalidateCurrentStack(1, 1);
        view->redraw();
    }
    return true;
}

constexpr auto kImageSizeFields = [](auto& a, auto visit) {
    visit(u"width", a.width);
    visit(u"height", a.height);
    visit(u"resolution", a.resolution);
    visit(u"resolutionUnit", resolutionUnitField(a.resolutionUnit));
};

kyDictionary* ZnImageSizeAction::properties() const { return writeFields(*this, kImageSizeFields); }

void ZnImageSizeAction::setProperties(const kyDictionary& p) { readFields(p, *this, kImageSizeFields); }

bool ZnFlipAction::perform()
{
    // Direction 0 mirrors horizontally, 1 vertically.
    FlipCommand::performCommand(flipVertical ? 1 : 0, flipLayerOnly);
    return true;
}

constexpr auto kFlipFields = [](auto& a, auto visit) {
    visit(u"flipVertical", a.flipVertical);
    visit(u"flipLayerOnly", a.flipLayerOnly);
};

kyDictionary* ZnFlipAction::properties() const { return writeFields(*this, kFlipFields); }

void ZnFlipAction::setProperties(const kyDictionary& p) { readFields(p, *this, kFlipFields); }

bool ZnRotateAction::perform()
{
    performRotateCanvas(rotateRight);
    return true;
}

constexpr auto kRotateFields = [](auto& a, auto visit) { visit(u"rotateRight", a.rotateRight); };

kyDictionary* ZnRotateAction::properties() const { return writeFields(*this, kRotateFields); }

void ZnRotateAction::setProperties(const kyDictionary& p) { readFields(p, *this, kRotateFields); }

bool ZnImageColorAction::perform()
{
    // The flag travels as a number because the operation takes four floats; it is read back as
    // greater than zero, and only for colour balance.
    performAdjustColor(type, parm1, parm2, parm3, parm4 ? 1.0f : 0.0f);
    return true;
}

constexpr auto kImageColorFields = [](auto& a, auto visit) {
    visit(u"type", a.type);
    visit(u"parm1", a.parm1);
    visit(u"parm2", a.parm2);
    visit(u"parm3", a.parm3);
    visit(u"parm4", a.parm4);
};

kyDictionary* ZnImageColorAction::properties() const { return writeFields(*this, kImageColorFields); }

void ZnImageColorAction::setProperties(const kyDictionary& p) { readFields(p, *this, kImageColorFields); }
