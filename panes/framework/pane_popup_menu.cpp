/*
 * Runs a pane popup menu from its entry model through to the window that shows it. ZnPanePopupMenu
 * keeps the entries, the look and the chosen id, and makes its ZnPanePopupMenuImpl on demand. When
 * that pane is created it turns the entries into one row layout apiece inside a border and a
 * background layout. Pointer events reach the pane first, which sets the row's rep state and
 * passes the event to the row; the row's signals come back to the pane, which updates the model
 * and emits the menu's own signals. The look's sizes must be set before the menu pops up, since
 * heights and rows are computed from them.
 */
#include "panes/framework/pane_popup_menu.h"

#include "panes/framework/pan_layout_items.h"
#include "panes/framework/pane_colors.h"
#include "ui/events.h"
#include "ui/rep.h"
#include "ui/timer.h"

#include <string>

namespace {

// The rep comes back as a raw new object; callers here pass it straight to setRep.
kyUI::GenericLayoutItemRep* colorRep(const std::string& name, kyUI::Color* c0, kyUI::Color* c1, kyUI::Color* c2,
                                     kyUI::Color* c3)
{
    auto* rep = new kyUI::GenericLayoutItemRep(name);
    rep->setStateColors(c0, c1, c2, c3);
    return rep;
}

// The flag is only ever raised, so a caller starts it at false and can gather several changes in
// it. An item without a rep is left alone; the item itself must not be null.
void setRepState(kyUI::WindowLayoutItem* item, int state, bool& changed)
{
    if (item->rep() && item->rep()->state() != state) {
        item->rep()->setState(state);
        changed = true;
    }
}

}  // namespace

// ---- look and model ----

ZnPanePopupMenuConfig::ZnPanePopupMenuConfig()
    : textColor(sharedPaneColor(0, 0, 0, 255)),
      borderColor(sharedPaneColor(0, 0, 0, 255)),
      backgroundColor(sharedPaneColor(255, 255, 255, 255)),
      highlightColor(sharedPaneColor(51, 153, 255, 255))
{}

ZnPanePopupMenu::ZnPanePopupMenu(kyUI::Window* owner) : m_owner(owner) {}

// The pane holds a plain pointer back to this menu, so it is closed before the menu goes. Testing
// m_window instead of calling window() keeps a menu that never popped up from building a pane just
// to close it.
ZnPanePopupMenu::~ZnPanePopupMenu()
{
    if (m_window)
        m_window->close();
}

void ZnPanePopupMenu::addTextItem(const kyString::IString& text)
{
    auto* item = new ZnPanePopupMenuTextItem(text);
    item->id = m_nextId++;
    m_items.emplace_back(item);
}

void ZnPanePopupMenu::addSeparator()
{
    auto* item = new ZnPanePopupMenuSeparatorItem;
    item->id = m_nextId++;
    m_items.emplace_back(item);
}

// Searches by id because ids are not positions: after three entries (0 to 2) are cleared, the next
// one added has id 3 at position 0. An unknown id, -1 included, gives null.
ZnPanePopupMenuItem* ZnPanePopupMenu::itemById(int id) const
{
    for (const auto& item : m_items)
        if (item->id == id)
            return item.get();
    return nullptr;
}

kyString::IString ZnPanePopupMenu::currentText()
{
    // The default choice is stored, so later calls and selectedId() agree with it; no signal is
    // emitted for it. With a separator as id 0 and a text entry as id 1, the selection becomes 1.
    if (m_selectedId < 0)
        for (const auto& item : m_items)
            if (item->isTextItem()) {
                m_selectedId = item->id;
                break;
            }
    ZnPanePopupMenuItem* item = itemById(m_selectedId);
    return item && item->isTextItem() ? static_cast<ZnPanePopupMenuTextItem*>(item)->text : kyString::IString();
}

// Made at the first request with all sizes zero, and the same object from then on, so changes made
// through the pointer are what the window later reads.
ZnPanePopupMenuConfig* ZnPanePopupMenu::config()
{
    if (!m_config)
        m_config = new ZnPanePopupMenuConfig;
    return m_config.get();
}

