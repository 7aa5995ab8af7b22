/*
 * Shows the mirror axes as an overlay picture over the sketch view and lets the pen switch
 * symmetry off again. The two switches live in the paint core as globals, so setSymmetry changes
 * only the mirroring; the picture follows when updateAxes or activate draws it. Drawing goes
 * through the shared paint manager, hence the capture and restore of brush modes around it. Pen
 * release, hover and resize arrive by signals bound in activate and dropped in deactivate.
 */
#include "guides/snap/symmetry_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/lsv_base.h"
#include "guides/snap/guide_view.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/ops/stroke_canvas.h"
#include "services/resources/resource_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "windows/records/pen_event.h"

namespace {

paintcore::PaintManager& paint() { return paintcore::PaintManager::Instance(); }

}  // namespace

bool ZnSymmetryTool::symmetryX() { return paintcore::mirrorX != 0; }

bool ZnSymmetryTool::symmetryY() { return paintcore::mirrorY != 0; }

void ZnSymmetryTool::setSymmetry(bool x, bool y)
{
    paintcore::mirrorX = x ? 1 : 0;
    paintcore::mirrorY = y ? 1 : 0;
}

ZnSymmetryTool::ZnSymmetryTool(ZnSketchToolManager* manager) : ZnTool(manager)
{
    if (!kyResourceManager::instance())
        kyResourceManager::createInstance();
}

// The signals were bound to this object, so they must not outlive it.
ZnSymmetryTool::~ZnSymmetryTool() { connections.disconnectAll(); }

// Saves the modes once per capture: while a capture is pending a second call returns early, so
// modes changed by the drawing can't overwrite the user's.
void ZnSymmetryTool::captureBrushModes()
{
    if (!m_modesRestored)
        return;
    m_savedBlur = paint().blurMode != 0;
    m_savedSharpen = paint().sharpenMode != 0;
    m_modesRestored = false;
}

void ZnSymmetryTool::restoreBrushModes()
{
    if (m_modesRestored)
        return;
    paint().SetBlurMode(m_savedBlur, true);
    paint().SetSharpenMode(m_savedSharpen, true);
    m_modesRestored = true;
}

// With y counted upwards, an 800 x 600 view puts the handle at (750, 525), near the top-right
// corner.
void ZnSymmetryTool::placeCloseHandle()
{
    int width = 0, height = 0;
    guideViewSize(width, height);
    if (m_close)
        m_close->setPosition(width - 50, height - 75);
}

void ZnSymmetryTool::drawAxes()
{
    int width = 0, height = 0;
    guideViewSize(width, height);
    // The canvas of the stack the view shows, its centre lines in view
    // pixels, taken before the scope makes the axes' own stack current.
    ZnSketchViewController* controller = ZnSketchViewController::current();
    const int document = controller ? controller->stackId() : paint().GetCurrentStackIndex();
    int x0 = 0, y0 = 0, w = 0, h = 0;
    paint().GetCanvasSize(&x0, &y0, &w, &h, document);
    // Each switch shows the line the paint core mirrors about: X mirrors
    // left and right, about the vertical centre line; Y top and bottom.
    float axes[2][4] = {{float(x0 + w / 2), float(y0), float(x0 + w / 2), float(y0 + h)},
                        {float(x0), float(y0 + h / 2), float(x0 + w), float(y0 + h / 2)}};
    for (auto& axis : axes) {
        paint().ImageToView(&axis[0], &axis[1], document);
        paint().ImageToView(&axis[2], &axis[3], document);
    }
    const bool xOn = symmetryX(), yOn = symmetryY();
    // The picture is as large as the view, so its overlay sits at the origin.
    m_axesX = m_axesY = 0;

    GuidePictureScope scope(m_axes, width, height);
    if (!scope.ready())
        return;
    const GuideStrokeStyle style = GuidePictureScope::penStyle(1.0f);
    if (xOn)
        scope.guideLine(axes[0], style);
    if (yOn)
        scope.guideLine(axes[1], style);
    scope.finish();
}

// The value is kept even with no view or picture to apply it to.
void ZnSymmetryTool::setAxesOpacity(float opacity)
{
    m_axesOpacity = opacity;
    if (ZnLSVBase* view = guideOverlayView(); view && m_axes.image())
        view->setOverlayImageOpacity(m_axes.image(), opacity, true);
}

