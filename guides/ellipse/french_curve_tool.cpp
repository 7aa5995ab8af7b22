/*
 * Shows a curve template over the canvas view and pulls points onto its outline. A press goes
 * first to the handles, which call back into moveTo, rotateTo, scaleTo and the rest; a press that
 * hits none begins a stroke, and the outline stands in for the full picture until the release. The
 * curve is worked out about its own origin, and the centre is added when points, handles or the
 * overlay are placed in the view. activate makes the picture and handles and deactivate takes them
 * away, while the centre, template and curve state stay.
 */
#include "guides/ellipse/french_curve_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/lsv_base.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_guide_path.h"
#include "tools/core/event_compress_helper.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "windows/hidpi/hidpi_images.h"
#include "windows/records/pen_event.h"

#include <cmath>

namespace {

paintcore::PaintManager& paint() { return paintcore::PaintManager::Instance(); }

constexpr double kDegreesPerRadian = 57.29577951308232;

// Set while a handle drag has put the paint core into interactive mode.
bool& interactiveFlag()
{
    static bool flag = false;
    return flag;
}

// The flag is one for the whole program, not one per tool. Asking for the mode already set returns
// before the paint core is called, so an endDrag without a beginDrag does nothing there.
void setInteractive(bool on)
{
    if (interactiveFlag() == on)
        return;
    paint().SetInteractiveMode(on);
    interactiveFlag() = on;
}

kyTool* makeFrenchCurveTool(ZnSketchToolManager* manager) { return new ZnFrenchCurveTool(manager); }

}  // namespace

void registerFrenchCurveTool() { ZnSketchToolManager::addToolMaker(makeFrenchCurveTool); }

ZnFrenchCurveTool::ZnFrenchCurveTool(ZnSketchToolManager* manager) : ZnGuideHandleTool(manager)
{
    m_providers[0] = std::make_unique<ZnFrenchCurve1DataProvider>();
    m_providers[1] = std::make_unique<ZnFrenchCurve2DataProvider>();
    m_providers[2] = std::make_unique<ZnFrenchCurve3DataProvider>();
    // The curve gets a raw pointer to a provider and the renderer one to the curve, so they are
    // made in that order. m_curveIndex starts at 1, so the second provider is the first template
    // shown.
    m_curve = std::make_unique<ZnBSplineCurveDefinition>(m_providers[m_curveIndex].get());
    m_renderer = std::make_unique<ZnPaintCoreCurveRenderer>(m_curve.get());
}

ZnFrenchCurveTool::~ZnFrenchCurveTool()
{
    // A tool destroyed while still on has not been through deactivate, which otherwise clears the
    // snap tool.
    if (engaged)
        clearActiveSnapTool();
    deleteHandles();
    releaseCurveCopies();
    // The renderer goes before the curve it points to.
    m_renderer.reset();
    m_curve.reset();
}

// A stroke converts the points in place to its layer's coordinates, so
// every stroke gets its own copy.
struct ZnFrenchCurveTool::GuidePathCopy {
    // path.points refers to this buffer, so it must not grow once the path has been set up.
    std::vector<float> points;
    paintcore::StrokeGuidePath path;
};

void* ZnFrenchCurveTool::interpolationCurve() const
{
    std::vector<ZnCurvePoint> outline;
    m_curve->sample(outline, 0.0f, false);
    if (outline.empty())
        return nullptr;
    auto copy = std::make_unique<GuidePathCopy>();
    copy->points.reserve(2 * outline.size());
    for (const ZnCurvePoint& p : outline) {
        copy->points.push_back(p.x + float(m_centreX));
        copy->points.push_back(p.y + float(m_centreY));
    }
    copy->path.points = copy->points.data();
    // Counts points, not floats: 3 outline points give 6 floats and a count of 3.
    copy->path.pointCount = int(outline.size());
    // The list holds pointers, so paths handed out earlier keep their address when it grows.
    m_curveCopies.push_back(std::move(copy));
    return &m_curveCopies.back()->path;
}

void ZnFrenchCurveTool::releaseCurveCopies() { m_curveCopies.clear(); }

// Works about the curve's origin: with the centre at (400, 300), the view point (410, 320) is
// looked up as (10, 20). When closestPoint answers false, x and y stay as they came.
void ZnFrenchCurveTool::snapPoint(float& x, float& y) const
{
    float px = x - float(m_centreX), py = y - float(m_centreY);
    if (!m_curve->closestPoint(px, py, 0.0f))
        return;
    x = px + float(m_centreX);
    y = py + float(m_centreY);
}