// hide() and isShown() also come through here, so either one makes the pane object when there is
// none yet.
ZnPanePopupMenuImpl* ZnPanePopupMenu::window()
{
    if (!m_window)
        m_window = new ZnPanePopupMenuImpl(this, m_owner);
    return m_window.get();
}

// Must agree with the rows made by buildList, because the window frame takes its height from here.
// With a margin of 2, text rows of 20 and a separator of 6, three texts and one separator give 4 +
// 60 + 6 = 70. An entry of neither kind adds nothing, just as buildList makes no row for it.
int ZnPanePopupMenu::totalHeight() const
{
    const ZnPanePopupMenuConfig* look = const_cast<ZnPanePopupMenu*>(this)->config();
    int height = 2 * look->margin;
    for (const auto& item : m_items)
        height += item->isSeparator() ? look->separatorHeight : item->isTextItem() ? look->textItemHeight : 0;
    return height;
}

void ZnPanePopupMenu::popupAt(int x, int y) { window()->popupAt(x, y); }
void ZnPanePopupMenu::hide() { window()->hide(); }
bool ZnPanePopupMenu::isShown() { return window()->isShown(); }

// ---- entry layouts ----

ZnPanePopupMenuTextItemLayout::ZnPanePopupMenuTextItemLayout(const std::string& name, ZnPanePopupMenuTextItem* entry,
                                                             int width, int height, float fontSize,
                                                             const kyString::IString& fontFamily,
                                                             kyUI::Color* textColor)
    : ZnPanePopupMenuItemLayout(name, entry),
      m_text(entry ? entry->text : kyString::IString()),
      m_fontSize(fontSize),
      m_fontFamily(fontFamily),
      m_textColor(textColor)
{
    // The row takes the pointer and its text does not, so hover, press and release are reported
    // with the entry's id wherever in the row they fall.
    setHitTestable(true);
    m_content = new ZnPanTextItem("TextContent" + std::to_string(entryId()));
    showText(false);
    appendItem(m_content.get());
    m_content->setSize(width, height);
    m_content->setHitTestable(false);
}

// Sets the whole text again, as the colour is one of setText's arguments: white while hovered, the
// configured colour otherwise. The parameter hides the signal of the same name inside this method.
void ZnPanePopupMenuTextItemLayout::showText(bool hovered)
{
    kyUI::Color* color = hovered ? sharedPaneColor(255, 255, 255, 255) : m_textColor.get();
    m_content->setText(m_text, m_fontSize, m_fontFamily, color, 0, true, false, false, false, 0.0f);
}

bool ZnPanePopupMenuTextItemLayout::onMouseEvent(kyUI::MouseEvent& event)
{
    // Each event counts as a hover first, so the highlighted id is reported before a press or a
    // choice of the same entry.
    hovered.emit<int>(entryId());
    showText(true);
    if (event.isDown()) {
        pressed.emit<int>(entryId());
    } else if (event.isFinalRelease()) {
        released.emit<int>(entryId());
        showText(false);
    }
    return true;
}

bool ZnPanePopupMenuTextItemLayout::handleMouseLeave()
{
    left.emit<int>(entryId());
    showText(false);
    return true;
}

ZnPanePopupMenuSeparatorItemLayout::ZnPanePopupMenuSeparatorItemLayout(const std::string& name,
                                                                       ZnPanePopupMenuSeparatorItem* entry, int width,
                                                                       int height)
    : ZnPanePopupMenuItemLayout(name, entry)
{
    // The separator's room, as the menu's height counts it.
    setSize(width, height);
}

// ---- the window ----

