/*
 * Runs the ruler: it keeps the line, draws it with its body and readout as overlays on the canvas
 * view, and lets the pen move, turn, straighten or close it. Pen events pass through the
 * compressor, whose signals call onPress(), onDrag() and onRelease(); a hit handle calls back into
 * moveTo(), rotateTo() and the like, which change the line, recompute, redraw and refresh the
 * view. A press that misses the handles is a stroke: the ruler fades to its bare line until the
 * release. m_shown is the guide picture the overlay list holds, so it changes together with that
 * list.
 */
#include "guides/snap/ruler_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/lsv_base.h"
#include "foundation/log/log_channels.h"
#include "guides/snap/guide_view.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "services/resources/resource_manager.h"
#include "tools/core/event_compress_helper.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "windows/drawing/draw_image.h"
#include "windows/hidpi/hidpi_images.h"
#include "windows/records/pen_event.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

paintcore::PaintManager& paint() { return paintcore::PaintManager::Instance(); }

constexpr double kDoubleTapSeconds = 0.4;

// Set while a handle drag has put the paint core into interactive mode.
bool& interactiveFlag()
{
    static bool flag = false;
    return flag;
}

// Added to the fixed sizes to double them on a high-density display: 40 * s + 40 is 40 or 80.
int hiDpiStep() { return isHiDpiDisplay() ? 1 : 0; }

// The point moved by d along the ruler's normal, towards the handles' side.
void offsetAlongNormal(int& x, int& y, float theta, float d)
{
    // The normal used is (sin, -cos), and y runs up. With d = 40 the point (100, 100) goes to
    // (100, 60) on a flat ruler and to (140, 100) on a vertical one.
    x = int(float(x) + std::sin(theta) * d);
    y = int(float(y) - std::cos(theta) * d);
}

// Null when there is no resource manager to ask. The caller puts the result into an ilImageRef.
ilImage* loadPicture(const char16_t* name)
{
    if (isHiDpiDisplay())
        return loadHiDpiImage(kyString::IString(name));
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->loadImage(name) : nullptr;
}

}  // namespace

ZnRulerTool::ZnRulerTool(ZnSketchToolManager* manager)
    : ZnTool(manager), m_compressor(new EventCompressHelper(0.01)), m_lastHandlePress(currentTime())
{
    // The tool feeds events into the compressor and acts only on what these signals bring back.
    m_compressor->pressed.connect(kyRTB::bind(this, &ZnRulerTool::onPress), connections);
    m_compressor->moved.connect(kyRTB::bind(this, &ZnRulerTool::onDrag), connections);
    m_compressor->released.connect(kyRTB::bind(this, &ZnRulerTool::onRelease), connections);
    recompute();
}

ZnRulerTool::~ZnRulerTool()
{
    if (engaged)
        clearActiveSnapTool();
    // The handles point back at this tool, and the connections are tied to the compressor's
    // signals, so both go before the compressor is deleted.
    releaseHandles();
    connections.disconnectAll();
    delete m_compressor;
}

void ZnRulerTool::setLine(const ZnRulerLine& line)
{
    m_line = line;
    recompute();
    if (engaged)
        redraw();
}

// Slope and midpoint are kept beside the line, and snapping, handles, drawing and readout read
// them from there. Call this after each change of m_line and before the next redraw.
void ZnRulerTool::recompute()
{
    m_slope = rulerSlope(m_line);
    m_midpoint = rulerMidpoint(m_line);
}

void ZnRulerTool::snapPoint(float& x, float& y) const
{
    // Snaps to the unbounded line, so a stroke can run on past the ruler's ends.
    projectOntoRuler(m_line.start.x, m_line.start.y, m_slope, x, y);
}

bool ZnRulerTool::penDown(const ZnPenEvent& event)
{
    if (manager->isToolActive(kPanZoomToolId))
        return false;
    m_compressor->onPressed(event);
    // True when a handle has the pen, as onPress() or onDrag() last set it.
    return m_handleEngaged;
}

