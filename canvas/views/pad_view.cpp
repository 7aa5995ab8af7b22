/*
 * Runs a floating pad: pen events go through the compressor, which calls handlePress, handleDrag
 * and handleRelease; these write their verdict to m_handled, and onPress, onDrag and onRelease
 * return it. A press picks a region of the face, and that choice decides what later drags and the
 * release do. Positions are logical pixels, multiplied by the display scale only where the overlay
 * is filled directly. Images load lazily, on showing or drawing, and a scale change drops them to
 * be built again.
 */
#include "canvas/views/pad_view.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/lsv_base.h"
#include "foundation/log/log_channels.h"
#include "services/preferences/user_preference.h"

#include <algorithm>

namespace {

constexpr double kCompressInterval = 0.01;
constexpr int kDefaultSize = 95;
constexpr int kDefaultMargin = 92;
constexpr int kDefaultBottomMargin = 42;
const char* const kLogChannel = "Pads";

// One query shared by all pads, empty until setBrushToolQuery is called.
std::function<bool()>& brushToolQuery()
{
    static std::function<bool()> query;
    return query;
}

}  // namespace

void ZnPadView::setBrushToolQuery(std::function<bool()> query) { brushToolQuery() = std::move(query); }

ZnPadView::ZnPadView(ZnViewPoint position, int id)
    : ZnViewGroup(position, id), m_alive(std::make_shared<ZnPadView*>(this))
{
    // Must exist before connectPenSignals, which returns at once without a compressor.
    m_compressor = makePadEventCompressor(kCompressInterval);
    // Virtual calls from a constructor stay in this class, so a subclass's override of
    // connectPenSignals does not run here.
    connectPenSignals(true);
    if (ZnSketchViewController* controller = ZnSketchViewController::current()) {
        // The listener holds only a weak pointer; once the pad has reset m_alive, lock() gives
        // null and the call does nothing.
        std::weak_ptr<ZnPadView*> alive = m_alive;
        controller->displayScaleChanged.push_back([alive] {
            if (std::shared_ptr<ZnPadView*> pad = alive.lock())
                (*pad)->onDisplayScaleChanged();
        });
    }
}

ZnPadView::~ZnPadView()
{
    // The handlers capture this, so they are cleared first; anything the compressor still forwards
    // while it is destroyed then reaches nobody.
    connectPenSignals(false);
    m_compressor.reset();
    m_alive.reset();
    // Hidden here without the subclass, whose part is gone already: only
    // the overlay item leaves the view.
    if (isVisible()) {
        m_state = kHidden;
        m_images.sync(kHidden, position(), effectiveOpacity());
        ZnViewGroup::onVisibilityChanged(false);
    }
    m_images.release();
}

void ZnPadView::connectPenSignals(bool connect)
{
    if (!m_compressor)
        return;
    if (connect) {
        m_compressor->pressed = [this](const ZnPenEvent& e) { handlePress(e); };
        m_compressor->moved = [this](const ZnPenEvent& e) { handleDrag(e); };
        m_compressor->released = [this](const ZnPenEvent& e) { handleRelease(e); };
    } else {
        m_compressor->pressed = m_compressor->moved = m_compressor->released = nullptr;
    }
}

// The order of the tests matters because the regions overlap. The close disc comes first: its
// middle (82, 84) also meets the corner test, as 10 + 10 <= 34. The corner comes before the
// circle: (91, 93) is ring although its squared distance from (46, 49) is 3961.
int ZnPadView::regionAt(int x, int y)
{
    const int cx = x - 82, cy = y - 84;
    if (cx * cx + cy * cy <= 100)
        return kCloseButton;
    if (x < 92 && y < 94 && (92 - x) + (94 - y) <= 34)
        return kRing;
    const int dx = x - 46, dy = y - 49;
    const int d = dx * dx + dy * dy;
    // At y = 49, x = 93 gives 47 * 47 = 2209 and is still ring, while x = 94 gives 2304 and is
    // outside.
    if (d >= 2210)
        return kOutside;
    if (d <= 675)
        return kCentre;
    return kRing;
}

bool ZnPadView::hitTest(const ZnPenEvent& event)
{
    if (!isVisible())
        return false;
    const ZnViewPoint pen = roundedPen(event);
    return regionAt(pen.x - position().x, pen.y - position().y) != kOutside;
}

bool ZnPadView::onHover(const ZnPenEvent& event)
{
    if (m_state == kHidden || !isEnabled())
        return false;
    // A child that takes the hover ends it here, leaving the pad's own state and cursor alone.
    if (ZnViewGroup::onHover(event))
        return true;
    const ZnViewPoint pen = roundedPen(event);
    switch (regionAt(pen.x - position().x, pen.y - position().y)) {
    case kOutside:
        // Comparing first avoids a recomposed image and a redraw for every pen sample.
        if (m_state != kNormal)
            setState(kNormal);
        return false;
    case kCloseButton:
        // In hotkey mode a press here starts the centre's operation, so the button is not
        // highlighted.
        if (!m_hotkeyMode && m_state != kOver)
            setState(kOver);
        break;
    default:
        if (m_state != kNormal)
            setState(kNormal);
        break;
    }
    setViewCursor(kArrowCursor);
    return true;
}

