/*
 * Keeps the pixel size, document size and resolution of the new picture consistent while the user
 * edits one of them. The new size is held in pixels, and the document size is derived from it
 * through the resolution. An edit converts the typed value to pixels or to a resolution, stores
 * it, lets a constrain function correct it and then refreshes the dependent fields. Commits report
 * a value out of range as an error, while the text-changed functions quietly restore the previous
 * state. setCurrent() has to come before initialise(), which copies the current size into the new
 * one.
 */
#include "dialogs/image/image_size_controller.h"

#include "canvas/document/document_units.h"
#include "dialogs/image/canvas_size_controller.h"
#include "dialogs/image/size_units.h"

#include <algorithm>
#include <cmath>

using namespace image_dialog_units;

namespace {

constexpr float kLowestResolution = 0.001f;
// The same in double, so the widest document side prints as a round number.
constexpr double kLowestResolutionExact = 0.001;
constexpr float kHighestResolution = 100000.0f;
constexpr float kSameResolution = 0.00001f;
constexpr float kLimit = float(kMaximumPixels);

// fmax returns the other argument when one is not a number, so such a value becomes low. If low
// exceeds high, high wins.
float clampSide(float value, float low, float high) { return std::fmin(std::fmax(value, low), high); }

int clampedWhole(long long value) { return static_cast<int>(std::clamp<long long>(value, kMinimumSide, kMaximumSide)); }

// A usable side for the limits: below the smallest side (or not a number)
// counts as the smallest, so a zero side never gives an infinite room.
float usableSide(float side) { return side >= float(kMinimumSide) ? side : float(kMinimumSide); }

bool isResolutionUnit(int unit) { return unit >= kPixelsPerInch && unit <= kPixelsPerInch + 2; }

}  // namespace

ZnImageSizeController::ZnImageSizeController()
    : m_invalidWidth(localized(u"Invalid Width")),
      m_invalidHeight(localized(u"Invalid Height")),
      m_invalidResolution(localized(u"Invalid Resolution")),
      m_pixelDimensions(localized(u"Pixel Dimensions: "))
{}

void ZnImageSizeController::setCurrent(int width, int height, float resolutionValue, int resolutionUnitIndex)
{
    currentWidth = width;
    currentHeight = height;
    const float perInch = convertResolution(resolutionValue, resolutionUnitIndex, 0);
    // The negated comparison also refuses a value that is not a number. The picture's size is
    // already stored by then; only the resolution, its unit and the pixels per inch keep their
    // former values.
    if (!(perInch > 0.0f) || !std::isfinite(perInch))
        return;
    resolution = resolutionValue;
    resolutionUnit = resolutionUnitIndex + kPixelsPerInch;
    currentPixelsPerInch = perInch;
}

float ZnImageSizeController::pixelsToUnit(float pixels, float side, int unit) const
{
    // The qualification is needed: inside the class the member of the same name hides the
    // namespace function. That function counts resolution units from 0, so unit 6 is passed as 1.
    return image_dialog_units::pixelsToUnit(pixels, side, unit, resolution, resolutionUnit - kPixelsPerInch);
}

float ZnImageSizeController::unitToPixels(float value, int unit, float side) const
{
    return image_dialog_units::unitToPixels(value, unit, side, resolution, resolutionUnit - kPixelsPerInch);
}

void ZnImageSizeController::rememberAspectRatio()
{
    // A zero or missing side keeps the last valid ratio.
    if (newWidth > 0.0f && newHeight > 0.0f && std::isfinite(newWidth) && std::isfinite(newHeight))
        aspectRatio = double(newWidth) / double(newHeight);
}

void ZnImageSizeController::initialise()
{
    newWidth = float(currentWidth);
    newHeight = float(currentHeight);
    widthUnit = heightUnit = kPixels;
    // Relies on inches, cm and mm being numbered in the same order as pixels/inch, pixels/cm and
    // pixels/mm: a resolution in pixels/cm starts the document size in cm.
    documentWidthUnit = documentHeightUnit =
        isResolutionUnit(resolutionUnit) ? resolutionUnit - kPixelsPerInch + kInches : kPercent;
    rememberAspectRatio();
    keepProportions = true;
    cancelled = false;
    refreshPixelFields();
    updatePixelDimensions();
    refreshDocumentFields();
    showKeepProportions(keepProportions);
    showResample(resample);
}