bool ZnRulerTool::penDrag(const ZnPenEvent& event)
{
    m_compressor->onMoved(event);
    return m_handleEngaged;
}

void ZnRulerTool::centre(float& x, float& y) const
{
    x = m_midpoint.x;
    y = m_midpoint.y;
}

void ZnRulerTool::beginDrag()
{
    m_dragInProgress = true;
    // The ruler point this drag moves, as it was at the press. moveTo() and rotateTo() add the
    // pen's travel to it, so the point doesn't jump to the pen, which is on a handle well off the
    // line. onPress() must have set m_activeHandle by now.
    const ZnRulerPoint anchor = m_activeHandle == 1 ? m_line.start : m_activeHandle == 2 ? m_line.end : m_midpoint;
    m_anchorX = int(anchor.x);
    m_anchorY = int(anchor.y);
    paint().FinishCurrentLayerEdit();
    // The flag pairs the calls: interactive mode is switched on once, and endDrag() or
    // deactivate() switches it off only if it was switched on here.
    if (!interactiveFlag()) {
        paint().SetInteractiveMode(true);
        interactiveFlag() = true;
    }
}

void ZnRulerTool::endDrag()
{
    // Cleared before the redraw, because drawGuide() leaves out the body and the line image while
    // a drag is in progress.
    m_dragInProgress = false;
    redraw();
    refreshView();
    if (interactiveFlag()) {
        paint().SetInteractiveMode(false);
        interactiveFlag() = false;
    }
}

void ZnRulerTool::moveTo(int x, int y)
{
    // The shift is the wanted midpoint less the present one. With the midpoint at (200, 100), a
    // press at (200, 60) and the pen now at (230, 60), dx is 230 + 200 - 200 - 200 = 30 and dy is
    // 0. Both ends take the same whole-pixel shift, which keeps length and angle.
    const int dx = int(float(x + m_anchorX - m_pressX) - m_midpoint.x);
    const int dy = int(float(y + m_anchorY - m_pressY) - m_midpoint.y);
    for (ZnRulerPoint* p : {&m_line.start, &m_line.end}) {
        p->x += float(dx);
        p->y += float(dy);
    }
    recompute();
    redraw();
    refreshView();
}

void ZnRulerTool::rotateTo(int x, int y)
{
    const ZnRulerLine before = m_line;
    // Handle 1 carries the start and handle 2 the end; the other end stays put as the pivot.
    ZnRulerPoint& end = m_activeHandle == 1 ? m_line.start : m_line.end;
    end = {float(x + m_anchorX - m_pressX), float(y + m_anchorY - m_pressY)};
    if (rulerLength(m_line) < m_minimumLength) {
        m_line = before;  // refused: the ruler never gets shorter than its handles
        return;
    }
    recompute();
    redraw();
    refreshView();
}

void ZnRulerTool::straighten()
{
    // The double-tapped end is the one the straightened line passes through, so onPress() sets
    // m_activeHandle before it reports the tap. The slope comes straight from the answer; only the
    // midpoint is left to refresh.
    m_slope = straightenRuler(m_line, m_slope, m_activeHandle == 2 ? 2 : 1, m_minimumLength);
    m_midpoint = rulerMidpoint(m_line);
    redraw();
    refreshView();
}

void ZnRulerTool::recentre()
{
    int width = 0, height = 0;
    guideViewSize(width, height);
    recentreRuler(m_line, width, height);
    recompute();
    redraw();
    refreshView();
}

