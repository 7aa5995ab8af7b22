// The System page: which image types the program opens. Only boxes the
// user changed are written; a refused write is reported once per OK.
#include "dialogs/image/size_units.h"
#include "dialogs/preferences/page_controls.h"
#include "dialogs/preferences/preference_pages.h"
#include "dialogs/preferences/preferences_controller.h"
#include "dialogs/preferences/preferences_services.h"
#include "services/shell/message_box.h"

using namespace w32;
using namespace pref_controls;
using image_dialog_units::localized;

namespace {

// The check box of each file type, in ZnPrefFileType order.
const int kBoxes[kPrefFileTypeCount] = {1015, 1013, 1012, 1014, 1011};

// Keeps two flags per file type between calls: m_associated is the page's copy of the boxes and
// m_changeable tells whether a box may be used. killActive fills m_associated from the window, and
// apply, which ignores the window it is given, works from that copy alone.
class SystemPage : public ZnPreferencesValuePage {
public:
    explicit SystemPage(ZnPreferencesController& controller) : ZnPreferencesValuePage(controller) { readFileTypes(); }

    int id() const override { return kPrefPageSystem; }
    int templateId() const override { return 3005; }

    void load(int kinds) override
    {
        // Kinds are bits: a reset of 8 or 15 rereads the associations, while 2 leaves the page's
        // copy as it was.
        if (kinds & 8)
            readFileTypes();
    }

    void activate(HWND page) override
    {
        for (int type = 0; type < kPrefFileTypeCount; ++type) {
            setCheck(page, kBoxes[type], m_associated[type]);
            EnableWindow(GetDlgItem(page, kBoxes[type]), m_changeable[type] ? TRUE : FALSE);
        }
    }

    bool killActive(HWND page) override
    {
        // Disabled boxes are read too. They still show what activate put there, so their flags
        // come back unchanged.
        for (int type = 0; type < kPrefFileTypeCount; ++type)
            m_associated[type] = isChecked(page, kBoxes[type]);
        return false;
    }

    void apply(HWND) override
    {
        ZnPreferencesServices& services = ZnPreferencesServices::instance();
        bool failed = false;
        for (int type = 0; type < kPrefFileTypeCount; ++type) {
            const auto fileType = static_cast<ZnPrefFileType>(type);
            // Compared with what the services answer now, not with the values first loaded. The
            // order of the tests matters because setAssociated does the writing: it must not be
            // reached for an equal or locked type. A refusal lets the loop go on, so later types
            // are still tried.
            if (m_associated[type] != services.isAssociated(fileType) && m_changeable[type] &&
                !services.setAssociated(fileType, m_associated[type]))
                failed = true;
        }
        if (failed)
            showMessageBox(localized(u"Could not change file type associations."),
                           localized(u"You might not have sufficient permissions to set them."), 1, 0, kyAnswerOK,
                           kyString::IString());
    }

private:
    void readFileTypes()
    {
        ZnPreferencesServices& services = ZnPreferencesServices::instance();
        // Comes before the queries, so both arrays hold answers taken after the refresh.
        services.refreshFileTypes();
        for (int type = 0; type < kPrefFileTypeCount; ++type) {
            m_associated[type] = services.isAssociated(static_cast<ZnPrefFileType>(type));
            m_changeable[type] = services.canChangeAssociation(static_cast<ZnPrefFileType>(type));
        }
    }

    bool m_associated[kPrefFileTypeCount] = {};
    bool m_changeable[kPrefFileTypeCount] = {};
};

}  // namespace

std::unique_ptr<ZnPreferencesValuePage> makeSystemPage(ZnPreferencesController& controller)
{
    return std::make_unique<SystemPage>(controller);
}