// Until endDrag, reRender passes m_interacting on to setDraft, so each picture made during the
// drag is a draft.
void ZnFrenchCurveTool::beginDrag()
{
    m_interacting = true;
    paint().FinishCurrentLayerEdit();
    setInteractive(true);
}

void ZnFrenchCurveTool::endDrag()
{
    // Cleared before reRender reads it, so that the closing picture is a full one. The flag tested
    // next starts out true, so the first drag ends with a render even if it only moved the guide;
    // later moves end without one.
    m_interacting = false;
    if (m_needsFinalRender) {
        reRender();
        redraw();
        m_needsFinalRender = false;
    }
    setInteractive(false);
}

// The shape does not depend on the centre, so the shown picture is shifted rather than rendered
// again.
void ZnFrenchCurveTool::moveTo(ZnEllipseIntPoint p)
{
    m_centreX = p.x;
    m_centreY = p.y;
    placeHandles();
    if (ZnLSVBase* view = guideOverlayView(); view && m_shownPicture) {
        int x = 0, y = 0;
        pictureCorner(x, y);
        view->moveOverlayImage(m_shownPicture.get(), x, y, false);
    }
    redraw();
}

void ZnFrenchCurveTool::showOutline()
{
    setOutlineShown(true);
    redraw();
}

void ZnFrenchCurveTool::showFullPicture()
{
    setOutlineShown(false);
    redraw();
}

void ZnFrenchCurveTool::rotateTo(float radians)
{
    if (!m_curve->setRotation(radians))
        return;
    // Tells endDrag that the drafts drawn during this drag need a full picture after them.
    m_needsFinalRender = true;
    placeHandles();
    reRender();
    redraw();
}

void ZnFrenchCurveTool::resetRotation()
{
    if (!m_curve->resetRotation())
        return;
    placeHandles();
    reRender();
    redraw();
}

void ZnFrenchCurveTool::scaleTo(float factor)
{
    if (!m_curve->setScale(factor))
        return;
    m_needsFinalRender = true;
    placeHandles();
    reRender();
    redraw();
}

void ZnFrenchCurveTool::resetScale()
{
    if (!m_curve->resetScale())
        return;
    placeHandles();
    reRender();
    redraw();
}

void ZnFrenchCurveTool::nextCurve()
{
    // Steps round the three providers: from the initial 1 to 2, then 0, then 1 again.
    m_curveIndex = m_curveIndex == 2 ? 0 : m_curveIndex + 1;
    m_curve->setDataProvider(m_providers[m_curveIndex].get());
    placeHandles();
    // createHandles fills this slot with a switch manipulator, which makes the cast valid. Without
    // one the new index is still kept, and createHandles passes it on later.
    if (auto* switcher = static_cast<ZnFrenchCurveSwitchManipulator*>(m_handles[kSwitch]))
        switcher->setCurveIndex(m_curveIndex);
    // Comes after setDataProvider and before reRender, so that the new template is not drawn with
    // the texture loaded for the last one.
    m_renderer->loadTexture();
    reRender();
    redraw();
}

void ZnFrenchCurveTool::flipCurve()
{
    m_curve->flip();
    reRender();
    redraw();
}

// Also bound to a manager signal in activate, so it can run at times this class does not choose.
// Empty handle slots are skipped.
void ZnFrenchCurveTool::placeHandles()
{
    const bool hiDpi = isHiDpiDisplay();
    const int d = hiDpi ? 40 : 20, k = hiDpi ? 80 : 40;
    ZnCurvePoint top, left, right, bottom;
    m_curve->handlePositions(d, top, left, right, bottom);
    auto place = [&](int index, float dx, float dy) {
        // Adding 0.5 before the cast rounds positive positions to the nearest pixel: 120.6 becomes
        // 121 and 120.3 becomes 120.
        if (m_handles[index])
            m_handles[index]->setPosition(int(float(m_centreX) + dx + 0.5f), int(float(m_centreY) + dy + 0.5f));
    };
    place(kMove, 0.0f, 0.0f);
    place(kRotate, right.x, right.y);
    place(kScale, left.x, left.y);
    place(kFlip, top.x, top.y);
    // Radians become degrees with the sign turned: a rotation of 0.5 gives about -28.6.
    if (m_handles[kFlip])
        m_handles[kFlip]->setAngle(float(-(double(m_curve->rotation()) * kDegreesPerRadian)));
    // Beyond the flip handle on the same axis.
    const float reach = float(k) + std::hypot(top.x, top.y);
    // A quarter turn on from the rotation. Unrotated, with the flip handle 100 away and k at 40,
    // the reach is 140 and the offset about (0, 140).
    const float axis = m_curve->rotation() + 1.5707963f;
    place(kSwitch, reach * std::cos(axis), reach * std::sin(axis));
    place(kClose, bottom.x, bottom.y);
}

