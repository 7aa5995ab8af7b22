#pragma once
// ZnMarloColorBar: a strip of equal colour segments with a pointer frame
// around one of them: the set bar of the standard panel (one segment per
// colour set) and the complementary bar of the current-colour view. The bar
// sits at x = 4 in its panel; its one state icon carries the bar's hot id.
#include "brushes/images/state_icon.h"
#include "foundation/maths/color_rgba.h"

#include <memory>
#include <vector>

class kyHotRegion;
namespace paintcore {
class ImageBlender;
}

class ZnMarloColorBar {
public:
    // Pointer styles: 0 the set bar's frame (margin 4), 1 the
    // complementary bar's (margin 2).
    ZnMarloColorBar(int width, int height, const std::vector<kyColorRGBA>& colors, int ownerPanelId, int pointer,
                    int pointerStyle, int scale);
    virtual ~ZnMarloColorBar();

    static int hotIdFor(int panelId) { return 0xFFFFA0 + 2 * panelId; }
    int hotId() const { return hotIdFor(m_ownerPanelId); }
    bool isBarId(int id) const { return id > 0 && id == hotId(); }

    // The icon's place: (x + 4, y).
    void setPosition(int x, int y);
    void draw(int x, int y, paintcore::ImageBlender& blender);
    // The segment under the panel x (the bar's left edge at 4); -1 off the
    // bar and for a bar without colours.
    int indexAt(int x) const;
    // The bar's rectangle, one pixel taller and three wider on each side.
    void addHotRegion(kyHotRegion& regions) const;
    void setScale(int scale);

    ZnStateIcon* icon() const { return m_icon.get(); }
    ilImage* pointerImage() const { return m_pointerImage.get(); }
    int colorCount() const { return int(m_colors.size()); }
    int width() const { return m_width; }
    int height() const { return m_height; }

    int pointer = -1;

private:
    void renderBar();
    void buildPointer();
    int margin() const { return m_pointerStyle == 0 ? 4 : 2; }

    int m_width, m_height;
    std::vector<kyColorRGBA> m_colors;
    int m_ownerPanelId;
    int m_pointerStyle;
    int m_scale;
    ilImageRef m_barImage;
    ilImageRef m_pointerImage;
    std::unique_ptr<ZnStateIcon> m_icon;
};

// ZnMarloImageIconGenerator: colour cell images: a frame with the colour
// laid under it through the alpha of a mask.
class ZnMarloImageIconGenerator {
public:
    // Loaded by name on first use.
    ZnMarloImageIconGenerator(const kyString::IString& mask, const kyString::IString& normal,
                              const kyString::IString& rollover, const kyString::IString& pressed, int scale);
    // Held as given; each may be none.
    ZnMarloImageIconGenerator(ilImage* mask, ilImage* normal, ilImage* rollover, ilImage* pressed, int scale);
    virtual ~ZnMarloImageIconGenerator();

    // New images, or none without the frame or the mask.
    ilImageRef normalIcon(uint32_t pixel);
    ilImageRef rolloverIcon(uint32_t pixel);
    ilImageRef pressedIcon(uint32_t pixel);
    // A new scale drops the images, to be loaded again by name.
    void setScale(int scale);

    // Lays the colour under the image where the mask covers it; bytes 0 to
    // 2 of the pixel are the colour's, in the images' channel order.
    static void tint(ilImage* image, ilImage* mask, uint32_t pixel);

private:
    void loadImages();
    ilImageRef makeIcon(const ilImageRef* frame, uint32_t pixel);

    ilImageRef m_mask, m_normal, m_rollover, m_pressed;
    kyString::IString m_maskName, m_normalName, m_rolloverName, m_pressedName;
    int m_scale;
};
