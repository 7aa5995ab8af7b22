// The Brush page: the brush cursor, the brush outlines and what the brush
// and colour pucks change.
#include "dialogs/preferences/page_controls.h"
#include "dialogs/preferences/preference_pages.h"
#include "dialogs/preferences/preferences_controller.h"
#include "windows/dialog/property_sheet.h"

using namespace w32;
using namespace pref_controls;

namespace {

enum {
    kCursorShown = 1019,
    kCursorHidden = 1020,
    kCursorBest = 1021,
    kOutline = 1034,
    kOutlineEraser = 1035,
    kOutlineSmear = 1036,
    kOutlineBlur = 1074,
    kOutlineSharpen = 1075,
    kAutoCollapse = 1086,
    kResizeSizeOnly = 3009,
    kResizeSizeOpacity = 3010,
    kLuminanceOnly = 3011,
    kSaturationOnly = 3012,
    kLuminanceSaturation = 3013,
};

class BrushPage : public ZnPreferencesValuePage {
public:
    explicit BrushPage(ZnPreferencesController& controller) : ZnPreferencesValuePage(controller) { load(15); }

    int id() const override { return kPrefPageBrush; }
    int templateId() const override { return 3003; }

    void load(int kinds) override
    {
        const ZnPreferenceValues& v = m_controller.values();
        if (kinds & 8)
            m_cursor = *v.showBrushCursor;
        if (!(kinds & 1))
            return;
        m_cursor = *v.showBrushCursor;
        m_outline = *v.displayBrushOutline;
        m_outlineEraser = *v.displayBrushOutlineForEraser;
        m_outlineSmear = *v.displayBrushOutlineForSmear;
        m_outlineSharpen = *v.displayBrushOutlineForShape;
        m_outlineBlur = *v.displayBrushOutlineForBlur;
        m_autoCollapse = *v.autoCollapse;
        m_resizeOpacity = *v.enableBrushResizeOpacity;
        m_luminanceSaturation = *v.enableColorBrightnessSaturation;
        m_luminanceOnly = *v.enableColorBrightnessOnly;
        m_saturationOnly = *v.enableColorSaturationOnly;
    }

    void activate(HWND page) override
    {
        checkOne(page, kCursorShown, kCursorBest,
                 m_cursor == 1   ? kCursorShown
                 : m_cursor == 0 ? kCursorHidden
                                 : kCursorBest);
        setCheck(page, kOutline, m_outline);
        setCheck(page, kOutlineEraser, m_outlineEraser);
        setCheck(page, kOutlineSmear, m_outlineSmear);
        setCheck(page, kOutlineSharpen, m_outlineSharpen);
        setCheck(page, kOutlineBlur, m_outlineBlur);
        if (hasControl(page, kAutoCollapse))
            setCheck(page, kAutoCollapse, m_autoCollapse);
        checkOne(page, kResizeSizeOnly, kResizeSizeOpacity, m_resizeOpacity ? kResizeSizeOpacity : kResizeSizeOnly);
        checkOne(page, kLuminanceOnly, kLuminanceSaturation,
                 m_luminanceOnly    ? kLuminanceOnly
                 : m_saturationOnly ? kSaturationOnly
                                    : kLuminanceSaturation);
    }

    bool killActive(HWND page) override
    {
        const int cursor = ZnWin32PreferencesSheet::firstCheckedButton(page, kCursorShown, kCursorBest);
        m_cursor = cursor == kCursorShown ? 1 : cursor == kCursorHidden ? 0 : 2;
        m_outline = isChecked(page, kOutline);
        m_outlineEraser = isChecked(page, kOutlineEraser);
        m_outlineSmear = isChecked(page, kOutlineSmear);
        m_outlineSharpen = isChecked(page, kOutlineSharpen);
        m_outlineBlur = isChecked(page, kOutlineBlur);
        // A setting the page shows no control for keeps its value.
        if (hasControl(page, kAutoCollapse))
            m_autoCollapse = isChecked(page, kAutoCollapse);
        m_resizeOpacity = ZnWin32PreferencesSheet::firstCheckedButton(page, kResizeSizeOnly, kResizeSizeOpacity) ==
                          kResizeSizeOpacity;
        const int puck = ZnWin32PreferencesSheet::firstCheckedButton(page, kLuminanceOnly, kLuminanceSaturation);
        m_luminanceOnly = puck == kLuminanceOnly;
        m_saturationOnly = puck == kSaturationOnly;
        m_luminanceSaturation = puck == kLuminanceSaturation;
        return false;
    }

    void apply(HWND page) override
    {
        ZnPreferenceValues& v = m_controller.values();
        *v.showBrushCursor = m_cursor;
        *v.displayBrushOutline = m_outline;
        *v.displayBrushOutlineForEraser = m_outlineEraser;
        *v.displayBrushOutlineForSmear = m_outlineSmear;
        *v.displayBrushOutlineForShape = m_outlineSharpen;
        *v.displayBrushOutlineForBlur = m_outlineBlur;
        if (hasControl(page, kAutoCollapse))
            *v.autoCollapse = m_autoCollapse;
        *v.enableBrushResizeOpacity = m_resizeOpacity;
        *v.enableColorBrightnessOnly = m_luminanceOnly;
        *v.enableColorSaturationOnly = m_saturationOnly;
        *v.enableColorBrightnessSaturation = m_luminanceSaturation;
    }

private:
    int m_cursor = 1;
    bool m_outline = true;
    bool m_outlineEraser = true;
    bool m_outlineSmear = true;
    bool m_outlineSharpen = true;
    bool m_outlineBlur = true;
    bool m_autoCollapse = false;
    bool m_resizeOpacity = false;
    bool m_luminanceSaturation = true;
    bool m_luminanceOnly = false;
    bool m_saturationOnly = false;
};

}  // namespace

std::unique_ptr<ZnPreferencesValuePage> makeBrushPage(ZnPreferencesController& controller)
{
    return std::make_unique<BrushPage>(controller);
}
