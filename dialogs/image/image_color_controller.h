#pragma once
// ZnImageColorController: the model of one run of the Image Color dialog,
// in one of three modes: 0 brightness and contrast, 1 hue, saturation and
// lightness, 2 colour balance (cyan-red, magenta-green, yellow-blue). It
// knows each slider's range, how the dialog's integers become adjustment
// parameters, and how Apply submits them as one recorded action on the
// current layer. The view answers through the pure operations below.
#include "foundation/strings/istring.h"

#include "paintcore/layers/color_adjust/color_adjust_parm.h"

class ZnSketchWindowController;

class ZnImageColorController {
public:
    enum Mode { kBrightnessContrast = 0, kHueSaturation = 1, kColorBalance = 2 };
    // The eight slider values.
    enum Value {
        kBrightness = 0,
        kContrast,
        kHue,
        kSaturation,
        kLightness,
        kCyanRed,
        kMagentaGreen,
        kYellowBlue,
        kValueCount
    };
    struct Range {
        int min, max;
    };
    static Range rangeOf(int value);
    // The parameter of a slider integer: brightness / 150, hue negated in
    // degrees, the others / 100.
    static float parameterOf(int value, int slider);
    // The first value of the mode and how many it has.
    static int firstValue(int mode);
    static int valueCount(int mode);

    explicit ZnImageColorController(int mode) : m_mode(mode) {}
    virtual ~ZnImageColorController() = default;
    ZnImageColorController(const ZnImageColorController&) = delete;
    ZnImageColorController& operator=(const ZnImageColorController&) = delete;

    virtual bool run(ZnSketchWindowController* owner) = 0;
    // The ranges of the mode's sliders, and each value at 0.
    virtual void initialise();
    // Captures every parameter and the grey flag; always true.
    virtual bool onOK();
    virtual void onCancel() {}
    // The mode's values back to 0.
    virtual void reset();
    // Submits the current values as one adjustment of the current layer.
    virtual void apply();

    // The view: a slider's range, a value shown on its slider and field
    // (which refreshes the preview), the integer its field holds, and the
    // check boxes.
    virtual void setValueRange(int value, int min, int max) = 0;
    virtual void showValue(int value, int slider) = 0;
    virtual int fieldValue(int value) const = 0;
    virtual bool isPreviewOn() const = 0;
    virtual bool isApplyToGreyOn() const = 0;
    virtual bool isShowAllOn() const = 0;

    // A value clamped to its range, then shown.
    void setValue(int value, int slider);
    void setBrightness(int slider) { setValue(kBrightness, slider); }
    void setContrast(int slider) { setValue(kContrast, slider); }
    void setHue(int slider) { setValue(kHue, slider); }
    void setSaturation(int slider) { setValue(kSaturation, slider); }
    void setLightness(int slider) { setValue(kLightness, slider); }
    void setCyanRed(int slider) { setValue(kCyanRed, slider); }
    void setMagentaGreen(int slider) { setValue(kMagentaGreen, slider); }
    void setYellowBlue(int slider) { setValue(kYellowBlue, slider); }
    void resetValue(int value) { setValue(value, 0); }

    // The parameter of a value as its field holds it now.
    float parameter(int value) const { return parameterOf(value, fieldValue(value)); }
    float brightness() const { return parameter(kBrightness); }
    float contrast() const { return parameter(kContrast); }
    float hue() const { return parameter(kHue); }
    float saturation() const { return parameter(kSaturation); }
    float lightness() const { return parameter(kLightness); }
    float cyanRed() const { return parameter(kCyanRed); }
    float magentaGreen() const { return parameter(kMagentaGreen); }
    float yellowBlue() const { return parameter(kYellowBlue); }

    // The mode's three action numbers from the dialog now (unused ones 0)
    // and the adjustment they make, as the action and the preview use it.
    void currentParameters(float values[3], bool& applyToGrey) const;
    paintcore::ColorAdjustParm currentAdjustment() const;

    // What onOK captured.
    void brightnessContrastValues(float& outBrightness, float& outContrast) const;
    void hueSaturationValues(float& outHue, float& outSaturation, float& outLightness) const;
    void colorBalanceValues(float& outCyanRed, float& outMagentaGreen, float& outYellowBlue,
                            bool& outApplyToGrey) const;
    // The captured numbers of the mode, as the caller submits them.
    void capturedParameters(float values[3], bool& applyToGrey) const;

    int mode() const { return m_mode; }

private:
    int m_mode;
    float m_captured[kValueCount] = {};
    bool m_applyToGrey = false;
};
