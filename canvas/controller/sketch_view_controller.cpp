/*
 * Moves, scales and turns the canvas in its window, and holds the view state around that. A view
 * operation takes a copy of the current stack's view transform, changes its fields and writes it
 * back through setTransform; most then tell the listeners, redraw and bring the scroll bars up to
 * date. The transform lives in the paint manager, so pan and scale are read afresh for each
 * operation. Before rotation a canvas point p shows at p * scale - pan, with y running upwards.
 * The remaining code restores the Rondel and window modes, loads documents, shows warnings and
 * prepares OpenGL.
 */
#include "canvas/controller/sketch_view_controller.h"

#include "brushes/library/brush_library.h"
#include "canvas/textures/canvas_textures.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/preferences/user_preference.h"
#include "services/resources/format_conversions.h"
#include "services/resources/resource_manager.h"
#include "services/shell/message_box.h"
#include "windows/records/scroll_bar_message.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using paintcore::PaintManager;
using paintcore::ViewTransform;

namespace {

kyString::IString text(const char16_t* value) { return kyString::IString(value); }

// The English text is itself the lookup key, and it is what is shown while there is no resource
// manager. Rewording a message therefore also changes the key its translation is looked up by.
kyString::IString translated(const char16_t* key)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedString(text(key)) : text(key);
}

// A translation is a file's text: only a pattern with exactly two integer
// conversions (and "%%") is used.
bool isTwoIntegerFormat(const std::string& pattern) { return formatConversions(pattern, 'd') == 2; }

void showWarning(const char16_t* message, const char16_t* detail)
{
    showMessageBox(translated(message), translated(detail), 1, 0, kyAnswerOK, kyString::IString());
}

}  // namespace

float clampZoomScale(float scale)
{
    float s = std::trunc(scale * 10000.0f) / 10000.0f;
    s = std::min(s, 30.0f);
    s = std::max(s, 0.05f);
    if (s > 0.999f && s < 1.001f)
        s = 1.0f;
    return s;
}

void ZnSketchViewController::setCurrent(ZnSketchViewController* controller) { s_current = controller; }

// The members are pointers into the preference store, so the setters write the preference itself
// and a later read sees what is stored then. The newest controller makes itself the current one.
ZnSketchViewController::ZnSketchViewController()
    : m_showBrushCursor(kyUserPreferenceInt::registerOrGet(text(u"Show Brush Cursor"), 1)),
      m_initialColor(kyUserPreferenceColor::registerOrGet(text(u"Initial Color"), kyColorRGBA(0.0f, 0.0f, 0.0f, 1.0f))),
      m_initialMarloId(kyUserPreferenceInt::registerOrGet(text(u"InitialMarloID"), -1)),
      m_initialBrushId(kyUserPreferenceInt::registerOrGet(text(u"InitialBrushID"), 0)),
      m_initialMarloGroupId(kyUserPreferenceInt::registerOrGet(text(u"InitialMarloGroupID"), 0)),
      m_layerThumbnails(kyUserPreferenceBool::registerOrGet(text(u"Display Layer Thumbnail"), true)),
      m_layerTextNames(kyUserPreferenceBool::registerOrGet(text(u"Display Layer Text Name"), true)),
      m_useScrollBars(kyUserPreferenceBool::registerOrGet(text(u"UseScrollBar"), false)),
      m_autoCollapse(kyUserPreferenceBool::registerOrGet(text(u"AutoCollapse"), false)),
      m_startPage(kyUserPreferenceInt::registerOrGet(text(u"PrefStartPage"), 0)),
      m_fullScreen(kyUserPreferenceBool::registerOrGet(text(u"IsFullScreen"), false)),
      m_nub(kyUserPreferenceBool::registerOrGet(text(u"IsNub"), false))
{
    kyPreferenceResetEventHandler::registerHandler(this);
    setCurrent(this);
}

ZnSketchViewController::~ZnSketchViewController()
{
    // A controller built later may have taken over as current; it must stay so when this one goes.
    if (s_current == this)
        s_current = nullptr;
    kyPreferenceResetEventHandler::unregisterHandler(this);
}

