#include "tools/selection/xform_selection.h"

#include "canvas/view/layer_stack_view.h"
#include "paintcore/manager/paint_manager.h"
#include "services/resources/format_conversions.h"
#include "tools/core/current_stack_view.h"
#include "tools/core/view_coordinates.h"
#include "tools/pads/canvas_readout.h"
#include "tools/pads/pivot_marker.h"
#include "tools/selection/select_tool.h"
#include "tools/selection/xform_selection_command.h"

#include <cmath>
#include <cstdio>
#include <string>

using paintcore::PaintManager;
using tools::Affine2D;
using tools::ZnSelectionSnapshot;

namespace {

constexpr int kCurrent = -2;
// The largest side a scale may give, in canvas pixels, and the readout's
// percentage limits.
constexpr float kLargestSide = 6400.0f;
constexpr float kMostPercent = 400.0f, kLeastPercent = 10.0f;
constexpr float kScalePerPixel = 1.005f;

void canvasOrigin(float* x, float* y)
{
    int ox = 0, oy = 0;
    PaintManager::Instance().GetCanvasOrigin(&ox, &oy, kCurrent);
    *x = float(ox);
    *y = float(oy);
}

// The scratch results of Affine2D are copied before the next call.
Affine2D product(const Affine2D& left, const Affine2D& right) { return Affine2D::multiply(left, right); }

void showReadout(bool show, const char* text)
{
    if (show)
        canvasReadout().show(kyString::IString(text, kyString::UTF8Encoding));
    else
        canvasReadout().hide();
}

// The process-wide matrix the scale gesture showed the lifted pixels
// through last.
Affine2D& lastAppliedMatrix()
{
    static Affine2D matrix;
    return matrix;
}

}  // namespace

ZnXFormSelection::ZnXFormSelection(ZnSelect* owner) : owner(owner) { owner->transforms(&startMatrix, &startInverse); }

ZnXFormSelection::~ZnXFormSelection() = default;

void ZnXFormSelection::setupPivot()
{
    outline = owner->takeSnapshot();
    outline->updateBounds();
    const ilTile& box = outline->box();
    const float x = float(box.x), y = float(box.y), w = float(box.nx), h = float(box.ny);
    boxWidth = w;
    boxHeight = h;
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    if (owner->hasPivot()) {
        owner->pivot(&pivotX, &pivotY);
        bool changed = false;
        if (pivotX != cx && x < cx && cx < x + w) {
            pivotX = cx;
            changed = true;
        }
        if (pivotY != cy && y < cy && cy < y + h) {
            pivotY = cy;
            changed = true;
        }
        if (!changed)
            return;
    } else {
        pivotX = cx;
        pivotY = cy;
    }
    owner->setPivot(pivotX, pivotY);
}

void ZnXFormSelection::viewDelta(float x, float y, float* dx, float* dy) const
{
    const paintcore::ViewTransform* view = PaintManager::Instance().GetViewTransform(kCurrent);
    const float turn = view ? view->rotation : 0.0f;
    float px = pressX, py = pressY;
    rotatePointAround(px, py, turn, 0.0f, 0.0f);
    rotatePointAround(x, y, turn, 0.0f, 0.0f);
    *dx = x - px;
    *dy = y - py;
}

bool ZnXFormSelection::carriesPixels() const { return owner->isTransformMode() && owner->carriesFloatingLayer(); }

void ZnXFormSelection::recordMatrices(kyUndo::Group* group, const char* name, const Affine2D& endMatrix,
                                      const Affine2D& endInverse, bool applyToLayer) const
{
    if (!group)
        return;
    auto* command =
        new ZnXFormSelectionCommand(group, name, startMatrix, startInverse, endMatrix, endInverse, owner, applyToLayer);
    command->performDoIt();
}

void ZnXFormMoveSelection::begin(float x, float y)
{
    pressX = x;
    pressY = y;
    deltaX = deltaY = 0.0f;
}

