/*
 * Draws a named picture for the view's current state and tests the pen against its box. The first
 * draw loads the pictures and stores the logical size that hitTest reads, so the box counts as 0
 * by 0 until then. Hovering only switches the state and redraws.
 */
#include "canvas/views/image_view.h"

bool ZnImageView::hitTest(const ZnPenEvent& event)
{
    if (!isVisible())
        return false;
    const ZnViewPoint pen = roundedPen(event);
    const int dx = pen.x - position().x, dy = pen.y - position().y;
    // Both ends count: for a width of 20, dx may run from -2 to 23.
    return dx >= -2 && dx <= m_width + 3 && dy >= -3 && dy <= m_height + 3;
}

bool ZnImageView::onHover(const ZnPenEvent& event)
{
    if (!isVisible())
        return false;
    const bool hit = hitTest(event);
    if (hit) {
        setViewCursor(kArrowCursor);
        m_state = kOver;
    } else {
        m_state = kNormal;
    }
    redraw();
    return hit;
}

bool ZnImageView::loadImages()
{
    // Slot 1 doubles as the loaded mark, so a picture that failed to load is tried again at the
    // next draw.
    if (m_images.images[1])
        return false;
    if (m_imageNames.empty())
        return false;
    ilImageRef normal = loadViewImage(m_imageNames[0].c_str());
    m_images.images[0] = ilImageRef();
    m_images.images[1] = m_images.images[3] = m_images.images[4] = normal;
    if (m_imageNames.size() > 1)
        m_images.images[2] = loadViewImage(m_imageNames[1].c_str());
    m_width = width();
    m_height = height();
    return true;
}

int ZnImageView::width()
{
    ilImage* image = m_images.images[1].get();
    return image ? logicalSize(image, false) : 1;
}

int ZnImageView::height()
{
    ilImage* image = m_images.images[1].get();
    return image ? logicalSize(image, true) : 1;
}

void ZnImageView::draw()
{
    if (loadImages())
        m_images.drawnState = 0;
    m_images.sync(m_state, position(), effectiveOpacity());
}

void ZnImageView::reloadImages() { m_images.drop(); }

void ZnImageView::performClick(const ZnPenEvent&)
{
    if (m_clickListener)
        m_clickListener->onClick(this);
}