bool ZnImageSizeController::onOK()
{
    float width = 0.0f, height = 0.0f;
    readPixelSize(width, widthUnit, height, heightUnit);
    bool failed = commitPixelWidth(width);
    if (!failed)
        failed = commitPixelHeight(height);
    // Read only now, because a pixel commit that changes the size redraws the document fields.
    // Values read earlier would describe the old size and, when committed, bring it back.
    readDocumentSize(width, documentWidthUnit, height, documentHeightUnit);
    bool documentFailed = commitDocumentWidth(width);
    if (!documentFailed)
        documentFailed = commitDocumentHeight(height);
    float value = 0.0f;
    int unit = resolutionUnit;
    // Without resampling, a document commit may have changed the resolution and its field, so this
    // read comes last. A unit outside 5 to 7 leaves the former one in force.
    readResolution(value, unit);
    if (isResolutionUnit(unit))
        resolutionUnit = unit;
    const bool resolutionFailed = commitResolution(value);
    return !failed && !documentFailed && !resolutionFailed;
}

void ZnImageSizeController::onHelp() { openImageDialogHelp(); }

// Limits

int ZnImageSizeController::maxWidth() const
{
    const float h = usableSide(newHeight);
    long long b = 0;
    if (keepProportions) {
        const float ratio = float(aspectRatio);
        // x scales the present height and its proportional width until their product meets the
        // pixel limit. With a limit of 100 taken for illustration, height 10 and ratio 4, x =
        // sqrt(100 / 400) = 0.5, so c = 5 and b = 20.
        const float x = std::sqrt(kLimit / (h * h * ratio));
        const long long c = static_cast<long long>(x * h + 0.5f);
        b = static_cast<long long>(x * h * ratio + 0.5f);
        // Rounding the sides can overshoot the limit, so the product is checked again in whole
        // numbers. The division runs only when that product is over the limit, hence c is not zero
        // there.
        if (c * b > kMaximumPixels)
            b = kMaximumPixels / c;
    } else {
        b = static_cast<long long>(kLimit / h);
    }
    return clampedWhole(b);
}

int ZnImageSizeController::maxHeight() const
{
    const float w = usableSide(newWidth);
    long long a = 0;
    if (keepProportions) {
        const float ratio = float(aspectRatio);
        // Mirrors maxWidth() with the width given: for the same illustrative limit of 100, width
        // 40 and ratio 4, x = 0.5, a = 5 and b = 20.
        const float x = std::sqrt(kLimit / (w * w / ratio));
        a = static_cast<long long>(w / ratio * x + 0.5f);
        const long long b = static_cast<long long>(w * x + 0.5f);
        if (a * b > kMaximumPixels)
            a = kMaximumPixels / b;
    } else {
        a = static_cast<long long>(kLimit / w);
    }
    return clampedWhole(a);
}

bool ZnImageSizeController::constrainWidth(float* outMin, float* outMax) { return constrainSide(true, outMin, outMax); }

bool ZnImageSizeController::constrainHeight(float* outMin, float* outMax)
{
    return constrainSide(false, outMin, outMax);
}

// Corrects the new size in place and returns false if the edited side had to move. With kept
// proportions the opposite side is rewritten even when the answer is true, so a caller that wants
// to back out must save both sides first.
bool ZnImageSizeController::constrainSide(bool width, float* outMin, float* outMax)
{
    float& side = width ? newWidth : newHeight;
    float& other = width ? newHeight : newWidth;
    // Kept proportions: the shorter side's minimum sets the longer one's.
    const bool longer = width ? aspectRatio > 1.0 : aspectRatio < 1.0;
    float min = float(kMinimumSide);
    // With ratio 2 the width must be at least twice the minimum side, otherwise the height derived
    // from it would fall below the minimum.
    if (keepProportions && longer)
        min = width ? float(kMinimumSide * aspectRatio) : float(kMinimumSide / aspectRatio);
    const float max = float(width ? maxWidth() : maxHeight());
    if (outMin)
        *outMin = min;
    if (outMax)
        *outMax = max;
    const float clamped = clampSide(side, min, max);
    if (keepProportions) {
        other = width ? float(clamped / aspectRatio) : float(clamped * aspectRatio);
        const float otherClamped = clampSide(other, float(kMinimumSide), float(width ? maxHeight() : maxWidth()));
        if (std::fabs(otherClamped - other) >= 0.5f)
            other = otherClamped;
    } else if (double(other) * double(clamped) > double(kLimit)) {
        // Reached when limiting the edited side is not enough, for instance when the other side is
        // so long that the computed maximum was raised to the minimum side. Then the other side
        // gives way.
        other = kLimit / clamped;
        side = clamped;
        return false;
    }
    if (std::fabs(clamped - side) < 0.5f)
        return true;
    side = clamped;
    return false;
}