bool ZnPadView::onPress(const ZnPenEvent& event)
{
    m_compressor->press(event);
    // The handler has already run if the event was forwarded at once; for a queued event this is
    // still the earlier verdict.
    return m_handled;
}

bool ZnPadView::onDrag(const ZnPenEvent& event)
{
    m_compressor->move(event);
    return m_handled;
}

bool ZnPadView::onRelease(const ZnPenEvent& event)
{
    m_compressor->release(event);
    return m_handled;
}

bool ZnPadView::handlePress(const ZnPenEvent& event)
{
    m_handled = false;
    if (!isEnabled())
        return false;
    // A drag whose release was lost ends before anything new starts.
    if (m_dragging)
        cancelDrag();
    if (ZnViewGroup::onPress(event))
        return m_handled = true;
    m_pendingButtonClick = false;
    // Tested before the hidden state and the regions, so in this mode the pen's place does not
    // matter and even a hidden pad starts the operation.
    if (m_hotkeyMode) {
        setIdle(false);
        onCenterPressed();
        return m_handled = true;
    }
    if (m_state == kHidden)
        return false;
    const ZnViewPoint pen = roundedPen(event);
    m_pressRegion = regionAt(pen.x - position().x, pen.y - position().y);
    switch (m_pressRegion) {
    case kCentre:
        m_lastPen = pen;
        m_state = kCentrePressed;
        setIdle(false);
        onCenterPressed();
        return m_handled = true;
    case kRing:
        m_lastPen = pen;
        m_state = kRingDragged;
        beginDrag(event);
        return m_handled = true;
    case kCloseButton:
        // Only armed here; the pad closes in handleRelease if the pen is still on the button.
        m_pendingButtonClick = true;
        return m_handled = true;
    default:
        return false;
    }
}

bool ZnPadView::handleDrag(const ZnPenEvent& event)
{
    m_handled = false;
    if (!isEnabled())
        return false;
    if (ZnViewGroup::onDrag(event))
        return m_handled = true;
    if (!m_hotkeyMode && m_state != kCentrePressed && m_state != kRingDragged)
        return false;
    const ZnViewPoint pen = roundedPen(event);
    // Measured from the previous sample, not from the press, so m_lastPen has to follow every drag
    // that is taken, including those the clamp stopped.
    const int dx = pen.x - m_lastPen.x, dy = pen.y - m_lastPen.y;
    if (m_state == kRingDragged) {
        // endDrag leaves m_state alone, so the ring state can outlast the drag; this flag decides
        // whether the pad moves.
        if (m_dragging) {
            moveTo(clampToView({position().x + dx, position().y + dy}));
            dragMoved(event);
        }
        redraw();
    }
    m_lastPen = pen;
    return m_handled = true;
}

bool ZnPadView::handleRelease(const ZnPenEvent& event)
{
    m_handled = false;
    if (!isEnabled())
        return false;
    if (ZnViewGroup::onRelease(event))
        return m_handled = true;
    if (m_pendingButtonClick) {
        const ZnViewPoint pen = roundedPen(event);
        // A release elsewhere drops the click but still counts as handled, since the press
        // belonged to the pad.
        if (regionAt(pen.x - position().x, pen.y - position().y) == kCloseButton)
            toggleShown();
        m_pendingButtonClick = false;
        return m_handled = true;
    }
    if (m_dragging) {
        endDrag(event);
        return m_handled = true;
    }
    return false;
}

void ZnPadView::cancelDrag()
{
    if (!m_dragging)
        return;
    // endDrag is virtual and expects an event, so one is made from the last known pen position.
    endDrag(ZnPenEvent(float(m_lastPen.x), float(m_lastPen.y), 0.0f, 0, 0, 1.0f));
    if (m_state == kRingDragged)
        setState(kNormal);
}

bool ZnPadView::hotkeyDown()
{
    // Calling an empty std::function throws, hence the first test. A false answer does not end a
    // hotkey mode already on; hotkeyUp does that.
    const bool brush = brushToolQuery() && brushToolQuery()();
    if (brush)
        m_hotkeyMode = true;
    return brush;
}

void ZnPadView::dragMoved(const ZnPenEvent&)
{
    if (m_dragging && m_positionListener)
        m_positionListener(float(position().x), float(position().y));
}

void ZnPadView::endDrag(const ZnPenEvent&)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // Reports the final place even if no drag followed the press.
    if (m_positionListener)
        m_positionListener(float(position().x), float(position().y));
}