bool ZnXFormMoveSelection::drag(float x, float y)
{
    float dx = 0.0f, dy = 0.0f;
    viewDelta(x, y, &dx, &dy);
    pressX = x;
    pressY = y;
    if (dx == 0.0f && dy == 0.0f)
        return false;
    PaintManager& paint = PaintManager::Instance();
    if (const paintcore::ViewTransform* view = paint.GetViewTransform(kCurrent)) {
        dx *= view->inverseScaleX;
        dy *= view->inverseScaleY;
    }
    // Pushed to the canvas edges, never beyond them.
    ilTile box = owner->takeSnapshot()->box();
    float ox = 0.0f, oy = 0.0f;
    canvasOrigin(&ox, &oy);
    const float bx = float(box.x) + ox, by = float(box.y) + oy;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    paint.GetCanvasSize(&cx, &cy, &cw, &ch, kCurrent);
    const float W = float(cw), H = float(ch);
    if (W < bx + dx)
        dx = W - bx;
    if (bx + float(box.nx) + dx < 0.0f)
        dx = -(bx + float(box.nx));
    if (H < by + dy)
        dy = H - by;
    if (by + float(box.ny) + dy < 0.0f)
        dy = -(by + float(box.ny));
    if (dx == 0.0f && dy == 0.0f)
        return false;
    if (carriesPixels()) {
        float vx = dx, vy = dy;
        startInverse.transformVector(&vx, &vy);
        // A step the preview refused moves nothing: the outline stays
        // with the pixels shown.
        if (!owner->applyTransformToLayer(product(startMatrix, Affine2D::translation(deltaX + vx, deltaY + vy))))
            return false;
        deltaX += vx;
        deltaY += vy;
    }
    owner->offsetSelection(dx, dy);
    return true;
}

void ZnXFormMoveSelection::record(kyUndo::Group* group)
{
    const Affine2D end = product(startMatrix, Affine2D::translation(deltaX, deltaY));
    const Affine2D endInverse = product(Affine2D::translation(-deltaX, -deltaY), startInverse);
    recordMatrices(group, "XFormSelectionMove", end, endInverse, carriesPixels());
}

void ZnXFormScaleSelection::begin(float x, float y)
{
    setupPivot();
    scaleX = scaleY = 1.0f;
    pressX = x;
    pressY = y;
    axis = 0;
    updateScaleReadout(true);
    lastAppliedMatrix().setIdentity();
}

bool ZnXFormScaleSelection::drag(float x, float y)
{
    float dx = 0.0f, dy = 0.0f;
    viewDelta(x, y, &dx, &dy);
    const float decideAfter = m_kind == kScaleProportional ? 10.0f : 2.0f;
    if (axis == 0 && std::fabs(dx) + std::fabs(dy) > decideAfter)
        axis = std::fabs(dx) >= std::fabs(dy) ? 1 : 2;
    const float f = axis == 1 ? dx : axis == 2 ? dy : dx + dy;
    const float factor = std::pow(kScalePerPixel, f);
    if (m_kind == kScaleProportional) {
        scaleX = scaleY = factor;
    } else {
        scaleX = axis == 1 ? factor : 1.0f;
        scaleY = axis == 2 ? factor : 1.0f;
    }
    clampScale();
    if (carriesPixels()) {
        const Affine2D m = endMatrix();
        if (!m.equals(lastAppliedMatrix())) {
            if (!owner->applyTransformToLayer(m))
                return false;
            lastAppliedMatrix() = m;
        }
    }
    std::unique_ptr<ZnSelectionSnapshot> c = outline->clone();
    c->transform(startInverse);
    float px = pivotX, py = pivotY;
    startInverse.transformPoint(&px, &py);
    c->scaleAbout(px, py, scaleX, scaleY);
    c->transform(startMatrix);
    owner->restoreSnapshot(*c);
    updateScaleReadout(true);
    return true;
}

void ZnXFormScaleSelection::clampScale()
{
    const float largest = std::fmin(kLargestSide / boxWidth, kLargestSide / boxHeight);
    const paintcore::ViewTransform start = startMatrix.toViewTransform();
    const float sx0 = start.scaleX, sy0 = start.scaleY;
    if (m_kind == kScaleProportional) {
        if (largest < scaleX || largest < scaleY)
            scaleX = scaleY = largest;
        const float q = (sx0 * scaleX + sy0 * scaleY) * 0.5f * 100.0f;
        if (q > kMostPercent) {
            scaleX *= kMostPercent / q;
            scaleY *= kMostPercent / q;
        } else if (q < kLeastPercent) {
            scaleX *= kLeastPercent / q;
            scaleY *= kLeastPercent / q;
        }
    } else if (axis != 0) {
        float& locked = axis == 1 ? scaleX : scaleY;
        if (largest < scaleX || largest < scaleY)
            locked = largest;
        const float q = 100.0f * (axis == 1 ? sx0 * scaleX : sy0 * scaleY);
        if (q > kMostPercent)
            locked *= kMostPercent / q;
        else if (q < kLeastPercent)
            locked *= kLeastPercent / q;
    }
    scaleX = std::fmax(scaleX, 0.0f);
    scaleY = std::fmax(scaleY, 0.0f);
}

int ZnXFormScaleSelection::percent() const
{
    const paintcore::ViewTransform start = startMatrix.toViewTransform();
    if (m_kind == kScaleProportional)
        return int((start.scaleX * scaleX + start.scaleY * scaleY) * 0.5f * 100.0f + 0.5f);
    return axis == 1 ? int(100.0f * start.scaleX * scaleX) : int(100.0f * start.scaleY * scaleY);
}