// Puts the move handle beside the midpoint, the rotate handles beside the two ends and the close
// handle further out on the midpoint's normal: 40 pixels off the line for the first three and 85
// for the last, twice that on a high-density display. Missing handles are skipped.
void ZnRulerTool::placeHandles()
{
    const float theta = std::atan(m_slope);
    const int s = hiDpiStep();
    const float d40 = float(40 * s + 40), d45 = float(45 * s + 45);
    const ZnRulerPoint points[3] = {m_midpoint, m_line.start, m_line.end};
    for (int i = 0; i < 3; ++i) {
        if (!m_handles[i])
            continue;
        int x = int(points[i].x), y = int(points[i].y);
        offsetAlongNormal(x, y, theta, d40);
        m_handles[i]->setPosition(x, y);
    }
    m_closeAnchor = m_midpoint;
    if (m_handles[3]) {
        int x = int(m_closeAnchor.x), y = int(m_closeAnchor.y);
        offsetAlongNormal(x, y, theta, d40 + d45);
        m_handles[3]->setPosition(x, y);
    }
}

void ZnRulerTool::redraw()
{
    placeHandles();
    drawGuide();
    showRulerReadout();
}

void ZnRulerTool::drawGuide()
{
    int width = 0, height = 0;
    guideViewSize(width, height);
    // The line is drawn right across the view; the two dots below mark where the ruler really
    // ends.
    const ZnRulerLine clipped = clipRulerToView(m_line.start.x, m_line.start.y, m_slope, width, height);
    const int s = hiDpiStep();
    {
        // The scope has its own block so the paint core gets its state back before the rest of the
        // method runs. If it is not ready, the last picture and the record of the laid body stay
        // as they are.
        GuidePictureScope scope(m_guide, width, height);
        if (!scope.ready())
            return;
        // The last body is cleared before the line's cells are composed over
        // it: what it covered outside them is not composed at all.
        m_laidBody.clear(static_cast<ilMBMemoryImg*>(m_guide.image()));
        GuideStrokeStyle style = GuidePictureScope::penStyle(float(s + 1));
        const float line[4] = {clipped.start.x, clipped.start.y, clipped.end.x, clipped.end.y};
        scope.guideLine(line, style);
        style.opacity = 1.0f;
        style.spacing = 6.5f;
        for (const ZnRulerPoint& end : {m_line.start, m_line.end}) {
            // A dot is a stroke a tenth of a pixel long. The black one of radius 3 goes over the
            // white one of radius 4 and leaves a white rim, which shows on dark and light paint
            // alike.
            const float dot[4] = {end.x, end.y, end.x + 0.1f, end.y + 0.1f};
            style.colour = kyColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
            style.radius = 4.0f;
            scope.stroke(dot, 2, style);
            style.colour = kyColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
            style.radius = 3.0f;
            scope.stroke(dot, 2, style);
        }
        scope.finish();
        if (!m_dragInProgress) {
            // The line image has to be copied here, after finish() has composed the line and
            // before the body goes in behind it: it is the picture without the body that strokes
            // are drawn against.
            updateLineImage();
            layBody(width, height);
        }
    }
    // Only an empty m_shown is filled. While a picture is in the overlay list, swapping it takes a
    // call to the view as well.
    if (!m_shown)
        m_shown = ilImageRef(m_guide.image());
}

void ZnRulerTool::updateLineImage()
{
    ilImage* guide = m_guide.image();
    const ZnGuideCells& drawn = m_guide.painted();
    // A whole new copy is needed when there is no line image yet, when it is the one on show, or
    // when the picture or its cells have another size.
    const bool fresh = !m_lineImage || m_lineImage.get() == m_shown.get() ||
                       m_lineImage->getXsize() != guide->getXsize() || m_lineImage->getYsize() != guide->getYsize() ||
                       !m_lineCells.sameSize(guide->getXsize(), guide->getYsize());
    bool copied = !fresh;
    if (copied) {
        // Only the cells the last line and this one paint differ.
        ZnGuideCells changed = m_lineCells;
        // Both sets are needed: the new cells bring in the line, and the old ones overwrite what
        // the last line left behind.
        changed.unite(drawn);
        for (const ilTile& box : changed.coverBoxes()) {
            if (m_lineImage->copyRegion(box.x, box.y, 0, box.nx, box.ny, 1, guide, box.x, box.y, 0, nullptr, 1) !=
                ilOK) {
                copied = false;
                break;
            }
        }
    }
    if (!copied) {
        // The one shown while a stroke is drawn is never changed under it;
        // a line image left part old is made again whole.
        m_lineImage = ilImageRef(duplicate(guide));
    }
    // Remembered for the next call, which has to overwrite these cells.
    m_lineCells = drawn;
}

