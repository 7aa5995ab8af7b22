/*
 * Builds the gallery pane and runs it for opening or saving a work. The layout tree is built once
 * in beforeCreate; onShown prepares it for a run and starts loading, and onHiding stops loading
 * and empties it. Provider threads do no more than append to m_changeQueue, and the timer turns
 * queued changes into one rebuild of the list. Mouse, edit box and format events settle m_path and
 * the buttons, then onOK or a button ends the modal run through the controller. m_selection points
 * at an item of the list, so it is dropped before the list is rebuilt.
 */
#include "gallery/browser/gallery_window.h"

#include "gallery/browser/gallery_window_controller.h"
#include "gallery/browser/works_layouts.h"
#include "panes/framework/pan_layout_items.h"
#include "panes/framework/pane_colors.h"
#include "panes/framework/pane_drop_list.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_image.h"
#include "panes/framework/pane_item_reps.h"
#include "panes/framework/pane_manager.h"
#include "panes/framework/pane_scroll_bar.h"
#include "panes/framework/pane_scrolled_layouts.h"
#include "services/resources/resource_manager.h"
#include "ui/events.h"
#include "ui/factory.h"
#include "ui/native_control.h"
#include "ui/timer.h"

#include <algorithm>
#include <cmath>

namespace {

const char16_t* const kFont = u"Microsoft Sans Serif";
// The list index of the default format, shared by the whole process. It is -1 until the format
// list is built, and stays so when there are no formats; onFormatSelected ignores -1.
int defaultFormat = -1;

kyString::IString localized(const char16_t* english)
{
    kyResourceManager* resources = kyResourceManager::instance();
    // Without a resource manager the English text itself is shown.
    return resources ? resources->localizedString(english) : kyString::IString(english);
}

kyUI::WindowLayout* layout(const char* name, int kind, int w, int h, int x, int y)
{
    auto* made = new kyUI::WindowLayout(name, kind);
    made->setSize(w, h);
    made->setPosition(x, y);
    return made;
}

// A representation with one picture per state (natural size unless stretched).
ZnPaneGenericItemRep* pictures(const char* name, const char16_t* normal, const char16_t* over, const char16_t* press,
                               const char16_t* disabled, bool stretched = false)
{
    auto* rep = new ZnPaneGenericItemRep(name);
    // The mouse handlers set state 0 for normal, 1 for the pointer over the item and 2 for
    // pressed, which pick among these pictures.
    rep->setImageNames(normal, over, press, disabled);
    if (stretched)
        rep->setFillMode(kyUI::GenericLayoutItemRep::Stretched);
    return rep;
}

ZnPaneGenericItemRep* picture(const char* name, const char16_t* image, bool stretched = false)
{
    return pictures(name, image, image, image, image, stretched);
}

ZnPanTextItem* text(const char* name, int w, int h, int x, int y, const char16_t* english, float size, int alignment)
{
    auto* item = new ZnPanTextItem(name);
    item->setSize(w, h);
    item->setPosition(x, y);
    // Labels lie on top of buttons, so they must not take the pointer: mouseReleased compares the
    // hovered item with the button itself.
    item->setHitTestable(false);
    item->setText(localized(english), size, kFont, sharedPaneColor(89, 89, 89, 255), alignment, true, false, false,
                  false, 0.0f);
    return item;
}

// One of the four shadow borders, with its "<name>Rep" picture.
void shadow(kyUI::WindowLayout* parent, bool prepend, const std::string& name, int w, int h, int x, int y,
            const char16_t* image)
{
    kyUI::WindowLayout* made = layout(name.c_str(), 0, w, h, x, y);
    made->setRep(picture((name + "Rep").c_str(), image));
    if (prepend)
        parent->prependItem(made);
    else
        parent->appendItem(made);
}

kyUI::WindowLayout* button(kyUI::WindowLayout* parent, const char* name, int w, int h, int x, int y,
                           ZnPaneGenericItemRep* rep)
{
    kyUI::WindowLayout* made = layout(name, 0, w, h, x, y);
    made->setRep(rep);
    made->setHitTestable(true);
    parent->appendItem(made);
    return made;
}

// True when item is tree itself or lies anywhere below it. It searches the whole subtree, so its
// cost grows with the number of works in the list.
bool holds(kyUI::WindowLayoutItem* tree, kyUI::WindowLayoutItem* item)
{
    if (tree == item)
        return true;
    if (!tree || !tree->isLayout())
        return false;
    for (kyUI::WindowLayoutItem* child : static_cast<kyUI::WindowLayout*>(tree)->children())
        if (holds(child, item))
            return true;
    return false;
}

}  // namespace

ZnGalleryWindow::ZnGalleryWindow() : m_scrolledLayouts(new ZnPaneScrolledLayoutManager), m_timer(new kyUI::Timer(0.1))
{
    // The timer repeats but does not run yet: onShown starts it and onHiding stops it.
    m_timer->setRepeating(true);
    m_timer->timeoutSignal.connect(kyRTB::bind(this, &ZnGalleryWindow::onTimer), m_tracking);
}

// Stopped first, so no tick reaches onTimer while the members are going away.
ZnGalleryWindow::~ZnGalleryWindow() { m_timer->stop(); }

