#pragma once
// ZnToolPane: the dockable strip of tool buttons, one per entry of the tool
// layout table in its order, with separators where the table has them and a
// grip at each end (the right one holds the close button). A press selects
// or deselects a button by its behaviour flags and hands it to the
// controller; the controller and the tools keep the selected looks in step
// with the current tool. It docks only against the top and bottom edges of
// the main window, and its grips and background follow the dock state.

#include "foundation/strings/istring.h"
#include "panes/framework/pane.h"

class ZnToolPaneController;

class ZnToolPane : public ZnPane {
public:
    // Ids of the grips' representations, apart from every button id.
    static constexpr int kLeftGripId = 0x100001;
    static constexpr int kRightGripId = 0x100002;
    static constexpr int kGripWidth = 18;
    static constexpr int kHeight = 44;
    static constexpr int kButtonWidth = 40;
    // The button that shows that no tool, shape or guide is active.
    static constexpr int kFreeItem = 12;
    static constexpr int kSteadyStrokeItem = 23;

    ZnToolPane();
    ~ZnToolPane() override;

    // Shows or clears a button's selected look (not for momentary buttons).
    virtual void setItemHighlighted(int itemId, bool on);
    // Only buttons that can be disabled take it.
    virtual void setItemEnabled(int itemId, bool enabled);

    bool windowMoved(kyUI::Window* window) override;
    void afterCreate(kyUI::Window* window) override;
    void beforeCreate() override;
    void drawBackground(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* root, ZnPaneImage* image) override;
    bool setHoverItem(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item) override;
    bool itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item) override;
    bool closeButtonHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering) override;
    bool dragHandleHover(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item, bool entering) override;
    bool isDragHandle(kyUI::WindowLayoutItem* item) override;
    bool afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout) override;
    bool dockChanging(kyUI::DockAttribute* attribute, bool docked) override;
    bool mousePressed(kyUI::MouseEvent& event) override;
    bool mouseDoubleClicked(kyUI::MouseEvent& event) override;
    bool defaultPosition(kyUI::Point& point) override;
    int dockCode() override;
    bool onMouseLeave() override;

    // The item whose image or colour representation has the id, or null.
    kyUI::WindowLayoutItem* findToolItem(int itemId);
    // True, with the id, when the item is drawn by an image representation.
    static bool itemRepId(kyUI::WindowLayoutItem* item, int& id);
    // Dock state: 0 floating, 1 docked at the top, -1 docked at the bottom.
    void setGripImages(int dockState);
    void setBackgroundImage(int dockState);
    bool updatePressState(kyUI::WindowLayoutItem* item);
    bool updateRollover(kyUI::WindowLayoutItem* item);
    void invalidateGrips(bool updateNow);

    const kyString::IString& backgroundImage() const { return m_backgroundImage; }
    kyUI::WindowLayoutItem* pressedItem() const { return m_pressedItem; }
    kyUI::WindowLayoutItem* rolloverItem() const { return m_rolloverItem; }
    kyUI::WindowLayoutItem* leftGrip() const { return m_leftGrip.get(); }
    kyUI::WindowLayout* rightGrip() const { return m_rightGrip.get(); }
    // The first separator's number for a table of that many entries.
    static int firstSeparatorNumber(int entryCount) { return entryCount * 10 + 1; }

private:
    void buildLayout();
    void addToolButton(int position, int itemId);
    void addSeparator(int number);
    ZnToolPaneController* toolController() const;
    void redraw(kyUI::WindowLayoutItem* item) { invalidateItem(item, true, false); }

    kyUI::WindowLayoutItem* m_pressedItem = nullptr;
    kyUI::WindowLayoutItem* m_rolloverItem = nullptr;
    ky::RefPtr<kyUI::WindowLayout> m_rightGrip;
    ky::RefPtr<kyUI::WindowLayoutItem> m_leftGrip;
    kyString::IString m_backgroundImage;
};
