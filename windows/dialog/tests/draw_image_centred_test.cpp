/*
 * Draws a small red picture into an in-memory item surface and probes single pixels to see where
 * it landed. ItemSurface owns the device context and its bitmap and lends the context out through
 * a DRAWITEMSTRUCT; paintRed fills the picture beforehand. GDI+ has to be started before the first
 * Bitmap is made, and the dialog is used without ever having a window.
 */
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "windows/dialog/win32_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace w32;

namespace {

// An owner-drawn item's surface: a white 20 x 12 DIB in a memory DC.
class ItemSurface {
public:
    ItemSurface()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 20;
        // A negative height makes the bitmap top-down, with row 0 at the top.
        info.bmiHeader.biHeight = -12;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, 0, &bits, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        const RECT all{0, 0, 20, 12};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(m_dc, &all, white);
        DeleteObject(white);
    }
    ~ItemSurface()
    {
        // The bitmap has to be deselected before it can be deleted, so the old one goes back in
        // first.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // The result borrows the device context and is usable only while this surface lives.
    DRAWITEMSTRUCT item(const RECT& rect) const
    {
        DRAWITEMSTRUCT draw{};
        draw.hDC = m_dc;
        draw.rcItem = rect;
        return draw;
    }
    bool isRed(int x, int y) const { return GetPixel(m_dc, x, y) == RGB(255, 0, 0); }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// An opaque red picture of the given size.
void paintRed(Gdiplus::Bitmap& picture)
{
    Gdiplus::BitmapData data;
    const Gdiplus::Rect all(0, 0, static_cast<Gdiplus::INT>(picture.GetWidth()),
                            static_cast<Gdiplus::INT>(picture.GetHeight()));
    // ASSERT_EQ returns from the function it stands in, which is why paintRed is a void function.
    ASSERT_EQ(picture.LockBits(&all, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &data), Gdiplus::Ok);
    for (Gdiplus::UINT y = 0; y < data.Height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(data.Scan0) + y * data.Stride);
        for (Gdiplus::UINT x = 0; x < data.Width; ++x)
            row[x] = 0xFFFF0000u;
    }
    picture.UnlockBits(&data);
}

TEST(DrawImageCentred, DrawsAtItsOwnSizeInTheMiddleOfTheItem)
{
    Gdiplus::ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    Gdiplus::Bitmap picture(4, 2);
    paintRed(picture);
    ZnWin32Dialog dialog;

    // Integer halves: the item 9 x 5 at (2, 2) puts the 4 x 2 picture at (4, 3).
    ItemSurface surface;
    DRAWITEMSTRUCT item = surface.item(RECT{2, 2, 11, 7});
    dialog.drawImageCentred(&item, &picture);
    // Across, 2 + (9 - 4) / 2 = 4; down, 2 + (5 - 2) / 2 = 3. Red therefore covers x 4 to 7 and y
    // 3 to 4, and the four negative checks lie just outside each edge.
    EXPECT_TRUE(surface.isRed(4, 3));
    EXPECT_TRUE(surface.isRed(7, 4));
    EXPECT_FALSE(surface.isRed(3, 3));
    EXPECT_FALSE(surface.isRed(8, 3));
    EXPECT_FALSE(surface.isRed(4, 2));
    EXPECT_FALSE(surface.isRed(4, 5));

    ItemSurface untouched;
    DRAWITEMSTRUCT empty = untouched.item(RECT{0, 0, 20, 12});
    dialog.drawImageCentred(&empty, nullptr);
    // A null image must draw nothing; one full row through the middle is sampled, where a centred
    // picture would show.
    for (int x = 0; x < 20; ++x)
        EXPECT_FALSE(untouched.isRed(x, 6)) << x;
    Gdiplus::GdiplusShutdown(token);
}

}  // namespace