ZnGalleryWindow* ZnGalleryWindow::instance()
{
    return ZnPaneMgr::instance().paneIn<ZnGalleryWindow>(ZnPaneMgr::GalleryWindowSlot);
}

int ZnGalleryWindow::defaultFormatIndex() { return defaultFormat; }

ZnGalleryWindowController* ZnGalleryWindow::galleryController()
{
    return ZnGalleryWindowController::galleryControllerOf(this);
}

void ZnGalleryWindow::setMode(int mode)
{
    // May be called before the tree exists: the mode is then just kept, and beforeCreate applies
    // it after building.
    m_mode = mode;
    applyMode();
}

// Called on the providers' threads, so it must touch nothing but the queue, which has its own
// lock. Layouts are changed later, by onTimer.
void ZnGalleryWindow::itemChanged(const kyString::IString& name, int kind) { m_changeQueue.append(name, kind); }

void ZnGalleryWindow::beforeCreate()
{
    ZnPane::beforeCreate();
    // Only the pane's own items are drawn: it draws its shadow borders.
    setBackgroundColor(nullptr);
    setRootColor(nullptr);
    buildLayout();
    rootLayout()->doLayout();
    setCornerRadii(0, 0, 0, 0);
    // Comes after buildLayout, because applyMode does nothing until the OK text exists.
    applyMode();
}

void ZnGalleryWindow::afterCreate(kyUI::Window* window)
{
    ZnPane::afterCreate(window);
    if (m_editBox)
        m_editBox->setFocus(true);
    updateEditBox();
}

// Reads no stored frame: it centres the pane over the main window. A main window at x = 100 that
// is 200 wider than the pane puts the pane at x = 200. Without a main window it returns false and
// leaves frame alone.
bool ZnGalleryWindow::savedFrame(kyUI::Rectangle& frame)
{
    kyUI::Factory* factory = kyUI::Factory::instance();
    kyUI::Window* main = factory ? factory->mainWindow() : nullptr;
    if (!main)
        return false;
    const kyUI::Rectangle f = main->frame();
    frame =
        kyUI::Rectangle(int(f.width() - kWidth) / 2 + f.x(), int(f.height() - kHeight) / 2 + f.y(), kWidth, kHeight);
    return true;
}

// Heights count from the bottom, so the top shadow is at y = 605 and the bottom one at 0. The
// parts must add up: 15 + 790 + 15 = 820 across and 15 + 590 + 15 = 620 up. A change to one shadow
// moves its neighbours and the edit box's frame.
void ZnGalleryWindow::buildFrame()
{
    m_root = layout("MyRoot", 0, kWidth, kHeight, 0, 0);
    rootLayout()->appendItem(m_root);
    shadow(m_root, false, "LeftShadow", 15, 620, 0, 0, u"gallery_border_left.png");
    m_middleArea = layout("MiddleRootArea", 1, 790, 620, 15, 0);
    m_root->appendItem(m_middleArea);
    shadow(m_root, false, "RightShadow", 15, 620, 805, 0, u"gallery_border_right.png");

    shadow(m_middleArea, true, "TopShadow", 790, 15, 0, 605, u"gallery_border_top.png");
    m_background = layout("Background", 1, 790, 590, 0, 15);
    m_middleArea->prependItem(m_background);
    shadow(m_middleArea, true, "BottomShadow", 790, 15, 0, 0, u"gallery_border_bottom.png");
}