bool ZnImageSizeController::constrainResolution(float* outMin, float* outMax)
{
    const float old = resolution;
    float min = kLowestResolution;
    float max = kHighestResolution;
    const bool physical = documentWidthUnit >= kInches && documentWidthUnit <= kMillimetres &&
                          documentHeightUnit >= kInches && documentHeightUnit <= kMillimetres && resample;
    if (physical) {
        if (!isResolutionUnit(resolutionUnit))
            return false;
        // Maps pixels/cm to cm and so on, so that length times resolution gives pixels directly: 8
        // cm at 100 pixels/cm are 800.
        const int k = resolutionUnit - kPixelsPerInch + kInches;
        const float dw = convertLength(documentWidth, documentWidthUnit, k);
        const float dh = convertLength(documentHeight, documentHeightUnit, k);
        // A document side of no length allows no resolution: keep the last.
        if (!(dw > 0.0f) || !(dh > 0.0f)) {
            if (outMin)
                *outMin = min;
            if (outMax)
                *outMax = max;
            return false;
        }
        // Both sides must stay in range, so the shorter one sets the minimum and the longer one
        // the maximum. If the minimum side were 1, 8 by 10 inches would need at least 0.125
        // pixels/inch.
        min = std::max(float(kMinimumSide) / dw, float(kMinimumSide) / dh);
        max = std::min(float(kMaximumSide) / dw, float(kMaximumSide) / dh);
        // Nor more pixels than the paint core takes.
        max = std::min(max, std::sqrt(kLimit / (dw * dh)));
        // Must be set before the sizes are computed, because unitToPixels() reads the resolution
        // member: 8 by 10 inches at 300 pixels/inch give 2400 by 3000.
        resolution = std::min(std::max(resolution, min), max);
        newWidth = unitToPixels(dw, k, float(currentWidth));
        newHeight = unitToPixels(dh, k, float(currentHeight));
    } else {
        // Without resampling, or with a document side in percent or pixels, the pixel size returns
        // to the current one and only the fixed resolution range applies.
        newWidth = float(currentWidth);
        newHeight = float(currentHeight);
        resolution = std::min(std::max(resolution, min), max);
    }
    if (outMin)
        *outMin = min;
    if (outMax)
        *outMax = max;
    return resolution == old;
}

// The pixel size

bool ZnImageSizeController::commitPixelWidth(float value) { return commitPixelSide(true, value); }

bool ZnImageSizeController::commitPixelHeight(float value) { return commitPixelSide(false, value); }

bool ZnImageSizeController::commitPixelSide(bool width, float value)
{
    float& side = width ? newWidth : newHeight;
    const int unit = width ? widthUnit : heightUnit;
    const int current = width ? currentWidth : currentHeight;
    const float pixels = unitToPixels(value, unit, float(current));
    // A difference under half a pixel is no change, so committing an almost equal value leaves the
    // exact side alone.
    if (std::fabs(pixels - side) < 0.5f)
        return false;
    side = pixels;
    float min = 0.0f, max = 0.0f;
    bool error = false;
    if (width ? constrainWidth(&min, &max) : constrainHeight(&min, &max)) {
        if (keepProportions) {
            if (width)
                showPixelHeight(pixelsToUnit(newHeight, float(currentHeight), heightUnit), heightUnit);
            else
                showPixelWidth(pixelsToUnit(newWidth, float(currentWidth), widthUnit), widthUnit);
        }
    } else {
        // The constrain call has already replaced the size with an allowed one. Both fields now
        // show it, and the message gives the range in the unit of the edited field.
        refreshPixelFields();
        const kyString::IString message = rangeMessage(min, max, float(current), unit);
        if (width)
            showPixelWidthError(m_invalidWidth, message);
        else
            showPixelHeightError(m_invalidHeight, message);
        error = true;
    }
    updatePixelDimensions();
    refreshDocumentFields();
    return error;
}

void ZnImageSizeController::pixelWidthTextChanged(float value) { pixelSideTextChanged(true, value); }

