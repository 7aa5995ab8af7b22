#pragma once
// ZnBrushTablet: one collapsible block of a palette image: a title bar of 17
// units with a collapse or expand arrow and a title, over a grid of square
// icon cells identified by id (the brush command id for brush sets). It
// draws itself into its owner's image, answers hit tests through its own
// hot region and registers tool tips. Units have y pointing up (the origin
// at the bottom left of the target); a unit is `scale` pixels when drawn.
#include "brush_editor/palette_image/icon_image.h"
#include "brush_editor/palette_image/tablet_icon_list.h"
#include "foundation/maths/color_rgba.h"
#include "ui/hot_regions/hot_region.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace paintcore {
class ImageBlender;
}
class ZnToolTipController;

class ZnBrushTablet : public ZnIconImage {
public:
    static constexpr int kTitleHeight = 17;
    static constexpr int kCellGap = 3;
    static constexpr int kFirstRowOffset = 20;
    static constexpr int kArrowWidth = 15;
    static constexpr int kArrowDrop = 14;
    static constexpr int kRightArrowInset = 18;
    static constexpr int kFirstArrowId = 0xFFFFD0;
    static constexpr int kHasTitleBar = 1;

    ZnBrushTablet();
    ZnBrushTablet(int index, int cellWidth, int cellHeight, int itemCapacity, int columns, int flags, int arrowStyle);
    ZnBrushTablet(int index, int x, int y, int cellWidth, int cellHeight, int itemCapacity, int columns, int flags,
                  int arrowStyle);
    ~ZnBrushTablet() override;
    ZnBrushTablet(const ZnBrushTablet&) = delete;
    ZnBrushTablet& operator=(const ZnBrushTablet&) = delete;

    void iconChanged() override { m_dirty = true; }
    virtual int fullHeight() const { return heightFor(true); }
    virtual int width() const { return m_columns * (m_cellWidth + kCellGap); }
    virtual int height() const { return heightFor(m_expanded); }
    virtual int rowUnit() const { return 11; }
    virtual int scaledWidth() const { return width() * m_scale; }
    virtual int scaledFullHeight() const { return fullHeight() * m_scale; }
    virtual int scaledHeight() const { return height() * m_scale; }
    virtual int scaledRowUnit() const { return rowUnit() * m_scale; }
    virtual void setItemCapacity(int capacity);
    virtual void registerHotRegions(ZnToolTipController* toolTips);
    virtual int hitTest(int x, int y) const { return m_hotRegion.hitTest(x, y); }
    virtual void addHotRect(int id, int x, int y, int w, int h) { m_hotRegion.addRect(id, x, y, w, h); }
    // An arrow id gives the arrow now shown.
    virtual ZnStateIcon* iconById(int id) const;
    virtual bool isCollapseArrowId(int id) const { return id == kFirstArrowId + 1 + 2 * m_index; }
    virtual bool isExpandArrowId(int id) const { return id == kFirstArrowId + 2 * m_index; }
    virtual bool isArrowId(int id) const { return isCollapseArrowId(id) || isExpandArrowId(id); }
    virtual void selectItem(int) {}
    virtual bool handleItem(int) { return false; }
    virtual kyString::IString title() const { return m_title; }
    virtual bool onArrowClicked(int id);
    virtual void setExpanded(bool expanded) { m_expanded = expanded; }
    virtual void setPosition(int x, int y);
    virtual void draw(int x, int y, paintcore::ImageBlender& blender, ilImage* target, ilImage* background);
    virtual bool containsY(int x, int y) const;
    virtual int index() const { return m_index; }
    virtual int iconCount() const { return m_icons ? m_icons->count() : 0; }
    virtual void clearItems() {}
    virtual void refreshContent() {}
    virtual void setScale(int scale) { m_scale = scale; }
    virtual void createArrows(int x, int y);
    virtual void cellPosition(int x, int y, int i, int& outX, int& outY) const;
    virtual void titleAnchor(int& outX, int& outY) const;
    virtual int heightFor(bool expanded) const;
    virtual kyString::IString toolTipText(int id) const;
    virtual void loadImages();

    bool addIcon(int id, const kyString::IString& normal, const kyString::IString& over,
                 const kyString::IString& pressed);
    void setTitle(const kyString::IString& name);
    void setToolTips(const kyString::IString& collapseTip, const kyString::IString& expandTip);
    void setTitleBackgroundName(const kyString::IString& name);
    void setActiveTitleBackgroundName(const kyString::IString& name);
    ilImageRef titleImage();

    bool isDirty() const { return m_dirty; }
    void clearDirty() { m_dirty = false; }
    bool isExpanded() const { return m_expanded; }
    void setActive(bool active) { m_active = active; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    int x() const { return m_x; }
    int y() const { return m_y; }
    int columns() const { return m_columns; }
    bool hasTitleBar() const { return (m_flags & kHasTitleBar) != 0; }
    // The arrow now shown: collapse while expanded, expand while collapsed.
    ZnStateIcon* shownArrow() const { return m_expanded ? m_collapseArrow.get() : m_expandArrow.get(); }
    const ZnTabletIconList* icons() const { return m_icons.get(); }

protected:
    int m_itemCapacity = -1;
    int m_columns = -1;
    int m_x = -1, m_y = -1;
    int m_cellWidth = -1, m_cellHeight = -1;
    int m_index = -1;
    bool m_dirty = false;
    bool m_expanded = true;
    bool m_active = false;
    bool m_highlighted = false;
    kyString::IString m_title;
    std::unique_ptr<ZnStateIcon> m_collapseArrow, m_expandArrow;
    ilImageRef m_titleImage;
    std::unique_ptr<ZnTabletIconList> m_icons;
    ilImageRef m_expandArrowImages[4], m_collapseArrowImages[4];
    ilImageRef m_titleBackground, m_activeTitleBackground, m_highlightTitleBackground;
    int m_loadedScale = 0;
    kyHotRegion m_hotRegion;
    int m_flags = 3;
    int m_arrowStyle = 2;
    kyString::IString m_collapseToolTip, m_expandToolTip;
    kyString::IString m_titleBackgroundName, m_activeTitleBackgroundName;
    int m_scale = 1;
};

// The title cut to fit: when wider than maxWidth, the first
// (length × maxWidth / width) − 1 characters and "...", then four fewer
// characters at a time while still too wide. measure gives a text's width.
kyString::IString fitTitleText(const kyString::IString& text, int maxWidth,
                               const std::function<int(const kyString::IString&)>& measure);
// The title drawn into a new image of maxWidth × imageHeight at 2, 2 (centred
// when asked), in the colour and font given.
ilImageRef renderTitleImage(const kyString::IString& text, int maxWidth, const kyColorRGBA& colour, float fontSize,
                            int imageHeight, const kyString::IString& fontFamily, bool centred);
// One 32-bit pixel of a palette picture: red in the lowest byte.
std::uint32_t palettePixel(int r, int g, int b, int a);
// A palette picture by name: at scale 1 the resource image; otherwise the
// name with "@2x" before its last dot, or the plain name when that is missing.
ilImageRef paletteImage(const kyString::IString& name, int scale);
// A one-pixel-wide column picture widened to width: every pixel of a row is
// the source's pixel of that row.
ilImageRef stretchedColumn(ilImage* source, int width);