void ZnGalleryWindow::buildLayout()
{
    // Must come first: it makes m_background, which holds everything below. Inside its height of
    // 590 the title starts at 570, the info bar at 514 and the list at 85, above the operation
    // panel. That leaves 514 - 85 = 429 for the list.
    buildFrame();
    m_title = layout("GalleryWindow.Title", 0, 790, 20, 0, 570);
    m_title->setRep(picture("TitleRep", u"gallery_title_bg.png", true));
    m_title->setHitTestable(true);
    m_background->prependItem(m_title);
    m_title->appendItem(text("TitleText", 750, 20, 20, 0, u"Quillmarch Gallery (Nimbex)", 10, 1));
    closeButton()->setPosition(770, 3);
    m_title->appendItem(closeButton());

    m_infoBar = new ZnWorksItemInfoLayout("WorksInfo");
    m_infoBar->setSize(790, 56);
    m_infoBar->setPosition(0, 514);
    m_infoBar->setRep(picture("WorksInfoRep", u"gallery_info_top_bg.png"));
    m_background->prependItem(m_infoBar);

    m_worksContainer = layout("WorksContainer", 0, 790, kListHeight, 0, 85);
    auto* containerRep = new kyUI::GenericLayoutItemRep("WorksContainerRep");
    kyUI::Color* grey = sharedPaneColor(246, 246, 246, 255);
    containerRep->setStateColors(grey, grey, grey, grey);
    m_worksContainer->setRep(containerRep);
    m_background->prependItem(m_worksContainer);
    ZnGalleryWindowController* controller = galleryController();
    // Without a controller the list starts empty. Otherwise the works are read here, which is why
    // the first onShown does not reload them.
    const std::vector<kyString::IString> works = controller ? controller->items() : std::vector<kyString::IString>();
    m_lineGroup = new ZnWorksLineGroupLayout("WorksLineGroup", works, kListHeight);
    m_lineGroup->setPosition(0, 0);
    m_worksContainer->appendItem(m_lineGroup);
    m_scrollBar = new ZnPaneScrollBar(this, "ScrollBar", 1);
    m_scrollBar->setPosition(ZnWorksLineGroupLayout::lineWidth() + 5, 0);
    m_worksContainer->appendItem(m_scrollBar);
    // All five ways of moving the bar end in onScroll, which gets the new position as a fraction.
    for (kyRTB::Signal* moved : {&m_scrollBar->lineForward, &m_scrollBar->lineBackward, &m_scrollBar->pageForward,
                                 &m_scrollBar->pageBackward, &m_scrollBar->dragged})
        moved->connect(kyRTB::bind(this, &ZnGalleryWindow::onScroll), m_tracking);
    resetScrollBar();
    // The view is a rectangle in the content's own units, with y counting up from the bottom.
    // Starting at content height less list height therefore shows the top of the list.
    m_scrolledLayouts->addLayout(
        m_lineGroup, ZnWorksLineGroupLayout::lineWidth(), contentHeight(),
        kyUI::Rectangle(0, contentHeight() - kListHeight, ZnWorksLineGroupLayout::lineWidth(), kListHeight));

    m_operationPanel = layout("OperationPanel", 0, 790, 85, 0, 0);
    m_operationPanel->setRep(picture("OperationPanelRep", u"gallery_bottom_bg.png", true));
    m_background->prependItem(m_operationPanel);
    m_goToLocalButton =
        button(m_operationPanel, "GoToLocalBrowser", 150, 32, 20, 20,
               pictures("GoToLocalBrowserRep", u"gallery_go2browser_normal.png", u"gallery_go2browser_over.png",
                        u"gallery_go2browser_press.png", u"gallery_go2browser_normal.png"));
    m_goToLocalButton->appendItem(text("GoToLocalText", 150, 32, 0, 0, u"Go to Local Browser", 9, 1));
    m_openOrSave = layout("OpenOrSave", 0, 350, 73, 190, 0);
    m_operationPanel->appendItem(m_openOrSave);
    m_openOperation = layout("OpenOperation", 0, 350, 73, 0, 0);
    // Both operations start hidden; applyMode shows the one that belongs to the mode.
    m_openOperation->setVisible(false);
    m_openOrSave->appendItem(m_openOperation);
    m_saveOperation = layout("SaveOperation", 1, 350, 73, 0, 0);
    m_saveOperation->setVisible(false);
    m_openOrSave->appendItem(m_saveOperation);
    buildSaveOperation();

    m_cancelButton = button(m_operationPanel, "CancelButton", 95, 32, 560, 20,
                            pictures("CancelRep", u"gallery_cancel_normal.png", u"gallery_cancel_over.png",
                                     u"gallery_cancel_press.png", u"gallery_cancel_normal.png"));
    m_cancelButton->appendItem(text("CancelText", 95, 32, 0, 0, u"Cancel", 9, 1));
    m_okButton = button(m_operationPanel, "OKButton", 95, 32, 675, 20,
                        pictures("OKRep", u"gallery_ok_normal.png", u"gallery_ok_over.png", u"gallery_ok_press.png",
                                 u"gallery_ok_disabled.png"));
    // This pointer also tells applyMode that the tree is built, so the layouts applyMode uses must
    // exist before it is set.
    m_okText = text("OKText", 95, 32, 0, 0, m_mode == SaveMode ? u"Save" : u"Open", 9, 1);
    m_okButton->appendItem(m_okText);
}

void ZnGalleryWindow::buildSaveOperation()
{
    // The delete button is built here but belongs to the open operation, so it shows when a work
    // is being opened, not when one is being saved.
    m_deleteButton = new kyUI::WindowLayoutItem("DeleteButton");
    m_deleteButton->setSize(29, 29);
    m_deleteButton->setPosition(15, 22);
    m_deleteButton->setRep(pictures("DeleteRep", u"gallery_delete_normal.png", u"gallery_delete_over.png",
                                    u"gallery_delete_press.png", u"gallery_delete_disabled.png"));
    m_openOperation->appendItem(m_deleteButton);

    kyUI::WindowLayout* topLine = layout("TopLineOfSave", 0, 350, 36, 0, 36);
    m_saveOperation->prependItem(topLine);
    topLine->appendItem(text("SaveAsText", 95, 21, 0, 7, u"Save As:", 9, 0));
    kyUI::WindowLayout* editorContainer = layout("EditorContainerLayout", 0, 255, 25, 95, 7);
    editorContainer->setRep(picture("EditorContainerRep", u"gallery_inputbox.png"));
    topLine->appendItem(editorContainer);
    m_editorLayout = layout("EditorLayout", 0, 239, 15, 8, 5);
    editorContainer->appendItem(m_editorLayout);

    kyUI::WindowLayout* bottomLine = layout("BottomLineOfSave", 0, 350, 36, 0, 0);
    m_saveOperation->prependItem(bottomLine);
    bottomLine->appendItem(text("FileFormatText", 95, 21, 0, 14, u"File Format:", 8, 0));
    kyUI::WindowLayout* formatHolder = layout("FileFormat", 0, 128, 21, 95, 14);
    bottomLine->appendItem(formatHolder);
    buildFormatList(formatHolder);
    m_optionsButton = button(bottomLine, "OptionsButton", 93, 21, 257, 14,
                             pictures("OptionsRep", u"gallery_option_normal.png", u"gallery_option_over.png",
                                      u"gallery_option_press.png", u"gallery_option_normal.png"));
    m_optionsText = text("OptionsText", 93, 21, 0, 0, u"Options...", 8, 1);
    m_optionsButton->appendItem(m_optionsText);

    m_editBox = new kyUI::EditBox("Editor", this);
    m_editBox->setTextColor(sharedPaneColor(89, 89, 89, 255));
    m_editBox->setBackgroundColor(sharedPaneColor(255, 255, 255, 255));
    m_editBox->setBorderColor(sharedPaneColor(255, 255, 255, 0));
    m_editBox->setFontName(kFont);
    m_editBox->setFontSize(15);
    // The edit box lies on "EditorLayout": 95 + 8 and 7 + 5 into the save
    // operation, which starts at (15 + 190, 15 + 36) in the window.
    m_editBox->setFrame(kyUI::Rectangle(15 + 190 + 95 + 8, 15 + 36 + 7 + 5, 239, 15));
    m_editBox->textChanged.connect(kyRTB::bind(this, &ZnGalleryWindow::onEditTextChanged), m_tracking);
}

