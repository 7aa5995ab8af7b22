/*
 * Holds the picked colour as hue, saturation and luminance and paints the palette from these three
 * values. A press decides between the hue ring and the diamond, drags stay with that choice, and
 * the release reports the colour to the listener. Each change is painted into one composite image,
 * which draw then puts on the canvas. Hovering drives the fade: leaving the palette starts the
 * timer, returning stops it, and running out closes the palette and tells the listener. loadImages
 * has to run before anything can be composed, as it creates the layers and sets the wheel's
 * centre.
 */
#include "colour/pad/color_palette.h"

#include "canvas/view/lsv_base.h"
#include "colour/pad/pad_fills.h"
#include "foundation/maths/color_conversion.h"
#include "services/shell/timer.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Hue in degrees at every 30 degrees of the wheel; half a turn, for instance, is hue 117. The
// values must rise strictly, because hueToAngle searches the intervals and divides by their
// lengths.
constexpr float kHueTable[13] = {0, 23, 34, 47, 60, 78, 117, 191, 208, 235, 277, 323, 360};
// Distance from the centre to each corner of the diamond. The 68 in the conversions is twice this,
// so the two must change together.
constexpr float kDiamond = 34.0f;
constexpr float kCornerSnap = 0.08726646f;  // 5 degrees
constexpr int kHitRadius2 = 4225;
// Squared radii, compared without a root: the ring runs from 37 to 56 and the hit circle reaches
// 65. The diamond ends at 34, so it never overlaps the ring.
constexpr int kRingInner2 = 1369, kRingOuter2 = 3136;
constexpr float kMarkerRadius = 46.0f;
constexpr int kDefaultSize = 135;
// In seconds, one step for each 10 ms tick: a quarter of a second of waiting, then 0.15 of fading.
constexpr float kFadeStep = 0.01f, kFadeWait = 0.25f, kFadeLength = 0.15f;

float knot(int i) { return float(i * kPi / 6.0); }

kyColorRGBA hslColour(float hue, float saturation, float luminance)
{
    kyLinear::Color3f rgb;
    kyLinear::Color3f::hslToRgb(kyLinear::Color3f(hue, saturation, luminance), rgb);
    return kyColorRGBA(rgb.c0, rgb.c1, rgb.c2, 1.0f);
}

}  // namespace

ZnColorPalette::ZnColorPalette(ZnViewPoint position, int id)
    : ZnViewGroup(position, id), m_fadeTimer(std::make_unique<kyTimer>(10, true))
{
    m_fadeTimer->fired.connect(kyRTB::bind(this, &ZnColorPalette::fadeTick), m_connectionTracker);
    m_picker = new ZnImageView(position, 1);
    m_picker->setImageNames({u"color_palette_picker.png", u"color_palette_picker_over.png"});
    addChild(m_picker);
}

ZnColorPalette::~ZnColorPalette()
{
    // Disconnected before the timer and images go, so no tick can reach a palette that is being
    // torn down.
    m_fadeTimer->fired.disconnectObject(this);
    m_fadeTimer.reset();
    m_images.release();
}

float ZnColorPalette::angleAt(ZnPaletteVector p)
{
    // The centre has no angle, and 0/0 below would give NaN.
    if (p.x == 0.0f && p.y == 0.0f)
        return 0.0f;
    // atan covers only the right half, so the left half is turned by pi and negative results by a
    // full turn. (-10, 10) gives -45, then 135 degrees; (0, -10) divides to minus infinity, giving
    // -90, then 270.
    double a = std::atan(double(p.y) / double(p.x));
    if (p.x < 0.0f)
        a += kPi;
    if (a < 0.0)
        a += 2.0 * kPi;
    return float(a);
}

float ZnColorPalette::angleToHue(float a)
{
    // Linear between knots: 45 degrees lies halfway between 30 (hue 23) and 60 (hue 34), so the
    // hue is 28.5. hueToAngle takes 28.5 back to 45 degrees.
    for (int i = 1; i <= 12; ++i)
        if (knot(i - 1) <= a && a < knot(i))
            return kHueTable[i - 1] + (kHueTable[i] - kHueTable[i - 1]) / float(kPi / 6.0) * (a - knot(i - 1));
    // A full turn lies past the last half-open interval and becomes hue 360 here, which agrees
    // with the table's end.
    return float(a / kPi * 180.0);
}

float ZnColorPalette::hueToAngle(float h)
{
    for (int i = 1; i <= 12; ++i)
        if (kHueTable[i - 1] <= h && h < kHueTable[i])
            return knot(i - 1) + (knot(i) - knot(i - 1)) / (kHueTable[i] - kHueTable[i - 1]) * (h - kHueTable[i - 1]);
    return float(h * kPi / 180.0);
}