ZnViewPoint ZnPadView::clampToView(ZnViewPoint p)
{
    int viewW = 0, viewH = 0;
    logicalViewSize(&viewW, &viewH);
    const int w = width(), h = height();
    ZnViewPoint q = p;
    // The upper limit keeps the whole pad visible: in a view 800 wide, a pad of 95 stops at 705.
    q.x = p.x <= 0 ? 0 : (p.x >= viewW - w ? viewW - w : p.x);
    q.y = p.y <= 0 ? 0 : (p.y >= viewH - h ? viewH - h : p.y);
    return q;
}

ZnViewPoint ZnPadView::keepInsideView()
{
    kyLog::printf(kLogChannel, "Before: %d, %d\n", position().x, position().y);
    const ZnViewPoint p = clampToView(position());
    kyLog::printf(kLogChannel, "After: %d, %d\n", p.x, p.y);
    moveTo(p);
    draw();
    return p;
}

ZnViewPoint ZnPadView::defaultPosition()
{
    // A scale below 1 truncates to 0, which would divide by zero below.
    const int s = std::max(1, int(viewDisplayScale()));
    ilImage* image = m_images.images[1].get();
    const int w = image ? image->getWidth() / s : kDefaultSize;
    const int h = image ? image->getHeight() / s : kDefaultSize;
    int viewW = 0, viewH = 0;
    logicalViewSize(&viewW, &viewH);
    ZnViewPoint p = position();
    // Each axis is judged alone. With w = 95 and a view of 800, x is kept from -47 to 753; 760
    // becomes 92, or 800 - 92 - 95 = 613 for the left-handed.
    if (p.x < -w / 2 || p.x > viewW - w / 2) {
        const bool leftHanded = *kyUserPreferenceBool::registerOrGet(kyString::IString(u"Left Handed"), false);
        p.x = leftHanded ? viewW - kDefaultMargin - w : kDefaultMargin;
    }
    if (p.y < -h / 2 || p.y > viewH - h / 2)
        p.y = viewH - kDefaultBottomMargin - h;
    return p;
}

void ZnPadView::toggleShown()
{
    if (!isVisible()) {
        // Comes before defaultPosition, which measures the loaded image.
        loadImages();
        ZnViewPoint p = defaultPosition();
        // A place from another screen never leaves the pad outside this view.
        int viewW = 0, viewH = 0;
        logicalViewSize(&viewW, &viewH);
        // With an unknown view size of 0 the clamp would give negative places, such as 0 - 95.
        if (viewW > 0 && viewH > 0)
            p = clampToView(p);
        updateStateImage(m_state);
        moveTo(p);
    }
    setVisible(!isVisible());
}

bool ZnPadView::loadImages()
{
    if (m_images.images[1])
        return false;
    const std::vector<kyString::IString> names = imageNames();
    if (names.empty())
        return false;
    m_baseImageA = loadViewImage(names[0].c_str());
    m_images.images[0] = ilImageRef();
    // States 1, 3 and 4 share the first picture; only state 2 has its own, and stays empty without
    // a second name.
    m_images.images[1] = m_images.images[3] = m_images.images[4] = m_baseImageA;
    if (names.size() > 1) {
        m_baseImageB = loadViewImage(names[1].c_str());
        m_images.images[2] = m_baseImageB;
    }
    return true;
}

int ZnPadView::width()
{
    ilImage* image = m_images.images[1].get();
    return image ? logicalSize(image, false) : kDefaultSize;
}

int ZnPadView::height()
{
    ilImage* image = m_images.images[1].get();
    return image ? logicalSize(image, true) : kDefaultSize;
}

void ZnPadView::draw()
{
    if (loadImages())
        m_images.drawnState = 0;
    bool changed = false;
    ilImage* shown = nullptr;
    m_images.sync(m_state, position(), effectiveOpacity(), &changed, &shown);
    // The subclass is told only when the overlay's image changed, not at each draw.
    if (changed)
        setOverlayImage(shown);
}

void ZnPadView::reloadImages()
{
    m_images.drop();
    m_baseImageA = m_baseImageB = ilImageRef();
    setOverlayImage(nullptr);
    reloadChildImages();
    // A subclass may compose the new image here, and the block below then puts it into the overlay
    // at once. With the empty default the slots stay empty and loading is left to the next draw.
    updateStateImage(m_state);
    if (isVisible())
        if (ilImage* image = m_images.current(m_state))
            if (ZnLSVBase* view = currentLayerStackView()) {
                // The overlay takes device pixels: position 100 at scale 2 becomes 200.
                const float s = viewDisplayScale();
                view->addOverlayImage(image, roundPen(float(position().x) * s), roundPen(float(position().y) * s),
                                      false, effectiveOpacity(), true);
                setOverlayImage(image);
            }
    redraw();
}

void ZnPadView::applyOpacity(float opacity)
{
    // Looks up the drawn state, not m_state, because a press changes m_state without drawing.
    if (ilImage* image = m_images.current(m_images.drawnState))
        if (ZnLSVBase* view = currentLayerStackView())
            view->setOverlayImageOpacity(image, opacity, true);
}

void ZnPadView::setState(int state)
{
    m_state = state;
    updateStateImage(state);
    redraw();
}