// Needs the controller for the formats; without one the list stays empty and the default index is
// -1.
void ZnGalleryWindow::buildFormatList(kyUI::WindowLayout* holder)
{
    m_formatList = new ZnPaneDropList("dropList", this);
    m_formatList->setInnerWidth(111);
    m_formatList->setInnerHeight(19);
    m_formatList->setBorderWidth(1);
    m_formatList->setTextX(5);
    m_formatList->setTextY(0);
    m_formatList->setFontSize(8);
    m_formatList->setFontFamily(kFont);
    m_formatList->setTextColor(sharedPaneColor(89, 89, 89, 255));
    m_formatList->setRep(pictures("FileFormatRep", u"gallery_format_normal.png", u"gallery_format_over.png",
                                  u"gallery_format_press.png", u"gallery_format_normal.png"));
    m_formatList->build();
    m_formatList->setSize(128, 21);
    m_formatList->setPosition(0, 0);
    m_formatList->setMenuWidth(148);
    m_formatList->setMenuMargin(1);
    m_formatList->setMenuTextItemHeight(20);
    m_formatList->setMenuFontSize(8);
    m_formatList->setMenuFontFamily(kFont);
    m_formatList->setMenuTextColor(sharedPaneColor(89, 89, 89, 255));
    holder->appendItem(m_formatList);

    ZnGalleryWindowController* controller = galleryController();
    const std::vector<kyString::IString> keys =
        controller ? controller->formatKeys() : std::vector<kyString::IString>();
    const ZnGalleryFormatTable table = controller ? controller->formats() : ZnGalleryFormatTable();
    // Listed in reverse, so the default (the last entry) is the drive's first.
    defaultFormat = int(keys.size()) - 1;
    // Maps a list index back to its format key. With the keys A, B, C the list shows C, B, A, the
    // map holds 0 for C, 1 for B and 2 for A, and the default index 2 means A.
    m_formatIndexMap.clear();
    int counter = 0;
    for (int i = int(keys.size()) - 1; i >= 0; --i) {
        m_formatIndexMap[counter++] = keys[i];
        const auto found = table.find(keys[i]);
        // A key that the format table lacks is shown by the key itself.
        m_formatList->addItem(found == table.end() ? keys[i] : found->second.displayName);
    }
    m_formatList->selectionChanged.connect(kyRTB::bind(this, &ZnGalleryWindow::onFormatSelected), m_tracking);
}

void ZnGalleryWindow::applyMode()
{
    // Nothing to do until the tree is built.
    if (!m_okText)
        return;
    m_saveOperation->setVisible(m_mode == SaveMode);
    m_openOperation->setVisible(m_mode != SaveMode);
    m_okText->setText(localized(m_mode == SaveMode ? u"Save" : u"Open"), 9, kFont, sharedPaneColor(255, 255, 255, 255),
                      1);
}

void ZnGalleryWindow::updateEditBox()
{
    if (!m_editBox)
        return;
    const bool visible = m_mode == SaveMode;
    // When opening, the box gives up the focus before it is hidden. When saving, the focus is
    // asked for again after the box is visible.
    m_editBox->setFocus(visible);
    m_editBox->setVisible(visible);
    if (visible)
        m_editBox->setFocus(true);
}

// Accepts null and a pane without a live window, so callers can change items at any stage and need
// no check of their own.
void ZnGalleryWindow::redraw(kyUI::WindowLayoutItem* item)
{
    if (item && hasLiveWindow())
        invalidateItem(item, false, false);
}

void ZnGalleryWindow::setItemEnabled(kyUI::WindowLayoutItem* item, bool enabled, bool redrawNow)
{
    if (!item)
        return;
    // An item is disabled in two ways at once: the pointer no longer hits it, and it takes its
    // disabled picture. Both must change together, because mouseReleased does not ask whether a
    // button is enabled.
    item->setHitTestable(enabled);
    kyUI::WindowLayoutItemRep* rep = item->rep();
    const int state = enabled ? kyUI::WindowLayoutItemRep::Normal : kyUI::WindowLayoutItemRep::Disabled;
    if (rep && rep->state() != state)
        rep->setState(state);
    // A caller that redraws more afterwards passes false, as refresh does: onTimer then
    // invalidates the whole window.
    if (redrawNow)
        redraw(item);
}