// The names must match the ones registered in the constructor. A kind of 9 has both bits set and
// resets both groups; the initial colour, the brush ids and the start page are left as they are.
void ZnSketchViewController::beforeReset(int kind)
{
    auto reset = [](const char16_t* name) { kyUserPreference::resetByName(text(name)); };
    if (kind & 1) {
        reset(u"Show Brush Cursor");
        reset(u"AutoCollapse");
    }
    if (kind & 8) {
        reset(u"IsFullScreen");
        reset(u"IsNub");
        reset(u"UseScrollBar");
        reset(u"Display Layer Thumbnail");
        reset(u"Display Layer Text Name");
    }
}

// Repairs the stored preference in place, not just the answer: the alpha is forced to 1, and pure
// white is replaced by black. A stored (1, 1, 1, 0.5) first becomes opaque white and then opaque
// black. The comparison is exact, so a near-white colour is kept.
kyColorRGBA ZnSketchViewController::initialColor()
{
    kyColorRGBA& stored = *m_initialColor;
    if (stored.a != 1.0f)
        stored = kyColorRGBA(stored.r, stored.g, stored.b, 1.0f);
    if (stored.r == 1.0f && stored.g == 1.0f && stored.b == 1.0f)
        stored = kyColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
    return stored;
}

// Answers a copy, so changes to it take effect only through setTransform. A stack without a
// transform gives a default one.
ViewTransform ZnSketchViewController::transform() const
{
    const ViewTransform* own = PaintManager::Instance().GetViewTransform(stackId());
    return own ? *own : ViewTransform();
}

// Update runs here on the copy, so callers just set the fields. Listeners, redraw and scroll bars
// are left to the caller, which lets one operation store several times and announce once.
void ZnSketchViewController::setTransform(ViewTransform transform)
{
    transform.Update();
    PaintManager::Instance().SetViewTransform(&transform, stackId());
}

// A listener must not add to or remove from the list while it is being called, as that would
// invalidate the loop's iterators.
void ZnSketchViewController::emitViewTransformChanged()
{
    for (const auto& listener : viewTransformChanged)
        listener();
}

ilTile ZnSketchViewController::viewImageBox() const
{
    int w = 0, h = 0;
    viewImageSize(&w, &h);
    return ilTile(0, 0, 0, w, h, 1);
}

// Each step is 2 percent, compounded: 10 steps give a factor of about 1.22, and negative steps
// zoom out. Listeners are told here before the change and again by zoomAt after it.
void ZnSketchViewController::zoomBySteps(float x, float y, int steps)
{
    emitViewTransformChanged();
    zoomAt(float(std::pow(1.02, steps)), x, y);
}

// Keeps the canvas point under (x, y) in place while the scale changes.
void ZnSketchViewController::zoomAt(float factor, float x, float y)
{
    // Written as a negated test so that a NaN factor also leaves the view alone.
    if (!(std::fabs(factor - 1.0f) > 0.0001f))
        return;
    ViewTransform t = transform();
    const float s0 = t.scaleX;
    // Pan applies before rotation, so the pointer is first turned back by the view's angle about
    // the rotation centre.
    const double a = -double(t.rotation) * M_PI / 180.0;
    const double dx = x - t.centerX, dy = y - t.centerY;
    const float px = float(std::trunc(dx * std::cos(a) - dy * std::sin(a) + t.centerX));
    const float py = float(std::trunc(dx * std::sin(a) + dy * std::cos(a) + t.centerY));
    // The pan below uses the clamped scale, not the requested factor; otherwise zooming against a
    // limit would make the canvas drift.
    const float s = clampZoomScale(factor * s0);
    t.scaleX = t.scaleY = s;
    // (px + panX) / s0 is the canvas point under the pointer, and the new pan puts it back at px.
    // With px 100, pan 0 and a scale going from 1 to 2, the pan becomes 100, and canvas point 100
    // shows at 200 - 100 = 100 again.
    t.panX = -std::trunc(px - (px + t.panX) * s / s0);
    t.panY = -std::trunc(py - (py + t.panY) * s / s0);
    setTransform(t);
    setTitleZoom(s);
    emitViewTransformChanged();
    redraw();
    syncScrollBars();
}

