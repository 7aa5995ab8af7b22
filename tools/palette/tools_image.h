#pragma once
// ZnToolsImage: the floating tool palette's picture and hit-test model. It
// lays the tool layout table's buttons out in one row (separators are a
// 1-pixel gap with a black line), keeps a four-state icon per button,
// draws background, icons and lines into its work image, answers which
// button lies under a point (rows count from the bottom edge) and keeps
// the buttons' hover, pressed and disabled looks. Main thread only.
#include "brushes/images/state_icon.h"
#include "paintcore/memory/image/il_image.h"
#include "ui/hot_regions/hot_region.h"

#include <map>
#include <memory>
#include <vector>

class ZnToolPaletteController;

class ZnToolsImage : public ZnStateIconListener {
public:
    static constexpr int kButtonSize = 40;
    static constexpr int kSeparatorWidth = 1;

    // Loads the background picture; the controller (may be null) is where
    // the tooltips of the buttons go.
    ZnToolsImage(ZnToolPaletteController* controller, bool doubleResolution);
    ~ZnToolsImage() override;
    ZnToolsImage(const ZnToolsImage&) = delete;
    ZnToolsImage& operator=(const ZnToolsImage&) = delete;

    // A button's look changed: drawn again on the next image().
    void iconChanged() { m_dirty = true; }
    void stateIconChanged(ZnStateIcon&) override { iconChanged(); }

    // The image shown; all drawing goes to an image over its pixels.
    void setTargetImage(ilImage* target);
    // Drawn first when something changed.
    ilImage* image();
    void render();
    bool isDirty() const { return m_dirty; }

    // Once: a button with a missing picture is left out and the next one
    // takes its place in the row.
    void buildButtons();
    // Null for a negative id or an id without a button.
    ZnStateIcon* buttonById(int id);
    // The button whose hot rectangle picks the point, or null.
    ZnStateIcon* buttonAt(int x, int y) const;

    // State changes; true when the picture must be shown again.
    bool setHovered(ZnStateIcon* icon);
    bool press(ZnStateIcon* icon);
    bool setButtonPressed(ZnStateIcon* icon, bool on);
    bool setButtonEnabled(ZnStateIcon* icon, bool enabled);

    // Where the button of that index in the row lies, in drawing units.
    void buttonPosition(int index, int& x, int& y) const;
    ZnStateIcon* hovered() const { return m_hovered; }
    const std::vector<int>& separatorSlots() const { return m_separatorSlots; }
    int buttonCount() const { return int(m_buttons.size()); }
    int scale() const { return m_doubleResolution ? 2 : 1; }

private:
    void addButton(int id, const kyString::IString names[4], const kyString::IString& toolTip);
    // Back to normal unless disabled.
    static void release(ZnStateIcon* icon);

    ilImageRef m_target;
    ilImageRef m_work;
    ilImageRef m_background;
    ZnStateIcon* m_hovered = nullptr;
    bool m_dirty = true;
    kyHotRegion m_hotRegion;
    std::vector<std::unique_ptr<ZnStateIcon>> m_buttons;
    std::map<int, ZnStateIcon*> m_buttonsById;
    std::vector<int> m_separatorSlots;
    ZnToolPaletteController* m_controller;
    bool m_doubleResolution;
};
