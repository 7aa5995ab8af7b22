#pragma once
// The items of a marking menu: the abstract kyMarkItem with its state and
// extents, image items, text items and the option box at a text item's end.
// Coordinates are menu coordinates (relative to the centre, y up).
#include "foundation/strings/istring.h"
#include "marking_menus/menus/mark_placement.h"

class kyMarkMenu;
class kyMarkRender;
class kyMarkOptionBoxItem;

class kyMarkItem {
public:
    enum State { Normal = 0, Disabled = 1, Highlighted = 2 };

    kyMarkItem() = default;
    kyMarkItem(const kyString::IString& label, const kyString::IString& tooltip, const kyMarkPlacement& placement,
               void* userData, int value);
    virtual ~kyMarkItem();
    kyMarkItem(const kyMarkItem&) = delete;
    kyMarkItem& operator=(const kyMarkItem&) = delete;

    virtual void setTooltip(const kyString::IString& text) { tooltip = text; }
    // The placement of the item's centre: just outside the ring along the
    // item's direction, nearer while the menu is compact.
    virtual kyMarkPlacement centre() const;
    virtual float width() const = 0;
    virtual float height() const = 0;
    virtual void draw(kyMarkRender& renderer, bool) { render(renderer); }
    virtual void drawShadow(kyMarkRender& renderer) { renderShadow(renderer); }
    // The highlighted look at a point (the flash after a flick).
    virtual void drawAt(float, float, kyMarkRender&) {}
    virtual void render(kyMarkRender& renderer) = 0;
    virtual void renderShadow(kyMarkRender&) {}

    // Only 0, 1 and 2 are states; a change marks the item dirty.
    void setState(int newState);
    int getState() const { return state; }
    int getValue() const { return value; }
    void setValue(int newValue) { value = newValue; }
    void* getUserData() const { return userData; }
    void setUserData(void* data) { userData = data; }
    bool isVisible() const { return visible; }
    void setVisible(bool show) { visible = show; }
    kyMarkMenu* getSubmenu() const { return submenu; }
    void setSubmenu(kyMarkMenu* menu);  // owned from now on
    kyMarkOptionBoxItem* getOptionBox() const { return optionBox; }
    void setOptionBox(kyMarkOptionBoxItem* box);  // owned from now on
    // The first call of either widens the row by one square for the mark.
    void setCheckBox(bool on);
    void setRadio(bool on);

    void centrePoint(float& x, float& y) const;
    float left() const;
    float right() const;
    float bottom() const;
    float top() const;
    // Inclusive on every edge.
    bool contains(float x, float y) const;

    kyString::IString label;
    kyString::IString tooltip;
    kyMarkPlacement placement;
    bool compact = false;
    void* userData = nullptr;
    int value = 0;
    int state = Normal;
    bool dirty = true;
    bool isListItem = false;
    bool visible = true;
    bool separatorAfter = false;
    bool hasCheckBox = false;
    bool hasRadio = false;
    bool checked = false;
    float fixedWidth = -1;
    kyMarkMenu* submenu = nullptr;
    kyMarkOptionBoxItem* optionBox = nullptr;
};

class kyMarkImageItem : public kyMarkItem {
public:
    kyMarkImageItem() = default;
    kyMarkImageItem(const kyString::IString& normal, const kyString::IString& highlight,
                    const kyString::IString& disabled, const kyString::IString& tooltip,
                    const kyMarkPlacement& placement, void* userData, int value);

    virtual void setImage(const kyString::IString& name);
    virtual void setHighlightImage(const kyString::IString& name) { highlightImageName = name; }
    virtual void setDisabledImage(const kyString::IString& name) { disabledImageName = name; }

    kyString::IString imageName;
    kyString::IString highlightImageName;
    kyString::IString disabledImageName;
};

struct kyMarkFont {
    kyString::IString family;
    int style = 0;
    int size = 12;  // pixels

    // Only the styles 0 to 4 are taken.
    void setStyle(int newStyle);
};

class kyMarkTextItem : public kyMarkItem {
public:
    kyMarkTextItem() = default;
    kyMarkTextItem(const kyString::IString& label, const kyString::IString& tooltip, const kyMarkPlacement& placement,
                   void* userData, int value, const kyMarkFont& font);

    // Text stands beside its point, on the side the point lies on.
    kyMarkPlacement centre() const override;
    void render(kyMarkRender& renderer) override;
    void drawAt(float x, float y, kyMarkRender& renderer) override;

    kyMarkFont font;
};

class kyMarkOptionBoxItem : public kyMarkItem {
public:
    kyMarkOptionBoxItem(kyMarkItem* owner, const kyString::IString& tooltip, void* userData, int value);

    kyMarkPlacement centre() const override { return placement; }
    float width() const override { return owner->height(); }
    float height() const override { return owner->height(); }
    // Placed inside the owner's right end the first time it is drawn.
    void render(kyMarkRender& renderer) override;

    kyMarkItem* owner;
};