// Centres the whole canvas with a margin of about one percent and drops any rotation. A canvas of
// exactly the view's size stays at scale 1 with no offset, as does an empty canvas, for which the
// ratios could not be formed.
void ZnSketchViewController::fitToWindow()
{
    const bool wasBlocked = setDrawingBlocked(true);
    int W = 0, H = 0, w = 0, h = 0;
    viewSize(&W, &H);
    viewImageSize(&w, &h);
    float scale = 1.0f;
    float xOffset = 0.0f, yOffset = 0.0f;
    if ((W != w || H != h) && w > 0 && h > 0 && W > 0) {
        // The view is flatter than the canvas, so height is the tighter side. A 1000 x 800 view
        // and a 2000 x 1000 canvas compare 0.8 with 0.5, so width decides: scale 0.495, with
        // offsets 5 and 152.
        if (float(H) / float(W) < float(h) / float(w))
            scale = float(H) / float(h) * 0.99f;
        else
            scale = float(W) / float(w) * 0.99f;
        xOffset = std::trunc((float(W) - float(w) * scale) * 0.5f);
        yOffset = std::trunc((float(H) - float(h) * scale) * 0.5f);
        // The canvas moves clear of the Rondel when the margin can hold it.
        if (m_rondel && float(H) / float(W) < float(h) / float(w)) {
            // The free space on both sides together is 2 * xOffset. The canvas shifts only if
            // centring would leave it under the widget and that total is wider than the widget.
            // Mirrored, the widget is on the right, so the width r is kept free there and the left
            // side gets the rest.
            const float r = float(m_rondel->width());
            if (xOffset < r && r < 2.0f * xOffset)
                xOffset = m_rondel->isMirrored() ? std::trunc(2.0f * xOffset - r) : r;
        } else if (m_rondel) {
            // Here the free space is above and below. The offset counts from the bottom, where the
            // widget sits, so mirroring makes no difference. An offset of 152 with a widget 200
            // high becomes 200, since 200 is less than 304.
            const float r = float(m_rondel->height());
            if (yOffset < r && r < 2.0f * yOffset)
                yOffset = r;
        }
    }
    scale = clampZoomScale(scale);
    ViewTransform t = transform();
    t.centerX = t.centerY = 0.0f;
    t.rotation = 0.0f;
    t.scaleX = t.scaleY = scale;
    // The offset is where the canvas's corner shows, and a point shows at p * scale - pan, hence
    // the minus sign.
    t.panX = -xOffset;
    t.panY = -yOffset;
    setTransform(t);
    syncScrollBars();
    setTitleZoom(scale);
    emitViewTransformChanged();
    setDrawingBlocked(wasBlocked);
    redraw();
}

// Sets scale 1 and keeps the rotation. An axis that fits is centred; one that does not starts at
// its left or bottom edge, or at its top edge when topAligned.
void ZnSketchViewController::actualSize(bool topAligned)
{
    const bool wasBlocked = setDrawingBlocked(true);
    ViewTransform t = transform();
    t.scaleX = t.scaleY = 1.0f;
    setTransform(t);
    setTitleZoom(1.0f);
    syncScrollBars();
    // Measured after the scroll bars were set for the new scale, because showing or hiding them
    // changes the client area.
    const int W = viewWidth(), H = viewHeight();
    int w = 0, h = 0;
    viewImageSize(&w, &h);
    const float xOffset = w > W ? 0.0f : std::trunc(float(W - w) * 0.5f);
    // With y upwards, H - h is negative for a tall canvas and gives the largest pan, which brings
    // the top edge into view: h 1500 in H 800 gives a pan of 700.
    float yOffset;
    if (h > H)
        yOffset = topAligned ? float(H - h) : 0.0f;
    else
        yOffset = std::trunc(float(H - h) * 0.5f);
    t = transform();
    t.panX = -xOffset;
    t.panY = -yOffset;
    setTransform(t);
    syncScrollBars();
    emitViewTransformChanged();
    setDrawingBlocked(wasBlocked);
    redraw();
}

// Does nothing during a stroke or while the view cannot rotate. The angle accumulates and is not
// wrapped at 360.
void ZnSketchViewController::rotateBy(bool clockwise, float degrees)
{
    if (!canRotate() || strokeInProgress())
        return;
    const bool wasBlocked = setDrawingBlocked(true);
    ViewTransform t = transform();
    const float angle = clockwise ? t.rotation + degrees : t.rotation - degrees;
    // An unrotated view keeps its centre at the origin, as fitToWindow and resetView leave it; any
    // other angle turns about the middle of the view.
    if (angle == 0.0f) {
        t.centerX = t.centerY = 0.0f;
    } else {
        t.centerX = float(viewWidth() / 2);
        t.centerY = float(viewHeight() / 2);
    }
    t.rotation = angle;
    setTransform(t);
    emitViewTransformChanged();
    setDrawingBlocked(wasBlocked);
    redraw();
}