void ZnXFormScaleSelection::updateScaleReadout(bool show)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", percent());
    showReadout(show, text);
}

Affine2D ZnXFormScaleSelection::endMatrix() const
{
    float ox = 0.0f, oy = 0.0f;
    canvasOrigin(&ox, &oy);
    float px = ox + pivotX, py = oy + pivotY;
    startInverse.transformPoint(&px, &py);
    return product(startMatrix, Affine2D::scaleAbout(px, py, scaleX, scaleY));
}

void ZnXFormScaleSelection::end(float, float)
{
    outline.reset();
    updateScaleReadout(false);
    lastAppliedMatrix().setIdentity();
}

void ZnXFormScaleSelection::record(kyUndo::Group* group)
{
    float ox = 0.0f, oy = 0.0f;
    canvasOrigin(&ox, &oy);
    float px = ox + pivotX, py = oy + pivotY;
    startInverse.transformPoint(&px, &py);
    const Affine2D endInverse = product(Affine2D::scaleAbout(px, py, 1.0f / scaleX, 1.0f / scaleY), startInverse);
    recordMatrices(group, "XFormSelectionScale", endMatrix(), endInverse, carriesPixels());
}

void ZnXFormRotateSelection::begin(float x, float y)
{
    setupPivot();
    rotationBase = startMatrix.toViewTransform().rotation;
    viewToImage(x, y);
    pressX = pressCanvasX = x;
    pressY = pressCanvasY = y;
    rotationDelta = 0.0f;
    updateRotationReadout(true);
    updatePivotMarker(true);
}

ZnXFormRotateSelection::~ZnXFormRotateSelection() { updatePivotMarker(false); }

void ZnXFormRotateSelection::updatePivotMarker(bool show)
{
    ZnLSVBase* view = currentStackView();
    if (!show) {
        if (m_pivotMarker && view)
            view->removeOverlayImage(m_pivotMarker.get(), true, true);
        m_pivotMarker = ilImageRef();
        return;
    }
    const bool made = !m_pivotMarker;
    if (made)
        m_pivotMarker = ilImageRef(makePivotMarkerImage());
    PaintManager& paint = PaintManager::Instance();
    float ox = 0.0f, oy = 0.0f;
    canvasOrigin(&ox, &oy);
    float vx = ox + pivotX, vy = oy + pivotY;
    paint.ImageToView(&vx, &vy, kCurrent);
    if (const paintcore::ViewTransform* transform = paint.GetViewTransform(kCurrent)) {
        vx += transform->scaleX * deltaX;
        vy += transform->scaleY * deltaY;
    }
    const int x = int(vx - 1.0f) - m_pivotMarker->getXsize() / 2, y = int(vy - 1.0f) - m_pivotMarker->getYsize() / 2;
    if (!view)
        return;
    if (made)
        view->addOverlayImage(m_pivotMarker.get(), x, y, true, 1.0f, true);
    else
        view->moveOverlayImage(m_pivotMarker.get(), x, y, true);
}

float ZnXFormRotateSelection::angleAt(float x, float y) const
{
    const float dx = x - (pivotX + deltaX), dy = y - (pivotY + deltaY);
    if (ZnSelect::windowScale() * std::sqrt(dx * dx + dy * dy) < 5.0f)
        return 0.0f;
    return float(std::atan2(dx, dy) * 57.29577951308232);
}

bool ZnXFormRotateSelection::drag(float x, float y)
{
    viewToImage(x, y);
    rotationDelta = angleAt(pressCanvasX, pressCanvasY) - angleAt(x, y);
    while (rotationDelta >= 360.0f)
        rotationDelta -= 360.0f;
    while (rotationDelta <= 0.0f)
        rotationDelta += 360.0f;
    for (float snap : {0.0f, 90.0f, 180.0f, 270.0f, 360.0f}) {
        if (std::fabs(rotationDelta - snap) < 1.0f) {
            rotationDelta = snap;
            break;
        }
    }
    float t = rotationDelta + rotationBase;
    while (t < -360.0f) {
        t += 360.0f;
        rotationDelta += 360.0f;
    }
    while (t > 360.0f) {
        t -= 360.0f;
        rotationDelta -= 360.0f;
    }
    if (carriesPixels()) {
        float ox = 0.0f, oy = 0.0f;
        canvasOrigin(&ox, &oy);
        if (!owner->applyTransformToLayer(
                product(Affine2D::rotationAbout(ox + pivotX, oy + pivotY, rotationDelta), startMatrix)))
            return false;
    }
    std::unique_ptr<ZnSelectionSnapshot> c = outline->clone();
    c->rotateAbout(pivotX, pivotY, rotationDelta);
    owner->restoreSnapshot(*c);
    updateRotationReadout(true);
    return true;
}