void ZnImageSizeController::pixelHeightTextChanged(float value) { pixelSideTextChanged(false, value); }

// Follows the typing without an error box and without rewriting the field being typed in; with
// kept proportions the opposite field is updated.
void ZnImageSizeController::pixelSideTextChanged(bool width, float value)
{
    const float savedWidth = newWidth, savedHeight = newHeight;
    if (width)
        newWidth = unitToPixels(value, widthUnit, float(currentWidth));
    else
        newHeight = unitToPixels(value, heightUnit, float(currentHeight));
    if (width ? constrainWidth() : constrainHeight()) {
        if (keepProportions) {
            if (width)
                showPixelHeight(pixelsToUnit(newHeight, float(currentHeight), heightUnit), heightUnit);
            else
                showPixelWidth(pixelsToUnit(newWidth, float(currentWidth), widthUnit), widthUnit);
        }
        updatePixelDimensions();
        refreshDocumentFields();
    } else {
        // The constrain call may have changed both sides, so both saved values go back. The 0.0
        // turns the label into "--" until a fitting value is typed.
        newWidth = savedWidth;
        newHeight = savedHeight;
        updatePixelDimensions(0.0);
    }
}

void ZnImageSizeController::setPixelWidthUnit(int unit)
{
    if (unit == widthUnit)
        return;
    // A new width unit also sets the height unit, whereas setPixelHeightUnit() changes the height
    // alone, so the two can differ. The sizes stay in pixels; only their display changes.
    widthUnit = heightUnit = unit;
    refreshPixelFields();
}

void ZnImageSizeController::setPixelHeightUnit(int unit)
{
    if (unit == heightUnit)
        return;
    heightUnit = unit;
    refreshPixelFields();
}

// The document size

float ZnImageSizeController::resolutionForDocumentSide(bool width, float value) const
{
    const float inches = convertLength(value, width ? documentWidthUnit : documentHeightUnit, kInches);
    // 3000 pixels across 10 inches give 300 pixels/inch, which is returned as about 118.11 when
    // the resolution unit is pixels/cm.
    const float perInch = (width ? newWidth : newHeight) / inches;
    return convertResolution(perInch, 0, resolutionUnit - kPixelsPerInch);
}

bool ZnImageSizeController::commitDocumentWidth(float value) { return commitDocumentSide(true, value); }

bool ZnImageSizeController::commitDocumentHeight(float value) { return commitDocumentSide(false, value); }

bool ZnImageSizeController::commitDocumentSide(bool width, float value)
{
    const int unit = width ? documentWidthUnit : documentHeightUnit;
    const int current = width ? currentWidth : currentHeight;
    if (resample) {
        float& side = width ? newWidth : newHeight;
        const float pixels = unitToPixels(value, unit, float(current));
        if (std::fabs(pixels - side) < 0.5f)
            return false;
        side = pixels;
        float min = 0.0f, max = 0.0f;
        bool error = false;
        if (width ? constrainWidth(&min, &max) : constrainHeight(&min, &max)) {
            if (width) {
                // False recalculates the stored width without rewriting the field just filled in;
                // the height is shown because kept proportions moved it.
                updateDocumentWidth(false);
                if (keepProportions)
                    updateDocumentHeight(true);
            } else {
                updateDocumentHeight(false);
                if (keepProportions)
                    updateDocumentWidth(true);
            }
        } else {
            refreshDocumentFields();
            const kyString::IString message = rangeMessage(min, max, float(current), unit);
            if (width)
                showDocumentWidthError(m_invalidWidth, message);
            else
                showDocumentHeightError(m_invalidHeight, message);
            error = true;
        }
        refreshPixelFields();
        updatePixelDimensions();
        return error;
    }
    const float derived = resolutionForDocumentSide(width, value);
    if (std::fabs(derived - resolution) < kSameResolution)
        return false;
    const float old = resolution;
    resolution = derived;
    if (constrainResolution()) {
        showResolution(resolution, resolutionUnit);
        if (width) {
            updateDocumentWidth(false);
            updateDocumentHeight(true);
        } else {
            updateDocumentHeight(false);
            updateDocumentWidth(true);
        }
        refreshPixelFields();
        updatePixelDimensions();
        return false;
    }
    // Unlike the resampling branch, which keeps the corrected size, this one drops a refused value
    // and returns to the old resolution.
    resolution = old;
    refreshDocumentFields();
    // The document side the resolution range allows.
    const float lower = convertLength(float(double(current) / double(kHighestResolution)), kInches, unit);
    // The limits swap over: the highest resolution gives the shortest side. For 1000 pixels and a
    // resolution in pixels/inch the range is 0.01 to 1,000,000 inches.
    const float upper = convertLength(float(double(current) / kLowestResolutionExact), kInches, unit);
    const kyString::IString message = rangeText(formatValue(lower, unit), formatValue(upper, unit));
    if (width)
        showDocumentWidthError(m_invalidWidth, message);
    else
        showDocumentHeightError(m_invalidHeight, message);
    return true;
}