// Stores the plain transform and nothing more: the caller redraws, tells the listeners and updates
// the title and scroll bars.
void ZnSketchViewController::resetView()
{
    const bool wasBlocked = setDrawingBlocked(true);
    ViewTransform t = transform();
    t.centerX = t.centerY = 0.0f;
    t.rotation = 0.0f;
    t.scaleX = t.scaleY = 1.0f;
    t.panX = t.panY = 0.0f;
    setTransform(t);
    setDrawingBlocked(wasBlocked);
}

// Moves without limits and without a redraw or notice to the listeners; a positive dx shifts the
// canvas to the left.
void ZnSketchViewController::panBy(float dx, float dy)
{
    ViewTransform t = transform();
    t.panX += dx;
    t.panY += dy;
    setTransform(t);
}

// Keeps the canvas's middle at the same relative place in the window. Ignored while disabled, so
// the last size then also stays as it was.
void ZnSketchViewController::onResize(int width, int height)
{
    if (m_disabled)
        return;
    const bool wasBlocked = setDrawingBlocked(true);
    // On the first call, or after a size of zero, the old size is taken to be the new one. The
    // ratios below are then 1 and the division by zero is avoided.
    if (m_lastWidth == 0 || m_lastHeight == 0) {
        m_lastWidth = width;
        m_lastHeight = height;
    }
    int w = 0, h = 0;
    viewImageSize(&w, &h);
    ViewTransform t = transform();
    // m - panX is where the canvas's middle shows, and that distance is scaled with the window.
    // For a canvas 1000 wide at scale 1 and pan 0, narrowing the window from 1000 to 500 moves the
    // middle from 500 to 250, so the pan becomes 250.
    const float m = t.scaleX * float(w) / 2.0f;
    t.panX = m - (m - t.panX) * float(width) / float(m_lastWidth);
    const float n = t.scaleY * float(h) / 2.0f;
    t.panY = n - (n - t.panY) * float(height) / float(m_lastHeight);
    setTransform(t);
    m_lastWidth = width;
    m_lastHeight = height;
    const float scale = displayScale();
    // A negative cache means no scale was seen yet: the first one is stored without telling the
    // listeners. NaN, which a client width of zero can give, counts as a change.
    if (m_cachedDisplayScale < 0.0f) {
        m_cachedDisplayScale = scale;
    } else if (scale != m_cachedDisplayScale || std::isnan(scale)) {
        if (!m_disabled)
            for (const auto& listener : displayScaleChanged)
                listener();
        m_cachedDisplayScale = scale;
    }
    setDrawingBlocked(wasBlocked);
    redraw();
    tools().canvasSizeChanged.emit();
}

void ZnSketchViewController::updateScrollBars()
{
    // Setting the bars may lead back here through a resize; the flag ends such a nested call at
    // once. Each way out below must clear it, or the bars would stay frozen.
    if (m_updatingScrollBars)
        return;
    m_updatingScrollBars = true;
    int W = 0, H = 0, w = 0, h = 0;
    viewSize(&W, &H);
    viewImageSize(&w, &h);
    const ViewTransform t = transform();
    const float a = t.scaleX * float(w), b = t.scaleY * float(h);
    if (a <= float(W) && b <= float(H)) {
        setScrollBars(0.0f, 0.0f, 0.0f, 0.0f);
        m_updatingScrollBars = false;
        return;
    }
    int sw = 0, sh = 0;
    scrollBarThickness(&sw, &sh);
    // One bar takes room from the other direction, so a canvas that just fits can still need both.
    // With a view 1000 wide, bars 20 thick and a canvas 990 wide but too tall, the vertical bar
    // leaves 980, so the horizontal one is needed too.
    bool horizontal = true, vertical = true;
    if (a <= float(W - sw))
        horizontal = false;
    else if (b <= float(H - sh))
        vertical = false;
    float hPosition = 0.0f, hSize = 0.0f, vPosition = 0.0f, vSize = 0.0f;
    if (horizontal) {
        // The tests above guarantee that a is larger than this width, so the division below has a
        // positive divisor.
        const float width = float(vertical ? W - sw : W);
        hPosition = std::clamp(t.panX / (a - width), 0.0f, 1.0f);
        hSize = width / a;
    }
    if (vertical) {
        const float height = float(horizontal ? H - sh : H);
        // Pan grows towards the top of the canvas while a bar's position grows downwards, hence
        // the 1 - ratio.
        vPosition = std::clamp(1.0f - t.panY / (b - height), 0.0f, 1.0f);
        vSize = height / b;
    }
    setScrollBars(hPosition, hSize, vPosition, vSize);
    m_updatingScrollBars = false;
}