void ZnGalleryWindow::setOKEnabled(bool enabled, bool redrawNow)
{
    // The label is a separate item that the button's disabled picture does not change, so its
    // colour is set here. Its word is worked out again from the mode.
    if (m_okText)
        m_okText->setText(localized(m_mode == SaveMode ? u"Save" : u"Open"), 9, kFont,
                          enabled ? sharedPaneColor(255, 255, 255, 255) : sharedPaneColor(210, 230, 249, 255), 1);
    setItemEnabled(m_okButton, enabled, redrawNow);
}

void ZnGalleryWindow::setDeleteEnabled(bool enabled, bool redrawNow)
{
    setItemEnabled(m_deleteButton, enabled, redrawNow);
}

void ZnGalleryWindow::setOptionsEnabled(bool enabled, bool redrawNow)
{
    if (m_optionsText)
        m_optionsText->setText(localized(u"Options..."), 8, kFont,
                               enabled ? sharedPaneColor(89, 89, 89, 255) : sharedPaneColor(163, 163, 163, 255), 1);
    setItemEnabled(m_optionsButton, enabled, redrawNow);
}

void ZnGalleryWindow::onShown()
{
    // Dropped before reloadItems, which replaces the items it could point at.
    m_selection = nullptr;
    m_path = kyString::IString();
    // The first run uses the list that buildLayout has just read; later runs need a reload because
    // resetOnHide emptied it.
    if (m_firstShow)
        m_firstShow = false;
    else
        reloadItems();
    if (m_okButton) {
        m_okButton->setVisible(true);
        redraw(m_okButton);
    }
    ZnGalleryWindowController* controller = galleryController();
    if (m_mode == SaveMode) {
        const kyString::IString name = controller ? controller->defaultName() : kyString::IString();
        // Saving starts with the controller's default name and its path, so OK can be enabled
        // before the user types anything.
        m_path = controller ? controller->pathFor(name) : kyString::IString();
        setOKEnabled(true, true);
        if (m_editBox)
            m_editBox->setText(name);
        if (m_formatList) {
            m_formatList->setSelectedId(defaultFormat);
            m_formatList->showSelection(defaultFormat);
            // Called directly so that the name's format and the options button follow the default.
            // A repeated call with the same key does not touch the name.
            onFormatSelected(m_formatList->selectedId());
        }
    } else {
        setDeleteEnabled(false, true);
        setOKEnabled(false, true);
    }
    updateEditBox();
    // Emptied before loading starts: clearing it afterwards could lose changes reported by the new
    // loader.
    m_changeQueue.clear();
    if (controller)
        controller->startLoading();
    m_timer->start();
}

void ZnGalleryWindow::onHiding()
{
    // The timer goes first, so no tick rebuilds the list while loading stops and the list is
    // emptied.
    m_timer->stop();
    if (ZnGalleryWindowController* controller = galleryController())
        controller->stopLoading();
    resetOnHide();
}

// Returns the tree to a neutral state for the next run. The tree itself is kept, since
// beforeCreate builds it just once per creation and onShown counts on its items being there.
void ZnGalleryWindow::resetOnHide()
{
    if (m_infoBar) {
        m_infoBar->clear();
        redraw(m_infoBar);
    }
    setOKEnabled(false, true);
    if (m_okButton)
        m_okButton->setVisible(false);
    if (m_openOperation) {
        m_openOperation->setVisible(false);
        m_saveOperation->setVisible(false);
        redraw(m_openOrSave);
    }
    if (m_editBox) {
        m_editBox->setFocus(false);
        m_editBox->setVisible(false);
    }
    if (m_mode == SaveMode && m_formatList) {
        m_formatList->setSelectedId(defaultFormat);
        m_formatList->showSelection(defaultFormat);
        setOptionsEnabled(false, true);
    }
    if (m_lineGroup) {
        m_lineGroup->clear();
        // The scroll manager was given the content height when the list was added. The list is now
        // empty, so it is removed and added again with the new height, and the bar goes back to
        // the top.
        m_scrolledLayouts->removeLayout(m_lineGroup);
        m_scrolledLayouts->addLayout(
            m_lineGroup, ZnWorksLineGroupLayout::lineWidth(), contentHeight(),
            kyUI::Rectangle(0, contentHeight() - kListHeight, ZnWorksLineGroupLayout::lineWidth(), kListHeight));
        resetScrollBar();
    }
    kyUI::WindowLayoutItem* hovered = hoverItem();
    // The item under the pointer would otherwise still look highlighted or pressed at the next
    // show.
    if (hovered && hovered->rep() && hovered->rep()->state() != 0) {
        hovered->rep()->setState(0);
        redraw(hovered);
    }
    redraw(m_worksContainer);
    // The mode's operation is shown again by the next run's setMode.
}

// Before the list exists it counts as exactly one view high, which leaves nothing to scroll.
int ZnGalleryWindow::contentHeight() const { return m_lineGroup ? m_lineGroup->height() : kListHeight; }

bool ZnGalleryWindow::viewport(kyUI::Rectangle& rect) const
{
    return m_lineGroup && m_scrolledLayouts->viewRect(m_lineGroup, rect);
}

