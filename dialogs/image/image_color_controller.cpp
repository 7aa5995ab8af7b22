/*
 * Turns the integers in the dialog's fields into colour adjustment parameters for the mode in use.
 * The view's fields hold the live values: setValue only clamps and shows, and the preview and
 * apply read the fields anew. onOK copies the parameters into the object, and the captured getters
 * give zeros until it has run.
 */
#include "dialogs/image/image_color_controller.h"

#include "canvas/document/canvas_actions.h"
#include "canvas/document/canvas_operations.h"
#include "services/actions/action_manager.h"

#include <algorithm>

namespace {

// Indexed by the Value enum, so the order of the entries must match it.
const ZnImageColorController::Range kRanges[ZnImageColorController::kValueCount] = {
    {-150, 150}, {-50, 100}, {-180, 180}, {-100, 100}, {-100, 100}, {-100, 100}, {-100, 100}, {-100, 100}};

}  // namespace

ZnImageColorController::Range ZnImageColorController::rangeOf(int value)
{
    // An unknown value gets an empty range, which makes setValue clamp its slider to 0.
    return value >= 0 && value < kValueCount ? kRanges[value] : Range{0, 0};
}

// Brightness 75 gives 0.5, hue 30 gives -30 and contrast -50 gives -0.5. The slider is not clamped
// here, so a field value outside the range passes through in proportion.
float ZnImageColorController::parameterOf(int value, int slider)
{
    if (value == kBrightness)
        return float(slider) / 150.0f;
    if (value == kHue)
        return -float(slider);
    return float(slider) / 100.0f;
}

int ZnImageColorController::firstValue(int mode)
{
    return mode == kBrightnessContrast ? kBrightness : mode == kHueSaturation ? kHue : kCyanRed;
}

int ZnImageColorController::valueCount(int mode) { return mode == kBrightnessContrast ? 2 : 3; }

void ZnImageColorController::setValue(int value, int slider)
{
    const Range range = rangeOf(value);
    showValue(value, std::max(std::min(slider, range.max), range.min));
}

void ZnImageColorController::initialise()
{
    const int first = firstValue(m_mode);
    for (int value = first; value < first + valueCount(m_mode); ++value) {
        const Range range = rangeOf(value);
        // The range goes first, so that the value is shown on a slider that already has it.
        setValueRange(value, range.min, range.max);
        resetValue(value);
    }
}

void ZnImageColorController::reset()
{
    const int first = firstValue(m_mode);
    for (int value = first; value < first + valueCount(m_mode); ++value)
        resetValue(value);
}

bool ZnImageColorController::onOK()
{
    // Reads the values of the other modes too, so the view must answer fieldValue for values that
    // have no slider in this mode.
    for (int value = 0; value < kValueCount; ++value)
        m_captured[value] = parameter(value);
    m_applyToGrey = isApplyToGreyOn();
    return true;
}

void ZnImageColorController::currentParameters(float values[3], bool& applyToGrey) const
{
    const int first = firstValue(m_mode);
    // Hue mode starts at value 2 and fills the three entries from values 2, 3 and 4. Brightness
    // mode has two values, so its last entry is 0.
    for (int i = 0; i < 3; ++i)
        values[i] = i < valueCount(m_mode) ? parameter(first + i) : 0.0f;
    applyToGrey = m_mode == kColorBalance && isApplyToGreyOn();
}

void ZnImageColorController::capturedParameters(float values[3], bool& applyToGrey) const
{
    const int first = firstValue(m_mode);
    for (int i = 0; i < 3; ++i)
        values[i] = i < valueCount(m_mode) ? m_captured[first + i] : 0.0f;
    applyToGrey = m_mode == kColorBalance && m_applyToGrey;
}

paintcore::ColorAdjustParm ZnImageColorController::currentAdjustment() const
{
    float values[3];
    bool grey = false;
    currentParameters(values, grey);
    return colorAdjustParameters(m_mode, values[0], values[1], values[2], grey ? 1.0f : 0.0f);
}

void ZnImageColorController::apply()
{
    float values[3];
    bool grey = false;
    currentParameters(values, grey);
    kyActionManager::instance().submitAction(new ZnImageColorAction(m_mode, values[0], values[1], values[2], grey),
                                             true);
}

void ZnImageColorController::brightnessContrastValues(float& outBrightness, float& outContrast) const
{
    outBrightness = m_captured[kBrightness];
    outContrast = m_captured[kContrast];
}

void ZnImageColorController::hueSaturationValues(float& outHue, float& outSaturation, float& outLightness) const
{
    outHue = m_captured[kHue];
    outSaturation = m_captured[kSaturation];
    outLightness = m_captured[kLightness];
}

void ZnImageColorController::colorBalanceValues(float& outCyanRed, float& outMagentaGreen, float& outYellowBlue,
                                                bool& outApplyToGrey) const
{
    outCyanRed = m_captured[kCyanRed];
    outMagentaGreen = m_captured[kMagentaGreen];
    outYellowBlue = m_captured[kYellowBlue];
    // Returned as captured in whatever mode, whereas capturedParameters reports the flag only for
    // colour balance.
    outApplyToGrey = m_applyToGrey;
}
