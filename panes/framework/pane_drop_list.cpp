/*
 * Builds a bordered box around a text item and ties it to a popup menu. build turns the stored
 * sizes and colours into nested items; a press then places or hides the menu, and the menu's
 * selected signal runs showSelection, which updates the box before it emits selectionChanged.
 */
#include "panes/framework/pane_drop_list.h"

#include "panes/framework/pan_layout_items.h"
#include "panes/framework/pane_colors.h"
#include "panes/framework/pane_helpers.h"
#include "ui/events.h"
#include "ui/rep.h"

ZnPaneDropList::ZnPaneDropList(const std::string& name, kyUI::Window* owner)
    : WindowLayout(name, 0),
      m_owner(owner),
      m_textColor(sharedPaneColor(1, 1, 1, 255)),
      m_borderColor(sharedPaneColor(1, 1, 1, 255)),
      m_backgroundColor(sharedPaneColor(255, 255, 255, 255))
{
    setHitTestable(true);
}

ZnPanTextItem* ZnPaneDropList::build()
{
    if (!rep() || !rep()->isGeneric()) {
        auto* border = new kyUI::GenericLayoutItemRep("DropListBorderRep");
        border->setStateColors(m_borderColor.get(), m_borderColor.get(), m_borderColor.get(), m_borderColor.get());
        setRep(border);
    }
    ky::RefPtr<kyUI::WindowLayout> container(new kyUI::WindowLayout("TextContainer", 0));
    // The offset by the border width leaves the border visible around the container. The list's
    // own size is not set here: an inner 100 by 20 with border 1 needs 102 by 22 for an even
    // frame.
    container->setSize(m_innerWidth, m_innerHeight)->setPosition(m_borderWidth, m_borderWidth);
    auto* background = new kyUI::GenericLayoutItemRep("DropListBackgroundRep");
    background->setStateColors(m_backgroundColor.get(), m_backgroundColor.get(), m_backgroundColor.get(),
                               m_backgroundColor.get());
    container->setRep(background);
    appendItem(container.get());
    ky::RefPtr<ZnPanTextItem> text(new ZnPanTextItem("DropListText"));
    text->setSize(m_innerWidth, m_innerHeight)->setPosition(m_textX, m_textY)->setHitTestable(false);
    container->appendItem(text.get());
    m_textItem = text.get();
    return m_textItem;
}

ZnPanePopupMenu* ZnPaneDropList::menu()
{
    // The setters for the menu's look come through here too, so the first of them creates the
    // menu, not the first popup.
    if (!m_menu) {
        m_menu = new ZnPanePopupMenu(m_owner);
        m_menu->selected.connect(kyRTB::bind(this, &ZnPaneDropList::showSelection), trackingSignal);
    }
    return m_menu.get();
}

void ZnPaneDropList::showSelection(int id)
{
    const kyString::IString text = menu()->currentText();
    // Before build there is no text item; the choice is still reported.
    if (m_textItem)
        m_textItem->setText(text, static_cast<float>(m_fontSize), m_fontFamily, m_textColor.get(), 0, true, false,
                            false, false, 0.0f);
    if (auto* pane = dynamic_cast<ZnPane*>(m_owner))
        pane->invalidateItem(this, true, false);
    selectionChanged.emit<int>(id);
}

bool ZnPaneDropList::onMouseEvent(kyUI::MouseEvent& event)
{
    // Only a press acts: moves, drags and the release are consumed.
    if (!event.isInitialPress())
        return true;
    if (menu()->isShown()) {
        menu()->hide();
        return true;
    }
    kyUI::Rectangle f;
    if (!m_owner || !itemFrameInWindow(m_owner, this, f))
        return true;
    const kyUI::Rectangle w = m_owner->frame();
    const int height = menu()->totalHeight();
    const int x = static_cast<int>(f.x() + w.x() + 0.5);
    // y grows upwards, so the menu's origin lies its full height below the box: box 10, window 200
    // and menu 150 give 60. With the window at 100 the result is negative, and a box 20 high puts
    // the menu at 130.
    int y = static_cast<int>(f.y() + w.y() - height + 0.5);
    // No room below: the menu sits on top of the box.
    if (y < 0)
        y = static_cast<int>(f.height() + f.y() + w.y() + 0.5);
    menu()->popupAt(x, y);
    return true;
}