void ZnRulerTool::buildStrip(int width, int height)
{
    // Recorded even when the picture is missing, because activate() compares it with the view to
    // see whether the size changed while the ruler was off.
    m_lastViewBox = ilTile(0, 0, 0, width, height, 1);
    const ilImageRef slice(loadPicture(u"ruler_slice.png"));
    if (!slice || slice->getXsize() < 1) {
        kyLog::printf("Guides", "ruler picture ruler_slice.png is missing; the ruler is shown without its body\n");
        m_strip = ilImageRef();
        return;
    }
    const int sliceWidth = slice->getXsize(), sliceHeight = slice->getYsize();
    // The strip is made longer than the view's diagonal so it can span the view at any angle. A
    // 1920 x 1080 view has a diagonal of 2203, so slices 100 wide need 2203 / 100 + 1 = 23 of
    // them.
    const int diagonal = int(std::sqrt(double(width) * width + double(height) * height) + 0.5);
    const int count = diagonal / sliceWidth + 1;
    // The turned body came from the old strip; dropping it makes layBody() turn the new one.
    m_body = ilImageRef();
    m_strip = ilImageRef(new ilMBMemoryImg(ilSize(sliceWidth * count, sliceHeight, 1, 4), ilUInt8, ilInterleaved));
    paintcore::ImageBlender blender(m_strip.get());
    const std::uint32_t clear = 0;
    // The slices are blended over what the strip already holds, so it has to start out clear.
    blender.FillRect(0, 0, sliceWidth * count, sliceHeight, &clear);
    blender.SetBlendType(paintcore::ImageBlender::Over);
    for (int i = 0; i < count; ++i)
        blender.Blend(i * sliceWidth, 0, sliceWidth, sliceHeight, slice.get(), 0, 0, nullptr);
}