// Uses whole-number halves: a picture 301 wide centred at 400 starts at 250. With no picture the
// corner is the centre itself.
void ZnFrenchCurveTool::pictureCorner(int& x, int& y) const
{
    x = m_centreX - (m_shownPicture ? m_shownPicture->getXsize() / 2 : 0);
    y = m_centreY - (m_shownPicture ? m_shownPicture->getYsize() / 2 : 0);
}

void ZnFrenchCurveTool::fullRender()
{
    m_renderer->setDraft(false);
    m_guidePicture = m_renderer->render();
    if (!m_guidePicture)
        return;
    // Set before pictureCorner, which takes its size from m_shownPicture.
    m_shownPicture = m_guidePicture;
    if (ZnLSVBase* view = guideOverlayView()) {
        int x = 0, y = 0;
        pictureCorner(x, y);
        view->addOverlayImage(m_guidePicture.get(), x, y, false, 1.0f, true);
    }
}

void ZnFrenchCurveTool::reRender()
{
    m_renderer->setDraft(m_interacting);
    const ilImageRef picture = m_renderer->render();
    // A picture the paint core cannot hold leaves the old one shown.
    if (!picture)
        return;
    // Keeps the old picture alive past the assignments below, since replaceOverlayImage still
    // needs it to name the overlay being replaced.
    const ilImageRef previous = m_shownPicture;
    m_guidePicture = picture;
    if (m_outlineShown) {
        // The fresh outline shows from the next switch.
        m_outlinePicture = ilImageRef();
        return;
    }
    m_shownPicture = picture;
    if (ZnLSVBase* view = guideOverlayView(); view && previous) {
        view->replaceOverlayImage(previous.get(), picture.get(), false);
        // The new picture may differ in size, so its corner is worked out again: growing from 300
        // to 340 wide moves it 20 to the left.
        int x = 0, y = 0;
        pictureCorner(x, y);
        view->moveOverlayImage(picture.get(), x, y, false);
    }
}

void ZnFrenchCurveTool::setOutlineShown(bool on)
{
    ZnLSVBase* view = guideOverlayView();
    if (on) {
        // Made when first needed and reused by further calls until reRender or the switch back
        // drops it.
        if (!m_outlinePicture)
            m_outlinePicture = m_renderer->outlineImage();
        if (m_guidePicture && m_outlinePicture && m_shownPicture.get() != m_outlinePicture.get()) {
            if (view && m_shownPicture)
                view->replaceOverlayImage(m_shownPicture.get(), m_outlinePicture.get(), false);
            m_shownPicture = m_outlinePicture;
        }
    } else {
        if (m_guidePicture && m_outlinePicture && m_shownPicture.get() != m_guidePicture.get()) {
            if (view && m_shownPicture)
                view->replaceOverlayImage(m_shownPicture.get(), m_guidePicture.get(), false);
            m_shownPicture = m_guidePicture;
        }
        m_outlinePicture = ilImageRef();
    }
    m_outlineShown = on;
}

void ZnFrenchCurveTool::setPictureOpacity(float opacity)
{
    if (ZnLSVBase* view = guideOverlayView(); view && m_shownPicture)
        view->setOverlayImageOpacity(m_shownPicture.get(), opacity, false);
}

void ZnFrenchCurveTool::redraw() { refreshGuideView(); }

void ZnFrenchCurveTool::onHandlePress(const ZnPenEvent& event)
{
    if (pressHandle(event)) {
        m_handleHoldsPen = true;
        return;
    }
    // A stroke: the strokes before it have ended, so their curves go.
    releaseCurveCopies();
    setHandlesShown(false);
    setOutlineShown(true);
    // Follows setOutlineShown because the opacity goes to whichever picture m_shownPicture holds
    // at that moment.
    setPictureOpacity(0.3f);
    redraw();
    m_handleHoldsPen = false;
}

void ZnFrenchCurveTool::onHandleDrag(const ZnPenEvent& event)
{
    if (m_activeHandle != kNoHandle && m_handles[m_activeHandle]) {
        m_handles[m_activeHandle]->penDrag(event);
        m_handleHoldsPen = true;
    } else {
        m_handleHoldsPen = false;
    }
}