ZnPaletteVector ZnColorPalette::diamondToSaturationLuminance(ZnPaletteVector p)
{
    const float luminance = p.y / 68.0f + 0.5f;
    // Width of the diamond at this height: 68 in the middle, 0 at the top and bottom corners,
    // where saturation has no meaning and is set to 0.5. The point (8.5, 17) has luminance 0.75,
    // width 34 and saturation 0.75. Points outside the diamond give values outside 0 to 1.
    const float w = (0.5f - std::fabs(luminance - 0.5f)) * 68.0f / 0.5f;
    const float saturation = w != 0.0f ? p.x / w + 0.5f : 0.5f;
    return {saturation, luminance};
}

ZnPaletteVector ZnColorPalette::clampToDiamond(ZnPaletteVector p)
{
    if (std::fabs(p.x) + std::fabs(p.y) <= kDiamond)
        return p;
    const float d = std::sqrt(p.x * p.x + p.y * p.y);
    const float a = angleAt(p);
    // The quarter turn whose corner may be near. Adding the snap angle first lets angles just
    // below a corner count for it: 358 degrees gives k = 4, the same corner as 0, so the point
    // snaps to (34, 0).
    const int k = int((a + kCornerSnap) * 2.0f / float(kPi));
    if (d > kDiamond && std::fabs(a - float(k * kPi / 2.0)) < kCornerSnap)
        return {kDiamond * float(std::cos(k * kPi / 2.0)), kDiamond * float(std::sin(k * kPi / 2.0))};
    // Elsewhere the point slides along its line to the centre until |x| + |y| is 34: (-60, 20)
    // becomes (-25.5, 8.5).
    const float l = kDiamond * std::fabs(p.y) / (std::fabs(p.x) + std::fabs(p.y));
    return {p.x < 0.0f ? -(kDiamond - l) : kDiamond - l, p.y < 0.0f ? -l : l};
}

void ZnColorPalette::setSaturationLuminance(float saturation, float luminance)
{
    m_saturation = saturation;
    m_luminance = luminance;
}

kyColorRGBA ZnColorPalette::color() const { return hslColour(m_hue, m_saturation, m_luminance); }

kyColorRGBA ZnColorPalette::pureHueColor() const { return hslColour(m_hue, 1.0f, 0.5f); }

void ZnColorPalette::setColor(const kyColorRGBA& colour)
{
    kyLinear::Color3f hsl;
    kyLinear::Color3f::rgbToHsl(kyLinear::Color3f(colour.r, colour.g, colour.b), hsl);
    m_hue = hsl.c0;
    m_saturation = hsl.c1;
    m_luminance = hsl.c2;
    // Composed from color() and not from the argument, so the alpha passed in is ignored.
    compose(color());
}

void ZnColorPalette::markerPositions(ZnPaletteVector* hueMarker, ZnPaletteVector* diamondMarker)
{
    const float s = viewDisplayScale();
    const float angle = hueToAngle(m_hue);
    hueMarker->x = (float(m_center.x) + kMarkerRadius * std::cos(angle)) * s;
    hueMarker->y = (float(m_center.y) + kMarkerRadius * std::sin(angle)) * s;
    // The inverse of diamondToSaturationLuminance: saturation 0.75 at luminance 0.5 lies 17 to the
    // right of the centre. Centre and radii are in logical units, hence the scale.
    const float c = (m_luminance - 0.5f) * 68.0f;
    diamondMarker->x = (float(m_center.x) + (m_saturation - 0.5f) * (kDiamond - std::fabs(c)) * 2.0f) * s;
    diamondMarker->y = (float(m_center.y) + c) * s;
}

void ZnColorPalette::composeMarkers()
{
    if (!m_marker)
        return;
    ZnPaletteVector hueMarker, diamondMarker;
    markerPositions(&hueMarker, &diamondMarker);
    const int halfW = m_marker->getWidth() / 2, halfH = m_marker->getHeight() / 2;
    blendOver(m_composite.get(), m_marker.get(), int(hueMarker.x) - halfW, int(hueMarker.y) - halfH);
    blendOver(m_composite.get(), m_marker.get(), int(diamondMarker.x) - halfW, int(diamondMarker.y) - halfH);
}

void ZnColorPalette::compose(const kyColorRGBA& colour)
{
    // Nothing to paint on before loadImages; the hue, saturation and luminance already stored are
    // kept.
    if (!m_composite || !m_bkgMask)
        return;
    fillMasked(m_currentFill.get(), m_bkgMask.get(), colour);
    fillMasked(m_diamondFill.get(), m_diamondMask.get(), pureHueColor());
    // Laid over a cleared composite, the background is a copy.
    copyInto(m_composite.get(), m_background.get());
    for (ilImage* layer : {m_currentFill.get(), m_diamondFill.get(), m_hueRing.get()})
        blendOver(m_composite.get(), layer);
    composeMarkers();
}

