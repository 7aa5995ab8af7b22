/*
 * Takes the place of the services and the Rondel page and notes what is asked of them, in call
 * order. A RecordingServices installs itself for its lifetime and has its own log and association
 * flags, which a test may set beforehand. The page is built through make, out of the test's reach,
 * so its instances share one static log.
 */
#pragma once
// Recording doubles of the program's services and of the Rondel page for
// the preferences tests.
#include "dialogs/preferences/preferences_page.h"
#include "dialogs/preferences/preferences_services.h"

#include <string>
#include <vector>

struct RecordingServices : ZnPreferencesServices {
    std::vector<std::string> calls;
    bool associated[kPrefFileTypeCount] = {};
    bool changeable[kPrefFileTypeCount] = {true, true, true, true, true};
    bool refuseWrites = false;
    std::vector<int> written;

    RecordingServices() { install(this); }
    // Installs nullptr and not the previous services, so two of these must not overlap: the end of
    // one would also remove the other.
    ~RecordingServices() override { install(nullptr); }

    void saveUserPreferences() override { calls.push_back("save"); }
    void setScrollBarsEnabled(bool on) override { calls.push_back(on ? "scroll bars on" : "scroll bars off"); }
    void applyDefaultBackground() override { calls.push_back("background"); }
    void resetMarkingMenusToDefaults() override { calls.push_back("menus to defaults"); }
    void submitNubAction(bool, bool, bool) override { calls.push_back("nub action"); }
    void afterModal() override { calls.push_back("after modal"); }
    bool isAssociated(ZnPrefFileType type) override { return associated[type]; }
    bool canChangeAssociation(ZnPrefFileType type) override { return changeable[type]; }
    bool setAssociated(ZnPrefFileType type, bool on) override
    {
        // Noted before the refusal, so written lists attempts, while associated changes just for
        // accepted writes.
        written.push_back(type);
        if (refuseWrites)
            return false;
        associated[type] = on;
        return true;
    }
};

// A Rondel page that records what the sheet and the controller ask of it.
struct RecordingRondelPage : ZnPreferencesPage {
    // Lives until the program ends; a test that compares the log has to clear it first.
    static std::vector<std::string>& calls()
    {
        static std::vector<std::string> log;
        return log;
    }
    int id() const override { return kPrefPageRondel; }
    int templateId() const override { return kRondelPageTemplate; }
    bool usesResetButton() const override { return true; }
    void activate(w32::HWND) override { calls().push_back("activate"); }
    void apply(w32::HWND) override { calls().push_back("apply"); }
    void resetClicked(w32::HWND) override { calls().push_back("reset clicked"); }
    void beforeReset(int kinds) override { calls().push_back("before reset " + std::to_string(kinds)); }
    void changesAccepted() override { calls().push_back("accepted"); }
    void changesDiscarded() override { calls().push_back("discarded"); }

    static std::unique_ptr<ZnPreferencesPage> make(ZnPreferencesPageHost&)
    {
        return std::make_unique<RecordingRondelPage>();
    }
};
