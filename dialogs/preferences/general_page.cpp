// The General page: language, undo depth, Page Up, save format and the
// document options.
#include "dialogs/image/size_units.h"
#include "dialogs/preferences/page_controls.h"
#include "dialogs/preferences/preference_pages.h"
#include "dialogs/preferences/preferences_controller.h"
#include "dialogs/preferences/preferences_services.h"
#include "services/resources/locale_manager.h"
#include "windows/dialog/property_sheet.h"

#include <vector>

using namespace w32;
using namespace pref_controls;

namespace {

enum {
    kLayersIntro = 1007,
    kUndoField = 1010,
    kLanguages = 1016,
    kPageUpNext = 1022,
    kPageUpPrevious = 1023,
    kRotateCanvas = 1072,
    kImportIntoLayer = 1073,
    kSaveTiff = 1076,
    kSavePsd = 1077,
    kTransparent = 1078,
    kSymmetryStop = 1079,
};

class GeneralPage : public ZnPreferencesValuePage {
public:
    explicit GeneralPage(ZnPreferencesController& controller) : ZnPreferencesValuePage(controller) { load(15); }

    int id() const override { return kPrefPageGeneral; }
    int templateId() const override { return 3002; }

    void load(int kinds) override
    {
        if (!(kinds & 8))
            return;
        const ZnPreferenceValues& v = m_controller.values();
        m_layersIntro = *v.displayLayersIntroduction;
        m_rotateCanvas = *v.enableRotateCanvas;
        m_importIntoLayer = *v.importImageIntoNewLayer;
        m_pageUpIsPrevious = *v.pageUpIsPrevious;
        m_saveTiff = *v.defaultSaveFormatIsTiff;
        m_transparent = *v.defaultBackgroundIsTransparent;
        m_symmetryStop = *v.defaultSymmetryStopAtCenter;
        m_undoSize = *v.undoQueueSize;
    }

    void init(HWND page) override { fillLanguages(page); }

    void activate(HWND page) override
    {
        setCheck(page, kLayersIntro, m_layersIntro);
        setCheck(page, kRotateCanvas, m_rotateCanvas);
        setCheck(page, kImportIntoLayer, m_importIntoLayer);
        setCheck(page, kTransparent, m_transparent);
        setCheck(page, kSymmetryStop, m_symmetryStop);
        checkOne(page, kPageUpNext, kPageUpPrevious, m_pageUpIsPrevious ? kPageUpPrevious : kPageUpNext);
        checkOne(page, kSaveTiff, kSavePsd, m_saveTiff ? kSaveTiff : kSavePsd);
        SetDlgItemInt(page, kUndoField, m_undoSize, FALSE);
        selectCurrentLanguage(page);
    }

    bool killActive(HWND page) override
    {
        if (!validateUndoField(page))
            return true;
        m_layersIntro = isChecked(page, kLayersIntro);
        m_rotateCanvas = isChecked(page, kRotateCanvas);
        m_importIntoLayer = isChecked(page, kImportIntoLayer);
        m_transparent = isChecked(page, kTransparent);
        m_symmetryStop = isChecked(page, kSymmetryStop);
        m_pageUpIsPrevious =
            ZnWin32PreferencesSheet::firstCheckedButton(page, kPageUpNext, kPageUpPrevious) == kPageUpPrevious;
        m_saveTiff = ZnWin32PreferencesSheet::firstCheckedButton(page, kSaveTiff, kSavePsd) == kSaveTiff;
        return false;
    }

    void apply(HWND page) override
    {
        ZnPreferenceValues& v = m_controller.values();
        *v.displayLayersIntroduction = m_layersIntro;
        *v.enableRotateCanvas = m_rotateCanvas;
        *v.importImageIntoNewLayer = m_importIntoLayer;
        *v.pageUpIsPrevious = m_pageUpIsPrevious;
        *v.defaultSaveFormatIsTiff = m_saveTiff;
        *v.defaultBackgroundIsTransparent = m_transparent;
        *v.defaultSymmetryStopAtCenter = m_symmetryStop;
        *v.undoQueueSize = m_undoSize;
        applyLanguage(page);
    }

private:
    bool validateUndoField(HWND page)
    {
        unsigned value = 0;
        ZnWin32PreferencesSheet::getItemUInt(page, kUndoField, value);
        unsigned substitute = value;
        kyString::IString message;
        if (ZnPreferencesController::validateUndoQueueSize(value, substitute, message)) {
            m_undoSize = value;
            return true;
        }
        SetDlgItemInt(page, kUndoField, substitute, FALSE);
        showFieldError(page, kUndoField, image_dialog_units::localized(u"Invalid Undo Queue Size"), message);
        return false;
    }

    void fillLanguages(HWND page)
    {
        kyLocaleManager* locales = kyLocaleManager::instance();
        SendDlgItemMessageW(page, kLanguages, CB_RESETCONTENT, 0, 0);
        if (!locales)
            return;
        std::vector<kyLanguage> languages;
        locales->availableLanguages(languages);
        for (const kyLanguage& language : languages) {
            const LRESULT item = SendDlgItemMessageW(page, kLanguages, CB_ADDSTRING, 0,
                                                     reinterpret_cast<LPARAM>(language.displayName.c_str()));
            if (item >= 0)
                SendDlgItemMessageW(page, kLanguages, CB_SETITEMDATA, static_cast<WPARAM>(item), language.languageId);
        }
        selectCurrentLanguage(page);
    }

    void selectCurrentLanguage(HWND page)
    {
        kyLocaleManager* locales = kyLocaleManager::instance();
        if (!locales)
            return;
        const kyString::IString name = locales->currentLanguage().displayName;
        const LRESULT found = SendDlgItemMessageW(page, kLanguages, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(name.c_str()));
        if (found >= 0)
            selectListItem(page, kLanguages, static_cast<int>(found));
    }

    // The choice is kept for the next start; nothing is started now.
    void applyLanguage(HWND page)
    {
        kyLocaleManager* locales = kyLocaleManager::instance();
        const int selected = listSelection(page, kLanguages);
        if (!locales || selected < 0)
            return;
        const auto id = static_cast<unsigned>(SendDlgItemMessageW(page, kLanguages, CB_GETITEMDATA, selected, 0));
        if (id == locales->currentLanguage().languageId)
            return;
        locales->setCurrentLanguage(kyLocaleManager::languageForId(id));
        ZnPreferencesServices::instance().startSnapHelper();
    }

    bool m_layersIntro = true;
    bool m_rotateCanvas = true;
    bool m_importIntoLayer = false;
    bool m_pageUpIsPrevious = false;
    bool m_saveTiff = true;
    bool m_transparent = false;
    bool m_symmetryStop = false;
    unsigned m_undoSize = 30;
};

}  // namespace

std::unique_ptr<ZnPreferencesValuePage> makeGeneralPage(ZnPreferencesController& controller)
{
    return std::make_unique<GeneralPage>(controller);
}
