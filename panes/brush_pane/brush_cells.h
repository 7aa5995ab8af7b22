#pragma once
// The brush pane's cells: one brush cell with its pictures from the brush
// icon manager, the vertical lines of quick-access cells and the strip that
// holds them side by side, and the named frames the pane is built of.
#include "panes/brush_pane/brush_pane_controller.h"
#include "panes/framework/pane_item_reps.h"
#include "ui/layout.h"

#include <vector>

// A cell's pictures come from the brush icon manager, not the resources.
class ZnBrushItemImageRep : public ZnPaneGenericItemRep {
public:
    explicit ZnBrushItemImageRep(const std::string& name = "BrushRep") : ZnPaneGenericItemRep(name) {}
    kyUI::Image* stateImageFor(int state) override;
};

class ZnBrushLayoutItem : public kyUI::WindowLayoutItem {
public:
    static constexpr int kCellSize = 40;

    // An empty cell (brush -1) named "Brush".
    ZnBrushLayoutItem() : ZnBrushLayoutItem("Brush", -1) {}
    ZnBrushLayoutItem(const std::string& name, int brushId);

    // Brush id, label and picture names from the record; loaded pictures are
    // dropped so that the next draw loads the new ones.
    void setFromRecord(const ZnBrushInfo& record);
    void refreshLabel();
    void selectBrush();
    // A press is taken and does nothing; the release that leaves no button
    // held selects the brush.
    bool onMouseEvent(kyUI::MouseEvent& event) override;
    bool onMouseLeave() override { return false; }

    int brushId() const { return m_brushId; }
    void setBrushId(int brushId) { m_brushId = brushId; }
    ZnBrushItemImageRep* imageRep() const;

private:
    int m_brushId;
};

// One vertical line of quick-access cells, the first record at the top.
class ZnBrushLineLayout : public kyUI::WindowLayout {
public:
    static constexpr int kVisibleHeight = 8 * ZnBrushLayoutItem::kCellSize;

    ZnBrushLineLayout() : kyUI::WindowLayout("Brush", 1) {}
    ZnBrushLineLayout(const std::string& name, const std::vector<ZnBrushInfo>& records);

    static int cellSize() { return ZnBrushLayoutItem::kCellSize; }
    int contentHeight() const { return cellSize() * int(m_cells.size()); }
    // The top eight cells of the line, in content coordinates.
    kyUI::Rectangle visibleFrame() const;
    ZnBrushLayoutItem* findCell(int brushId) const;
    // Cell i takes record i while both exist.
    void updateCells(const std::vector<ZnBrushInfo>& records);
    void refreshLabels();
    const std::vector<ZnBrushLayoutItem*>& cells() const { return m_cells; }

private:
    std::vector<ZnBrushLayoutItem*> m_cells;  // held by the layout
};

// The quick-access strip: the records dealt into equal lines, left to right;
// what does not fill a whole share is not shown.
class ZnBrushLineContainerLayout : public kyUI::WindowLayout {
public:
    ZnBrushLineContainerLayout(const std::vector<ZnBrushInfo>& records, int lineCount);

    void update(const std::vector<ZnBrushInfo>& records);
    int width() const { return m_lineCount * ZnBrushLayoutItem::kCellSize + m_lineCount - 1; }
    int height() const { return m_lines.empty() ? 0 : ZnBrushLineLayout::kVisibleHeight; }
    kyUI::Rectangle frame() const { return kyUI::Rectangle(0, 0, width(), height()); }
    int lineCount() const { return m_lineCount; }
    std::vector<ZnBrushLineLayout*> lines() const { return m_lines; }
    ZnBrushLayoutItem* findCell(int brushId) const;
    void refreshLabels();

private:
    static std::vector<ZnBrushInfo> slice(const std::vector<ZnBrushInfo>& records, int line, int perLine);

    std::vector<ZnBrushLineLayout*> m_lines;  // held by the layout
    int m_lineCount;
};

class ZnBrushMainLayout : public kyUI::WindowLayout {
public:
    ZnBrushMainLayout() : kyUI::WindowLayout("BrushPane.Main", 0) {}
};

class ZnBrushPaletteLayout : public kyUI::WindowLayout {
public:
    ZnBrushPaletteLayout() : kyUI::WindowLayout("BrushPane.Pallatte", 1) {}
};

class ZnBrushLibraryLayout : public kyUI::WindowLayout {
public:
    ZnBrushLibraryLayout() : kyUI::WindowLayout("", 0) {}
};
