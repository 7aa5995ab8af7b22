/*
 * Keeps the wanted canvas size in pixels and converts it to and from the units of the view's
 * fields. Typed text goes through sideTextChanged, which tries a value silently; finished edits go
 * through commitSide, which substitutes a permitted size and warns. Both rely on constrainSize for
 * the limits, then push memory and arrows to the view. The current size and the resolution must be
 * set before initialise, which derives the displayed state from them.
 */
#include "dialogs/image/canvas_size_controller.h"

#include "canvas/document/document_units.h"
#include "dialogs/image/size_units.h"

#include <algorithm>
#include <cmath>

using namespace image_dialog_units;

namespace {

ZnImageDialogHelp s_help = nullptr;

// A side kept within the side limits; a value that is not a number becomes
// the lower limit.
float clampedSide(float value) { return std::fmin(std::fmax(value, float(kMinimumSide)), float(kMaximumSide)); }

long long roundedSide(float value) { return static_cast<long long>(value + 0.5f); }

// Drops the fraction, and fmax first turns a value that is not a number into 0. With a limit of
// 1000 pixels, a side of 30.8 counts as 30 and allows 33.
int largestOtherSide(float side)
{
    const int whole = std::max(static_cast<int>(std::fmax(side, 0.0f)), kMinimumSide);
    if (whole > kMaximumSide)
        return static_cast<int>(kMaximumPixels / (kMaximumSide + 1));
    return static_cast<int>(std::min<long long>(kMaximumPixels / whole, kMaximumSide));
}

}  // namespace

void setImageDialogHelp(ZnImageDialogHelp help) { s_help = help; }

void openImageDialogHelp()
{
    if (s_help)
        s_help(kyString::IString());
}

void anchorArrowCodes(int anchorX, int anchorY, int widthChange, int heightChange, int codes[9])
{
    const int anchorRow = 1 - anchorY;
    const int anchorColumn = anchorX + 1;
    // An unchanged side follows the other one: if just the height shrinks, the horizontal
    // direction flips too, so that diagonal arrows point at the anchor. If one side grows and the
    // other shrinks, only the shrinking axis flips.
    const bool flipHorizontal = widthChange < 0 || (widthChange == 0 && heightChange < 0);
    const bool flipVertical = heightChange < 0 || (heightChange == 0 && widthChange < 0);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            int dr = row - anchorRow;
            int dc = column - anchorColumn;
            int& code = codes[row * 3 + column];
            if (dr == 0 && dc == 0) {
                code = ZnCanvasSizeController::kAnchor;
                continue;
            }
            if (std::abs(dr) > 1 || std::abs(dc) > 1) {
                code = ZnCanvasSizeController::kNoArrow;
                continue;
            }
            if (flipHorizontal)
                dc = -dc;
            if (flipVertical)
                dr = -dr;
            // The cell right of the anchor has dr 0 and dc 1, giving 3 + 2 + 1 = 6; flipped, dc is
            // -1 and the code is 4. The value 5 cannot come up, since the anchor's own cell was
            // handled above.
            code = (dr + 1) * 3 + (dc + 1) + 1;
        }
    }
}

ZnCanvasSizeController::ZnCanvasSizeController() = default;

void ZnCanvasSizeController::setResolution(float value, int resolutionUnit)
{
    const float perInch = convertResolution(value, resolutionUnit, 0);
    // The comparison also rejects a value that is not a number. Nothing is redrawn here, so sizes
    // shown in inches or cm change only at the next refresh.
    if (perInch > 0.0f && std::isfinite(perInch))
        resolution = perInch;
}

float ZnCanvasSizeController::pixelsToUnit(float pixels, float side, int unit) const
{
    return image_dialog_units::pixelsToUnit(pixels, side, unit, resolution, 0);
}

float ZnCanvasSizeController::unitToPixels(float value, int unit, float side) const
{
    return image_dialog_units::unitToPixels(value, unit, side, resolution, 0);
}

void ZnCanvasSizeController::initialise()
{
    newWidth = float(currentWidth);
    newHeight = float(currentHeight);
    widthUnit = heightUnit = kPixels;
    anchorX = anchorY = 0;
    cancelled = false;
    // With neither side marked as changed, this clamps the sides separately and does not reduce
    // their product. It must precede the refreshes, which show the result.
    constrainSize(false, false);
    refreshCurrentSize();
    refreshNewSize();
    updateNewMemory();
    updateAnchorArrows();
}

bool ZnCanvasSizeController::onOK()
{
    float width = 0.0f, height = 0.0f;
    readNewSize(width, widthUnit, height, heightUnit);
    const bool widthError = commitWidth(width);
    // Runs even after a width error. The height was read beforehand, so the refresh that follows a
    // refused width cannot replace what the user typed.
    const bool heightError = commitHeight(height);
    return !widthError && !heightError;
}

void ZnCanvasSizeController::onHelp() { openImageDialogHelp(); }

bool ZnCanvasSizeController::constrainSize(bool widthChanged, bool heightChanged)
{
    // Fractions inside the limits pass: the caller rounds the final size.
    float w = clampedSide(newWidth);
    float h = clampedSide(newHeight);
    if (roundedSide(w) * roundedSide(h) > kMaximumPixels) {
        // The edited side gives way and the other stays. The division rounds down so that the
        // product fits: with a limit of 1000 pixels and a height of 30, the width becomes 33, or
        // 990 pixels.
        if (widthChanged)
            w = float(kMaximumPixels / roundedSide(h));
        else if (heightChanged)
            h = float(kMaximumPixels / roundedSide(w));
    }
    // A correction below half a pixel counts as none, and the stored fraction stays: with a lower
    // limit of 1, a width of 0.7 passes. A side that is not a number fails its comparison and is
    // replaced.
    if (std::fabs(w - newWidth) < 0.5f && std::fabs(h - newHeight) < 0.5f)
        return true;
    newWidth = w;
    newHeight = h;
    return false;
}

