/*
 * Shows a round colour spot that is both a button and a drag control for luminance or saturation.
 * A press stores the pen's place; once a drag passes the threshold, a mode is chosen, the colour
 * is turned into HSL, and further moves shift one component, redraw the spot as old and new halves
 * and report a changing colour. The release makes the dragged colour the current one and reports
 * it once. The images are loaded on the first request, and again after a reload has dropped them.
 */
#include "colour/pad/color_indicator.h"

#include "colour/pad/pad_fills.h"
#include "colour/pad/readout_text.h"
#include "foundation/log/log_channels.h"
#include "marking_menus/rondel/canvas_readout.h"
#include "services/preferences/user_preference.h"
#include "tools/brush/drag_threshold.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using kyString::IString;

namespace {

// A drag of 500 units covers a component's whole range, so 50 units change it by 0.1.
constexpr float kDragSpan = 500.0f;

bool preference(const char16_t* name, bool defaultValue)
{
    return *kyUserPreferenceBool::registerOrGet(IString(name), defaultValue);
}
bool brightnessSaturation() { return preference(u"Enable Color Brightness Saturation", true); }

ZnCanvasReadout* readout() { return ZnCanvasReadout::instance(); }

}  // namespace

bool ZnColorIndicator::hitTest(const ZnPenEvent& event)
{
    const ZnViewPoint pen = roundedPen(event);
    const int dx = pen.x - position().x - 47, dy = pen.y - position().y - 47;
    // A circle of radius 25 (625 is its square) about a centre 47 units from the view's position
    // on both axes. The edge is outside: an offset of (24, 7) gives exactly 625 and misses.
    return isVisible() && dx * dx + dy * dy < 625;
}

bool ZnColorIndicator::onPress(const ZnPenEvent& event)
{
    if (!isEnabled())
        return false;
    m_lastPen = roundedPen(event);
    m_dragging = false;
    m_modeChosen = false;
    ZnView::onPress(event);
    return true;
}

bool ZnColorIndicator::onDrag(const ZnPenEvent& event)
{
    if (!isEnabled())
        return false;
    const ZnViewPoint pen = roundedPen(event);
    if (!m_dragging) {
        const int threshold = dragThresholdForScale(viewDisplayScale());
        const int dx = pen.x - m_lastPen.x, dy = pen.y - m_lastPen.y;
        if (std::abs(dx) > threshold || std::abs(dy) > threshold) {
            m_dragging = true;
            chooseMode(dx, dy);
            setPressed(false);
            // Measuring afresh from here keeps the threshold distance out of the change, so the
            // colour does not jump when the drag begins.
            m_lastPen = pen;
            kyLinear::Color3f rgb(m_currentColor.r, m_currentColor.g, m_currentColor.b);
            kyLinear::Color3f::rgbToHsl(rgb, m_hsl);
            m_previousColor = m_currentColor;
        }
        return true;
    }
    const float a = float(pen.x - m_lastPen.x) / kDragSpan, b = float(pen.y - m_lastPen.y) / kDragSpan;
    if (m_luminanceMode)
        adjustLuminance(a, b);
    else if (m_saturationMode)
        adjustSaturation(a, b);
    if (m_colorListener)
        m_colorListener->colorChanging(color());
    m_lastPen = pen;
    return true;
}

// Brightness only takes precedence over saturation only. Otherwise the first direction decides and
// holds until the next press: (3, -9) chooses luminance, (9, 3) saturation, and a tie goes to
// luminance.
void ZnColorIndicator::chooseMode(int dx, int dy)
{
    if (preference(u"Enable Color Brightness Only", false)) {
        m_luminanceMode = true;
        m_saturationMode = false;
        m_modeChosen = true;
    } else if (preference(u"Enable Color Saturation Only", false)) {
        m_luminanceMode = false;
        m_saturationMode = true;
        m_modeChosen = true;
    } else if (brightnessSaturation() && !m_modeChosen) {
        m_modeChosen = true;
        m_luminanceMode = std::abs(dy) >= std::abs(dx);
        m_saturationMode = !m_luminanceMode;
        kyLog::printf("ColorPad", "check direction\n");
    }
}

void ZnColorIndicator::adjustLuminance(float a, float b)
{
    // The axis that moved further counts, with its sign: a = 0.02 and b = -0.05 lower the
    // luminance by 0.05. Because each move is clamped, a pen that turns back beyond the end of the
    // range acts at once.
    const float delta = std::fabs(b) > std::fabs(a) ? b : a;
    m_hsl.c2 = std::clamp(m_hsl.c2 + delta, 0.0f, 1.0f);
    showChange(m_previousColor, color());
    showReadout(u"Luminance: %d%%", m_hsl.c2);
}

