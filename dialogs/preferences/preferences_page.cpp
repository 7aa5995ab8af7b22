/*
 * Supplies the do-nothing behaviour a page inherits for whatever it does not override, and the
 * slot through which the Rondel page is made. makeRondelPage calls the stored factory, or returns
 * a placeholder page while the slot is empty.
 */
#include "dialogs/preferences/preferences_page.h"

#include <utility>

using namespace w32;

void ZnPreferencesPage::init(HWND) {}
void ZnPreferencesPage::activate(HWND) {}
// False lets the user leave the page, so only a page that checks its input needs to override this.
bool ZnPreferencesPage::killActive(HWND) { return false; }
void ZnPreferencesPage::apply(HWND) {}
void ZnPreferencesPage::command(HWND, int, int, HWND) {}
bool ZnPreferencesPage::usesResetButton() const { return false; }
void ZnPreferencesPage::resetClicked(HWND) {}
void ZnPreferencesPage::beforeReset(int) {}
void ZnPreferencesPage::refreshAfterReset(int) {}
void ZnPreferencesPage::changesAccepted() {}
void ZnPreferencesPage::changesDiscarded() {}

namespace {

ZnPreferencesPageFactory& rondelFactory()
{
    // Created on first use, so a factory can be set even during another file's static
    // initialization.
    static ZnPreferencesPageFactory factory;
    return factory;
}

// Stands for the Rondel page while no factory is set.
class EmptyRondelPage : public ZnPreferencesPage {
public:
    int id() const override { return kPrefPageRondel; }
    int templateId() const override { return kRondelPageTemplate; }
    bool usesResetButton() const override { return true; }
};

}  // namespace

void setRondelPageFactory(ZnPreferencesPageFactory factory) { rondelFactory() = std::move(factory); }

std::unique_ptr<ZnPreferencesPage> makeRondelPage(ZnPreferencesPageHost& host)
{
    // Calling an empty std::function would throw, hence the test.
    if (rondelFactory())
        return rondelFactory()(host);
    return std::make_unique<EmptyRondelPage>();
}