int ZnCanvasSizeController::maxWidth() const { return largestOtherSide(newHeight); }

int ZnCanvasSizeController::maxHeight() const { return largestOtherSide(newWidth); }

bool ZnCanvasSizeController::commitWidth(float value) { return commitSide(true, value); }

bool ZnCanvasSizeController::commitHeight(float value) { return commitSide(false, value); }

bool ZnCanvasSizeController::commitSide(bool width, float value)
{
    float& side = width ? newWidth : newHeight;
    const int unit = width ? widthUnit : heightUnit;
    const int current = width ? currentWidth : currentHeight;
    const float pixels = unitToPixels(value, unit, float(current));
    // A field read back without an edit may differ slightly through display rounding, so the
    // stored size is kept. A substitute shown after an error also passes here when it is committed
    // again.
    if (std::fabs(pixels - side) < 0.5f)
        return false;
    // Taken before constrainSize, which may also alter the other side, from which this maximum is
    // derived.
    const int max = width ? maxWidth() : maxHeight();
    side = pixels;
    bool error = false;
    if (!constrainSize(width, !width)) {
        refreshNewSize();
        const kyString::IString message = rangeMessage(float(current), unit, max);
        if (width)
            showWidthError(localized(u"Invalid Width"), message);
        else
            showHeightError(localized(u"Invalid Height"), message);
        error = true;
    }
    updateNewMemory();
    updateAnchorArrows();
    return error;
}

void ZnCanvasSizeController::widthTextChanged(float value) { sideTextChanged(true, value); }

void ZnCanvasSizeController::heightTextChanged(float value) { sideTextChanged(false, value); }

void ZnCanvasSizeController::sideTextChanged(bool width, float value)
{
    float& side = width ? newWidth : newHeight;
    const float savedWidth = newWidth, savedHeight = newHeight;
    side = unitToPixels(value, width ? widthUnit : heightUnit, float(width ? currentWidth : currentHeight));
    if (constrainSize(width, !width)) {
        updateNewMemory();
        updateAnchorArrows();
    } else {
        // constrainSize may have altered either side, so both return to the last accepted size. A
        // later commit of the same text is compared with that size and can still report the error.
        newWidth = savedWidth;
        newHeight = savedHeight;
        showNewMemory(u"--");
    }
}

void ZnCanvasSizeController::setWidthUnit(int unit)
{
    if (unit == widthUnit)
        return;
    // Choosing a width unit sets the height unit as well, while setHeightUnit leaves the width
    // alone. The stored sizes are pixels, so only their display changes.
    widthUnit = heightUnit = unit;
    refreshCurrentSize();
    refreshNewSize();
    updateNewMemory();
}

void ZnCanvasSizeController::setHeightUnit(int unit)
{
    if (unit == heightUnit)
        return;
    heightUnit = unit;
    refreshCurrentSize();
    refreshNewSize();
    updateNewMemory();
}

void ZnCanvasSizeController::setAnchor(int x, int y)
{
    if (x == anchorX && y == anchorY)
        return;
    anchorX = x;
    anchorY = y;
    updateAnchorArrows();
}

void ZnCanvasSizeController::showWidthError(const kyString::IString& title, const kyString::IString& message)
{
    showWarningBox(title, message);
}

void ZnCanvasSizeController::showHeightError(const kyString::IString& title, const kyString::IString& message)
{
    showWarningBox(title, message);
}

kyString::IString ZnCanvasSizeController::rangeMessage(float currentSide, int unit, int max) const
{
    return rangeText(formatValue(pixelsToUnit(float(kMinimumSide), currentSide, unit), unit),
                     formatValue(pixelsToUnit(float(max), currentSide, unit), unit));
}

void ZnCanvasSizeController::refreshCurrentSize()
{
    // A current side in percent of itself would always read 100, so pixels are shown instead.
    const int wu = widthUnit == kPercent ? kPixels : widthUnit;
    const int hu = heightUnit == kPercent ? kPixels : heightUnit;
    showCurrentSize(formatValue(pixelsToUnit(float(currentWidth), float(currentWidth), wu), wu),
                    formatValue(pixelsToUnit(float(currentHeight), float(currentHeight), hu), hu),
                    memoryText(double(currentWidth) * double(currentHeight) * 4.0));
}

void ZnCanvasSizeController::refreshNewSize()
{
    showNewSize(pixelsToUnit(newWidth, float(currentWidth), widthUnit), widthUnit,
                pixelsToUnit(newHeight, float(currentHeight), heightUnit), heightUnit);
}

void ZnCanvasSizeController::updateNewMemory()
{
    showNewMemory(memoryText(double(newWidth) * double(newHeight) * 4.0));
}

void ZnCanvasSizeController::updateAnchorArrows()
{
    int codes[9];
    // Rounding comes before the subtraction so that a fraction left by unit conversion is not
    // taken for a change: 800.4 against a current width of 800 gives 0.
    anchorArrowCodes(anchorX, anchorY, static_cast<int>(newWidth + 0.5f) - currentWidth,
                     static_cast<int>(newHeight + 0.5f) - currentHeight, codes);
    showAnchorArrows(codes);
}