void ZnFrenchCurveTool::onHandleRelease(const ZnPenEvent& event)
{
    if (m_doubleTap)
        return;
    if (m_activeHandle == kNoHandle) {
        // No handle and no outline means that no stroke is under way, so there is nothing to
        // restore.
        if (!m_outlineShown)
            return;
        setHandlesShown(true);
        setOutlineShown(false);
        setPictureOpacity(1.0f);
        redraw();
        return;
    }
    // Taken out before the index is cleared, so the tool has no active handle by the time penUp
    // calls back into it.
    ZnFrenchCurveManipulator* handle = m_handles[m_activeHandle];
    m_activeHandle = kNoHandle;
    handle->setImageState(handle->hitTest(event) ? 1 : 0);
    // Last: the close handle's release deactivates the tool and deletes
    // the handles.
    handle->penUp(event);
}

void ZnFrenchCurveTool::createHandles()
{
    m_handles[kMove] = new ZnFrenchCurveMoveManipulator(this);
    m_handles[kRotate] = new ZnFrenchCurveRotateManipulator(this);
    m_handles[kScale] = new ZnFrenchCurveScaleManipulator(this);
    auto* switcher = new ZnFrenchCurveSwitchManipulator(this);
    m_handles[kSwitch] = switcher;
    m_handles[kFlip] = new ZnFrenchCurveFlipManipulator(this);
    m_handles[kClose] = new ZnFrenchCurveCloseManipulator(this);
    // The handles are created in this order, not in that of the enum, where kClose is 4 and kFlip
    // is 5.
    for (int i : {kMove, kRotate, kScale, kSwitch, kFlip, kClose}) {
        m_handles[i]->create();
        if (i == kSwitch)
            switcher->setCurveIndex(m_curveIndex);
    }
    // Waits until the six slots are filled, as placeHandles would pass over an empty one and leave
    // that handle unplaced.
    placeHandles();
}

bool ZnFrenchCurveTool::activate()
{
    // The initial (-1, -1) stands for a guide not yet placed. One left with both coordinates
    // negative is centred again too, while one with a single negative coordinate stays put.
    if (m_centreX < 0 && m_centreY < 0) {
        int w = 0, h = 0;
        guideViewSize(w, h);
        m_centreX = w / 2;
        m_centreY = h / 2;
    }
    m_renderer->loadTexture();
    fullRender();
    createHandles();
    redraw();
    // Guards against connecting the same calls twice; deactivate resets it.
    if (!connected) {
        m_signals.connect(*managerAsSketchToolManager(), kyRTB::bind(m_compressor, &EventCompressHelper::releasedIn),
                          kyRTB::bind<const ZnPenEvent&, ZnGuideHandleTool>(this, &ZnGuideHandleTool::onHover),
                          kyRTB::bind(this, &ZnFrenchCurveTool::placeHandles), connections);
        connected = true;
    }
    setEngaged();
    makeActiveSnapTool();
    highlightInToolUI(true);
    return true;
}

bool ZnFrenchCurveTool::deactivate()
{
    // The guide can be turned off in mid-drag. Interactive mode is ended here without endDrag's
    // closing render, as the picture is about to go.
    if (m_interacting) {
        m_interacting = false;
        setInteractive(false);
    }
    if (m_outlineShown)
        setOutlineShown(false);
    if (connected) {
        m_signals.disconnect(*managerAsSketchToolManager());
        connected = false;
    }
    // The overlay is looked up by its picture, so it is removed before the references are cleared.
    if (ZnLSVBase* view = guideOverlayView(); view && m_shownPicture)
        view->removeOverlayImage(m_shownPicture.get(), false, true);
    m_guidePicture = ilImageRef();
    m_shownPicture = ilImageRef();
    deleteHandles();
    redraw();
    clearEngaged();
    clearActiveSnapTool();
    highlightInToolUI(false);
    return true;
}

void ZnFrenchCurveTool::onDisplayScaleChanged()
{
    if (!engaged)
        return;
    deleteHandles();
    if (ZnLSVBase* view = guideOverlayView(); view && m_shownPicture)
        view->removeOverlayImage(m_shownPicture.get(), false, true);
    m_outlinePicture = ilImageRef();
    // Reset directly rather than through setOutlineShown: the overlay has just been removed, so
    // there is none to swap, and fullRender adds a new one.
    m_outlineShown = false;
    fullRender();
    createHandles();
}
