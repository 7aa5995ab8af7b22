/*
 * Keeps one ellipse definition, renders it into overlay pictures and lets five handles change it
 * while it serves as the snap guide. A pen event goes to the pressed handle, which calls back into
 * methods such as scaleTo; these change the definition, check its size, then place the handles and
 * redraw. Three image references work together: the full picture, the outline alone, and whichever
 * of the two the overlay holds now. The first activate makes the definition and renderers, which
 * live until the destructor, while handles and overlay entries come and go with each activation.
 */
#include "guides/ellipse/ellipse_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/lsv_base.h"
#include "paintcore/manager/paint_manager.h"
#include "services/resources/resource_manager.h"
#include "tools/core/event_compress_helper.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "windows/drawing/draw_image.h"
#include "windows/hidpi/hidpi_images.h"
#include "windows/records/pen_event.h"

#include <algorithm>
#include <cmath>

namespace {

paintcore::PaintManager& paint() { return paintcore::PaintManager::Instance(); }

constexpr double kDegreesPerRadian = 57.29577951308232;

// Set while a handle drag has put the paint core into interactive mode.
bool& interactiveFlag()
{
    // One flag is shared by all instances of the tool, so the paint core is switched on once and
    // off once even if beginDrag or endDrag is called twice in a row.
    static bool flag = false;
    return flag;
}

// Turns the stored rotation into the figure used for the readout and the axis line: -30 gives 30,
// 30 gives 330 and 0 stays 0.
float shownRotation(float rotation) { return rotation <= 0.0f ? std::fabs(rotation) : 360.0f - rotation; }

kyString::IString localized(const char16_t* word)
{
    // The English word is both the lookup key and the fallback, so the readout still has its
    // labels without a resource manager.
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedStringOr(word, word) : kyString::IString(word);
}

kyTool* makeEllipseTool(ZnSketchToolManager* manager) { return new ZnEllipseTool(manager); }

}  // namespace

void registerEllipseTool() { ZnSketchToolManager::addToolMaker(makeEllipseTool); }

ZnEllipseTool::ZnEllipseTool(ZnSketchToolManager* manager) : ZnGuideHandleTool(manager) {}

ZnEllipseTool::~ZnEllipseTool()
{
    // Snapping goes through the active tool's snapPoint, which reads the definition, so the tool
    // gives up that role before the definition is deleted.
    if (engaged)
        clearActiveSnapTool();
    deleteHandles();
    // All three are null if the tool was never activated, and deleting null does nothing.
    delete m_definition;
    delete m_renderer;
    delete m_lineRenderer;
}

// Before the first activation there is no definition, and the point stays as it came in.
void ZnEllipseTool::snapPoint(float& x, float& y) const
{
    if (m_definition)
        m_definition->snapPoint(x, y, 0.0f);
}

// These three read the definition without a check, so they may be called only after the first
// activation.
ZnEllipsePoint ZnEllipseTool::centre() const { return m_definition->centre(); }
float ZnEllipseTool::rotation() const { return m_definition->rotation(); }
float ZnEllipseTool::scale() const { return m_definition->scale(); }

void ZnEllipseTool::beginDrag()
{
    m_dragInProgress = true;
    paint().FinishCurrentLayerEdit();
    if (!interactiveFlag()) {
        paint().SetInteractiveMode(true);
        interactiveFlag() = true;
    }
}

void ZnEllipseTool::endDrag()
{
    // Cleared before the redraw below, because redrawGuide reads it to choose between a draft and
    // a full rendering.
    m_dragInProgress = false;
    // Set by sizeRefused when it accepts a step, so a drag that only moved the ellipse ends
    // without a new rendering.
    if (m_guideDirty) {
        redrawGuide();
        refreshView();
        m_guideDirty = false;
    }
    if (interactiveFlag()) {
        paint().SetInteractiveMode(false);
        interactiveFlag() = false;
    }
}

// Shifts both end points by the same amount, so the half sizes stay and the picture is moved, not
// rendered again. With the centre at (100, 100) and p at (130, 90), both ends move by (30, -10).
void ZnEllipseTool::moveTo(ZnEllipseIntPoint p)
{
    const ZnEllipsePoint c = m_definition->centre();
    const float dx = float(p.x) - c.x, dy = float(p.y) - c.y;
    ZnEllipsePoint& left = m_definition->leftEnd();
    ZnEllipsePoint& top = m_definition->topEnd();
    left = {left.x + dx, left.y + dy};
    top = {top.x + dx, top.y + dy};
    placeManipulators();
    showEllipseReadout();
    moveShownGuideImage();
    refreshView();
}

