/*
 * Draws the hot spot's circle into a fresh bitmap and converts that to the program's image type.
 */
#include "marking_menus/rondel/hot_spot_overlay.h"

#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "platform/gdiplus/graphics.h"

#include <memory>

ilImageRef kyWinHotSpotOverlay::currentImage()
{
    const int side = 2 * radius + 2;
    if (side <= 0)
        return ilImageRef();
    Gdiplus::Bitmap bitmap(side, side, Gdiplus::PixelFormat32bppARGB);
    {
        // The inner block destroys the Graphics before the bitmap is converted, so drawing has
        // ended by then. For radius 20 the bitmap is 42 wide and the circle spans 0 to 40.
        Gdiplus::Graphics graphics(&bitmap);
        const Gdiplus::Pen pen(Gdiplus::Color(0xFFFF0000), 1);
        graphics.DrawEllipse(&pen, 0.0f, 0.0f, float(2 * radius), float(2 * radius));
    }
    return ilImageRef(ilImageFromGdiplusImage(&bitmap, u"", nullptr, nullptr, false, false));
}

kyHotSpotOverlay* createHotSpotOverlay(int x, int y, int radius) { return new kyWinHotSpotOverlay(x, y, radius); }