void ZnColorPalette::composeSplit(const kyColorRGBA& previous, const kyColorRGBA& next)
{
    if (!m_composite || !m_bkgMask)
        return;
    fillMasked(m_lastFill.get(), m_lastMask.get(), previous);
    // m_currentFill serves both layouts: the whole background in compose, only the new colour's
    // part here.
    fillMasked(m_currentFill.get(), m_currentMask.get(), next);
    fillMasked(m_diamondFill.get(), m_diamondMask.get(), pureHueColor());
    copyInto(m_composite.get(), m_background.get());
    for (ilImage* layer : {m_lastFill.get(), m_currentFill.get(), m_diamondFill.get(), m_hueRing.get()})
        blendOver(m_composite.get(), layer);
    composeMarkers();
}

bool ZnColorPalette::loadImages()
{
    // The first shown state doubles as the loaded flag. True is returned only when images were
    // really loaded, which draw relies on.
    if (m_images.images[1])
        return false;
    m_bkgMask = alphaMask(loadViewImage(u"color_palette_bkg_mask.png").get());
    m_composite = blankImageLike(m_bkgMask.get());
    m_background = loadViewImage(u"color_palette_bkg.png");
    m_lastMask = alphaMask(loadViewImage(u"color_palette_bkg_last_mask.png").get());
    m_lastFill = blankImageLike(m_lastMask.get());
    m_currentMask = alphaMask(loadViewImage(u"color_palette_bkg_current_mask.png").get());
    m_currentFill = blankImageLike(m_currentMask.get());
    m_diamondMask = alphaMask(loadViewImage(u"color_palette_diamond_mask.png").get());
    m_diamondFill = blankImageLike(m_diamondMask.get());
    m_hueRing = loadViewImage(u"color_palette_hue.png");
    m_marker = loadViewImage(u"color_palette_hue_indicator.png");
    m_images.images[0] = ilImageRef();
    // These states share one composite, so a recompose changes them all at once.
    for (int state = 1; state < 5; ++state)
        m_images.images[state] = m_composite;
    // After the loop, because width() and height() measure images[1] and fall back to 135 without
    // it; before compose, which places the markers about this centre.
    m_center = {width() / 2, height() / 2};
    compose(kyColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
    return true;
}

int ZnColorPalette::width()
{
    ilImage* image = m_images.images[1].get();
    return image ? logicalSize(image, false) : kDefaultSize;
}

int ZnColorPalette::height()
{
    ilImage* image = m_images.images[1].get();
    return image ? logicalSize(image, true) : kDefaultSize;
}

ZnPaletteVector ZnColorPalette::wheelPoint(const ZnPenEvent& event)
{
    const ZnViewPoint pen = roundedPen(event);
    m_localPen = {float(pen.x - position().x), float(pen.y - position().y)};
    return {m_localPen.x - float(m_center.x), m_localPen.y - float(m_center.y)};
}

bool ZnColorPalette::hitTest(const ZnPenEvent& event)
{
    if (!isVisible())
        return false;
    if (m_picker->hitTest(event))
        return true;
    const ZnViewPoint pen = roundedPen(event);
    const int dx = pen.x - position().x - m_center.x, dy = pen.y - position().y - m_center.y;
    return dx * dx + dy * dy < kHitRadius2;
}

bool ZnColorPalette::onPress(const ZnPenEvent& event)
{
    if (!isEnabled())
        return false;
    // The children come first, so a press taken by the picker does not touch the colour.
    if (ZnViewGroup::onPress(event))
        return true;
    // Saved before the hue or diamond changes it; the split background shows it until release.
    m_previousColor = color();
    const ZnPaletteVector p = wheelPoint(event);
    const float d2 = p.x * p.x + p.y * p.y;
    if (d2 >= float(kRingInner2) && d2 <= float(kRingOuter2)) {
        m_hueDragging = true;
        m_hue = angleToHue(angleAt(p));
        // Picking a hue for black, white or grey gives the pure hue.
        if (m_saturation < 1e-8f || m_luminance < 1e-8f || m_luminance >= 1.0f) {
            // Otherwise the new hue would not show, since black, white and grey look the same in
            // every hue.
            m_saturation = 1.0f;
            m_luminance = 0.5f;
        }
    } else if (std::fabs(p.x) + std::fabs(p.y) <= kDiamond) {
        m_diamondDragging = true;
        const ZnPaletteVector sl = diamondToSaturationLuminance(p);
        setSaturationLuminance(sl.x, sl.y);
    }
    // A press between the ring and the diamond gets here with the colour unchanged and sets
    // neither drag flag.
    composeSplit(m_previousColor, color());
    redraw();
    return true;
}

bool ZnColorPalette::onDrag(const ZnPenEvent& event)
{
    if (!isEnabled())
        return false;
    if (ZnViewGroup::onDrag(event))
        return true;
    const ZnPaletteVector p = wheelPoint(event);
    // The flag decides, not the pen's place: a hue drag may cross the diamond and still follows
    // only the angle.
    if (m_hueDragging) {
        m_hue = angleToHue(angleAt(p));
    } else if (m_diamondDragging) {
        // Clamped so that a pen outside the diamond keeps saturation and luminance within 0 to 1.
        const ZnPaletteVector sl = diamondToSaturationLuminance(clampToDiamond(p));
        setSaturationLuminance(sl.x, sl.y);
    }
    composeSplit(m_previousColor, color());
    redraw();
    return true;
}

bool ZnColorPalette::onRelease(const ZnPenEvent& event)
{
    if (!isEnabled())
        return false;
    if (ZnViewGroup::onRelease(event))
        return true;
    if (m_hueDragging || m_diamondDragging) {
        // Cleared before the listener is called, so the drag is already over for whatever it does.
        m_hueDragging = m_diamondDragging = false;
        if (m_listener)
            m_listener->colorChanged(color());
        // Replaces the split background with the new colour alone.
        compose(color());
        redraw();
    }
    return true;
}

bool ZnColorPalette::onHover(const ZnPenEvent& event)
{
    if (m_state == kHidden || !isEnabled())
        return false;
    if (m_picker->onHover(event))
        return true;
    const bool hit = hitTest(event);
    if (hit) {
        if (isFading())
            stopFade(true);
        setViewCursor(kArrowCursor);
    } else if (isVisible() && !isFading()) {
        // Not started again while m_fade is above zero, so moving about outside does not prolong
        // the wait.
        startFade();
    }
    return hit;
}

void ZnColorPalette::startFade()
{
    // isFading() stays false until the first tick raises this above zero.
    m_fade = 0.0f;
    m_fadeTimer->start();
}

bool ZnColorPalette::isFadeTimerRunning() const { return m_fadeTimer->isRunning(); }

void ZnColorPalette::fadeTick()
{
    m_fade += kFadeStep;
    if (m_fade <= kFadeWait)
        return;
    if (m_picker->isVisible())
        m_picker->setVisible(false);
    // At m_fade 0.31, b is 0.06 and the opacity 0.6; at about 0.40 the palette closes. The picker
    // has no part in the dimming: it is hidden as soon as the wait is over.
    const float b = m_fade - kFadeWait;
    if (b >= kFadeLength)
        stopFade(false);
    else
        setFadeOpacity((kFadeLength - b) / kFadeLength);
}

void ZnColorPalette::setFadeOpacity(float opacity)
{
    m_fadeOpacity = opacity;
    redraw();
}

void ZnColorPalette::stopFade(bool show)
{
    // Cleared first, so the redraws below see the fade ended.
    m_fade = 0.0f;
    m_fadeTimer->stop();
    if (show) {
        if (!m_picker->isVisible())
            m_picker->setVisible(true);
        setFadeOpacity(1.0f);
    } else {
        // Restored so that the next opening does not start out faded.
        m_fadeOpacity = 1.0f;
        setVisible(false);
        if (m_listener)
            m_listener->paletteDismissed();
    }
}

void ZnColorPalette::dismissIfFading()
{
    // A palette that is not fading stays open.
    if (isVisible() && isFading())
        stopFade(false);
}

void ZnColorPalette::draw()
{
    // Freshly loaded images have not been drawn yet, whatever the previous ones were.
    if (loadImages())
        m_images.drawnState = 0;
    // Read before sync, which may change drawnState. An image that was already shown gets its
    // opacity set separately below, so each fade step becomes visible.
    const bool wasShown = m_images.drawnState != 0;
    m_images.sync(m_state, position(), isFading() ? m_fadeOpacity : effectiveOpacity());
    if (wasShown && m_state != kHidden)
        if (ilImage* image = m_images.current(m_state))
            if (ZnLSVBase* view = currentLayerStackView())
                view->setOverlayImageOpacity(image, isFading() ? m_fadeOpacity : effectiveOpacity(), false);
}

void ZnColorPalette::moveTo(ZnViewPoint p)
{
    // With a palette 135 wide and a picker 35 wide, the picker starts 50 to the right of p.
    m_picker->moveTo({(width() - m_picker->width()) / 2 + p.x, p.y});
    setPosition(p);
}

void ZnColorPalette::reloadImages()
{
    m_images.drop();
    m_picker->reloadImages();
}