void ZnEllipseTool::showOutlineOnly()
{
    setOutlineOnly(true);
    refreshView();
}

void ZnEllipseTool::showFullGuide()
{
    setOutlineOnly(false);
    refreshView();
}

// Call it right after changing the definition. A refused step returns to the state onHandleDrag
// saved before passing on the event, so the picture on screen still fits and callers have nothing
// to redraw.
bool ZnEllipseTool::sizeRefused()
{
    if (m_definition->isTripleSizeAllowed()) {
        m_guideDirty = true;
        return false;
    }
    m_definition->restoreState();
    return true;
}

void ZnEllipseTool::rotateTo(float theta)
{
    // The angle comes in radians and is stored in degrees with the opposite sign: pi/2 is stored
    // as -90, which shownRotation turns back into 90.
    m_definition->setRotation(float(-(double(theta) * kDegreesPerRadian)));
    if (sizeRefused())
        return;
    updateRotationLine();
    redrawGuide();
    placeManipulators();
    refreshView();
}

void ZnEllipseTool::scaleTo(float s)
{
    m_definition->applyScale(s);
    if (!sizeRefused())
        showNewShape();
}

void ZnEllipseTool::stretchTo(float p)
{
    m_definition->applyProportion(p);
    if (!sizeRefused())
        showNewShape();
}

void ZnEllipseTool::showNewShape()
{
    placeManipulators();
    redrawGuide();
    refreshView();
}

// Keeps the height and moves the left end until the half width equals it. With left at (40, 100)
// and top at (100, 150) the half height is 50, so left.x becomes 100 - 50 = 50.
void ZnEllipseTool::circleFromHeight()
{
    ZnEllipsePoint& left = m_definition->leftEnd();
    const ZnEllipsePoint& top = m_definition->topEnd();
    left.x = top.x - (top.y - left.y);
    m_definition->setBaseHalfWidth(top.y - left.y);
    showNewShape();
}

void ZnEllipseTool::circleFromWidth()
{
    const ZnEllipsePoint& left = m_definition->leftEnd();
    ZnEllipsePoint& top = m_definition->topEnd();
    top.y = left.y + (top.x - left.x);
    // The base half height is negative when the top end has the greater y, the same sign
    // onHandleRelease stores. With left.x at 40 and top.x at 100 it is -60, while top.y lies 60
    // above left.y.
    m_definition->setBaseHalfHeight(left.x - top.x);
    showNewShape();
}

void ZnEllipseTool::recentre()
{
    centreInView();
    showNewShape();
}

void ZnEllipseTool::straighten()
{
    m_definition->setRotation(0.0f);
    showNewShape();
}

// Handles do not follow the ellipse by themselves, so this has to run after every change of its
// shape or place. The distance passed for the outer handles doubles on a high density display.
void ZnEllipseTool::placeManipulators()
{
    const int offset = isHiDpiDisplay() ? 84 : 42;
    ZnEllipsePoint top, left, right, bottom;
    m_definition->handlePositions(offset, top, left, right, bottom);
    // Adding 0.5 before the cut to int rounds a positive coordinate to the nearest pixel, so 99.6
    // becomes 100. An empty slot is skipped.
    auto place = [&](int index, ZnEllipsePoint p) {
        if (m_handles[index])
            m_handles[index]->setPosition(int(p.x + 0.5f), int(p.y + 0.5f));
    };
    const ZnEllipsePoint c = m_definition->centre();
    if (m_handles[kMove])
        m_handles[kMove]->setPosition(int(c.x), int(c.y));
    place(kRotate, right);
    place(kScale, left);
    place(kProportion, top);
    if (m_handles[kProportion])
        m_handles[kProportion]->setAngle(m_definition->rotation());
    place(kClose, bottom);
}

