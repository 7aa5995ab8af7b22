/*
 * Checks typed values, runs factory resets and carries out what follows OK or Cancel. The
 * controller registers itself as a reset handler for its lifetime, so a reset started by
 * factoryReset comes back to it through beforeReset, which passes it on to the Rondel page. A flag
 * records whether that page was activated or touched by a reset, and applyChanges and
 * discardChanges use it to decide whether the page must keep or undo its live edits.
 */
#include "dialogs/preferences/preferences_controller.h"

#include "canvas/document/document_units.h"
#include "dialogs/image/size_units.h"
#include "dialogs/preferences/preferences_page.h"
#include "dialogs/preferences/preferences_services.h"
#include "services/shell/message_box.h"

#include <algorithm>

using image_dialog_units::localized;
using kyString::IString;

namespace {

constexpr unsigned kMinUndo = 1;
constexpr unsigned kMaxUndo = 75;
constexpr float kMinResolution = 0.001f;
constexpr float kMaxResolution = 100000.0f;
constexpr int kMinSide = image_dialog_units::kMinimumSide;
constexpr int kMaxSide = image_dialog_units::kMaximumSide;
constexpr long long kMaxPixels = image_dialog_units::kMaximumPixels;

// Single bits of the kinds mask. A full reset is 15 = 1 + 2 + 4 + 8 and so contains both; kinds 1
// and 2 contain neither.
constexpr int kResetRondel = 4;
constexpr int kResetSettings = 8;

bool imageSizeAllowed(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           static_cast<long long>(width) * height <= kMaxPixels;
}

}  // namespace

ZnPreferencesController::ZnPreferencesController() { registerHandler(this); }

ZnPreferencesController::~ZnPreferencesController() { unregisterHandler(this); }

void ZnPreferencesController::beforeReset(int kinds)
{
    // The page pointer is null before the sheet sets it and again after the sheet is destroyed.
    if (m_rondelPage && (kinds & kResetRondel))
        m_rondelPage->beforeReset(kinds);
}

void ZnPreferencesController::afterReset(int) {}

void ZnPreferencesController::applyChanges()
{
    ZnPreferencesServices& services = ZnPreferencesServices::instance();
    // Runs before the save, so whatever it writes into the live values is included in what is
    // saved.
    willApply();
    services.saveUserPreferences();
    services.setScrollBarsEnabled(*m_values.useScrollBar);
    if (m_rondelVisited) {
        if (m_rondelPage)
            m_rondelPage->changesAccepted();
        m_rondelVisited = false;
    }
    services.applyDefaultBackground();
    // Compares the answer now with the one remembered through rememberLayersIntro, so the program
    // is told only when the setting really changed.
    if (services.layersIntroWillShow() != m_layersIntroWillShow)
        services.setLayersIntroChanged();
    changesFinished();
}

void ZnPreferencesController::discardChanges()
{
    if (m_rondelVisited && m_rondelPage)
        m_rondelPage->changesDiscarded();
    changesFinished();
}

bool ZnPreferencesController::validateUndoQueueSize(unsigned value, unsigned& substitute, IString& message)
{
    if (value >= kMinUndo && value <= kMaxUndo)
        return true;
    // The nearest limit: 0 becomes 1, and 200 becomes 75.
    substitute = value < kMinUndo ? kMinUndo : kMaxUndo;
    message = IString();
    message.format(localized(u"A value between %u and %u is required. The nearest value was substituted.").c_str(),
                   kMinUndo, kMaxUndo);
    return false;
}

bool ZnPreferencesController::validateResolution(float value, int unit, float& substitute, IString& message)
{
    // A NaN fails both comparisons, so it is replaced like any value outside the range.
    if (value >= kMinResolution && value <= kMaxResolution)
        return true;
    substitute = unit == 1 ? 50.0f : unit == 2 ? 5.0f : 100.0f;
    message = localized(u"The default value was substituted.");
    return false;
}

bool ZnPreferencesController::validateCanvasSize(float value, int unit, float resolution, int resolutionUnit,
                                                 float& substitute, IString& message, int otherSidePixels)
{
    // Unit 0 is pixels. The limits are tested on the rounded count, so 15.5 pixels counts as 16
    // and passes, while 15.4 counts as 15 and is refused.
    const float pixels = convertToUnit(value, unit, 0, resolution, resolutionUnit);
    const int count = static_cast<int>(pixels + 0.5f);
    if (count >= kMinSide && count <= kMaxSide && (otherSidePixels <= 0 || imageSizeAllowed(otherSidePixels, count)))
        return true;
    // The upper limit shrinks when the other side is known: if kMaxPixels / otherSidePixels came
    // to 20000, this side could have at most 20000 pixels even though kMaxSide is larger.
    long long maxPixels = kMaxSide;
    if (otherSidePixels > 0)
        maxPixels = std::min<long long>(kMaxPixels / otherSidePixels, kMaxSide);
    const float minimum = convertToUnit(float(kMinSide), 0, unit, resolution, resolutionUnit);
    const float maximum = convertToUnit(float(maxPixels), 0, unit, resolution, resolutionUnit);
    // Any refusal that is not below the minimum gets the maximum, including a side within its own
    // limits whose area with the other side is too large.
    substitute = count < kMinSide ? minimum : maximum;
    message = image_dialog_units::rangeText(formatLength(minimum, unit), formatLength(maximum, unit));
    return false;
}

void ZnPreferencesController::factoryReset(int kinds)
{
    const char16_t* text = nullptr;
    switch (kinds) {
    case 1:
        text =
            u"The Brush Palette and Library will be reset to factory default. All your customized brushes will be "
            u"removed.";
        break;
    case 2:
        text = u"The Color Palette will be reset to factory default. All your color swatches will be cleared.";
        break;
    case 15:
        text = u"All preference settings will be reset to factory defaults.";
        break;
    // Other combinations have no confirmation text and are ignored without asking.
    default:
        return;
    }
    const int warningIcon = 1;
    const int okCancel = 1;
    if (showMessageBox(localized(text), IString(), warningIcon, okCancel, kyAnswerCancel, IString()) != kyAnswerOK)
        return;
    // The handlers run before the values are read below, so submitNubAction receives the settings
    // as the reset left them.
    notifyAll(kinds);
    if (kinds & kResetSettings) {
        // Counts the Rondel page as visited even if it was never shown, so that OK or Cancel still
        // reaches its changesAccepted or changesDiscarded.
        m_rondelVisited = true;
        ZnPreferencesServices& services = ZnPreferencesServices::instance();
        services.resetMarkingMenusToDefaults();
        services.submitNubAction(*m_values.isNub, *m_values.isFullScreen, *m_values.leftHanded);
    }
}