void ZnSymmetryTool::refreshView() { refreshGuideView(); }

void ZnSymmetryTool::setAxesVisible(bool visible)
{
    if (!engaged)
        return;
    setAxesOpacity(visible ? 1.0f : 0.0f);
    if (m_close)
        m_close->show();
}

// With both switches off it ends in deactivate and draws nothing. Otherwise the modes are captured
// before the drawing and restored after it, in that order.
void ZnSymmetryTool::updateAxes(bool refresh)
{
    if (!symmetryX() && !symmetryY()) {
        deactivate();
        return;
    }
    captureBrushModes();
    placeCloseHandle();
    if (m_close)
        m_close->show();
    drawAxes();
    restoreBrushModes();
    if (refresh)
        refreshView();
    highlightInToolUI(true);
}

bool ZnSymmetryTool::penDown(const ZnPenEvent& event)
{
    if (m_close && m_close->hitTest(event)) {
        setSymmetry(false, false);
        deactivate();
        return true;
    }
    // Returning false lets the press go on to paint; the fade lasts until onReleased sets full
    // opacity.
    setAxesOpacity(0.15f);
    return false;
}

void ZnSymmetryTool::onReleased(const ZnPenEvent&) { setAxesOpacity(1.0f); }

void ZnSymmetryTool::onHovered(const ZnPenEvent& event)
{
    if (m_close)
        m_close->setImageState(m_close->hitTest(event) ? 1 : 0);
}

// The old image leaves the view before drop gives it up, as the view finds the item by that
// pointer. If updateAxes turned the tool off, the dropped picture stays null and no overlay is
// added.
void ZnSymmetryTool::onViewResized()
{
    if (!engaged || !m_axes.image())
        return;
    ZnLSVBase* view = guideOverlayView();
    if (view)
        view->removeOverlayImage(m_axes.image(), false, true);
    m_axes.drop();
    updateAxes(true);
    if (view && m_axes.image())
        view->addOverlayImage(m_axes.image(), m_axesX, m_axesY, true, 1.0f, true);
    m_axesOpacity = 1.0f;
}

void ZnSymmetryTool::onDisplayScaleChanged()
{
    if (!engaged)
        return;
    deactivate();
    activate();
}

bool ZnSymmetryTool::activate()
{
    // Forgets a capture still pending, so the next line is sure to save the modes as they are now.
    m_modesRestored = true;
    captureBrushModes();
    // The view may have changed size while the tool was off, unheard: a
    // picture of the old size would show the axes cut off at its edges.
    int width = 0, height = 0;
    guideViewSize(width, height);
    if (ilImage* axes = m_axes.image(); axes && (axes->getXsize() != width || axes->getYsize() != height))
        m_axes.drop();
    drawAxes();
    // Keeps a repeated activation from binding the handlers twice.
    if (!connected) {
        m_signals.connect(*managerAsSketchToolManager(), kyRTB::bind(this, &ZnSymmetryTool::onReleased),
                          kyRTB::bind(this, &ZnSymmetryTool::onHovered),
                          kyRTB::bind(this, &ZnSymmetryTool::onViewResized), connections);
        connected = true;
    }
    m_close = std::make_unique<ZnSymmetryCloseManipulator>();
    placeCloseHandle();
    m_close->create();
    if (ZnLSVBase* view = guideOverlayView(); view && m_axes.image())
        view->addOverlayImage(m_axes.image(), m_axesX, m_axesY, false, 1.0f, true);
    m_axesOpacity = 1.0f;
    setEngaged();
    restoreBrushModes();
    refreshView();
    highlightInToolUI(true);
    return true;
}

// Only the overlay item goes; m_axes keeps its picture, which activate checks against the view
// size.
bool ZnSymmetryTool::deactivate()
{
    if (connected) {
        m_signals.disconnect(*managerAsSketchToolManager());
        connected = false;
    }
    m_close.reset();
    if (ZnLSVBase* view = guideOverlayView(); view && m_axes.image())
        view->removeOverlayImage(m_axes.image(), false, true);
    clearEngaged();
    if (ZnSketchViewController* controller = ZnSketchViewController::current())
        controller->redraw();
    highlightInToolUI(false);
    return true;
}
