#pragma once
// ZnMarloColorGroup: a collapsible panel of colour cells. The standard panel
// (id 1) shows the selected colour set of the category shown, with the two
// category tabs in its title bar and the set bar below it; the custom panel
// (id 3) shows the "Custom" set. Each cell's id is its colour's command id.
#include "colour/marlo_window/marlo_color_bar.h"
#include "colour/marlo_window/marlo_panel.h"

class ZnMarloLibraryController;

class ZnMarloColorGroup : public ZnMarloPanel {
public:
    ZnMarloColorGroup(int id, int x, int top, int cellWidth, int cellHeight, int cellCount, int columns,
                      ZnMarloLibraryController& controller, bool isCustom, int flags, int titleMode, bool hasTabs,
                      bool acceptsDrops);
    ~ZnMarloColorGroup() override;

    // Hot ids of the tabs: Illustration 0xFFFFC1 + 2 × id, Design
    // 0xFFFFC2 + 2 × id; tabIndex gives 1 or 2 for them.
    int illustrationTabId() const { return 0xFFFFC1 + 2 * m_id; }
    int designTabId() const { return 0xFFFFC2 + 2 * m_id; }
    int tabIndex(int hotId) const { return hotId - 2 * m_id - 0xFFFFC0; }
    bool isTab(int hotId) const { return !m_isCustom && m_hasTabs && (tabIndex(hotId) == 1 || tabIndex(hotId) == 2); }

    int height() const override { return expandedHeight(expanded); }
    int expandedHeight(bool expanded) const;
    bool contains(int y) const override;
    ZnStateIcon* iconFor(int hotId) override;
    bool press(int hotId) override;
    void click(int hotId) override;
    void setPosition(int x, int top) override;
    void draw(paintcore::ImageBlender& blender, int imageWidth, int x, int top) override;
    void clear() override;
    void refresh() override;
    void setScale(int scale) override;
    void buildHotRegions(ZnToolTipReceiver& receiver) override;
    void cellPosition(int x, int top, int index, int& cellX, int& cellY) const override;
    kyString::IString tooltipText(int commandId) const override;

    void fillStandard();
    void fillCustom();
    void placeSetBar(int x, int y);

    bool isCustom() const { return m_isCustom; }
    ZnMarloColorBar* setBar() const { return m_setBar.get(); }
    ZnStateIcon* illustrationTab() const { return m_illustrationTab.get(); }
    ZnStateIcon* designTab() const { return m_designTab.get(); }

private:
    bool isStandardWithTabs() const { return !m_isCustom && m_hasTabs; }
    void addCell(int commandId, uint32_t pixel, bool selected);
    void buildTabs(int x, int top);

    ZnMarloLibraryController& m_controller;
    ZnMarloImageIconGenerator m_iconGenerator;
    bool m_isCustom;
    bool m_hasTabs;
    std::unique_ptr<ZnStateIcon> m_designTab, m_illustrationTab;
    std::unique_ptr<ZnMarloColorBar> m_setBar;
};
