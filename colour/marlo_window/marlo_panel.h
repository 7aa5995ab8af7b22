#pragma once
// ZnMarloPanel: one panel of the Marlo library image: a rectangle of the
// window image at (x, top) (y upwards) with an optional 17-pixel title bar
// holding a collapse or expand button (title mode 1: the button centred;
// 2: the title at the left, the button at the right), a list of state-icon
// cells, and hot regions. The panels of the library window derive from it.
#include "brushes/images/state_icon.h"
#include "ui/hot_regions/hot_region.h"

#include <memory>
#include <vector>

class ZnToolTipReceiver;
namespace paintcore {
class ImageBlender;
}

class ZnMarloPanel : public ZnStateIconListener {
public:
    static constexpr int kTitleBarHeight = 17;

    ZnMarloPanel(int id, int x, int top, int cellWidth, int cellHeight, int cellCount, int columns, int flags,
                 int titleMode, bool acceptsDrops);
    ~ZnMarloPanel() override;
    ZnMarloPanel(const ZnMarloPanel&) = delete;
    ZnMarloPanel& operator=(const ZnMarloPanel&) = delete;

    int id() const { return m_id; }
    int x() const { return m_x; }
    int top() const { return m_top; }
    bool hasTitleBar() const { return (m_flags & 1) != 0; }
    bool acceptsDrops() const { return m_acceptsDrops; }
    int cellCount() const { return m_cellCount; }
    void setCellCount(int count) { m_cellCount = count; }
    const std::vector<std::unique_ptr<ZnStateIcon>>& cells() const { return m_cells; }

    // columns × (cell width + 3) + 6.
    virtual int width() const;
    virtual int height() const = 0;
    // top - height <= y <= top.
    virtual bool contains(int y) const;
    // The id of the hot region under the point, -1 when none.
    virtual int hitTest(int x, int y) const;
    // The title button of the current state, or the cell with the id.
    virtual ZnStateIcon* iconFor(int hotId);
    // True for the panel's controls (the window then waits for the click).
    virtual bool press(int hotId);
    virtual void click(int hotId);
    // Stores the place and puts the title button and the cells there.
    virtual void setPosition(int x, int top);
    virtual void draw(paintcore::ImageBlender& blender, int imageWidth, int x, int top) = 0;
    // Deletes the cells.
    virtual void clear();
    virtual void refresh();
    virtual void setScale(int scale);
    virtual void setExpanded(bool expanded) { this->expanded = expanded; }
    // The title button's region, and the cells' while expanded.
    virtual void buildHotRegions(ZnToolTipReceiver& receiver);
    // The lower-left corner of cell i.
    virtual void cellPosition(int x, int top, int index, int& cellX, int& cellY) const;
    virtual kyString::IString tooltipText(int commandId) const;

    // 0xFFFFD1 + 2 × id while expanded (collapse), 0xFFFFD0 + 2 × id while
    // collapsed (expand).
    int titleButtonId() const { return 0xFFFFD0 + 2 * m_id + (expanded ? 1 : 0); }
    bool isTitleButton(int hotId) const { return hasTitleBar() && hotId == titleButtonId(); }

    void stateIconChanged(ZnStateIcon&) override {}

    bool expanded = true;
    kyString::IString title;
    kyString::IString titleBackground;
    kyString::IString expandedTip;   // the button's tooltip while expanded
    kyString::IString collapsedTip;  // while collapsed

protected:
    void addRegion(int id, int x, int y, int width, int height, ZnToolTipReceiver* receiver,
                   const kyString::IString& tip);
    // The title bar's grey, its background picture, the button and, in
    // title mode 2, the title.
    void drawTitle(paintcore::ImageBlender& blender, int imageWidth, int top);
    static void blendImage(paintcore::ImageBlender& blender, ilImage* image, int x, int y);
    void placeTitleButtons(int x, int top);

    int m_id;
    int m_x, m_top;
    int m_cellWidth, m_cellHeight, m_cellCount, m_columns;
    int m_flags, m_titleMode;
    bool m_acceptsDrops;
    int m_scale = 1;
    std::vector<std::unique_ptr<ZnStateIcon>> m_cells;
    kyHotRegion m_hotRegions;
    std::unique_ptr<ZnStateIcon> m_collapseButton, m_expandButton;
};