void ZnImageSizeController::documentWidthTextChanged(float value) { documentSideTextChanged(true, value); }

void ZnImageSizeController::documentHeightTextChanged(float value) { documentSideTextChanged(false, value); }

void ZnImageSizeController::documentSideTextChanged(bool width, float value)
{
    // All three are saved because a constrain call can change more than the edited value:
    // constrainSide() may write the opposite side, and constrainResolution() both sides.
    const float savedWidth = newWidth, savedHeight = newHeight, savedResolution = resolution;
    bool fits = false;
    if (resample) {
        if (width)
            newWidth = unitToPixels(value, documentWidthUnit, float(currentWidth));
        else
            newHeight = unitToPixels(value, documentHeightUnit, float(currentHeight));
        fits = width ? constrainWidth() : constrainHeight();
    } else {
        resolution = resolutionForDocumentSide(width, value);
        fits = constrainResolution();
        if (fits)
            showResolution(resolution, resolutionUnit);
    }
    if (!fits) {
        newWidth = savedWidth;
        newHeight = savedHeight;
        resolution = savedResolution;
        updatePixelDimensions(0.0);
        return;
    }
    // Without resampling a new resolution changes both document sides, so the other one is shown
    // too; with it the other side moves only when proportions are kept.
    const bool showOther = !resample || keepProportions;
    if (width) {
        updateDocumentWidth(false);
        updateDocumentHeight(showOther);
    } else {
        updateDocumentHeight(false);
        updateDocumentWidth(showOther);
    }
    refreshPixelFields();
    updatePixelDimensions();
}

void ZnImageSizeController::setDocumentWidthUnit(int unit)
{
    if (unit == documentWidthUnit)
        return;
    // The fields are recomputed from the pixel size, not converted from the shown numbers, so
    // switching units back and forth accumulates no rounding.
    documentWidthUnit = documentHeightUnit = unit;
    refreshDocumentFields();
}

void ZnImageSizeController::setDocumentHeightUnit(int unit)
{
    if (unit == documentHeightUnit)
        return;
    documentHeightUnit = unit;
    refreshDocumentFields();
}

// The resolution

bool ZnImageSizeController::commitResolution(float value)
{
    if (std::fabs(value - resolution) < kSameResolution)
        return false;
    const float savedWidth = newWidth, savedHeight = newHeight;
    resolution = value;
    float min = 0.0f, max = 0.0f;
    bool error = false;
    // A value out of range stays at the limit constrainResolution() moved it to, and the field
    // shows that limit; resolutionTextChanged() restores the old value instead.
    if (!constrainResolution(&min, &max)) {
        showResolution(resolution, resolutionUnit);
        showResolutionError(m_invalidResolution,
                            rangeText(formatValue(min, resolutionUnit), formatValue(max, resolutionUnit)));
        error = true;
    }
    refreshPixelFields();
    updatePixelDimensions();
    // An unchanged pixel size means the document lengths may have changed and must be shown. If
    // the pixels followed instead, the lengths are the same: 8 inches go from 2400 to 1200 pixels
    // when 300 pixels/inch become 150.
    recomputeDocumentFields(newWidth == savedWidth && newHeight == savedHeight);
    return error;
}

void ZnImageSizeController::resolutionTextChanged(float value)
{
    const float savedWidth = newWidth, savedHeight = newHeight, savedResolution = resolution;
    resolution = value;
    if (!constrainResolution()) {
        newWidth = savedWidth;
        newHeight = savedHeight;
        resolution = savedResolution;
        updatePixelDimensions(0.0);
        return;
    }
    refreshPixelFields();
    updatePixelDimensions();
    recomputeDocumentFields(newWidth == savedWidth && newHeight == savedHeight);
}