void ZnEllipseTool::centreInView()
{
    int w = 0, h = 0;
    guideViewSize(w, h);
    const int cx = w >> 1, cy = h >> 1;
    ZnEllipsePoint& left = m_definition->leftEnd();
    ZnEllipsePoint& top = m_definition->topEnd();
    // Signs are dropped and fractions cut, so the left end lands at the smaller x and the top end
    // at the greater y even if they had crossed the centre. An 800 by 601 view with half sizes
    // 60.7 and 50 gives centre (400, 300), left (340, 300) and top (400, 350).
    const int a = int(std::fabs(left.x - top.x)), b = int(std::fabs(top.y - left.y));
    left = {float(cx - a), float(cy)};
    top = {float(cx), float(cy + b)};
    m_definition->updateDerivedPoints();
    m_definition->updateImagePosition();
}

void ZnEllipseTool::redrawGuide()
{
    // The old picture is held for two uses: it names the overlay entry to replace, and it is put
    // back if rendering gives nothing.
    const ilImageRef previous = m_guideImage;
    m_guideImage = ilImageRef();
    m_renderer->setDraft(m_dragInProgress);
    m_guideImage = m_renderer->render();
    if (!m_guideImage)
        m_guideImage = previous;
    ZnLSVBase* view = guideOverlayView();
    // The overlay shows whichever picture is in front now; a fresh full
    // picture takes its place unless the outline alone is shown.
    if (view && m_guideImage && previous && m_guideImage.get() != previous.get() &&
        m_shownGuideImage.get() == previous.get()) {
        view->replaceOverlayImage(previous.get(), m_guideImage.get(), false);
        m_shownGuideImage = m_guideImage;
    }
    m_definition->updateImagePosition();
    // Whichever picture is shown, outline or full, is moved to the ellipse's present position,
    // even when no replacement took place above.
    if (view && m_shownGuideImage) {
        const ZnEllipseIntPoint p = m_definition->imagePosition();
        view->moveOverlayImage(m_shownGuideImage.get(), p.x, p.y, false);
    }
    showEllipseReadout();
}

// An overlay entry is named by the image it holds, so m_shownGuideImage has to change together
// with each replacement; otherwise the next replace, move or remove would name an image that is no
// longer there.
void ZnEllipseTool::setOutlineOnly(bool on)
{
    ZnLSVBase* view = guideOverlayView();
    if (on) {
        // Reused while the outline stays on, so a repeated call does not render it again.
        if (!m_outlineOnlyImage)
            m_outlineOnlyImage = m_renderer->outlineImage();
        if (m_guideImage && m_outlineOnlyImage && m_shownGuideImage.get() != m_outlineOnlyImage.get()) {
            if (view)
                view->replaceOverlayImage(m_shownGuideImage.get(), m_outlineOnlyImage.get(), false);
            m_shownGuideImage = m_outlineOnlyImage;
        }
    } else {
        if (m_guideImage && m_outlineOnlyImage && m_shownGuideImage.get() != m_guideImage.get()) {
            if (view)
                view->replaceOverlayImage(m_shownGuideImage.get(), m_guideImage.get(), false);
            m_shownGuideImage = m_guideImage;
        }
        // Dropped here so that the next switch to the outline renders one for the shape the
        // ellipse has by then.
        m_outlineOnlyImage = ilImageRef();
    }
    m_outlineOnly = on;
}

// Acts on the picture shown at the time of the call, so the press and release code switches
// between outline and full picture first and sets the opacity afterwards.
void ZnEllipseTool::setGuideOpacity(float opacity)
{
    if (ZnLSVBase* view = guideOverlayView(); view && m_shownGuideImage)
        view->setOverlayImageOpacity(m_shownGuideImage.get(), opacity, false);
}

void ZnEllipseTool::setReadoutVisible(bool visible)
{
    if (ZnLSVBase* view = guideOverlayView(); view && m_readoutImage)
        view->setOverlayImageOpacity(m_readoutImage.get(), visible ? 1.0f : 0.0f, false);
}

void ZnEllipseTool::moveShownGuideImage()
{
    m_definition->updateImagePosition();
    if (ZnLSVBase* view = guideOverlayView(); view && m_shownGuideImage) {
        const ZnEllipseIntPoint p = m_definition->imagePosition();
        view->moveOverlayImage(m_shownGuideImage.get(), p.x, p.y, false);
    }
}

