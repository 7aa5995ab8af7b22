/*
 * Decodes, measures and draws the pictures of image items, and measures text items. Each image
 * item owns three pictures that stay undecoded until measuring or drawing asks for the one
 * matching its state. Measuring and drawing treat a null picture as nothing there, with no
 * fallback to another state's picture.
 */
#include "marking_menus/menus/win_mark_items.h"

#include "marking_menus/menus/mark_render.h"
#include "platform/gdiplus/gdiplus.h"

#include <algorithm>

using kyString::IString;

kyMarkItemPicture::~kyMarkItemPicture() { delete m_image; }

void kyMarkItemPicture::rename(const IString& name)
{
    delete m_image;
    m_image = nullptr;
    m_name = name;
    m_loader = kyMarkMenu::imageLoader();
    // An empty name counts as already decoded, so image() returns null without calling the loader.
    m_decoded = name.isEmpty();
}

Gdiplus::Image* kyMarkItemPicture::image() const
{
    if (!m_decoded) {
        // Set before loading, so a picture that fails to load is not tried again at every measure
        // and repaint.
        m_decoded = true;
        m_image = kyMarkMenu::loadImageWith(m_loader, m_name);
    }
    return m_image;
}

kyWinMarkImageItem::kyWinMarkImageItem(const IString& normal, const IString& highlight, const IString& disabled,
                                       const IString& tooltip, const kyMarkPlacement& placement, void* userData,
                                       int value)
    : kyMarkImageItem(normal, highlight, disabled, tooltip, placement, userData, value)
{
    m_normal.rename(imageName);
    m_highlight.rename(highlightImageName);
    m_disabled.rename(disabledImageName);
}

kyWinMarkImageItem::~kyWinMarkImageItem() = default;

void kyWinMarkImageItem::setImage(const IString& name)
{
    if (name != imageName)
        m_normal.rename(name);
    kyMarkImageItem::setImage(name);
}

void kyWinMarkImageItem::setHighlightImage(const IString& name)
{
    // Compared before the assignment below; afterwards the names would match and the old picture
    // would stay.
    if (name != highlightImageName)
        m_highlight.rename(name);
    highlightImageName = name;
}

void kyWinMarkImageItem::setDisabledImage(const IString& name)
{
    if (name != disabledImageName)
        m_disabled.rename(name);
    disabledImageName = name;
}

Gdiplus::Image* kyWinMarkImageItem::stateImage() const
{
    switch (state) {
    case Disabled:
        return disabledImage();
    case Highlighted:
        return highlightImage();
    default:
        return normalImage();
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
    // Menu y grows upward, so the shadow falls 2 to the right and 2 down.
    renderer.drawImage(shadow, x + 2, y - 2);
}

void kyWinMarkImageItem::drawAt(float x, float y, kyMarkRender& renderer)
{
    // Uses the highlight picture whatever the state is; the popup draws it at the cursor for the
    // flash after a flick.
    if (Gdiplus::Image* image = highlightImage())
        renderer.drawImage(image, x, y);
}

float kyWinMarkTextItem::width() const
{
    if (fixedWidth != -1)
        return fixedWidth;
    // 5 characters give 40 + 32 = 72; 2 give 48, raised to 60; 30 give 272, cut to 200.
    const float natural = 8.0f * float(label.length()) + 2 * 16;
    return std::min(200.0f, std::max(60.0f, natural));
}
