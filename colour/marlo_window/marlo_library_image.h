#pragma once
// ZnMarloLibraryImage: the content of the Marlo library window, four panels
// stacked from the top and drawn into one 32-bit image: the brand picture
// (panel 0, 40 pixels), the standard colours (1), the current colour (2,
// 80 pixels) and the custom colours (3). It lays them out, answers which
// panel and element lie under a point (y upwards), routes presses and
// clicks, keeps the hover and pressed looks, and stores the collapse state
// of the two colour panels in the preferences.
#include "colour/marlo_window/marlo_color_group.h"
#include "colour/marlo_window/marlo_info_views.h"

#include <memory>
#include <vector>

class ZnMarloLibraryController;

class ZnMarloLibraryImage {
public:
    static constexpr int kCellSize = 32;
    static constexpr int kCellCount = 36;
    static constexpr int kColumns = 4;

    ZnMarloLibraryImage(ZnMarloLibraryController& controller, int scale);
    ~ZnMarloLibraryImage();
    ZnMarloLibraryImage(const ZnMarloLibraryImage&) = delete;
    ZnMarloLibraryImage& operator=(const ZnMarloLibraryImage&) = delete;

    // Makes the four panels; the current colour's cell shows pressed.
    void build();

    // columns × (cell size + 3) + 6 = 146.
    int width() const { return kColumns * (kCellSize + 3) + 6; }
    // The sum of the panel heights.
    int height() const;
    int scale() const { return m_scale; }

    // The element under the point: the panels from the last to the first,
    // the first answer above 0; -1 when none.
    int hitTest(int x, int y) const;
    // The last panel whose band holds y, x within the width; -1 when none.
    int panelAt(int x, int y) const;
    ZnStateIcon* iconFor(int hotId);
    bool isDropTarget(int panelIndex) const;
    // The pen went down on the element: controls wait for their click, a
    // cell takes the pressed (selected) look from the previous one.
    bool press(int panelIndex, int hotId);
    // Only after a press on a control: releases it, toggles a collapse
    // button's panel and passes the click to the panel.
    bool clickAt(int panelIndex, int hotId);
    // True when the hover icon changed.
    bool setHoverIcon(ZnStateIcon* icon);
    void setDropHighlight(int panelIndex) { m_dropHighlight = panelIndex; }
    int dropHighlight() const { return m_dropHighlight; }
    bool isSetBarId(int hotId) const;

    void positionPanels();
    void relayout();
    void clearPanelContents();
    void rebuildPanels();
    void applyCollapsePreferences();
    void toggleExpanded(int panelIndex);

    // The image the panels render into; held while set.
    void setTarget(ilImage* target) { m_target = target; }
    ilImage* target() const { return m_target.get(); }
    // White, then each panel from the top.
    void render();
    bool isDirty() const { return m_dirty; }

    ZnMarloPanel* panel(int index) const;
    ZnMarloColorGroup* standardPanel() const { return m_standardPanel; }
    ZnMarloColorGroup* customPanel() const { return m_customPanel; }
    ZnCurrentColorInfoView* colorInfoView() const { return m_colorInfoView; }
    // The cell with the pressed (selected) look, or none.
    ZnStateIcon* pressedIcon() { return iconFor(m_pressedCellId); }
    bool pressingControl() const { return m_pressingControl; }

private:
    bool isControl(int panelIndex, int hotId) const;

    ZnMarloLibraryController& m_controller;
    int m_scale;
    std::vector<std::unique_ptr<ZnMarloPanel>> m_panels;
    ZnMarloColorGroup* m_standardPanel = nullptr;
    ZnMarloColorGroup* m_customPanel = nullptr;
    ZnCurrentColorInfoView* m_colorInfoView = nullptr;
    ilImageRef m_target;
    // Ids, not icons: a rebuild or a new colour deletes icons.
    int m_hoverId = -1;
    int m_pressedCellId = -1;
    int m_pressedControlId = -1;
    bool m_pressingControl = false;
    int m_dropHighlight = -1;
    bool m_dirty = true;
};