// Lays the ruler's body behind the line already in the guide picture. The costly steps are kept
// between calls: the strip lasts until the view size changes or the ruler is switched off, and the
// turned body until the angle or the strip changes. A plain move therefore only lays the same body
// at another place.
void ZnRulerTool::layBody(int width, int height)
{
    if (!m_strip || m_lastViewBox.nx != width || m_lastViewBox.ny != height)
        buildStrip(width, height);
    if (!m_strip || !m_guide.image())
        return;
    auto* strip = static_cast<ilMBMemoryImg*>(m_strip.get());
    const int sw = strip->getXsize(), sh = strip->getYsize();
    const float theta = std::atan(m_slope);
    strip->minifyFilter = ilFilterBilinear;
    strip->magnifyFilter = ilFilterBilinear;
    const float degrees = theta * 57.29577951308232f;
    // The strip turned to the ruler's angle; a move keeps the angle, and the
    // body turned for it.
    if (!m_body || m_bodyDegrees != degrees) {
        // Dropped first, so that leaving early below means no body at all and the next call tries
        // again.
        m_body = ilImageRef();
        strip->setDrawTransform(1.0f, 1.0f, degrees, float(sw) / 2.0f, float(sh) / 2.0f);
        int tw = 0, th = 0, tx = 0, ty = 0;
        strip->getTransformedBounds(0.0f, 0.0f, float(sw), float(sh), tw, th, tx, ty);
        if (tw < 1 || th < 1)
            return;
        auto* turned = new ilMBMemoryImg(ilSize(tw, th, 1, 4), ilUInt8, ilInterleaved);
        m_body = ilImageRef(turned);
        m_bodyDegrees = degrees;
        // The band covers only part of its box. The corners around it must read as zero for
        // paintedRowRuns() to leave them out.
        std::memset(turned->getBuffer(), 0, std::size_t(tw) * std::size_t(th) * 4);
        strip->resampleTransformed(0.0f, 0.0f, float(sw), float(sh), turned->getBuffer(), tw, th);
        // The runs describe this body only and are replaced together with it.
        m_bodyRuns = paintedRowRuns(turned);
    }
    auto* body = static_cast<ilMBMemoryImg*>(m_body.get());
    const int bw = body->getXsize(), bh = body->getYsize();

    // The body's centre on the normal through the view centre's foot on the
    // line, 100 pixels off the line on the handles' side.
    const float cx = float(width / 2), cy = float(height / 2);
    // This point lies 100 pixels from the view centre, away from the handles' side. Shifting the
    // body by the way from it to its foot on the line puts the body's centre 100 pixels beyond the
    // foot, on the handles' side. In an 800 x 600 view with a flat ruler at y = 300, the point is
    // (400, 400), the foot (400, 300), the shift (0, -100) and the body's centre (400, 200).
    const float px = cx - std::sin(theta) * 100.0f, py = cy + std::cos(theta) * 100.0f;
    float fx = px, fy = py;
    projectOntoRuler(m_line.start.x, m_line.start.y, m_slope, fx, fy);
    const int ox = int(fx - px), oy = int(fy - py);
    // Clear pixels leave the picture as it is: only each row's run of the
    // body is laid (and cleared next time).
    m_laidBody.layBehind(static_cast<ilMBMemoryImg*>(m_guide.image()), body, m_bodyRuns, (width - bw) / 2 + ox,
                         (height - bh) / 2 + oy);
}

ilImage* ZnRulerTool::readoutImage() const { return m_readout.get(); }

void ZnRulerTool::readoutPosition(int& x, int& y) const
{
    x = m_readoutX;
    y = m_readoutY;
}

// Writes the midpoint in image coordinates and the angle into the badge near the top of the view.
// The badge image is made once and then redrawn in place, so the overlay list can go on holding
// the same image while the ruler moves.
void ZnRulerTool::showRulerReadout()
{
    kyResourceManager* resources = kyResourceManager::instance();
    const kyString::IString label =
        resources ? resources->localizedStringOr(u"Angle", u"Angle") : kyString::IString(u"Angle");
    const float angle = rulerAngleDegrees(m_slope);
    float ix = m_midpoint.x, iy = m_midpoint.y;
    paint().ViewToImage(&ix, &iy, paintcore::PaintManager::kCurrentStack);
    kyString::IString position, degrees;
    position.format(u"x, y = (%5i, %5i). ", int(ix), int(iy));
    degrees.format(u" = %2.0f\u00b0", double(angle));
    m_readoutText = position + label + degrees;
    ZnSketchViewController* controller = ZnSketchViewController::current();
    const float scale = controller ? controller->displayScale() : 1.0f;
    if (!m_readout) {
        // The first badge is made with a text as wide as the readout is expected to get, which
        // leaves room for the later ones drawn into it.
        const kyString::IString widest = kyString::IString(u"x, y = (+1234, +1234). ") + label + u"= 999\u00b0";
        m_readout = ilImageRef(createScaledTextBadgeImage(nullptr, widest, scale));
    }
    if (!m_readout)
        return;
    createScaledTextBadgeImage(static_cast<ZnDrawImage*>(m_readout.get()), m_readoutText, scale);
    int width = 0, height = 0;
    if (controller)
        controller->viewSize(&width, &height);
    const int centreX = width / 2;
    // y runs up, so this is 20 pixels below the top edge. In an 800 x 600 view a badge of 200 x 30
    // gets its corner at (299, 549).
    const int yReference = height - 20;
    m_readoutX = int(float(centreX) - 1.0f) - m_readout->getXsize() / 2;
    m_readoutY = int(float(yReference) - 1.0f) - m_readout->getYsize();
    if (ZnLSVBase* view = guideOverlayView()) {
        // activate() calls this before the badge is in the overlay list; it then adds the badge at
        // the position stored here.
        if (view->hasOverlayImage(m_readout.get()))
            view->moveOverlayImage(m_readout.get(), m_readoutX, m_readoutY, false);
    }
}

