#pragma once
// The Win32 forms of the marking-menu items: image items that hold their
// three GDI+ images, and text items measured at 8 pixels a character.
#include "marking_menus/menus/mark_items.h"

namespace Gdiplus {
class Image;
}

class kyWinMarkImageItem : public kyMarkImageItem {
public:
    kyWinMarkImageItem() = default;
    kyWinMarkImageItem(const kyString::IString& normal, const kyString::IString& highlight,
                       const kyString::IString& disabled, const kyString::IString& tooltip,
                       const kyMarkPlacement& placement, void* userData, int value);
    ~kyWinMarkImageItem() override;

    // An image is reloaded only when its name changes.
    void setImage(const kyString::IString& name) override;
    void setHighlightImage(const kyString::IString& name) override;
    void setDisabledImage(const kyString::IString& name) override;

    // The image of the current state plus 5; 0 when it is missing.
    float width() const override;
    float height() const override;
    void render(kyMarkRender& renderer) override;
    void renderShadow(kyMarkRender& renderer) override;
    void drawAt(float x, float y, kyMarkRender& renderer) override;

    Gdiplus::Image* stateImage() const;

    Gdiplus::Image* normalImage = nullptr;
    Gdiplus::Image* highlightImage = nullptr;
    Gdiplus::Image* disabledImage = nullptr;
};

class kyWinMarkTextItem : public kyMarkTextItem {
public:
    using kyMarkTextItem::kyMarkTextItem;

    // fixedWidth when set, else 8 per character and one 16-pixel square at
    // each end, within 60..200.
    float width() const override;
    float height() const override { return 16; }
};