void ZnEllipseTool::computeMinorAxisLine(ZnEllipsePoint& point, float& slope) const
{
    point = m_definition->centre();
    float angle = shownRotation(m_definition->rotation());
    const ZnEllipsePoint& c = m_definition->centre();
    // The rotation alone gives the direction of the width axis, so 90 degrees are added when the
    // height is the shorter one. The remainder is taken on whole degrees and the fraction added
    // back: 300.25 gives 390 % 360 = 30, then 30.25. A circle keeps the plain rotation.
    if (std::fabs(m_definition->topEnd().y - c.y) < std::fabs(m_definition->leftEnd().x - c.x))
        angle = float((int(angle + 90.0f) % 360)) + (angle - float(int(angle)));
    // At 90 degrees the float tangent is a very large finite number, not infinity, so an upright
    // line still has a usable slope.
    slope = std::tan(float(double(angle) * (3.14159265358979323846 / 180.0)));
}

void ZnEllipseTool::renderRotationLine()
{
    ZnEllipsePoint p;
    float slope = 0.0f;
    computeMinorAxisLine(p, slope);
    m_lineRenderer->setLine(p.x, p.y, slope);
    m_lineImage = m_lineRenderer->render();
}

void ZnEllipseTool::updateRotationLine()
{
    // The line exists only between press and release of the rotate handle; at other times there is
    // nothing to bring up to date.
    if (m_activeHandle != kRotate)
        return;
    const ilImageRef previous = m_lineImage;
    m_lineImage = ilImageRef();
    renderRotationLine();
    if (ZnLSVBase* view = guideOverlayView(); view && m_lineImage && previous && previous.get() != m_lineImage.get())
        view->replaceOverlayImage(previous.get(), m_lineImage.get(), false);
}

void ZnEllipseTool::refreshView() { refreshGuideView(); }

int ZnEllipseTool::readoutTilt(int halfWidth, int halfHeight)
{
    const int major = std::max(halfWidth, halfHeight), minor = std::min(halfWidth, halfHeight);
    // Without any size there is no shape to tilt.
    if (major == 0)
        return 0;
    // For half sizes 50 and 40 the root is 30, asin(30 / 50) is 36.87 degrees, cut to 36, and the
    // result is 54. Equal halves give a root of 0 and so 90.
    const float root = std::sqrt(float(major * major - minor * minor));
    const double degrees = std::asin(double(root) / double(major)) * kDegreesPerRadian;
    return 90 - int(degrees);
}

void ZnEllipseTool::showEllipseReadout()
{
    const kyString::IString rotationWord = localized(u"Rotation");
    const kyString::IString ellipseWord = localized(u"Ellipse");
    const ZnEllipsePoint& c = m_definition->centre();
    float ix = c.x, iy = c.y;
    paint().ViewToImage(&ix, &iy, paintcore::PaintManager::kCurrentStack);
    const int p = int(std::fabs(m_definition->leftEnd().x - c.x));
    const int q = int(std::fabs(m_definition->topEnd().y - c.y));
    // The tilt turns negative once the left end has been dragged across to the right of the
    // centre.
    const int sign = m_definition->leftEnd().x - c.x > 0.0f ? -1 : 1;
    const int tilt = readoutTilt(p, q) * sign;
    kyString::IString position, tiltText, rotationText;
    position.format(u"x, y = (%5i, %5i) ", int(ix), int(iy));
    tiltText.format(u" = %4i\u00b0 ", tilt);
    rotationText.format(u" = %3.0f\u00b0", double(shownRotation(m_definition->rotation())));
    m_readoutText = position + ellipseWord + tiltText + rotationWord + rotationText;

    ZnSketchViewController* controller = ZnSketchViewController::current();
    const float displayScale = controller ? controller->displayScale() : 1.0f;
    // The badge is made once, from a text at least as wide as usual readouts, and later texts are
    // drawn into the same image. Its size therefore stays the same while the numbers change.
    if (!m_readoutImage) {
        const kyString::IString widest = kyString::IString(u"X, Y = (+1234, +1234)  ") + ellipseWord + u" = (1234)  " +
                                         rotationWord + u"= 999\u00b0";
        m_readoutImage = ilImageRef(createScaledTextBadgeImage(nullptr, widest, displayScale));
    }
    if (!m_readoutImage)
        return;
    createScaledTextBadgeImage(static_cast<ZnDrawImage*>(m_readoutImage.get()), m_readoutText, displayScale);
    int w = 0, h = 0;
    if (controller)
        controller->viewSize(&w, &h);
    const float anchorX = float(w) / 2.0f, anchorY = float(h - 20);
    // Only stored here; activate and onViewResized hand it to the overlay. In an 800 by 600 view a
    // badge of 300 by 24 gets x = 399 - 150 = 249 and y = 579 - 24 = 555.
    m_readoutPosition = {int(anchorX - 1.0f) - m_readoutImage->getXsize() / 2,
                         int(anchorY - 1.0f) - m_readoutImage->getYsize()};
}