void ZnRulerTool::setReadoutVisible(bool visible)
{
    if (ZnLSVBase* view = guideOverlayView(); view && m_readout)
        view->setOverlayImageOpacity(m_readout.get(), visible ? 1.0f : 0.0f, false);
}

void ZnRulerTool::setGuideOpacity(float opacity)
{
    // Acts on the picture now on show, so a swap of m_shown has to come before the call.
    if (ZnLSVBase* view = guideOverlayView(); view && m_shown)
        view->setOverlayImageOpacity(m_shown.get(), opacity, false);
}

void ZnRulerTool::refreshView() { refreshGuideView(); }

void ZnRulerTool::onHover(const ZnPenEvent& event)
{
    if (manager->isToolActive(kPanZoomToolId))
        return;
    for (IRulerManipulator* handle : m_handles) {
        // State 1 is the picture under the pen and 0 the normal one; onPress() sets 2 for a handle
        // held down.
        if (handle)
            handle->setImageState(handle->hitTest(event) ? 1 : 0);
    }
}

void ZnRulerTool::onPress(const ZnPenEvent& event)
{
    m_activeHandle = kNoHandle;
    m_doubleTap = false;
    const double now = currentTime();
    // Only a press on a handle can be a double tap: a stroke begun soon
    // after a handle press is a stroke, and its lift brings the ruler back.
    const bool soonAfterHandlePress = m_lastHandlePress > 0.0 && now - m_lastHandlePress < kDoubleTapSeconds;
    // The first handle hit wins, in the order move, start, end, close.
    for (int i = 0; i < 4; ++i) {
        if (!m_handles[i] || !m_handles[i]->hitTest(event))
            continue;
        // Set before the handle is told: beginDrag() picks its anchor and straighten() its kept
        // end from it.
        m_activeHandle = i;
        if (soonAfterHandlePress) {
            m_doubleTap = true;
            m_handles[i]->doubleTap();
            // The double tap is finished within the press. No handle stays active, and m_doubleTap
            // makes onRelease() return at once.
            m_activeHandle = kNoHandle;
            m_handleEngaged = true;
            return;
        }
        // The ruler keeps its own press point, unclamped; moveTo() and rotateTo() measure the
        // pen's travel from it.
        m_pressX = roundedViewPixel(event.x(), event.scale());
        m_pressY = roundedViewPixel(event.y(), event.scale());
        m_handles[i]->penDown(event);
        break;
    }
    if (m_activeHandle == kNoHandle) {
        // A stroke: the ruler steps back while it is drawn.
        for (IRulerManipulator* handle : m_handles) {
            if (handle)
                handle->hide();
        }
        if (ZnLSVBase* view = guideOverlayView(); view && m_lineImage && m_shown.get() != m_lineImage.get()) {
            // The view swaps first, while m_shown still holds the outgoing picture, and only then
            // does m_shown follow.
            view->replaceOverlayImage(m_shown.get(), m_lineImage.get(), false);
            m_shown = m_lineImage;
        }
        // Tells onRelease() and deactivate() that the full ruler has to be brought back.
        m_lineOnly = true;
        setReadoutVisible(false);
        setGuideOpacity(0.3f);
        refreshView();
    } else {
        // Only a handle press that is not itself a double tap starts the time window.
        m_lastHandlePress = now;
        m_handles[m_activeHandle]->setImageState(2);
    }
    m_handleEngaged = m_activeHandle != kNoHandle;
}

