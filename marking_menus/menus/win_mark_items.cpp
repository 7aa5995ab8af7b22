#include "marking_menus/menus/win_mark_items.h"

#include "marking_menus/menus/mark_menu.h"
#include "marking_menus/menus/mark_render.h"
#include "platform/gdiplus/gdiplus.h"

#include <algorithm>

using kyString::IString;

kyWinMarkImageItem::kyWinMarkImageItem(const IString& normal, const IString& highlight, const IString& disabled,
                                       const IString& tooltip, const kyMarkPlacement& placement, void* userData,
                                       int value)
    : kyMarkImageItem(normal, highlight, disabled, tooltip, placement, userData, value)
{
    if (!imageName.isEmpty())
        normalImage = kyMarkMenu::loadImage(imageName);
    if (!highlightImageName.isEmpty())
        highlightImage = kyMarkMenu::loadImage(highlightImageName);
    if (!disabledImageName.isEmpty())
        disabledImage = kyMarkMenu::loadImage(disabledImageName);
}

kyWinMarkImageItem::~kyWinMarkImageItem()
{
    delete normalImage;
    delete highlightImage;
    delete disabledImage;
}

void kyWinMarkImageItem::setImage(const IString& name)
{
    if (name != imageName) {
        delete normalImage;
        normalImage = name.isEmpty() ? nullptr : kyMarkMenu::loadImage(name);
    }
    kyMarkImageItem::setImage(name);
}

void kyWinMarkImageItem::setHighlightImage(const IString& name)
{
    if (name != highlightImageName) {
        delete highlightImage;
        highlightImage = name.isEmpty() ? nullptr : kyMarkMenu::loadImage(name);
    }
    highlightImageName = name;
}

void kyWinMarkImageItem::setDisabledImage(const IString& name)
{
    if (name != disabledImageName) {
        delete disabledImage;
        disabledImage = name.isEmpty() ? nullptr : kyMarkMenu::loadImage(name);
    }
    disabledImageName = name;
}

Gdiplus::Image* kyWinMarkImageItem::stateImage() const
{
    switch (state) {
    case Disabled:
        return disabledImage;
    case Highlighted:
        return highlightImage;
    default:
        return normalImage;
    }
}

float kyWinMarkImageItem::width() const
{
    Gdiplus::Image* image = stateImage();
    return image ? float(image->GetWidth() + 5) : 0;
}

float kyWinMarkImageItem::height() const
{
    Gdiplus::Image* image = stateImage();
    return image ? float(image->GetHeight() + 5) : 0;
}

void kyWinMarkImageItem::render(kyMarkRender& renderer)
{
    Gdiplus::Image* image = stateImage();
    if (!visible || !image)
        return;
    float x, y;
    centrePoint(x, y);
    renderer.drawImage(image, x, y);
}

void kyWinMarkImageItem::renderShadow(kyMarkRender& renderer)
{
    Gdiplus::Image* shadow = kyMarkMenu::shadowImage();
    if (!visible || !shadow)
        return;
    float x, y;
    centrePoint(x, y);
    renderer.drawImage(shadow, x + 2, y - 2);
}

void kyWinMarkImageItem::drawAt(float x, float y, kyMarkRender& renderer)
{
    if (highlightImage)
        renderer.drawImage(highlightImage, x, y);
}

float kyWinMarkTextItem::width() const
{
    if (fixedWidth != -1)
        return fixedWidth;
    const float natural = 8.0f * float(label.length()) + 2 * 16;
    return std::min(200.0f, std::max(60.0f, natural));
}
