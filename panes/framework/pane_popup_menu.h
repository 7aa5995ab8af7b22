#pragma once
// Pane popup menus: the model (entries with ids handed out in order, the
// chosen and the highlighted id, two signals), its look, and its window, a
// pane that shows one item layout per entry, highlights entries while the
// pointer (or a held button) goes over them and chooses the entry under the
// release. Losing activation closes the window without a choice.

#include "foundation/strings/istring.h"
#include "panes/framework/pane.h"
#include "ui/layout.h"

#include <vector>

namespace kyUI {
class Timer;
}

class ZnPanTextItem;
class ZnPanePopupMenuImpl;

class ZnPanePopupMenuItem : public kyUI::Entity {
public:
    virtual bool isTextItem() const { return false; }
    virtual bool isSeparator() const { return false; }
    int id = -1;
};

class ZnPanePopupMenuTextItem : public ZnPanePopupMenuItem {
public:
    explicit ZnPanePopupMenuTextItem(const kyString::IString& text) : text(text) {}
    bool isTextItem() const override { return true; }
    kyString::IString text;
};

class ZnPanePopupMenuSeparatorItem : public ZnPanePopupMenuItem {
public:
    bool isSeparator() const override { return true; }
};

class ZnPanePopupMenuConfig : public kyUI::Entity {
public:
    ZnPanePopupMenuConfig();
    // The sizes have no defaults of their own: the menu's creator sets them.
    int width = 0;
    int margin = 0;
    int textItemHeight = 0;
    int separatorHeight = 0;
    int fontSize = 0;
    kyString::IString fontFamily;
    ky::RefPtr<kyUI::Color> textColor;
    ky::RefPtr<kyUI::Color> borderColor;
    ky::RefPtr<kyUI::Color> backgroundColor;
    ky::RefPtr<kyUI::Color> highlightColor;
};

class ZnPanePopupMenu : public kyUI::Entity {
public:
    explicit ZnPanePopupMenu(kyUI::Window* owner);
    ~ZnPanePopupMenu() override;

    void addTextItem(const kyString::IString& text);
    void addSeparator();
    // Ids go on counting.
    void clearItems() { m_items.clear(); }
    ZnPanePopupMenuItem* itemById(int id) const;
    const std::vector<ky::RefPtr<ZnPanePopupMenuItem>>& items() const { return m_items; }
    // Selects the first text entry when none is; the selected entry's text,
    // empty for a separator or none.
    kyString::IString currentText();
    int selectedId() const { return m_selectedId; }
    void setSelectedId(int id) { m_selectedId = id; }
    int highlightedId() const { return m_highlightedId; }
    void setHighlightedId(int id) { m_highlightedId = id; }
    void emitSelected() { selected.emit<int>(m_selectedId); }
    void emitHighlighted() { highlighted.emit<int>(m_highlightedId); }

    ZnPanePopupMenuConfig* config();
    ZnPanePopupMenuImpl* window();
    int totalHeight() const;
    void popupAt(int x, int y);
    void hide();
    bool isShown();

    kyRTB::Signal selected;     // int
    kyRTB::Signal highlighted;  // int

private:
    std::vector<ky::RefPtr<ZnPanePopupMenuItem>> m_items;
    ky::RefPtr<ZnPanePopupMenuConfig> m_config;
    ky::RefPtr<ZnPanePopupMenuImpl> m_window;
    int m_selectedId = -1;
    int m_highlightedId = -1;
    kyUI::Window* m_owner;
    int m_nextId = 0;
};

// The layout of one entry: it consumes every event; subclasses report.
class ZnPanePopupMenuItemLayout : public kyUI::WindowLayout {
public:
    ZnPanePopupMenuItemLayout(const std::string& name, ZnPanePopupMenuItem* entry)
        : WindowLayout(name, 0), m_entry(entry)
    {}
    bool onMouseEvent(kyUI::MouseEvent&) override { return true; }
    int entryId() const { return m_entry ? m_entry->id : -1; }

    kyRTB::Signal pressed;   // int
    kyRTB::Signal hovered;   // int
    kyRTB::Signal released;  // int
    kyRTB::Signal left;      // int

private:
    ZnPanePopupMenuItem* m_entry;  // kept alive by the model
};

class ZnPanePopupMenuTextItemLayout : public ZnPanePopupMenuItemLayout {
public:
    ZnPanePopupMenuTextItemLayout(const std::string& name, ZnPanePopupMenuTextItem* entry, int width, int height,
                                  float fontSize, const kyString::IString& fontFamily, kyUI::Color* textColor);

    // Reports the hover, then a press or the final release (the choice).
    bool onMouseEvent(kyUI::MouseEvent& event) override;
    bool handleMouseLeave() override;
    ZnPanTextItem* content() const { return m_content.get(); }

private:
    void showText(bool hovered);

    ky::RefPtr<ZnPanTextItem> m_content;
    kyString::IString m_text;
    float m_fontSize;
    kyString::IString m_fontFamily;
    ky::RefPtr<kyUI::Color> m_textColor;
};

class ZnPanePopupMenuSeparatorItemLayout : public ZnPanePopupMenuItemLayout {
public:
    ZnPanePopupMenuSeparatorItemLayout(const std::string& name, ZnPanePopupMenuSeparatorItem* entry, int width,
                                       int height);
};

class ZnPanePopupMenuImpl : public ZnPane {
public:
    ZnPanePopupMenuImpl(ZnPanePopupMenu* menu, kyUI::Window* owner);
    ~ZnPanePopupMenuImpl() override;

    // At (x, y), the window's lower-left corner in screen coordinates.
    void popupAt(int x, int y);

    void onActivationChanged(bool active) override;
    void beforeCreate() override;
    bool itemEntered(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item) override;
    bool itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item) override;
    bool afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout) override;
    bool mousePressed(kyUI::MouseEvent& event) override;
    bool mouseReleased(kyUI::MouseEvent& event) override;
    bool mouseMoved(kyUI::MouseEvent& event, bool dragging) override;
    bool defaultPosition(kyUI::Point& point) override;
    bool onMouseLeave() override;

    kyUI::WindowLayout* list() const { return m_list.get(); }

private:
    void buildList();
    void onHovered(int id);
    void onReleased(int id);
    void onLeft(int) {}
    void onCloseTimer(kyUI::Timer*) { hide(); }
    void redraw(kyUI::WindowLayoutItem* item) { invalidateItem(item, true, false); }

    ZnPanePopupMenu* m_menu;
    ky::RefPtr<kyUI::WindowLayout> m_container;
    ky::RefPtr<kyUI::WindowLayout> m_list;
    kyUI::Window* m_ownerWindow;
    int m_x = 0, m_y = 0;
    ky::RefPtr<kyUI::Timer> m_closeTimer;
};
