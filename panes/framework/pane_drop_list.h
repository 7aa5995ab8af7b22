#pragma once
// ZnPaneDropList: the drop-down list of the panes: a framed box showing the
// chosen entry's text that opens a popup menu of its entries below itself
// (above when the screen has no room below); a choice shows its text and
// reports the entry's id.

#include "panes/framework/pane_popup_menu.h"

class ZnPanTextItem;

class ZnPaneDropList : public kyUI::WindowLayout {
public:
    ZnPaneDropList(const std::string& name, kyUI::Window* owner);

    // The inner size, font size and border width must be set before build.
    void setInnerHeight(int value) { m_innerHeight = value; }
    void setInnerWidth(int value) { m_innerWidth = value; }
    void setTextX(int value) { m_textX = value; }
    void setTextY(int value) { m_textY = value; }
    void setFontSize(int value) { m_fontSize = value; }
    void setBorderWidth(int value) { m_borderWidth = value; }
    void setFontFamily(const kyString::IString& family) { m_fontFamily = family; }
    void setTextColor(kyUI::Color* color) { m_textColor = color; }
    void setBorderColor(kyUI::Color* color) { m_borderColor = color; }
    void setBackgroundColor(kyUI::Color* color) { m_backgroundColor = color; }
    int innerHeight() const { return m_innerHeight; }
    int innerWidth() const { return m_innerWidth; }
    int textX() const { return m_textX; }
    int textY() const { return m_textY; }
    int fontSize() const { return m_fontSize; }
    int borderWidth() const { return m_borderWidth; }
    const kyString::IString& fontFamily() const { return m_fontFamily; }
    kyUI::Color* textColor() const { return m_textColor.get(); }
    kyUI::Color* borderColor() const { return m_borderColor.get(); }
    kyUI::Color* backgroundColor() const { return m_backgroundColor.get(); }

    // The border, the box and its text item, from the settings; once.
    ZnPanTextItem* build();
    ZnPanTextItem* textItem() const { return m_textItem; }

    ZnPanePopupMenu* menu();
    void addItem(const kyString::IString& text) { menu()->addTextItem(text); }
    void addSeparator() { menu()->addSeparator(); }
    void clearItems() { menu()->clearItems(); }
    int selectedId() { return menu()->selectedId(); }
    void setSelectedId(int id) { menu()->setSelectedId(id); }
    // The menu's look.
    void setMenuWidth(int value) { menu()->config()->width = value; }
    void setMenuMargin(int value) { menu()->config()->margin = value; }
    void setMenuTextItemHeight(int value) { menu()->config()->textItemHeight = value; }
    void setMenuSeparatorHeight(int value) { menu()->config()->separatorHeight = value; }
    void setMenuFontSize(int value) { menu()->config()->fontSize = value; }
    void setMenuFontFamily(const kyString::IString& family) { menu()->config()->fontFamily = family; }
    void setMenuTextColor(kyUI::Color* color) { menu()->config()->textColor = color; }
    void setMenuBorderColor(kyUI::Color* color) { menu()->config()->borderColor = color; }
    void setMenuBackgroundColor(kyUI::Color* color) { menu()->config()->backgroundColor = color; }
    void setMenuHighlightColor(kyUI::Color* color) { menu()->config()->highlightColor = color; }
    int menuWidth() { return menu()->config()->width; }
    int menuMargin() { return menu()->config()->margin; }
    int menuTextItemHeight() { return menu()->config()->textItemHeight; }
    int menuSeparatorHeight() { return menu()->config()->separatorHeight; }
    int menuFontSize() { return menu()->config()->fontSize; }
    void popupAt(int x, int y) { menu()->popupAt(x, y); }
    void hideMenu() { menu()->hide(); }

    // Shows the menu's current entry in the box and reports the id.
    void showSelection(int id);
    // A press opens the menu, or closes it when it is open.
    bool onMouseEvent(kyUI::MouseEvent& event) override;

    kyRTB::Signal selectionChanged;  // int

private:
    ky::RefPtr<ZnPanePopupMenu> m_menu;
    kyUI::Window* m_owner;
    ZnPanTextItem* m_textItem = nullptr;  // held by the layout tree
    int m_innerHeight = 0, m_innerWidth = 0;
    int m_textX = 0, m_textY = 0;
    int m_fontSize = 0;
    int m_borderWidth = 0;
    ky::RefPtr<kyUI::Color> m_textColor;
    ky::RefPtr<kyUI::Color> m_borderColor;
    ky::RefPtr<kyUI::Color> m_backgroundColor;
    kyString::IString m_fontFamily;
};