void ZnEllipseTool::onHandlePress(const ZnPenEvent& event)
{
    pressHandle(event);
    if (m_doubleTap) {
        m_handleHoldsPen = true;
        return;
    }
    if (m_activeHandle == kNoHandle) {
        // A stroke: the guide steps back while it is drawn.
        setHandlesShown(false);
        setOutlineOnly(true);
        setReadoutVisible(false);
        setGuideOpacity(0.3f);
        refreshView();
    } else if (m_activeHandle == kRotate) {
        for (int i : {kScale, kProportion, kClose}) {
            if (m_handles[i])
                m_handles[i]->hide();
        }
        ZnLSVBase* view = guideOverlayView();
        if (view && m_lineImage)
            view->removeOverlayImage(m_lineImage.get(), false, true);
        // Any line left from an earlier press is taken off the overlay before its reference is
        // cleared, as the image is needed to name the entry.
        m_lineImage = ilImageRef();
        renderRotationLine();
        if (view && m_lineImage)
            view->addOverlayImage(m_lineImage.get(), 0, 0, false, 1.0f, true);
    }
    m_handleHoldsPen = m_activeHandle != kNoHandle;
}

void ZnEllipseTool::onHandleDrag(const ZnPenEvent& event)
{
    if (m_activeHandle != kNoHandle && m_handles[m_activeHandle]) {
        // Saved before the handle sees the event, because the handle's call may end in
        // sizeRefused, which restores this state. Each drag event thus undoes at most its own
        // step.
        m_definition->saveState();
        m_handles[m_activeHandle]->penDrag(event);
        m_handleHoldsPen = true;
    } else {
        m_handleHoldsPen = false;
    }
}

void ZnEllipseTool::onHandleRelease(const ZnPenEvent& event)
{
    if (m_doubleTap)
        return;
    if (m_activeHandle == kNoHandle) {
        // Without the outline from a stroke's press there is nothing to bring back.
        if (!m_outlineOnly)
            return;
        setHandlesShown(true);
        setOutlineOnly(false);
        setReadoutVisible(true);
        setGuideOpacity(1.0f);
        refreshView();
        return;
    }
    if (m_activeHandle == kRotate) {
        for (int i : {kScale, kProportion, kClose}) {
            if (m_handles[i])
                m_handles[i]->show();
        }
        if (ZnLSVBase* view = guideOverlayView(); view && m_lineImage)
            view->removeOverlayImage(m_lineImage.get(), false, true);
        m_lineImage = ilImageRef();
    }
    IEllipseManipulator* handle = m_handles[m_activeHandle];
    // Cleared before penUp, with the handle kept in a local, because penUp can delete the handles
    // and must not leave an index to one of them behind.
    m_activeHandle = kNoHandle;
    handle->setImageState(handle->hitTest(event) ? 1 : 0);
    // Last: the close handle's release deactivates the tool and deletes
    // the handles. The definition outlives it.
    ZnEllipseDefinition* definition = m_definition;
    handle->penUp(event);
    const ZnEllipsePoint c = definition->centre();
    // The sizes the drag ended with become the new base sizes. A centre of (100, 100) with left.x
    // at 40 and top.y at 160 gives 60 and -60.
    definition->setBaseHalfWidth(c.x - definition->leftEnd().x);
    definition->setBaseHalfHeight(c.y - definition->topEnd().y);
}

void ZnEllipseTool::onViewResized()
{
    if (!engaged)
        return;
    ZnLSVBase* view = guideOverlayView();
    // The badge's place depends on the view size and showEllipseReadout does not move the overlay
    // entry, so the badge is taken off here and added again at the new position below.
    if (view && m_readoutImage)
        view->removeOverlayImage(m_readoutImage.get(), false, true);
    redrawGuide();
    showEllipseReadout();
    placeManipulators();
    if (view && m_readoutImage)
        view->addOverlayImage(m_readoutImage.get(), m_readoutPosition.x, m_readoutPosition.y, false, 1.0f, true);
}

