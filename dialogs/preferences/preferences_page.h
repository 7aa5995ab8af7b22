#pragma once
// ZnPreferencesPage: one page of the Preferences sheet. The sheet makes its
// pages when it is constructed, asks each for its template, and passes it
// the page window's notifications while the sheet runs. A page keeps its
// own working copies: nothing reaches the live preferences before apply.
// The Rondel page lives with the marking-menu editor; it enters the sheet
// through the factory slot below, so this library does not depend on it.

#include "platform/w32/w32.h"

#include <functional>
#include <memory>

// What a page may ask of the sheet that holds it.
class ZnPreferencesPageHost {
public:
    virtual ~ZnPreferencesPageHost() = default;
    // The sheet window while the sheet runs, else null.
    virtual w32::HWND sheetWindow() const = 0;
    // The window of the page with that id, null until it was first shown.
    virtual w32::HWND pageWindow(int pageId) const = 0;
};

class ZnPreferencesPage {
public:
    virtual ~ZnPreferencesPage() = default;

    // The fixed id (0 General ... 6 Factory Defaults) and the dialog template.
    virtual int id() const = 0;
    virtual int templateId() const = 0;

    // On the page's first display: fill lists, make child windows.
    virtual void init(w32::HWND page);
    // Each time the page becomes the current one: show the working copies.
    virtual void activate(w32::HWND page);
    // When the page is left, and on OK for the current page: read the
    // controls into the working copies. True keeps the user on the page
    // (and refuses OK).
    virtual bool killActive(w32::HWND page);
    // After OK, for every page that was shown: write the working copies
    // into the live values.
    virtual void apply(w32::HWND page);
    // WM_COMMAND of the page (and the sheet's Reset button while it shows).
    virtual void command(w32::HWND page, int control, int notification, w32::HWND from);

    // Whether the sheet's Reset button is shown while the page is current;
    // its click reaches resetClicked.
    virtual bool usesResetButton() const;
    virtual void resetClicked(w32::HWND page);

    // Around a factory reset of these kinds (bit 1 brushes, 2 colours, 4
    // Rondel, 8 settings) made while the sheet is open: beforeReset runs
    // with the other handlers, refreshAfterReset after all of them.
    virtual void beforeReset(int kinds);
    virtual void refreshAfterReset(int kinds);

    // After the sheet closed, for a page that was activated (or touched by
    // a reset): OK keeps the page's live edits, Cancel undoes them.
    virtual void changesAccepted();
    virtual void changesDiscarded();
};

// Page ids and templates of the sheet.
enum ZnPreferencesPageId {
    kPrefPageGeneral = 0,
    kPrefPageBrush = 1,
    kPrefPageCanvas = 2,
    kPrefPageSystem = 3,
    kPrefPageRondel = 4,
    kPrefPageCloud = 5,
    kPrefPageFactoryDefaults = 6,
};
constexpr int kRondelPageTemplate = 3006;

// The slot that makes the Rondel page. Until a factory is set the sheet
// shows a page of template 3006 that does nothing.
// The factory may hold what the page needs of the program (an empty one
// puts the placeholder back).
using ZnPreferencesPageFactory = std::function<std::unique_ptr<ZnPreferencesPage>(ZnPreferencesPageHost& host)>;
void setRondelPageFactory(ZnPreferencesPageFactory factory);
std::unique_ptr<ZnPreferencesPage> makeRondelPage(ZnPreferencesPageHost& host);
