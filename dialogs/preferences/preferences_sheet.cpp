/*
 * Runs the property sheet by translating its page windows and positions into page objects. The
 * constructor makes the pages, pageCount lays out their order, and each later notification goes
 * through pageOf, which matches a window to its page and initializes the page the first time.
 * Activation, leaving, OK and commands are then forwarded to that page. The single Reset button
 * belongs to the sheet and is shown or hidden as pages change.
 */
#include "dialogs/preferences/preferences_sheet.h"

#include "dialogs/image/size_units.h"
#include "dialogs/preferences/preferences_controller.h"

using namespace w32;

ZnPreferencesSheet::ZnPreferencesSheet(ZnPreferencesController& controller) : m_controller(controller)
{
    // pageCount picks these pages by index: 0 to 3 are General, Brush, Canvas and System, and 4 is
    // Factory Defaults. Changing the order here means changing it there.
    m_valuePages.push_back(makeGeneralPage(controller));
    m_valuePages.push_back(makeBrushPage(controller));
    m_valuePages.push_back(makeCanvasPage(controller));
    m_valuePages.push_back(makeSystemPage(controller));
    m_rondelPage = makeRondelPage(*this);
    m_valuePages.push_back(makeFactoryDefaultsPage(controller));
    m_controller.setRondelPage(m_rondelPage.get());
}

// The sheet owns the Rondel page, so the controller must drop its pointer before the page is
// destroyed.
ZnPreferencesSheet::~ZnPreferencesSheet() { m_controller.setRondelPage(nullptr); }

void ZnPreferencesSheet::addPage(ZnPreferencesPage* page)
{
    // Taken before the push, so it is the index the page is about to get.
    const int position = static_cast<int>(m_byPosition.size());
    m_byPosition.push_back(page);
    m_positionOfId[page->id()] = position;
    if (page->id() == m_startPageId)
        setStartPage(position);
}

int ZnPreferencesSheet::pageCount()
{
    // Starts afresh so that a repeated call does not add the pages twice. Position 0 is set first
    // and addPage replaces it when it meets the requested id: id 6 ends up at position 5, while
    // the absent id 5 matches nothing and leaves General.
    m_byPosition.clear();
    m_positionOfId.clear();
    m_shown.clear();
    setStartPage(0);
    for (int i = 0; i < 4; ++i)
        addPage(m_valuePages[static_cast<std::size_t>(i)].get());
    addPage(m_rondelPage.get());
    // The cloud page would follow here; no cloud service is offered.
    addPage(m_valuePages[4].get());
    return static_cast<int>(m_byPosition.size());
}

kyString::IString ZnPreferencesSheet::caption()
{
    if (m_caption.isEmpty())
        m_caption = image_dialog_units::localized(u"Preferences");
    return m_caption;
}

const char16_t* ZnPreferencesSheet::pageTemplate(int index)
{
    if (index < 0 || index >= static_cast<int>(m_byPosition.size()))
        return nullptr;
    return MAKEINTRESOURCEW(m_byPosition[static_cast<std::size_t>(index)]->templateId());
}

int ZnPreferencesSheet::pageIndexOf(int id) const
{
    const auto found = m_positionOfId.find(id);
    return found == m_positionOfId.end() ? -1 : found->second;
}

HWND ZnPreferencesSheet::pageWindow(int pageId) const
{
    for (const auto& [window, page] : m_shown)
        if (page->id() == pageId)
            return window;
    return nullptr;
}

// A page's window is known to the sheet only once its creation finished,
// so a page is found (and initialized) on its first activation, which
// follows its creation at once.
ZnPreferencesPage* ZnPreferencesSheet::pageOf(HWND page)
{
    const auto known = m_shown.find(page);
    if (known != m_shown.end())
        return known->second;
    // Set before the lookup because the message goes to the sheet window, and createResetButton
    // needs it too.
    m_window = GetParent(page);
    const int position = static_cast<int>(SendMessageW(m_window, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page), 0));
    if (position < 0 || position >= static_cast<int>(m_byPosition.size()))
        return nullptr;
    ZnPreferencesPage* found = m_byPosition[static_cast<std::size_t>(position)];
    // Recorded, along with the value page's own window, before init runs, so pageWindow already
    // finds this page from inside init.
    m_shown[page] = found;
    for (auto& valuePage : m_valuePages)
        if (valuePage.get() == found)
            valuePage->setWindow(page);
    found->init(page);
    createResetButton();
    return found;
}

int ZnPreferencesSheet::onInitPage(HWND) { return 1; }

void ZnPreferencesSheet::createResetButton()
{
    // Reached once for each page first shown, but the button is made only once.
    if (m_resetButton || !m_window)
        return;
    const HWND ok = GetDlgItem(m_window, IDOK);
    RECT rect{};
    GetWindowRect(ok, &rect);
    // Turns the OK button's screen rectangle into sheet coordinates, treating it as two points.
    // The Reset button takes its top and size from OK and sits near the left edge.
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&rect), 2);
    const kyString::IString label = image_dialog_units::localized(u"Reset");
    m_resetButton = CreateWindowExW(0, u"BUTTON", label.c_str(), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON,
                                    2 * GetSystemMetrics(SM_CYDLGFRAME), rect.top, rect.right - rect.left,
                                    rect.bottom - rect.top, m_window, nullptr, nullptr, nullptr);
    SendMessageW(m_resetButton, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

int ZnPreferencesSheet::onSetActive(HWND window)
{
    ZnPreferencesPage* page = pageOf(window);
    if (!page)
        return 0;
    page->activate(window);
    if (m_resetButton)
        ShowWindow(m_resetButton, page->usesResetButton() ? SW_SHOW : SW_HIDE);
    // From here on, closing the sheet makes the controller tell the Rondel page to keep or undo
    // its live edits.
    if (page->id() == kPrefPageRondel)
        m_controller.setRondelVisited();
    // Remembers the current page in the live start-page value on activation. Factory Defaults is
    // left out, so the page shown before it stays remembered.
    if (page->id() != kPrefPageFactoryDefaults)
        *m_controller.values().prefStartPage = page->id();
    return 0;
}

int ZnPreferencesSheet::onKillActive(HWND window)
{
    ZnPreferencesPage* page = pageOf(window);
    // 1 keeps the user on the page; a window that matches no page never blocks leaving.
    return page && page->killActive(window) ? 1 : 0;
}

int ZnPreferencesSheet::onApply(HWND window)
{
    if (ZnPreferencesPage* page = pageOf(window))
        page->apply(window);
    // Every page's failure has been shown; the sheet still closes.
    return static_cast<int>(PSNRET_NOERROR);
}

int ZnPreferencesSheet::onPageCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    ZnPreferencesPage* page = pageOf(window);
    if (!page)
        return 0;
    const HWND from = reinterpret_cast<HWND>(lParam);
    // The null test matters because commands from menus or accelerators carry no window, and
    // m_resetButton is also null until the button exists; two nulls would otherwise match.
    if (from && from == m_resetButton) {
        if (HIWORD(wParam) == BN_CLICKED)
            page->resetClicked(window);
        return 0;
    }
    page->command(window, LOWORD(wParam), HIWORD(wParam), from);
    return 0;
}

void ZnPreferencesSheet::refreshAfterReset(int kinds)
{
    // The Rondel page is not in m_valuePages and needs its own call.
    for (auto& page : m_valuePages)
        page->refreshAfterReset(kinds);
    m_rondelPage->refreshAfterReset(kinds);
}
