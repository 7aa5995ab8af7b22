// The Canvas page: the scroll bars and the size and resolution of a new
// canvas, checked when the page is left.
#include "canvas/document/document_units.h"
#include "dialogs/image/size_units.h"
#include "dialogs/preferences/page_controls.h"
#include "dialogs/preferences/preference_pages.h"
#include "dialogs/preferences/preferences_controller.h"
#include "windows/dialog/property_sheet.h"

using namespace w32;
using namespace pref_controls;
using image_dialog_units::localized;

namespace {

enum {
    kScrollBars = 1008,
    kSizeFromWindow = 1024,
    kWidth = 1025,
    kWidthUnit = 1026,
    kHeight = 1027,
    kHeightUnit = 1028,
    kResolution = 1029,
    kResolutionUnit = 1030,
    kWidthLabel = 1031,
    kHeightLabel = 1032,
};

const char16_t* const kLengthUnits[] = {u"pixels", u"inches", u"cm", u"mm"};
const char16_t* const kResolutionUnits[] = {u"pixels/inch", u"pixels/cm", u"pixels/mm"};
const int kSizeControls[] = {kWidthLabel, kWidth, kWidthUnit, kHeightLabel, kHeight, kHeightUnit};

class CanvasPage : public ZnPreferencesValuePage {
public:
    explicit CanvasPage(ZnPreferencesController& controller) : ZnPreferencesValuePage(controller) { load(15); }

    int id() const override { return kPrefPageCanvas; }
    int templateId() const override { return 3004; }

    void load(int kinds) override
    {
        if (kinds & 8)
            m_scrollBars = *m_controller.values().useScrollBar;
        if (kinds & 1)
            m_canvas = m_controller.values().canvasDefaults();
    }

    void init(HWND page) override
    {
        fillList(page, kWidthUnit, kLengthUnits, 4, m_canvas.widthUnit);
        fillList(page, kHeightUnit, kLengthUnits, 4, m_canvas.heightUnit);
        fillList(page, kResolutionUnit, kResolutionUnits, 3, m_canvas.resolutionUnit);
    }

    void activate(HWND page) override
    {
        setCheck(page, kScrollBars, m_scrollBars);
        setCheck(page, kSizeFromWindow, m_canvas.sizeFromWindow);
        ZnWin32PreferencesSheet::setItemNumber(page, kWidth, m_canvas.width, 5, true);
        ZnWin32PreferencesSheet::setItemNumber(page, kHeight, m_canvas.height, 5, true);
        ZnWin32PreferencesSheet::setItemNumber(page, kResolution, m_canvas.resolution, 3, true);
        selectListItem(page, kWidthUnit, m_canvas.widthUnit);
        selectListItem(page, kHeightUnit, m_canvas.heightUnit);
        selectListItem(page, kResolutionUnit, m_canvas.resolutionUnit);
        enableSizeFields(page);
    }

    bool killActive(HWND page) override
    {
        m_scrollBars = isChecked(page, kScrollBars);
        if (!validateResolutionField(page))
            return true;
        m_canvas.sizeFromWindow = isChecked(page, kSizeFromWindow);
        return !m_canvas.sizeFromWindow && !validateSizeFields(page);
    }

    void apply(HWND) override
    {
        *m_controller.values().useScrollBar = m_scrollBars;
        m_controller.values().setCanvasDefaults(m_canvas);
    }

    void command(HWND page, int control, int notification, HWND) override
    {
        if (control == kSizeFromWindow) {
            enableSizeFields(page);
        } else if (notification == CBN_SELCHANGE && (control == kWidthUnit || control == kHeightUnit)) {
            // Width and height share their unit.
            selectListItem(page, control == kWidthUnit ? kHeightUnit : kWidthUnit, listSelection(page, control));
        } else if (notification == CBN_SELCHANGE && control == kResolutionUnit) {
            changeResolutionUnit(page);
        }
    }

private:
    void enableSizeFields(HWND page)
    {
        const BOOL enable = isChecked(page, kSizeFromWindow) ? FALSE : TRUE;
        for (int id : kSizeControls)
            EnableWindow(GetDlgItem(page, id), enable);
    }

    void changeResolutionUnit(HWND page)
    {
        const int unit = listSelection(page, kResolutionUnit);
        if (unit < 0 || unit == m_canvas.resolutionUnit)
            return;
        float value = 0.0f;
        if (ZnWin32PreferencesSheet::getItemFloat(page, kResolution, value)) {
            m_canvas.resolution = convertResolution(value, m_canvas.resolutionUnit, unit);
            ZnWin32PreferencesSheet::setItemNumber(page, kResolution, m_canvas.resolution, 3, true);
            SetFocus(GetDlgItem(page, kResolution));
        }
        m_canvas.resolutionUnit = unit;
    }

    bool validateResolutionField(HWND page)
    {
        const float value = readFloat(page, kResolution);
        const int unit = listSelection(page, kResolutionUnit);
        float substitute = value;
        kyString::IString message;
        if (ZnPreferencesController::validateResolution(value, unit, substitute, message)) {
            m_canvas.resolution = value;
            m_canvas.resolutionUnit = unit;
            return true;
        }
        ZnWin32PreferencesSheet::setItemNumber(page, kResolution, substitute, 3, true);
        showFieldError(page, kResolution, localized(u"Invalid Resolution"), message);
        return false;
    }

    bool validateSide(HWND page, int field, int unitList, const char16_t* title, int otherSidePixels, float& value,
                      int& unit)
    {
        value = readFloat(page, field);
        unit = listSelection(page, unitList);
        float substitute = value;
        kyString::IString message;
        if (ZnPreferencesController::validateCanvasSize(value, unit, m_canvas.resolution, m_canvas.resolutionUnit,
                                                        substitute, message, otherSidePixels))
            return true;
        ZnWin32PreferencesSheet::setItemNumber(page, field, substitute, 5, true);
        showFieldError(page, field, localized(title), message);
        return false;
    }

    bool validateSizeFields(HWND page)
    {
        float width = 0.0f;
        int widthUnit = 0;
        if (!validateSide(page, kWidth, kWidthUnit, u"Invalid Width", -1, width, widthUnit))
            return false;
        m_canvas.width = width;
        m_canvas.widthUnit = widthUnit;
        // The other side counts in whole pixels, truncated.
        const float widthPixels = convertToUnit(width, widthUnit, 0, m_canvas.resolution, m_canvas.resolutionUnit);
        float height = 0.0f;
        int heightUnit = 0;
        if (!validateSide(page, kHeight, kHeightUnit, u"Invalid Height", static_cast<int>(widthPixels), height,
                          heightUnit))
            return false;
        m_canvas.height = height;
        m_canvas.heightUnit = heightUnit;
        return true;
    }

    bool m_scrollBars = false;
    ZnCanvasDefaults m_canvas;
};

}  // namespace

std::unique_ptr<ZnPreferencesValuePage> makeCanvasPage(ZnPreferencesController& controller)
{
    return std::make_unique<CanvasPage>(controller);
}