void ZnRulerTool::onDrag(const ZnPenEvent& event)
{
    if (m_activeHandle != kNoHandle) {
        m_handles[m_activeHandle]->penDrag(event);
        m_handleEngaged = true;
    } else {
        m_handleEngaged = false;
    }
}

void ZnRulerTool::onRelease(const ZnPenEvent& event)
{
    if (m_doubleTap)
        return;
    if (m_activeHandle == kNoHandle) {
        // Nothing to bring back unless a press had put the ruler into its line-only state.
        if (!m_lineOnly)
            return;
        for (IRulerManipulator* handle : m_handles) {
            if (handle)
                handle->show();
        }
        // Swaps the full picture back in before the opacity is raised, since setGuideOpacity()
        // works on m_shown.
        if (ZnLSVBase* view = guideOverlayView(); view && m_guide.image() && m_shown.get() != m_guide.image()) {
            view->replaceOverlayImage(m_shown.get(), m_guide.image(), false);
            m_shown = ilImageRef(m_guide.image());
        }
        m_lineOnly = false;
        setReadoutVisible(true);
        setGuideOpacity(1.0f);
        refreshView();
        return;
    }
    // Taken out of the array first, because m_activeHandle is cleared before the handle is told.
    IRulerManipulator* handle = m_handles[m_activeHandle];
    handle->setImageState(handle->hitTest(event) ? 1 : 0);
    m_activeHandle = kNoHandle;
    // Last: the close handle's release deactivates the ruler and deletes
    // the handles.
    handle->penUp(event);
}

void ZnRulerTool::onViewResized()
{
    if (!engaged)
        return;
    // These references keep the old pictures alive after the members let go of them; the overlay
    // list is still to be told which picture takes the place of which.
    const ilImageRef oldGuide = m_shown;
    const ilImageRef oldReadout = m_readout;
    m_guide.drop();
    m_lineImage = ilImageRef();
    m_readout = ilImageRef();
    // Left empty so that drawGuide() takes the new guide picture as the one on show.
    m_shown = ilImageRef();
    m_lineOnly = false;
    redraw();
    if (ZnLSVBase* view = guideOverlayView()) {
        // A picture that could not be made again is not swapped in.
        if (oldGuide && m_shown)
            view->replaceOverlayImage(oldGuide.get(), m_shown.get(), false);
        if (oldReadout && m_readout)
            view->replaceOverlayImage(oldReadout.get(), m_readout.get(), false);
        if (m_shown)
            view->moveOverlayImage(m_shown.get(), 0, 0, true);
        if (m_readout)
            view->moveOverlayImage(m_readout.get(), m_readoutX, m_readoutY, true);
    }
    refreshView();
}

void ZnRulerTool::onDisplayScaleChanged()
{
    if (!engaged)
        return;
    // Handle pictures, offsets and the minimum length depend on the display's density, so the
    // handles and the strip are dropped and made again.
    deactivate();
    activate();
}