void ZnImageSizeController::setResolutionUnit(int unit)
{
    if (unit == resolutionUnit || !isResolutionUnit(unit) || !isResolutionUnit(resolutionUnit))
        return;
    // Has to run before the new unit is stored, since it converts from the old one. Only the
    // notation changes: 300 pixels/inch become about 118.11 pixels/cm, and the pixel size stays.
    resolution = convertResolution(resolution, resolutionUnit - kPixelsPerInch, unit - kPixelsPerInch);
    resolutionUnit = unit;
    refreshDocumentFields();
}

void ZnImageSizeController::setKeepProportions(bool on)
{
    keepProportions = on;
    // Takes the ratio of the size as edited so far, so sides changed separately while proportions
    // were off become the new proportion: 1000 by 500 gives 2.
    rememberAspectRatio();
}

void ZnImageSizeController::setResample(bool on)
{
    if (!on) {
        showKeepProportions(true);
        // Without resampling the pixels cannot change, so edits to the size and resolution are
        // discarded. The original resolution is converted from pixels per inch, because the unit
        // may have changed since.
        newWidth = float(currentWidth);
        newHeight = float(currentHeight);
        if (isResolutionUnit(resolutionUnit))
            resolution = convertResolution(currentPixelsPerInch, 0, resolutionUnit - kPixelsPerInch);
        showResolution(resolution, resolutionUnit);
        refreshPixelFields();
        updatePixelDimensions();
        refreshDocumentFields();
    }
    resample = on;
}

// Errors, by default in a warning box

void ZnImageSizeController::showPixelWidthError(const kyString::IString& title, const kyString::IString& message)
{
    showWarningBox(title, message);
}

void ZnImageSizeController::showPixelHeightError(const kyString::IString& title, const kyString::IString& message)
{
    showWarningBox(title, message);
}

void ZnImageSizeController::showDocumentWidthError(const kyString::IString& title, const kyString::IString& message)
{
    showWarningBox(title, message);
}

void ZnImageSizeController::showDocumentHeightError(const kyString::IString& title, const kyString::IString& message)
{
    showWarningBox(title, message);
}

void ZnImageSizeController::showResolutionError(const kyString::IString& title, const kyString::IString& message)
{
    showWarningBox(title, message);
}

// Display steps

void ZnImageSizeController::refreshPixelFields()
{
    showPixelWidth(pixelsToUnit(newWidth, float(currentWidth), widthUnit), widthUnit);
    showPixelHeight(pixelsToUnit(newHeight, float(currentHeight), heightUnit), heightUnit);
}

void ZnImageSizeController::updatePixelDimensions()
{
    // Counts 4 bytes a pixel, in double so that a large product does not overflow: 1000 by 1000
    // gives 4,000,000.
    updatePixelDimensions(double(newWidth) * double(newHeight) * 4.0);
}

void ZnImageSizeController::updatePixelDimensions(double bytes)
{
    kyString::IString label(m_pixelDimensions);
    label.append(bytes == 0.0 ? kyString::IString(u"--") : memoryText(bytes));
    showPixelDimensionsLabel(label);
}

void ZnImageSizeController::updateDocumentWidth(bool show)
{
    // Stored even when not shown, because constrainResolution() computes its range from
    // documentWidth and documentHeight.
    documentWidth = pixelsToUnit(newWidth, float(currentWidth), documentWidthUnit);
    if (show)
        showDocumentWidth(documentWidth, documentWidthUnit);
}

void ZnImageSizeController::updateDocumentHeight(bool show)
{
    documentHeight = pixelsToUnit(newHeight, float(currentHeight), documentHeightUnit);
    if (show)
        showDocumentHeight(documentHeight, documentHeightUnit);
}

void ZnImageSizeController::recomputeDocumentFields(bool show)
{
    updateDocumentWidth(show);
    updateDocumentHeight(show);
}

void ZnImageSizeController::refreshDocumentFields()
{
    recomputeDocumentFields(true);
    showResolution(resolution, resolutionUnit);
}

kyString::IString ZnImageSizeController::rangeMessage(float min, float max, float currentSide, int unit) const
{
    // The limits arrive in pixels, and percentages refer to currentSide: a limit of 4000 with a
    // current side of 2000 reads 200 percent. Lengths depend on the present resolution.
    return rangeText(formatValue(pixelsToUnit(min, currentSide, unit), unit),
                     formatValue(pixelsToUnit(max, currentSide, unit), unit));
}