void ZnGalleryWindow::resetScrollBar()
{
    if (!m_scrollBar)
        return;
    m_scrollBar->setLength(kListHeight);
    m_scrollBar->setContentLength(contentHeight());
    // Fraction 0 is the top of the list and 1 the bottom.
    m_scrollBar->setPositionFraction(0);
}

void ZnGalleryWindow::syncScrollBar()
{
    kyUI::Rectangle view;
    if (!m_scrollBar || !viewport(view))
        return;
    const double H = contentHeight();
    // The reverse of onScroll. With content 1000 high and a view of 400 at y = 450, the distance
    // from the top is 1000 - 450 - 400 = 150 out of 600, so the fraction is 0.25. When content and
    // view are equally high both numbers would be 0, and that division is avoided.
    const double fraction = view.height() == H ? 0.0 : (H - view.y() - view.height()) / (H - view.height());
    m_scrollBar->setLength(kListHeight);
    m_scrollBar->setContentLength(int(H));
    m_scrollBar->setPositionFraction(fraction);
}

void ZnGalleryWindow::onScroll(kyUI::ScrollBar*, double fraction)
{
    kyUI::Rectangle view;
    if (!viewport(view))
        return;
    const double H = contentHeight();
    const double h = view.height();
    // Turns the fraction into a y that counts from the bottom. With content 1000 and view 400,
    // fraction 0 gives y = 600, 0.25 gives 450 and 1 gives 0.
    m_scrolledLayouts->scrollView(m_lineGroup,
                                  kyUI::Rectangle(0, H - (h + (H - h) * fraction), view.width(), view.height()));
    redraw(m_worksContainer);
    redraw(m_infoBar);
}

// Reads the works again and returns to the top of the list. For a change during a run use
// refreshItems, which keeps the scroll position.
void ZnGalleryWindow::reloadItems()
{
    ZnGalleryWindowController* controller = galleryController();
    if (!m_lineGroup || !controller)
        return;
    m_lineGroup->setItems(controller->items());
    const int H = contentHeight();
    m_scrolledLayouts->removeLayout(m_lineGroup);
    m_scrolledLayouts->addLayout(m_lineGroup, ZnWorksLineGroupLayout::lineWidth(), H,
                                 kyUI::Rectangle(0, H - kListHeight, ZnWorksLineGroupLayout::lineWidth(), kListHeight));
    resetScrollBar();
}

void ZnGalleryWindow::refreshItems()
{
    ZnGalleryWindowController* controller = galleryController();
    if (!controller)
        return;
    // Taken before the list is emptied: the shift of the view below needs the old height.
    const int before = contentHeight();
    m_lineGroup->clear();
    m_lineGroup->setItems(controller->items());
    // Preset to the top of the old list and then overwritten with the current view, which must be
    // read before the layout is removed.
    kyUI::Rectangle view(0, before - kListHeight, ZnWorksLineGroupLayout::lineWidth(), kListHeight);
    viewport(view);
    const int after = contentHeight();
    m_scrolledLayouts->removeLayout(m_lineGroup);
    // The same distance from the top of the list as before.
    m_scrolledLayouts->addLayout(
        m_lineGroup, ZnWorksLineGroupLayout::lineWidth(), after,
        kyUI::Rectangle(view.x(), std::max(0.0, after - before + view.y()), view.width(), view.height()));
    syncScrollBar();
}

// Rebuilds the list and finds the selection again by path. It does not redraw the list; the caller
// has to lay out and invalidate the window, as onTimer does.
void ZnGalleryWindow::refresh()
{
    if (!m_lineGroup)
        return;
    // The path outlives the item. The selection and the hovered item are pointers into the old
    // list and are let go before refreshItems replaces it.
    const kyString::IString selected = m_selection ? m_selection->path() : kyString::IString();
    m_selection = nullptr;
    clearHoverItem();
    m_infoBar->clear();
    redraw(m_infoBar);
    // Opening needs a selected work, so both buttons go off until one is found again. When saving,
    // the typed name still counts and OK is left alone.
    if (m_mode == OpenMode) {
        setDeleteEnabled(false, false);
        setOKEnabled(false, false);
    }
    // Taken first: a change that arrives during the reload waits for the
    // next tick.
    m_changeQueue.clear();
    refreshItems();
    if (!selected.empty())
        if (ZnWorksItemLayout* again = m_lineGroup->findItem(selected)) {
            // If the work is gone, nothing is selected. Otherwise selectItem restores the info bar
            // and the buttons, and the selected state is set separately because selectItem does
            // not set it.
            selectItem(again);
            again->setState(2);
        }
}

void ZnGalleryWindow::onTimer(kyUI::Timer*)
{
    // Neither names nor kinds are looked at: ten changes between two ticks cost one refresh, and a
    // tick without changes costs just this check.
    if (m_changeQueue.empty())
        return;
    refresh();
    rootLayout()->doLayout();
    if (hasLiveWindow())
        invalidate(false, nullptr);
}

