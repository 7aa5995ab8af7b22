/*
 * Keeps a pixman region as a value that copies deeply and is narrowed in place by intersection.
 * The const_casts serve pixman signatures that take plain pointers for operands they only read.
 */
#include "platform/w32/gdi/gdi_state.h"

namespace w32::detail {

ClipArea::ClipArea(int x, int y, int width, int height)
{
    // A zero or negative extent gives the empty region; cast to unsigned, a width of -5 would
    // become a huge one.
    if (width > 0 && height > 0)
        pixman_region32_init_rect(&m_region, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    else
        pixman_region32_init(&m_region);
}

ClipArea::ClipArea(const ClipArea& other)
{
    pixman_region32_init(&m_region);
    pixman_region32_copy(&m_region, const_cast<pixman_region32_t*>(&other.m_region));
}

ClipArea& ClipArea::operator=(const ClipArea& other)
{
    if (this != &other)
        pixman_region32_copy(&m_region, const_cast<pixman_region32_t*>(&other.m_region));
    return *this;
}

void ClipArea::intersect(const ClipArea& other)
{
    pixman_region32_intersect(&m_region, &m_region, const_cast<pixman_region32_t*>(&other.m_region));
}

void ClipArea::intersectRect(int left, int top, int right, int bottom)
{
    ClipArea box(left, top, right - left, bottom - top);
    intersect(box);
}

bool ClipArea::empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&m_region)); }

}  // namespace w32::detail
