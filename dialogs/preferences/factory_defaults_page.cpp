// The Factory Defaults page: its three buttons run the resets at once.
#include "dialogs/preferences/preference_pages.h"
#include "dialogs/preferences/preferences_controller.h"

using namespace w32;

namespace {

class FactoryDefaultsPage : public ZnPreferencesValuePage {
public:
    using ZnPreferencesValuePage::ZnPreferencesValuePage;

    int id() const override { return kPrefPageFactoryDefaults; }
    int templateId() const override { return 3008; }
    void load(int) override {}

    void command(HWND, int control, int notification, HWND) override
    {
        if (notification != BN_CLICKED)
            return;
        const int kinds = control == 1090 ? 1 : control == 1091 ? 2 : control == 1089 ? 15 : 0;
        if (kinds)
            m_controller.factoryReset(kinds);
    }
};

}  // namespace

std::unique_ptr<ZnPreferencesValuePage> makeFactoryDefaultsPage(ZnPreferencesController& controller)
{
    return std::make_unique<FactoryDefaultsPage>(controller);
}