void ZnGalleryWindow::selectItem(ZnWorksItemLayout* item)
{
    // Choosing the selected work again changes nothing, so a name typed since then stays in the
    // edit box.
    if (item == m_selection)
        return;
    if (m_selection) {
        // Sets the old item back to normal, as itemLeft skips the selected item. The new item's
        // state is the caller's job.
        m_selection->setState(0);
        redraw(m_selection);
    }
    m_selection = item;
    m_path = item ? item->path() : kyString::IString();
    ZnGalleryWindowController* controller = galleryController();
    // When saving, choosing a work offers its file name as the name to save under.
    if (m_mode == SaveMode && m_editBox && controller)
        m_editBox->setText(controller->fileNameOf(m_path));
    m_infoBar->showPath(m_path);
    redraw(m_infoBar);
    setOKEnabled(true, true);
    if (m_mode == OpenMode)
        setDeleteEnabled(true, true);
}

void ZnGalleryWindow::onEditTextChanged(kyUI::EditBox* box)
{
    ZnGalleryWindowController* controller = galleryController();
    // An empty name cannot be saved, so OK goes off and the path is cleared. Other text is
    // accepted while typing; onOK is where the name gets checked.
    if (!box || box->text().empty() || !controller) {
        setOKEnabled(false, true);
        m_path = kyString::IString();
        return;
    }
    setOKEnabled(true, true);
    m_path = controller->pathFor(box->text());
}

void ZnGalleryWindow::onFormatSelected(int index)
{
    if (index == -1)
        return;
    ZnGalleryWindowController* controller = galleryController();
    bool hasOptions = false;
    const auto found = m_formatIndexMap.find(index);
    if (found != m_formatIndexMap.end() && controller) {
        // The name is rewritten just when the format really changes, so choosing the same format
        // again leaves an edited name as it is.
        if (found->second != m_formatKey) {
            m_formatKey = found->second;
            if (m_editBox) {
                kyString::IString name = m_editBox->text();
                if (controller->changeNameFormat(m_formatKey, name))
                    m_editBox->setText(name);
            }
        }
        hasOptions = controller->formatHasOptions(m_formatKey);
    }
    // An index that is not in the map, or a missing controller, leaves the options button
    // disabled.
    setOptionsEnabled(hasOptions, true);
}

// Returns false, with the pane still open, when the controller is missing or refuses the format or
// the name. When opening there is nothing to check: m_path was set by selectItem.
bool ZnGalleryWindow::onOK()
{
    ZnGalleryWindowController* controller = galleryController();
    if (!controller)
        return false;
    if (m_mode == SaveMode) {
        kyString::IString name = m_editBox ? m_editBox->text() : kyString::IString();
        if (!controller->confirmFormat(m_formatKey))
            return false;
        // The order matters: the name is completed for the format first, then checked, and the
        // path is made from the checked name. The edit box is updated before the check, so after a
        // refusal the user sees the name that was refused.
        controller->completeName(m_formatKey, name);
        if (m_editBox && m_editBox->text() != name)
            m_editBox->setText(name);
        if (!controller->validateName(name))
            return false;
        m_path = controller->pathFor(name);
    }
    controller->endPaneModal(Accepted);
    return true;
}

void ZnGalleryWindow::onDelete()
{
    ZnGalleryWindowController* controller = galleryController();
    if (m_path.empty() || !controller || !controller->confirmDelete(m_path))
        return;
    // Reached once the controller has confirmed. The selection is forgotten so that a later
    // refresh does not look for the deleted work. The list is not touched here; it is rebuilt when
    // a change reaches the queue.
    m_path = kyString::IString();
    m_selection = nullptr;
    m_infoBar->clear();
    redraw(m_infoBar);
    setOKEnabled(false, true);
    setDeleteEnabled(false, true);
}

// Just the title bar moves the pane. The null check keeps a missing item from matching a title
// that is not built yet.
bool ZnGalleryWindow::isDragHandle(kyUI::WindowLayoutItem* item) { return item && item == m_title; }

bool ZnGalleryWindow::itemEntered(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    // The selected work keeps its selected look under the pointer, and nothing lights up while a
    // mouse button is held down.
    if (ZnPane::itemEntered(event, item) || (event && event->isDown()) || !item || !item->isHitTestable() ||
        item == m_selection)
        return true;
    if (auto* works = dynamic_cast<ZnWorksItemLayout*>(item)) {
        works->setState(1);
        redraw(works);
    } else if (item->rep() && item->rep()->state() != 1) {
        item->rep()->setState(1);
        redraw(item);
    }
    return true;
}

bool ZnGalleryWindow::itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    // The selected work is left out here too; otherwise moving the pointer away would remove its
    // selected look.
    if (!item || ZnPane::itemLeft(event, item) || item == m_selection)
        return true;
    if (auto* works = dynamic_cast<ZnWorksItemLayout*>(item)) {
        works->setState(0);
        redraw(works);
        return true;
    }
    if (!item->rep())
        return false;
    if (item->rep()->state() != 0) {
        item->rep()->setState(0);
        redraw(item);
    }
    return true;
}

bool ZnGalleryWindow::mousePressed(kyUI::MouseEvent& event)
{
    const bool paneTook = ZnPane::mousePressed(event);
    kyUI::WindowLayoutItem* item = hoverItem();
    if (!item)
        return paneTook;
    const bool itemTook = item->handleMouseEvent(event);
    if (item == m_formatList)
        m_formatList->showSelection(m_formatList->selectedId());
    if (auto* works = dynamic_cast<ZnWorksItemLayout*>(item)) {
        // A work goes through selectItem first, which resets the previous one; its own selected
        // state follows. Other items just take their pressed picture.
        selectItem(works);
        works->setState(2);
        redraw(works);
    } else if (item->rep() && item->rep()->state() != 2) {
        item->rep()->setState(2);
        redraw(item);
    }
    return itemTook || paneTook;
}