// Brings the ruler onto the canvas: it settles the line, draws the pictures, adds them to the
// overlay list, makes the handles and then connects the signals. The steps build on each other, as
// the minimum length needs the handles' widths and the handles need the final line.
bool ZnRulerTool::activate()
{
    int width = 0, height = 0;
    guideViewSize(width, height);
    if (m_firstActivation) {
        recentreRuler(m_line, width, height);
        recompute();
        m_firstActivation = false;
    } else if (m_lastViewBox.nx != width || m_lastViewBox.ny != height) {
        // The view changed size while the ruler was off, so pictures of the old size go and the
        // ruler returns to the centre. With the size unchanged it comes back where it was left.
        m_guide.drop();
        m_lineImage = ilImageRef();
        m_strip = ilImageRef();
        recentreRuler(m_line, width, height);
        recompute();
    }
    m_shown = ilImageRef();
    drawGuide();
    showRulerReadout();
    ZnLSVBase* view = guideOverlayView();
    if (view && m_shown)
        view->addOverlayImage(m_shown.get(), 0, 0, false, 1.0f, true);
    if (view && m_readout)
        view->addOverlayImage(m_readout.get(), m_readoutX, m_readoutY, false, 1.0f, true);

    m_handles[0] = new ZnRulerMoveManipulator(this);
    m_handles[1] = new ZnRulerRotateManipulator(this);
    m_handles[2] = new ZnRulerRotateManipulator(this);
    m_handles[3] = new ZnRulerCloseManipulator(this);
    // Loads the pictures; the widths read just below come from them.
    for (IRulerManipulator* handle : m_handles)
        handle->create();
    const int s = hiDpiStep();
    // With handles 40 wide this is 40 + 40 + 8 = 88, or 96 on a high-density display.
    m_minimumLength = m_handles[1]->width() + m_handles[0]->width() + 8 * s + 8;

    // Only now is the minimum known, so a ruler that proves too short is stretched and drawn a
    // second time, into the pictures already on show.
    if (rulerLength(m_line) < m_minimumLength) {
        enforceRulerMinimumLength(m_line, m_slope, m_minimumLength);
        recompute();
        drawGuide();
        showRulerReadout();
    }
    placeHandles();

    if (!connected) {
        // The release goes to the compressor and reaches onRelease() through its signal, like
        // presses and drags; hovering and resizing come here directly.
        m_signals.connect(*managerAsSketchToolManager(), kyRTB::bind(m_compressor, &EventCompressHelper::releasedIn),
                          kyRTB::bind(this, &ZnRulerTool::onHover), kyRTB::bind(this, &ZnRulerTool::onViewResized),
                          connections);
        connected = true;
    }
    setEngaged();
    makeActiveSnapTool();
    highlightInToolUI(true);
    refreshView();
    return true;
}

void ZnRulerTool::releaseHandles()
{
    // Taken by reference so each slot becomes null, which is what the loops over the handles test
    // for.
    for (IRulerManipulator*& handle : m_handles) {
        delete handle;
        handle = nullptr;
    }
    m_activeHandle = kNoHandle;
}

bool ZnRulerTool::deactivate()
{
    // Ends a drag without endDrag(), whose redraw would be wasted here, but interactive mode still
    // has to be left.
    if (m_dragInProgress) {
        m_dragInProgress = false;
        if (interactiveFlag()) {
            paint().SetInteractiveMode(false);
            interactiveFlag() = false;
        }
    }
    ZnLSVBase* view = guideOverlayView();
    // A stroke may still have the bare line on show. The full picture goes back in first, so the
    // removal below and the next activation deal with the guide's own picture.
    if (m_lineOnly && view && m_guide.image() && m_shown.get() != m_guide.image()) {
        view->replaceOverlayImage(m_shown.get(), m_guide.image(), false);
        m_shown = ilImageRef(m_guide.image());
    }
    m_lineOnly = false;
    if (connected) {
        m_signals.disconnect(*managerAsSketchToolManager());
        connected = false;
    }
    // On a close this deletes the handle whose release is still being handled, so that handle must
    // not be used afterwards.
    releaseHandles();
    if (view) {
        if (m_shown)
            view->removeOverlayImage(m_shown.get(), false, true);
        if (m_readout)
            view->removeOverlayImage(m_readout.get(), false, true);
    }
    // The guide picture itself is kept for the next activation, and m_laidBody still knows where
    // the body lies in it, so the next drawGuide() can clear it.
    m_shown = ilImageRef();
    clearEngaged();
    clearActiveSnapTool();
    if (ZnSketchViewController* controller = ZnSketchViewController::current())
        controller->redraw();
    highlightInToolUI(false);
    // Freed while the ruler is off; layBody() builds both again when it finds no strip.
    m_strip = ilImageRef();
    m_body = ilImageRef();
    return true;
}
