#pragma once
// The Win32 forms of the marking-menu items: image items that hold their
// three GDI+ images, and text items measured at 8 pixels a character.
#include "marking_menus/menus/mark_items.h"
#include "marking_menus/menus/mark_menu.h"

namespace Gdiplus {
class Image;
}

// One picture of an image item. Named when the item is made, through the
// loader installed then, and decoded the first time the item is measured or
// drawn: a program makes many menus at start and shows few of them soon.
class kyMarkItemPicture {
public:
    kyMarkItemPicture() = default;
    ~kyMarkItemPicture();
    kyMarkItemPicture(const kyMarkItemPicture&) = delete;
    kyMarkItemPicture& operator=(const kyMarkItemPicture&) = delete;

    // Forgets the picture decoded for the old name; an empty name is none.
    void rename(const kyString::IString& name);
    // The picture, decoded on the first call; null when it is missing.
    Gdiplus::Image* image() const;

private:
    kyString::IString m_name;
    kyMarkImageLoader m_loader = nullptr;
    mutable Gdiplus::Image* m_image = nullptr;
    mutable bool m_decoded = true;
};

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
    Gdiplus::Image* normalImage() const { return m_normal.image(); }
    Gdiplus::Image* highlightImage() const { return m_highlight.image(); }
    Gdiplus::Image* disabledImage() const { return m_disabled.image(); }

private:
    kyMarkItemPicture m_normal;
    kyMarkItemPicture m_highlight;
    kyMarkItemPicture m_disabled;
};

class kyWinMarkTextItem : public kyMarkTextItem {
public:
    using kyMarkTextItem::kyMarkTextItem;

    // fixedWidth when set, else 8 per character and one 16-pixel square at
    // each end, within 60..200.
    float width() const override;
    float height() const override { return 16; }
};