bool ZnGalleryWindow::mouseDoubleClicked(kyUI::MouseEvent& event)
{
    // The press selects the work first, so onOK finds its path, or when saving its file name in
    // the edit box.
    const bool took = mousePressed(event);
    if (isWorksItem(hoverItem()))
        onOK();
    return took;
}

bool ZnGalleryWindow::inside(kyUI::MouseEvent& event, kyUI::WindowLayoutItem* item)
{
    kyUI::Rectangle frame;
    // Both the frame and the point are in the window's units. A null item, or one whose frame
    // cannot be found, counts as outside.
    return item && itemFrameInWindow(this, item, frame) && frame.contains(event.localPoint());
}

bool ZnGalleryWindow::mouseReleased(kyUI::MouseEvent& event)
{
    const bool took = ZnPane::mouseReleased(event);
    kyUI::WindowLayoutItem* item = hoverItem();
    ZnGalleryWindowController* controller = galleryController();
    // A button acts on release, and just when the pointer is still inside it, so dragging off a
    // pressed button cancels the click.
    if (!item || !controller || !inside(event, item))
        return took;
    if (item == m_okButton)
        onOK();
    else if (item == m_cancelButton)
        controller->endPaneModal(Cancelled);
    else if (item == m_goToLocalButton)
        controller->endPaneModal(GoToLocalBrowser);
    else if (item == m_optionsButton)
        controller->showFormatOptions(m_formatKey);
    else if (item == m_deleteButton)
        onDelete();
    return took;
}

void ZnGalleryWindow::invalidateItem(kyUI::WindowLayoutItem* item, bool updateNow, bool wholeWindow)
{
    kyUI::Rectangle itemRect, area;
    if (!wholeWindow && item && itemFrameInWindow(this, item, itemRect)) {
        // A work can reach beyond the visible list, so its area is cut to the list's container.
        // One that is scrolled out completely asks for no redraw.
        if (m_lineGroup && holds(m_lineGroup, item)) {
            kyUI::Rectangle visible;
            if (itemFrameInWindow(this, m_worksContainer, area) && kyUI::Rectangle::intersect(itemRect, area, visible))
                invalidateRect(kyUI::Rectangle(std::floor(visible.x()), std::floor(visible.y()),
                                               std::ceil(visible.width()), std::ceil(visible.height())),
                               updateNow);
            return;
        }
        // An item that lies wholly inside the operation panel redraws the whole panel. The panel
        // itself is excepted and goes to the base class, as do the remaining items, a null item
        // and a request for the whole window.
        if (m_operationPanel && item != m_operationPanel && itemFrameInWindow(this, m_operationPanel, area) &&
            area.containsRect(itemRect)) {
            ZnPane::invalidateItem(m_operationPanel, updateNow, false);
            return;
        }
    }
    ZnPane::invalidateItem(item, updateNow, wholeWindow);
}

bool ZnGalleryWindow::afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout)
{
    // False leaves the drawing to the caller; true means the item has been dealt with here, even
    // if nothing of it was visible.
    if (layout == rootLayout() || !layout->rep() || !paneImage())
        return false;
    std::vector<kyUI::Rectangle> parts;
    kyUI::Point origin;
    if (!itemDirtyRects(context, layout, parts) || !itemOrigin(context, layout, origin))
        return false;
    // The part of the item that may be drawn, in the item's own units.
    kyUI::Rectangle limit(0, 0, layout->size().x, layout->size().y);
    if (m_lineGroup && holds(m_lineGroup, layout)) {
        kyUI::Rectangle container, visible;
        if (!itemFrameInWindow(this, m_worksContainer, container) ||
            !kyUI::Rectangle::intersect(kyUI::Rectangle(origin.x, origin.y, limit.width(), limit.height()), container,
                                        visible))
            return true;
        // Shifts the visible part from window units to the item's own. An item 100 high at y = 60,
        // in a container that starts at y = 100, shows the window's 100 to 160, which becomes 40
        // to 100 in the item.
        limit = visible.moved(-origin.x, -origin.y);
    }
    for (const kyUI::Rectangle& part : parts) {
        kyUI::Rectangle clip;
        if (!kyUI::Rectangle::intersect(part, limit, clip))
            continue;
        // Drawing takes whole units. A clip 0.4 wide rounds to 0 and is skipped by the check
        // below.
        const kyUI::Rectangle whole(kyUI::roundToInt(clip.x()), kyUI::roundToInt(clip.y()),
                                    kyUI::roundToInt(clip.width()), kyUI::roundToInt(clip.height()));
        if (whole.width() > 0 && whole.height() > 0)
            paneImage()->drawItemClipped(layout, kyUI::roundToInt(origin.x), kyUI::roundToInt(origin.y), whole);
    }
    return true;
}

// The wheel works anywhere on the pane, not just over the list. The bar handles the event, and its
// signals bring the new position to onScroll.
bool ZnGalleryWindow::wheelMoved(kyUI::WheelEvent& event)
{
    return m_scrollBar && m_scrollBar->handleWheelEvent(event);
}