void ZnSketchViewController::showScrollBars(bool show)
{
    if (show)
        updateScrollBars();
    else
        setScrollBars(0.0f, 0.0f, 0.0f, 0.0f);
}

void ZnSketchViewController::syncScrollBars() { showScrollBars(*m_useScrollBars); }

// Turns one scroll bar message into a new pan along that bar's axis. Unknown bars and actions
// outside the range from kLineUp to kThumbTrack are dropped.
void ZnSketchViewController::applyScrollBar(const ZnScrollBarMessage& message)
{
    if (m_disabled || !hasScrollBars())
        return;
    const bool horizontal = message.bar == ZnScrollBarMessage::kHorizontal;
    if (!horizontal && message.bar != ZnScrollBarMessage::kVertical)
        return;
    if (message.action < ZnScrollBarMessage::kLineUp || message.action > ZnScrollBarMessage::kThumbTrack)
        return;
    ViewTransform t = transform();
    int w = 0, h = 0;
    viewImageSize(&w, &h);
    float p = horizontal ? t.panX : t.panY;
    const float s = horizontal ? t.scaleX : t.scaleY;
    const float length = float(horizontal ? w : h);
    const float viewLength = float(horizontal ? clientWidth() : clientHeight());
    // Rounded up so that a last partial pixel can still be scrolled into view.
    const float full = std::ceil(length * s);
    // A canvas smaller than the view has no range to scroll through.
    const float max = std::max(full - viewLength, 0.0f);
    // Vertical steps are negative because scrolling down lowers the pan; the switch can then treat
    // both bars alike.
    const float line = horizontal ? 10.0f : -10.0f;
    const float page = horizontal ? viewLength : -viewLength;
    // A pan outside the range, as a centred or freely moved canvas can have, is first brought to
    // the nearest edge, and the message's own action is not carried out.
    if (p < 0.0f) {
        p = 0.0f;
    } else if (p > max) {
        p = max;
    } else {
        switch (message.action) {
        case ZnScrollBarMessage::kLineUp:
            p -= line;
            break;
        case ZnScrollBarMessage::kLineDown:
            p += line;
            break;
        case ZnScrollBarMessage::kPageUp:
            p -= page;
            break;
        case ZnScrollBarMessage::kPageDown:
            p += page;
            break;
        default:
            // The thumb gives an absolute place: with a max of 600, a position of 0.25 gives a pan
            // of 150 horizontally and 450 vertically.
            p = horizontal ? max * message.position : max * (1.0f - message.position);
            break;
        }
    }
    p = std::clamp(p, 0.0f, max);
    (horizontal ? t.panX : t.panY) = p;
    setTransform(t);
    emitViewTransformChanged();
    redraw();
    syncScrollBars();
}

// Must come before applyGestureTransform, which ignores calls outside a gesture, and be matched by
// endGesture, which turns the paint manager's interactive mode off again.
void ZnSketchViewController::beginGesture()
{
    emitViewTransformChanged();
    showZoomAngle(-1.0f, -1.0f);
    PaintManager::Instance().SetInteractiveMode(true);
    m_gestureRunning = true;
}

void ZnSketchViewController::endGesture(bool redrawNow)
{
    m_gestureRunning = false;
    PaintManager::Instance().SetInteractiveMode(false);
    if (m_zoomAngleReadout)
        m_zoomAngleReadout->hide();
    if (redrawNow)
        redraw();
}

// The values are absolute, not steps since the last call. The scale is stored as given, without
// clampZoomScale, so the caller keeps it in range.
void ZnSketchViewController::applyGestureTransform(float scale, float panX, float panY, float angle, float cx, float cy)
{
    if (!m_gestureRunning || m_disabled)
        return;
    ViewTransform t = transform();
    // The centre moves only when the angle really changes; a gesture that just pans or zooms keeps
    // the old pivot, as a new one would make a rotated canvas jump.
    if (std::fabs(angle - t.rotation) >= 0.000001f) {
        if (std::fabs(angle) < 0.000001f) {
            t.centerX = t.centerY = 0.0f;
        } else {
            t.centerX = cx;
            t.centerY = cy;
        }
        t.rotation = angle;
    }
    t.panX = panX;
    t.panY = panY;
    t.scaleX = t.scaleY = scale;
    setTransform(t);
    setTitleZoom(scale);
    showZoomAngle(scale, angle);
    emitViewTransformChanged();
    redraw();
    syncScrollBars();
}