void ZnXFormRotateSelection::end(float, float)
{
    outline.reset();
    rotationBase = std::fmod(rotationBase + rotationDelta, 360.0f);
    if (rotationBase < 0.0f)
        rotationBase += 360.0f;
    updatePivotMarker(false);
    updateRotationReadout(false);
}

void ZnXFormRotateSelection::updateRotationReadout(bool show)
{
    int d = 360 - int(rotationDelta + rotationBase + 0.5f);
    while (d > 180)
        d -= 360;
    while (d < -180)
        d += 360;
    char text[32];
    std::snprintf(text, sizeof text, "%d\u00b0", d);
    showReadout(show, text);
}

void ZnXFormRotateSelection::record(kyUndo::Group* group)
{
    float ox = 0.0f, oy = 0.0f;
    canvasOrigin(&ox, &oy);
    const Affine2D end = product(Affine2D::rotationAbout(ox + pivotX, oy + pivotY, rotationDelta), startMatrix);
    const Affine2D endInverse =
        product(startInverse, Affine2D::rotationAbout(ox + pivotX, oy + pivotY, -rotationDelta));
    recordMatrices(group, "XFormSelectionRotate", end, endInverse, carriesPixels());
}

void ZnXFormResizeSelection::begin(float x, float y)
{
    viewToImage(x, y);
    pressX = x;
    pressY = y;
    deltaX = deltaY = 0.0f;
    scaleX = scaleY = 1.0f;
    updateSizeReadout(true);
}

bool ZnXFormResizeSelection::drag(float x, float y)
{
    viewToImage(x, y);
    deltaX = x - pressX;
    deltaY = y - pressY;
    computeResize();
    std::unique_ptr<ZnSelectionSnapshot> c = outline->clone();
    c->scaleAbout(pivotX, pivotY, scaleX, scaleY);
    owner->restoreSnapshot(*c);
    updateSizeReadout(true);
    return true;
}

namespace {

// A side dragged across its opposite side turns the selection over; one
// dragged onto it keeps one pixel, so the scale and its reciprocal stay
// finite.
float resizedLength(float length) { return std::fabs(length) < 1.0f ? (length < 0.0f ? -1.0f : 1.0f) : length; }

}  // namespace

void ZnXFormResizeSelection::computeResize()
{
    const ilTile& box = outline->box();
    const float x = float(box.x), y = float(box.y);
    const float w = std::fmax(float(box.nx), 1.0f), h = std::fmax(float(box.ny), 1.0f);
    scaleX = scaleY = 1.0f;
    switch (m_side) {
    case kTop:
        pivotX = x + w / 2.0f;
        pivotY = y;
        scaleY = resizedLength(h + deltaY) / h;
        break;
    case kBottom:
        pivotX = x + w / 2.0f;
        pivotY = y + h;
        scaleY = resizedLength(h - deltaY) / h;
        break;
    case kLeft:
        pivotX = x + w;
        pivotY = y + h / 2.0f;
        scaleX = resizedLength(w - deltaX) / w;
        break;
    default:
        pivotX = x;
        pivotY = y + h / 2.0f;
        scaleX = resizedLength(w + deltaX) / w;
        break;
    }
}

void ZnXFormResizeSelection::updateSizeReadout(bool show)
{
    if (!show) {
        showReadout(false, "");
        return;
    }
    ilTile box;
    owner->selectionBox(&box);
    // A translation is a file's text: used only when it asks for the two
    // numbers and nothing else.
    const char* ownFormat = " Width: %5d  Height: %5d";
    std::string format = localizedReadoutText(u" Width: %5d  Height: %5d").asUTF8();
    if (formatConversions(format, 'd') != 2)
        format = ownFormat;
    char text[128];
    std::snprintf(text, sizeof text, format.c_str(), box.nx, box.ny);
    showReadout(true, text);
}

void ZnXFormResizeSelection::end(float, float) { updateSizeReadout(false); }

void ZnXFormResizeSelection::record(kyUndo::Group* group)
{
    float ox = 0.0f, oy = 0.0f;
    canvasOrigin(&ox, &oy);
    float px = ox + pivotX, py = oy + pivotY;
    startInverse.transformPoint(&px, &py);
    const Affine2D end = product(startMatrix, Affine2D::scaleAbout(px, py, scaleX, scaleY));
    const Affine2D endInverse = product(Affine2D::scaleAbout(px, py, 1.0f / scaleX, 1.0f / scaleY), startInverse);
    recordMatrices(group, "XFormSelectionResize", end, endInverse, false);
}