ZnPanePopupMenuImpl::ZnPanePopupMenuImpl(ZnPanePopupMenu* menu, kyUI::Window* owner)
    : m_menu(menu), m_ownerWindow(owner), m_closeTimer(new kyUI::Timer(0))
{
    // Keeps the hover following the pointer while a button is held, so a press on one entry can
    // slide to another and choose that one at the release.
    setHoverWhileDragging(true);
    setDeferEnabled(false);
    m_closeTimer->timeoutSignal.connect(kyRTB::bind(this, &ZnPanePopupMenuImpl::onCloseTimer), trackingSignal);
}

// Stops a close that is still pending, so that the timer does not go on running for a pane that is
// going away.
ZnPanePopupMenuImpl::~ZnPanePopupMenuImpl() { m_closeTimer->stop(); }

void ZnPanePopupMenuImpl::popupAt(int x, int y)
{
    // Stored before the window is created, because defaultPosition and beforeCreate both read the
    // position from these fields.
    m_x = x;
    m_y = y;
    if (hasLiveWindow())
        invalidate(true, nullptr);
    else
        createImpl();
    setFrame(kyUI::Rectangle(x, y, m_menu->config()->width, m_menu->totalHeight()));
    show();
}

bool ZnPanePopupMenuImpl::defaultPosition(kyUI::Point& point)
{
    point.set(m_x, m_y);
    return true;
}

void ZnPanePopupMenuImpl::onActivationChanged(bool active)
{
    // The hide waits for the timer's timeout instead of running inside the activation callback.
    if (!active)
        m_closeTimer->start();
}

void ZnPanePopupMenuImpl::beforeCreate()
{
    setBackgroundColor(nullptr);
    ZnPane::beforeCreate();
    buildList();
    // The list has to be built before this, so that the layout pass covers the rows; the root then
    // gets the same frame that popupAt gives the window.
    rootLayout()->doLayout();
    rootLayout()->setFrame(kyUI::Rectangle(m_x, m_y, m_menu->config()->width, m_menu->totalHeight()));
    for (int& radius : style()->cornerRadii)
        radius = 0;
}

void ZnPanePopupMenuImpl::buildList()
{
    ZnPanePopupMenuConfig* look = m_menu->config();
    kyUI::WindowLayout* root = rootLayout();
    root->setKind(1);
    m_container = new kyUI::WindowLayout("RootListContainerLayout", 1);
    // One colour for all four states keeps the border the same whatever state the rep is in; the
    // background below does likewise.
    m_container->setRep(colorRep("ListBorderRep", look->borderColor.get(), look->borderColor.get(),
                                 look->borderColor.get(), look->borderColor.get()));
    root->appendItem(m_container.get());
    m_list = new kyUI::WindowLayout("RootListLayout", 1);
    m_list->setMargins(look->margin, look->margin, look->margin, look->margin);
    m_list->setRep(colorRep("ListBackgroundRep", look->backgroundColor.get(), look->backgroundColor.get(),
                            look->backgroundColor.get(), look->backgroundColor.get()));
    m_container->appendItem(m_list.get());

    // Rows leave room for the margin on both sides: a width of 100 with a margin of 2 gives rows
    // of 96.
    const int width = look->width - 2 * look->margin;
    for (const auto& entry : m_menu->items()) {
        ky::RefPtr<ZnPanePopupMenuItemLayout> layout;
        if (entry->isTextItem()) {
            layout = new ZnPanePopupMenuTextItemLayout(
                "Text" + std::to_string(entry->id), static_cast<ZnPanePopupMenuTextItem*>(entry.get()), width,
                look->textItemHeight, static_cast<float>(look->fontSize), look->fontFamily, look->textColor.get());
            // Only the second and third state colours are the highlight, so a row blends into the
            // list background in the other two.
            layout->setRep(colorRep("TextItemLayoutRep", look->backgroundColor.get(), look->highlightColor.get(),
                                    look->highlightColor.get(), look->backgroundColor.get()));
        } else if (entry->isSeparator()) {
            layout = new ZnPanePopupMenuSeparatorItemLayout("Separator" + std::to_string(entry->id),
                                                            static_cast<ZnPanePopupMenuSeparatorItem*>(entry.get()),
                                                            width, look->separatorHeight);
        } else {
            continue;
        }
        // A vertical layout runs bottom up: the first entry goes on top.
        m_list->prependItem(layout.get());
        // The pressed signal is not connected: a press only changes the row's look, and the choice
        // is made by released.
        layout->hovered.connect(kyRTB::bind(this, &ZnPanePopupMenuImpl::onHovered), trackingSignal);
        layout->released.connect(kyRTB::bind(this, &ZnPanePopupMenuImpl::onReleased), trackingSignal);
        layout->left.connect(kyRTB::bind(this, &ZnPanePopupMenuImpl::onLeft), trackingSignal);
    }
}