void ZnSketchViewController::showZoomAngle(float scale, float angle)
{
    if (!m_zoomAngleReadout)
        return;
    // One negative value replaces both, so a caller cannot mix its own scale with the view's
    // angle.
    if (scale < 0.0f || angle < 0.0f) {
        const ViewTransform t = transform();
        scale = t.scaleX;
        angle = t.rotation;
    }
    const char16_t* format = u"Zoom: %d%%  Angle: %d";
    std::string pattern = translated(format).asUTF8();
    // The pattern becomes the format of snprintf, where other conversions would read arguments
    // that were not passed. A translation that fails the test gives way to the built-in text.
    if (!isTwoIntegerFormat(pattern))
        pattern = text(format).asUTF8();
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), int(std::trunc(scale * 100.0f + 0.5f)),
                  int(std::trunc(angle + 0.5f)));
    // The degree sign is added as its two UTF-8 bytes after formatting, so translations do not
    // carry it.
    m_zoomAngleReadout->show(kyString::IString((std::string(buffer) + "\xC2\xB0").c_str(), kyString::UTF8Encoding));
}

void ZnSketchViewController::createRondel(ZnRondelMaker& maker)
{
    // Stored before the window state is submitted, because performing that comes back to
    // applyWindowState, which needs the Rondel.
    m_rondel = maker.makeRondel();
    const ZnBrushLibrary& library = ZnBrushLibrary::instance();
    int brush = *m_initialBrushId;
    if (!library.hasBrushForCommand(brush)) {
        brush = 0;
    } else {
        // A brush with zero opacity or one that smears lays down no colour of its own, so command
        // 0 is taken instead.
        const kyBrushPresetParameters& preset = library.brushForCommand(brush);
        if (preset.paint.paintOpacity == 0.0f || preset.paint.smear)
            brush = 0;
    }
    maker.changeBrush(brush);
    maker.submitWindowState(*m_nub, *m_fullScreen, *kyUserPreferenceBool::registerOrGet(text(u"Left Handed"), false));
}

void ZnSketchViewController::applyWindowState(bool nub, bool fullScreen, bool leftHanded)
{
    if (mainWindow.setFullScreenKeepingCanvas)
        mainWindow.setFullScreenKeepingCanvas(fullScreen);
    if (m_rondel) {
        m_rondel->setMirrored(leftHanded);
        m_rondel->setNubMode(nub);
    }
}

void ZnSketchViewController::viewToImage(float* x, float* y) const { transform().ViewToImage(x, y, 0, false); }

// The flag starts set, so the first frame allocates; later frames do so only after
// requestTextureAllocation.
void ZnSketchViewController::prepareFrame()
{
    if (!m_texturesDirty)
        return;
    int w = 0, h = 0;
    viewImageSize(&w, &h);
    ZnCanvasTextures::instance().allocate(w, h, 1);
    m_texturesDirty = false;
}

// The router keeps its own copy of the state, so both must change together. Callers hand the
// answer back later, which lets disabled stretches nest.
bool ZnSketchViewController::setDisabled(bool disabled)
{
    const bool previous = m_disabled;
    m_disabled = disabled;
    m_router.setDisabled(disabled);
    return previous;
}

void ZnSketchViewController::showWhiteMarkerMessage()
{
    showWarning(u"A white marker or felt tip pen is invisible. Select another brush or another color.",
                u"Markers and felt tip pens work by blending the current canvas color with the pen color.\n"
                u"Blending any color in this manner with white leaves the original color\n"
                u"unchanged, therefore a white marker or felt tip pen will have no visible effect.");
}

void ZnSketchViewController::showNothingToBlurMessage()
{
    showWarning(u"Blur / Sharpen: Layer is empty.", u"There is no image to Blur or Sharpen.\n");
}

