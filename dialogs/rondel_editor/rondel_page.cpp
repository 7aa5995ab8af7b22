/*
 * Ties the Rondel page's dialog controls to the page model. init fills the command list and sets
 * preview windows on the template's controls. A press in a preview changes the model, and the
 * preview then calls back into this page to redraw another preview or select a list row. List
 * choices travel the other way, from command into the model and then to the menu preview. Controls
 * absent from the template are skipped, so the handlers test for them before use.
 */
#include "dialogs/rondel_editor/rondel_page.h"

#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/dispatch/rondel_mm_io.h"
#include "marking_menus/menus/item_catalogue.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace w32;

namespace {

constexpr int kRondelPreviewWidth = 240, kRondelPreviewHeight = 200;
constexpr int kImageButtonSide = 48;
// Reset kinds that touch the Rondel page.
constexpr int kResetBrushes = 1, kResetRondel = 4;

std::unique_ptr<ZnPreferencesPage> makePage(ZnPreferencesPageHost&)
{
    return std::make_unique<ZnRondelPage>(ZnMM::instance());
}

// Windows made over the page go with it; their objects leave the window
// map first (unless a later window took the handle over).
template <class Window>
void forget(std::unique_ptr<Window>& window)
{
    if (window && window->handle() && ZnWin32Window::fromHandle(window->handle()) == window.get())
        ZnWin32Window::forgetHandle(window->handle());
    window.reset();
}

}  // namespace

void installRondelPage() { setRondelPageFactory(&makePage); }

// One function object shared by all pages, created on first use and empty until someone assigns
// it; callers test it before calling.
std::function<void()>& ZnRondelPage::refreshCanvasRondel()
{
    static std::function<void()> refresh;
    return refresh;
}

ZnRondelPage::ZnRondelPage(ZnMM* tool) : m_tool(tool), m_editor(std::make_unique<ZnRondelEditorController>(tool)) {}

// The previews hold references to this page and its editor, so they are closed here while both
// still exist.
ZnRondelPage::~ZnRondelPage()
{
    forget(m_rondelPreview);
    forget(m_menuPreview);
    for (auto& button : m_imageButtons)
        forget(button);
}

void ZnRondelPage::init(HWND page)
{
    m_list = GetDlgItem(page, kCommandList);
    // Filled before the menu preview is made, because that preview's first refresh selects the
    // current item's command in this list.
    if (m_list)
        fillCommandList();
    if (HWND item = GetDlgItem(page, kRondelPreviewItem); item && !m_rondelPreview)
        m_rondelPreview = ZnWin32RondelDibImage::createRondelDibImage(0, 0, kRondelPreviewWidth, kRondelPreviewHeight,
                                                                      item, *this, *m_editor);
    if (GetDlgItem(page, kMenuPreviewItem) && !m_menuPreview) {
        m_menuPreview = std::make_unique<ZnWin32MarkMenuImage>(*m_editor, *this);
        if (m_menuPreview->attachToDialogItem(page, kMenuPreviewItem))
            m_menuPreview->refresh();
        else
            m_menuPreview.reset();
    }
    for (size_t i = 0; i < kImageItems.size(); ++i) {
        HWND item = GetDlgItem(page, kImageItems[i]);
        // The position in kImageItems becomes the image index that a press on the button assigns.
        if (item && !m_imageButtons[i])
            m_imageButtons[i] = ZnWin32CommandDibImage::createCommandDibImage(0, 0, kImageButtonSide, kImageButtonSide,
                                                                              int(i), item, *this, *m_editor);
    }
}

void ZnRondelPage::fillCommandList()
{
    if (!m_list)
        return;
    SendMessageW(m_list, LB_RESETCONTENT, 0, 0);
    const ZnRondelCommandMap& list = m_editor->commandList();
    std::vector<std::pair<int, int>> rows;  // row, command
    for (const auto& [id, entry] : list)
        rows.emplace_back(entry.row, id);
    // Pairs compare by row first and by command id when rows are equal.
    std::sort(rows.begin(), rows.end());
    for (const auto& [row, id] : rows) {
        // The index returned by the list box is used instead of a counter, since a sorting list
        // box may insert elsewhere. Negative results are errors, and such a row gets no id.
        const LRESULT index = SendMessageW(m_list, LB_ADDSTRING, 0, LPARAM(list.at(id).label.c_str()));
        if (index >= 0)
            SendMessageW(m_list, LB_SETITEMDATA, WPARAM(index), LPARAM(id));
    }
}

// Stops at the first row carrying the id; when there is none the selection stays as it was.
void ZnRondelPage::selectCommandInList(int commandId)
{
    if (!m_list)
        return;
    const LRESULT count = SendMessageW(m_list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (int(SendMessageW(m_list, LB_GETITEMDATA, WPARAM(i), 0)) != commandId)
            continue;
        // LB_SETCURSEL sends no selection notification, so this does not come back through command
        // as a new assignment.
        if (SendMessageW(m_list, LB_GETCURSEL, 0, 0) != i)
            SendMessageW(m_list, LB_SETCURSEL, WPARAM(i), 0);
        return;
    }
}

void ZnRondelPage::command(HWND, int control, int, HWND)
{
    if (control != kCommandList || !m_list)
        return;
    // LB_ERR, which is -1, means that no row is selected.
    const LRESULT selected = SendMessageW(m_list, LB_GETCURSEL, 0, 0);
    if (selected < 0)
        return;
    const int id = int(SendMessageW(m_list, LB_GETITEMDATA, WPARAM(selected), 0));
    // Headers are not commands.
    if (!isAssignableCommand(id))
        return;
    m_editor->assignCommandToCurrentItem(id);
    refreshMarkMenuImage();
}

void ZnRondelPage::resetClicked(HWND)
{
    m_editor->resetToFactoryDefaults();
    refreshRondelImage();
    refreshMarkMenuImage();
}

void ZnRondelPage::refreshMarkMenuImage()
{
    if (m_menuPreview)
        m_menuPreview->refresh();
}

void ZnRondelPage::refreshRondelImage()
{
    if (m_rondelPreview)
        redrawNow(m_rondelPreview->handle());
}

void ZnRondelPage::apply(HWND) { m_editor->applyButtonImages(); }

void ZnRondelPage::beforeReset(int kinds)
{
    // The kinds are bits: 1 alone leaves the model untouched here, yet refreshAfterReset still
    // refills the list, whose brush rows may differ. A value of 2 does nothing in either method.
    if (kinds & kResetRondel)
        m_editor->resetToFactoryDefaults();
}

void ZnRondelPage::refreshAfterReset(int kinds)
{
    if (!(kinds & (kResetBrushes | kResetRondel)))
        return;
    fillCommandList();
    if (refreshCanvasRondel())
        refreshCanvasRondel()();
    refreshRondelImage();
    refreshMarkMenuImage();
}

// The order matters: the pictures must be in the definitions before the canvas Rondel refreshes
// from them, and the live menus must be stored there before the menu file is written.
void ZnRondelPage::changesAccepted()
{
    m_editor->applyButtonImages();
    if (refreshCanvasRondel())
        refreshCanvasRondel()();
    if (m_tool)
        m_tool->saveMenusToDefinitions();
    saveRondelMenus();
}

void ZnRondelPage::changesDiscarded()
{
    // The commands chosen on the page went into the live menus only.
    if (m_tool)
        m_tool->rebuildMenus(false);
}