void ZnPanePopupMenuImpl::onHovered(int id)
{
    m_menu->setHighlightedId(id);
    m_menu->emitHighlighted();
}

void ZnPanePopupMenuImpl::onReleased(int id)
{
    // The id is stored first because emitSelected sends the stored id, and a listener may ask for
    // currentText().
    m_menu->setSelectedId(id);
    m_menu->emitSelected();
    hide();
}

bool ZnPanePopupMenuImpl::itemEntered(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    if (ZnPane::itemEntered(event, item))
        return true;
    // The item already hovered is skipped, so entering it again does not report a second hover.
    if (item && item->isHitTestable() && item != hoverItem()) {
        bool changed = false;
        setRepState(item, kyUI::WindowLayoutItemRep::Highlighted, changed);
        if (event)
            item->handleMouseEvent(*event);
        redraw(item);
    }
    return true;
}

bool ZnPanePopupMenuImpl::itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item)
{
    if (ZnPane::itemLeft(event, item))
        return true;
    // Without an event the row keeps its state and no leave is reported.
    if (!event)
        return false;
    // A row already back to Normal, as after a release, is not told of the leave again.
    if (item->rep() && item->rep()->state() != kyUI::WindowLayoutItemRep::Normal) {
        item->rep()->setState(kyUI::WindowLayoutItemRep::Normal);
        item->handleMouseLeave();
        redraw(item);
    }
    return false;
}

bool ZnPanePopupMenuImpl::mousePressed(kyUI::MouseEvent& event)
{
    if (ZnPane::mousePressed(event))
        return true;
    if (kyUI::WindowLayoutItem* item = hoverItem()) {
        bool changed = false;
        setRepState(item, kyUI::WindowLayoutItemRep::Pressed, changed);
        // The handler stands on the left of the || so that it runs even when the state has already
        // changed.
        changed = item->handleMouseEvent(event) || changed;
        if (changed)
            redraw(item);
    }
    return false;
}

bool ZnPanePopupMenuImpl::mouseReleased(kyUI::MouseEvent& event)
{
    if (ZnPane::mouseReleased(event))
        return true;
    if (kyUI::WindowLayoutItem* item = hoverItem()) {
        bool changed = false;
        // The state is reset and redrawn before the row sees the release, since that event may
        // choose the entry and hide the window.
        setRepState(item, kyUI::WindowLayoutItemRep::Normal, changed);
        if (changed)
            redraw(item);
        item->handleMouseEvent(event);
    }
    return false;
}

bool ZnPanePopupMenuImpl::mouseMoved(kyUI::MouseEvent& event, bool dragging)
{
    return ZnPane::mouseMoved(event, dragging);
}

bool ZnPanePopupMenuImpl::onMouseLeave()
{
    if (kyUI::WindowLayoutItem* item = hoverItem()) {
        // The row is told of the leave whatever its state, unlike in itemLeft, so its text colour
        // is restored even if the rep is already Normal.
        item->handleMouseLeave();
        if (item->rep() && item->rep()->state() != kyUI::WindowLayoutItemRep::Normal) {
            item->rep()->setState(kyUI::WindowLayoutItemRep::Normal);
            redraw(item);
        }
    }
    return ZnPane::onMouseLeave();
}

bool ZnPanePopupMenuImpl::afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout)
{
    updateItemImage(context, layout);
    return true;
}