void ZnSketchViewController::showLockedTransparencyMessage()
{
    showWarning(u"The Transparency of the active layer is locked. Unlock it's transparency or select another brush.",
                u"Erasers work by affecting the transparency of the current layer.\n"
                u"Erasing on a layer while it's transparency is locked would leave the image unchanged, therefore "
                u"an eraser would have no visible effect.");
}

// Without a current controller nothing is disabled and the remembered state stays false.
ZnViewDisableScope::ZnViewDisableScope()
{
    if (ZnSketchViewController* controller = ZnSketchViewController::current())
        m_previous = controller->setDisabled(true);
}

// Works once, so an early call and the destructor do not both write. The controller is looked up
// again because the one disabled may be gone by now.
void ZnViewDisableScope::restore()
{
    if (m_restored)
        return;
    m_restored = true;
    if (ZnSketchViewController* controller = ZnSketchViewController::current())
        controller->setDisabled(m_previous);
}

// Counts the binary digits of n and shifts 1 by that many: 5 is 101, three digits, giving 8.
// Negative input gives 0, and n must not exceed 2^30 for the result to fit an int.
int nextPowerOfTwo(int n)
{
    if (n <= 0)
        return 0;
    if ((n & (n - 1)) == 0)
        return n;
    int bits = 0;
    for (unsigned v = unsigned(n); v; v >>= 1)
        ++bits;
    return 1 << bits;
}

// Needs a current OpenGL context and a width and height above zero, since glOrtho rejects an empty
// range. The texture stays bound on return, and its name is the caller's to delete.
void initGLView(int width, int height, unsigned* texture, int* textureWidth, int* textureHeight)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, double(width), 0.0, double(height), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (GLenum capability : {GL_BLEND, GL_DITHER, GL_LIGHTING, GL_FOG, GL_DEPTH_TEST, GL_CULL_FACE, GL_ALPHA_TEST,
                              GL_COLOR_LOGIC_OP, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_1D, GL_TEXTURE_2D})
        glDisable(capability);
    glDepthMask(GL_FALSE);
    glPixelZoom(1.0f, 1.0f);
    glRasterPos2i(0, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    // Zero row length and skips mean that rows follow one another at the image's own width;
    // leftover values would shear or shift later transfers.
    for (GLenum store : {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS, GL_UNPACK_ROW_LENGTH,
                         GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS})
        glPixelStorei(store, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBlendFunc(GL_ONE, GL_ZERO);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter expects mipmaps; with just level 0 present the texture would
    // count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const int tw = nextPowerOfTwo(std::abs(width)), th = nextPowerOfTwo(std::abs(height));
    // The null pointer reserves storage without filling it, so the texels are undefined until
    // something is uploaded. A 1000 x 800 view gets 1024 x 1024.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, ZnCanvasTextures::kPixelFormat, GL_UNSIGNED_BYTE, nullptr);
    glDisable(GL_TEXTURE_2D);
    *texture = name;
    *textureWidth = tw;
    *textureHeight = th;
}

bool ZnSketchViewController::loadDocument(ZnViewDocument* document, bool redraw, bool freshCanvas)
{
    m_document = document;
    if (!document)
        return true;
    const bool wasBlocked = setDrawingBlocked(true);
    ilImageRef canvas;
    if (freshCanvas) {
        // Read once, so that the picture is loaded for and shown on the same stack.
        const int stack = stackId();
        canvas = document->loadCanvas(stack);
        int width = 0, height = 0, shownWidth = 0, shownHeight = 0;
        viewSize(&width, &height);
        viewImageSize(&shownWidth, &shownHeight);
        // Nothing gave a size: the canvas fills the view.
        if (!canvas && (shownWidth != width || shownHeight != height) && width > 0 && height > 0)
            canvas = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
        if (canvas)
            document->showCanvas(*canvas, stack);
    }
    // If the caller had already blocked drawing, it stays blocked and the redraw is left to the
    // caller. Otherwise the controller is enabled just while drawing resumes, then gets its
    // earlier state back.
    if (!wasBlocked) {
        const bool wasDisabled = setDisabled(false);
        setDrawingBlocked(false);
        // The bool parameter hides the method of the same name, which is why the call needs
        // this->.
        if (!canvas || !redraw)
            this->redraw();
        setDisabled(wasDisabled);
    }
    // Skipped when there is no new picture, as when freshCanvas is false or the shown one already
    // has the view's size.
    if (canvas)
        document->canvasSizeShown(canvas->getXsize(), canvas->getYsize());
    document->clearUndoHistory();
    return true;
}
