#pragma once
// ZnPaletteImage: a vertical stack of brush tablets under a header bar of
// 26 units with up to three buttons (resize −4, edit −3 with three columns
// only, menu −2), rendered into one image that a window shows. It hit-tests
// across its tablets and keeps the hover and pressed states of the icons.
// Subclasses (the brush palette image, the colour library's image) answer
// the virtual operations in their own way.
#include "brush_editor/palette_image/brush_tablet.h"

#include <memory>
#include <vector>

class ZnBrushPaletteController;
class ZnMarkingMenu;

class ZnPaletteImage : public ZnBrushTablet {
public:
    static constexpr int kHeaderHeight = 26;
    static constexpr int kResizeButtonId = -4;
    static constexpr int kEditButtonId = -3;
    static constexpr int kMenuButtonId = -2;

    ZnPaletteImage();
    ~ZnPaletteImage() override;

    int fullHeight() const override { return height(); }
    int width() const override { return m_columns * (m_cellSize + kCellGap); }
    int height() const override;
    int scaledWidth() const override { return width() * m_scale; }
    int scaledHeight() const override { return height() * m_scale; }
    int scaledFullHeight() const override { return scaledHeight(); }
    int scaledRowUnit() const override { return totalRowUnits() * m_scale; }
    void registerHotRegions(ZnToolTipController* toolTips) override;
    int hitTest(int x, int y) const override;
    ZnStateIcon* iconById(int id) const override;
    bool isArrowId(int id) const override;
    void setScale(int scale) override;
    void loadImages() override;

    virtual int totalRowUnits() const;
    virtual ZnBrushTablet* tabletAt(int x, int y) const;
    virtual ZnBrushTablet* tablet(int index) const;
    virtual int tabletIndexAt(int x, int y) const;
    virtual bool addTablet(std::unique_ptr<ZnBrushTablet> tablet);
    virtual bool isPalette() const { return true; }
    virtual bool isMenuButtonId(int id) const { return id == kMenuButtonId; }
    virtual bool isResizeButtonId(int id) const { return id == kResizeButtonId; }
    virtual bool isEditButtonId(int id) const { return id == kEditButtonId; }
    virtual bool isItemId(int id) const;
    virtual void onResizeButton() {}
    virtual void onEditButton(bool) {}
    virtual bool setHoverIcon(ZnStateIcon* icon);
    virtual void highlightTablet(int index);
    virtual bool activateTablet(int index);
    virtual bool pressIcon(int tabletIndex, int id);
    virtual bool releaseIcon(int id);
    virtual void layout();
    virtual bool clearTablets();
    virtual bool rebuild(bool) { return true; }
    virtual bool relayout();
    virtual void reset();
    virtual void reloadImages() { loadImages(); }
    virtual void createHeaderButtons();
    virtual int tabletHeightFor(int count) const;
    virtual void setToolTipController(ZnToolTipController* controller) { m_toolTips = controller; }
    virtual void render();
    virtual kyString::IString resizeButtonToolTip() const { return kyString::IString(); }
    virtual kyString::IString editButtonToolTip() const { return kyString::IString(); }
    // The palette's marking menu of the brush and set commands (New Brush
    // upper left, New Set up, Delete Set upper right, Copy Brush left,
    // Rename Set right, Delete Brush lower left, Import Set down, Export Set
    // lower right), made once.
    virtual void createContextMenu();
    // The menu brought up to date for its owner (the palette's controller),
    // run at the screen point; a chosen command goes to onContextMenuItem.
    virtual void showContextMenu(ZnBrushPaletteController* owner, int screenX, int screenY);
    virtual void onContextMenuItem(ZnBrushPaletteController*, int) {}
    virtual void updateContextMenu(ZnBrushPaletteController*) {}
    ZnMarkingMenu* contextMenu() const { return m_contextMenu.get(); }

    // The image the palette draws into (the window's); the back image shares
    // its pixels.
    void setTargetImage(ilImage* image);
    // Renders first when dirty.
    ilImageRef image();
    ZnStateIcon* iconAt(int x, int y) const { return iconById(hitTest(x, y)); }
    void renderAtScale(int scale);
    // "Set %02d" counting up from 1 while the name is empty or a title.
    kyString::IString uniqueSetTitle(const kyString::IString& name) const;

    int cellSize() const { return m_cellSize; }
    int standardItemCount() const { return m_standardItemCount; }
    int tabletCount() const { return int(m_tablets.size()); }
    ZnStateIcon* hoverIcon() const { return m_hoverIcon; }
    ZnStateIcon* pressedIcon() const { return m_pressedIcon; }
    bool isArrowPressed() const { return m_arrowPressed; }
    void setColumns(int columns) { m_columns = columns; }

protected:
    std::vector<std::unique_ptr<ZnBrushTablet>> m_tablets;
    int m_cellSize = 40;
    int m_spacing = 10;
    int m_standardItemCount = 18;
    ilImageRef m_targetImage, m_backImage;
    ZnStateIcon* m_hoverIcon = nullptr;
    ZnStateIcon* m_pressedIcon = nullptr;
    ZnToolTipController* m_toolTips = nullptr;
    bool m_arrowPressed = false;
    // The menu's modal run at the point: the chosen command or -1.
    virtual int runContextMenu(int screenX, int screenY);

    std::unique_ptr<ZnStateIcon> m_resizeButton, m_editButton, m_menuButton;
    std::unique_ptr<ZnMarkingMenu> m_contextMenu;
    ilImageRef m_buttonImages[3][4];
    ilImageRef m_background;
    kyHotRegion m_ownRegion;
};

// The brush palette's image: one tablet per brush set, one icon per brush.
class ZnBrushPaletteImage : public ZnPaletteImage {
public:
    // Columns from "Brush Palette Width".
    explicit ZnBrushPaletteImage(int scale);
    void reset() override;
    bool rebuild(bool resetColumns) override;
    // A drop target is highlighted only when its set accepts brushes.
    void highlightTablet(int index) override;
    void rebuildFromLibrary();
    // The brush-resize pad shown or hidden; the tool tip follows.
    void onResizeButton() override;
    // The brush editor hidden (toggle, while it is shown) or shown.
    void onEditButton(bool toggle) override;
    kyString::IString resizeButtonToolTip() const override;
    kyString::IString editButtonToolTip() const override;
    // The owner's operation of the command; other commands do nothing.
    void onContextMenuItem(ZnBrushPaletteController* owner, int commandId) override;
    // Each item enabled as the owner answers whether it can be done now.
    void updateContextMenu(ZnBrushPaletteController* owner) override;
};