void ZnColorIndicator::adjustSaturation(float a, float b)
{
    const float delta = std::fabs(b) > std::fabs(a) ? b : a;
    kyLog::printf("ColorPad", "s: %f, delta: %f\n", double(m_hsl.c1), double(delta));
    m_hsl.c1 = std::clamp(m_hsl.c1 + delta, 0.0f, 1.0f);
    showChange(m_previousColor, color());
    showReadout(u"Saturation: %d%%", m_hsl.c1);
}

// Adding 0.5 before truncating rounds to the nearest percent, so 0.456 shows as 46.
void ZnColorIndicator::showReadout(const char16_t* format, float value)
{
    if (ZnCanvasReadout* badge = readout())
        badge->show(formatPercentReadout(IString(format), int(value * 100.0f + 0.5f)));
}

bool ZnColorIndicator::onRelease(const ZnPenEvent& event)
{
    if (!isEnabled())
        return false;
    if (m_dragging) {
        const kyColorRGBA c = color();
        // The current colour stays as it was through the drag and takes the new value only here.
        setColor(c);
        if (m_colorListener)
            m_colorListener->colorChanged(c);
        if (ZnCanvasReadout* badge = readout())
            badge->hide();
    }
    ZnView::onRelease(event);
    return true;
}

void ZnColorIndicator::performClick(const ZnPenEvent&)
{
    if (isVisible() && m_clickListener)
        m_clickListener->onClick(this);
}

// Converts m_hsl, which the drag works on, and not m_currentColor; alpha is always 1.
kyColorRGBA ZnColorIndicator::color() const
{
    kyLinear::Color3f rgb;
    kyLinear::Color3f::hslToRgb(m_hsl, rgb);
    return kyColorRGBA(rgb.c0, rgb.c1, rgb.c2, 1.0f);
}

void ZnColorIndicator::setColor(const kyColorRGBA& colour)
{
    if (colour.r == m_currentColor.r && colour.g == m_currentColor.g && colour.b == m_currentColor.b &&
        colour.a == m_currentColor.a)
        return;
    m_previousColor = m_currentColor;
    m_currentColor = colour;
    fillMasked(m_discImage.get(), m_discMask.get(), m_currentColor);
}

void ZnColorIndicator::showChange(const kyColorRGBA& previous, const kyColorRGBA& next)
{
    if (!m_discImage)
        return;
    ilImage* previousMask = m_lastMask.get();
    ilImage* nextMask = m_currentMask.get();
    // A luminance drag splits the disc with the down and up masks, a saturation drag with the last
    // and current ones.
    if (brightnessSaturation()) {
        if (m_luminanceMode) {
            previousMask = m_downMask.get();
            nextMask = m_upMask.get();
        } else if (!m_saturationMode) {
            return;
        }
    }
    fillMasked(m_lastHalf.get(), previousMask, previous);
    fillMasked(m_currentHalf.get(), nextMask, next);
    clearImage(m_discImage.get());
    blendOver(m_discImage.get(), m_lastHalf.get());
    blendOver(m_discImage.get(), m_currentHalf.get());
}

ilImageRef ZnColorIndicator::discImage()
{
    loadImages();
    return m_discImage;
}

bool ZnColorIndicator::loadImages()
{
    // A disc image marks the whole set as loaded; reloadImages() empties it to force a new load.
    if (m_discImage)
        return false;
    m_discMask = alphaMask(loadViewImage(u"color_puck_indicator_mask.png").get());
    m_discImage = blankImageLike(m_discMask.get());
    fillMasked(m_discImage.get(), m_discMask.get(), m_currentColor);
    m_lastMask = alphaMask(loadViewImage(u"color_puck_last_mask.png").get());
    m_lastHalf = blankImageLike(m_lastMask.get());
    m_currentMask = alphaMask(loadViewImage(u"color_puck_current_mask.png").get());
    m_currentHalf = blankImageLike(m_currentMask.get());
    m_upMask = alphaMask(loadViewImage(u"color_puck_up_mask.png").get());
    m_downMask = alphaMask(loadViewImage(u"color_puck_down_mask.png").get());
    return true;
}

void ZnColorIndicator::reloadImages()
{
    m_discImage = m_discMask = ilImageRef();
    m_currentHalf = m_lastHalf = m_currentMask = m_lastMask = m_upMask = m_downMask = ilImageRef();
    redraw();
}
