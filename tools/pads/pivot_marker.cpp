/*
 * Paints the pivot marker from a small table of concentric circles.
 */
#include "tools/pads/pivot_marker.h"

#include "windows/drawing/draw_image.h"

ilImage* makePivotMarkerImage()
{
    ZnDrawImage* image = ZnDrawImage::create(16, 16, true);
    const kyColorRGBA white(1.0f, 1.0f, 1.0f, 1.0f), black(0.0f, 0.0f, 0.0f, 1.0f);
    struct Circle {
        float radius;
        const kyColorRGBA* fill;
        const kyColorRGBA* outline;
    } const circles[] = {
        {3.0f, &white, nullptr}, {1.5f, &black, nullptr}, {5.5f, nullptr, &white}, {7.0f, nullptr, nullptr}};
    // Table order is paint order: the black centre must follow the white dot, which would cover
    // it. The 7 pixel ring spans 1 to 15, inside the 16 pixel picture.
    for (const Circle& c : circles) {
        EllipseShape shape;
        shape.radius = c.radius;
        // An outline given no colour is drawn in the image's default black.
        image->drawEllipse(8.0f, 8.0f, shape, c.fill ? nullptr : (c.outline ? c.outline : &black), c.fill);
    }
    return image;
}