void ZnEllipseTool::onDisplayScaleChanged()
{
    if (!engaged)
        return;
    // Deactivation must come first: it needs the old badge to remove it from the overlay. With the
    // reference then empty, activate makes a new badge.
    deactivate();
    // The readout badge is sized for the display scale.
    m_readoutImage = ilImageRef();
    activate();
}

bool ZnEllipseTool::activate()
{
    if (m_firstActivation) {
        m_definition = new ZnEllipseDefinition();
        m_definition->resetIfImageTooLarge();
        m_renderer = new ZnPaintCoreEllipseRenderer(m_definition);
        m_lineRenderer = new ZnPaintCoreRulerRenderer();
        centreInView();
        m_firstActivation = false;
    }
    // A drag cut short by deactivate can leave the renderer in draft mode, so it is reset before
    // the first picture.
    m_renderer->setDraft(false);
    m_guideImage = m_renderer->render();
    // redrawGuide replaces the overlay picture only if the shown one is the previous full one, so
    // both references start out equal.
    m_shownGuideImage = m_guideImage;
    showEllipseReadout();
    if (!connected) {
        m_signals.connect(*managerAsSketchToolManager(), kyRTB::bind(m_compressor, &EventCompressHelper::releasedIn),
                          kyRTB::bind<const ZnPenEvent&, ZnGuideHandleTool>(this, &ZnGuideHandleTool::onHover),
                          kyRTB::bind(this, &ZnEllipseTool::onViewResized), connections);
        connected = true;
    }
    m_definition->updateImagePosition();
    ZnLSVBase* view = guideOverlayView();
    if (view && m_guideImage) {
        const ZnEllipseIntPoint p = m_definition->imagePosition();
        view->addOverlayImage(m_guideImage.get(), p.x, p.y, false, 1.0f, true);
    }
    if (view && m_readoutImage)
        view->addOverlayImage(m_readoutImage.get(), m_readoutPosition.x, m_readoutPosition.y, false, 1.0f, true);

    m_handles[kMove] = new ZnEllipseMoveManipulator(this);
    m_handles[kRotate] = new ZnEllipseRotateManipulator(this);
    m_handles[kScale] = new ZnEllipseScaleManipulator(this);
    m_handles[kProportion] = new ZnEllipseProportionManipulator(this);
    m_handles[kClose] = new ZnEllipseCloseManipulator(this);
    // Handles are made anew on each activation, as deactivate deletes them; placeManipulators can
    // put them in place only after this.
    for (IEllipseManipulator* handle : m_handles)
        handle->create();
    placeManipulators();

    setEngaged();
    makeActiveSnapTool();
    highlightInToolUI(true);
    refreshView();
    return true;
}

bool ZnEllipseTool::deactivate()
{
    // Ends the drag without endDrag's redraw, since the picture is about to go, but still takes
    // the paint core out of interactive mode.
    if (m_dragInProgress) {
        m_dragInProgress = false;
        if (interactiveFlag()) {
            paint().SetInteractiveMode(false);
            interactiveFlag() = false;
        }
    }
    // Puts the full picture back and drops the outline, so the next activation starts with neither
    // the flag nor an old outline.
    if (m_outlineOnly)
        setOutlineOnly(false);
    if (connected) {
        m_signals.disconnect(*managerAsSketchToolManager());
        connected = false;
    }
    deleteHandles();
    if (ZnLSVBase* view = guideOverlayView()) {
        if (m_shownGuideImage)
            view->removeOverlayImage(m_shownGuideImage.get(), false, true);
        if (m_readoutImage)
            view->removeOverlayImage(m_readoutImage.get(), false, true);
        if (m_lineImage)
            view->removeOverlayImage(m_lineImage.get(), false, true);
    }
    m_lineImage = ilImageRef();
    clearEngaged();
    clearActiveSnapTool();
    if (ZnSketchViewController* controller = ZnSketchViewController::current())
        controller->redraw();
    highlightInToolUI(false);
    return true;
}
