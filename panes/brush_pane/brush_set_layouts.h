#pragma once
// The brush library as the brush pane lays it out: rows of up to 18 brush
// cells, brush sets (a title with the set's editable name and its menu
// button, the rows, a separator) and the container of all sets, which keeps
// one of them selected.
#include "panes/brush_pane/brush_cells.h"
#include "panes/framework/pan_editable_text_item.h"

#include <vector>

class ZnBrushGroupContainer;
class ZnMultiStateGenericItemRep;
class ZnPane;

namespace kyUI {
class EditBox;
}

// One row of a brush set, left to right; unused cells are hidden, and a row
// without brushes keeps one empty cell that can take a drop.
class ZnBrushSubgroupLayout : public kyUI::WindowLayout {
public:
    static constexpr int kCellsPerRow = 18;

    ZnBrushSubgroupLayout(const std::string& name, const std::vector<ZnBrushInfo>& records);

    void update(const std::vector<ZnBrushInfo>& records);
    // Only while the row is shown: its first shown cell of the brush.
    ZnBrushLayoutItem* findCell(int brushId) const;
    ZnBrushLayoutItem* lastHitTestableCell() const;
    const std::vector<ZnBrushLayoutItem*>& cells() const { return m_cells; }

private:
    ZnBrushLayoutItem* appendCell(const ZnBrushInfo* record);

    std::vector<ZnBrushLayoutItem*> m_cells;  // held by the layout
};

class ZnBrushGroupLayout : public kyUI::WindowLayout {
public:
    static constexpr int kTitleHeight = 42, kSeparatorHeight = 2, kSeparatorMargin = 29;

    // The drag-and-drop prototype.
    ZnBrushGroupLayout() : kyUI::WindowLayout("BrushGroup", 1) {}
    ZnBrushGroupLayout(const std::string& name, ZnBrushGroupContainer* container, const ZnBrushSetInfo& record,
                       ZnPane* pane, kyUI::EditBox* editBox);

    static int width() { return 760; }
    void update(const ZnBrushSetInfo& record);
    void setSelected(bool selected);
    void setSeparatorShown(bool shown);
    int visibleRowCount() const;
    int height() const
    {
        return ZnBrushLayoutItem::kCellSize * visibleRowCount() + kTitleHeight + kSeparatorHeight + kSeparatorMargin;
    }
    ZnBrushLayoutItem* findCell(int brushId) const;
    ZnBrushLayoutItem* lastHitTestableCell() const;
    // A press with a button held selects the set; one on the menu button
    // opens the set's marking menu.
    bool onMouseEvent(kyUI::MouseEvent& event) override;

    int groupIndex() const { return m_groupIndex; }
    const kyString::IString& groupName() const { return m_name; }
    ZnPanEditableTextItem* nameItem() const { return m_nameItem.get(); }
    kyUI::WindowLayoutItem* menuButton() const { return m_menuButton.get(); }
    ZnMultiStateGenericItemRep* backgroundRep() const { return m_background.get(); }
    ZnMultiStateGenericItemRep* separatorRep() const { return m_separatorRep.get(); }
    const std::vector<ZnBrushSubgroupLayout*>& rows() const { return m_rows; }
    // An empty name is ignored; otherwise the set is renamed in the library.
    void rename(const ZnPanEditableTextItem* item, const kyString::IString& text);

private:
    static std::vector<std::vector<ZnBrushInfo>> chunks(const std::vector<ZnBrushInfo>& records);
    ZnBrushSubgroupLayout* addRow(int number, const std::vector<ZnBrushInfo>& records);
    void onNamePressed(const ZnPanEditableTextItem*);
    void showName(bool selected);

    ZnBrushGroupContainer* m_container = nullptr;
    ZnPane* m_pane = nullptr;
    ky::RefPtr<ZnMultiStateGenericItemRep> m_background;
    ky::RefPtr<kyUI::WindowLayout> m_title;
    ky::RefPtr<ZnPanEditableTextItem> m_nameItem;
    ky::RefPtr<kyUI::WindowLayoutItem> m_menuButton;
    ky::RefPtr<kyUI::WindowLayoutItem> m_separator;
    ky::RefPtr<ZnMultiStateGenericItemRep> m_separatorRep;
    std::vector<ZnBrushSubgroupLayout*> m_rows;  // held by the layout
    int m_groupIndex = -1;
    kyString::IString m_name;
    bool m_selected = false;
};

class ZnBrushGroupContainer : public kyUI::WindowLayout {
public:
    ZnBrushGroupContainer(const std::string& name, const std::vector<ZnBrushSetInfo>& groups, int minHeight,
                          ZnPane* pane, kyUI::EditBox* editBox = nullptr);

    void update(const std::vector<ZnBrushSetInfo>& groups);
    ZnBrushLayoutItem* findCell(int brushId) const;
    void refreshLabel(int brushId);
    ZnBrushGroupLayout* groupOf(int brushId) const;
    int groupIndexOf(int brushId) const;
    void selectGroup(ZnBrushGroupLayout* group);
    void selectGroupOf(int brushId) { selectGroup(groupOf(brushId)); }
    void selectGroupAt(int index);
    int contentHeight(bool withoutPlaceholder) const;
    void appendGroupsTo(std::vector<kyUI::WindowLayout*>& list) const;

    ZnBrushGroupLayout* selectedGroup() const { return m_selected; }
    const std::vector<ZnBrushGroupLayout*>& groups() const { return m_groups; }
    kyUI::WindowLayoutItem* placeholder() const { return m_placeholder.get(); }

private:
    ZnBrushGroupLayout* addGroup(int index, const ZnBrushSetInfo& record);
    void addPlaceholder();

    ZnPane* m_pane;
    kyUI::EditBox* m_editBox;
    std::vector<ZnBrushGroupLayout*> m_groups;  // held by the layout
    ZnBrushGroupLayout* m_selected = nullptr;
    ky::RefPtr<kyUI::WindowLayoutItem> m_placeholder;
    int m_minHeight;
};
