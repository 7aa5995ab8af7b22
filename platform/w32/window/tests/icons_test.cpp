/*
 * Exercises icons and cursors from creation to drawing and destruction, and also the current
 * cursor and the record of beeps. Small bitmaps given as pixel words go into CreateIconIndirect,
 * and the result is read back through picture() or drawn into a TestDib. Created images belong to
 * the caller and can be destroyed once, while system images stay usable after a destroy call.
 * Stored pixels have their colour multiplied by alpha; GetIconInfo gives back straight colour.
 */
#include "platform/w32/testing/dib_fixture.h"
#include "platform/w32/w32.h"
#include "platform/w32/window/icon_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace w32;

namespace {

// A 32-bit top-down bitmap of the given words.
HBITMAP wordsBitmap(int width, int height, const std::vector<std::uint32_t>& words)
{
    // The negative height makes the first word the top left pixel. Rows of 32-bit pixels need no
    // padding, so the words can be copied in one run; there must be no more than width * height of
    // them. The caller deletes the bitmap.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::copy(words.begin(), words.end(), static_cast<std::uint32_t*>(bits));
    return bitmap;
}

// Reads a bitmap back in the order wordsBitmap takes, top row first, so that a test can compare
// both lists directly. The size comes from the bitmap itself, and GetDIBits converts to 32 bits
// whatever the stored depth.
std::vector<std::uint32_t> bitmapWords(HBITMAP bitmap)
{
    BITMAP header{};
    GetObjectW(bitmap, sizeof header, &header);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = header.bmWidth;
    info.bmiHeader.biHeight = -header.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> words(static_cast<std::size_t>(header.bmWidth) * header.bmHeight);
    GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(header.bmHeight), words.data(), &info, DIB_RGB_COLORS);
    return words;
}

// A failed read is reported but does not stop the test, since ASSERT_TRUE cannot be used in a
// function that returns a value. The caller then gets the image as it was left by the failed call.
IconFileImage picture(HICON icon)
{
    IconFileImage image;
    EXPECT_TRUE(detail::iconPicture(icon, &image));
    return image;
}

}  // namespace

TEST(Icons, MaskMakesTransparentPixelsWhenColoursHaveNoAlpha)
{
    HBITMAP colour = wordsBitmap(2, 1, {0x00112233u, 0x00445566u});
    HBITMAP mask = wordsBitmap(2, 1, {0x00FFFFFFu, 0u});
    ICONINFO info{FALSE, 1, 0, mask, colour};
    HCURSOR cursor = CreateIconIndirect(&info);
    ASSERT_NE(nullptr, cursor);
    // The icon took copies: the caller's bitmaps go at once.
    DeleteObject(colour);
    DeleteObject(mask);
    // A white mask pixel gives a fully clear 0, dropping the colour 0x112233. A black one keeps
    // its colour and gains alpha 0xFF, since no colour word here carries alpha.
    EXPECT_EQ((std::vector<std::uint32_t>{0u, 0xFF445566u}), picture(cursor).pixels);
    EXPECT_EQ(1, picture(cursor).hotX);
    EXPECT_TRUE(DestroyCursor(cursor));
    // The first destroy freed the cursor, so its handle is no longer valid.
    EXPECT_FALSE(DestroyCursor(cursor));
}

TEST(Icons, IconInfoRoundTripsThroughANewCursor)
{
    // What a program does to turn a picture into a cursor: an icon from a
    // bitmap with alpha, its info turned into a cursor with a hot spot.
    HBITMAP colour = wordsBitmap(2, 2, {0xFF0000FFu, 0x80FF0000u, 0u, 0xFFFFFFFFu});
    HBITMAP mask = wordsBitmap(2, 2, {0u, 0u, 0u, 0u});
    ICONINFO made{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&made);
    DeleteObject(colour);
    DeleteObject(mask);
    ASSERT_NE(nullptr, icon);
    // Red 0xFF at alpha 0x80 is stored as 255 * 128 / 255 = 128, which is 0x80.
    EXPECT_EQ(0x80800000u, picture(icon).pixels[1]);

    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    EXPECT_EQ((std::vector<std::uint32_t>{0xFF0000FFu, 0x80FF0000u, 0u, 0xFFFFFFFFu}), bitmapWords(info.hbmColor));
    // The mask is derived from the alpha, not kept from the black one passed in: only the pixel
    // with alpha 0 comes back white, and the half-clear one counts as opaque.
    EXPECT_EQ((std::vector<std::uint32_t>{0u, 0u, 0x00FFFFFFu, 0u}), bitmapWords(info.hbmMask));
    // The bitmaps from GetIconInfo are passed on as they are; just the kind and the hot spot
    // change. They are the caller's to delete, and the cursor is read after they and the icon are
    // gone, which shows that it has its own copy.
    info.fIcon = FALSE;
    info.xHotspot = 1;
    info.yHotspot = 1;
    HCURSOR cursor = CreateIconIndirect(&info);
    DestroyIcon(icon);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    ASSERT_NE(nullptr, cursor);
    const IconFileImage image = picture(cursor);
    EXPECT_TRUE(image.cursor);
    EXPECT_EQ(1, image.hotX);
    EXPECT_EQ(1, image.hotY);
    EXPECT_EQ((std::vector<std::uint32_t>{0xFF0000FFu, 0x80800000u, 0u, 0xFFFFFFFFu}), image.pixels);
    DestroyCursor(cursor);
}

TEST(Icons, BadArgumentsMakeNothing)
{
    EXPECT_EQ(nullptr, CreateIconIndirect(nullptr));
    // A mask is required, even when there is no colour bitmap either.
    ICONINFO noMask{TRUE, 0, 0, nullptr, nullptr};
    EXPECT_EQ(nullptr, CreateIconIndirect(&noMask));
    HBITMAP colour = wordsBitmap(2, 2, {0, 0, 0, 0});
    // Three pixels wide against two for the colour bitmap: the sizes must match.
    HBITMAP mask = wordsBitmap(3, 2, {0, 0, 0, 0, 0, 0});
    ICONINFO mismatched{TRUE, 0, 0, mask, colour};
    EXPECT_EQ(nullptr, CreateIconIndirect(&mismatched));
    DeleteObject(colour);
    DeleteObject(mask);
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(nullptr, &info));
}

TEST(Icons, DrawIconExBlendsAndStretches)
{
    HBITMAP colour = wordsBitmap(2, 1, {0xFFFF0000u, 0x800000FFu});
    HBITMAP mask = wordsBitmap(2, 1, {0u, 0u});
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);

    TestDib dib(6, 2);
    dib.fill(0x00FFFFFFu);
    // The 2 by 1 image is stretched to 4 by 2, so each source pixel covers a 2 by 2 block: red in
    // columns 0 and 1, blue in columns 2 and 3. Column 4 keeps the background.
    ASSERT_TRUE(DrawIconEx(dib.dc, 0, 0, icon, 4, 2, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(0xFFFF0000u, dib.at(0, 0));
    EXPECT_EQ(0xFFFF0000u, dib.at(1, 1));
    // Half blue over white.
    const std::uint32_t blended = dib.at(3, 1);
    // White shows through at 255 - 128 = 127, or 0x7F, with one step allowed for rounding. Blue
    // gets 128 from the image and 127 from the white, 255 together.
    EXPECT_NEAR(0x7F, (blended >> 16) & 0xFF, 1);
    EXPECT_EQ(0xFFu, blended & 0xFF);
    EXPECT_EQ(0x00FFFFFFu, dib.at(4, 0));

    // The mask alone: black where the image shows.
    ASSERT_TRUE(DrawIconEx(dib.dc, 4, 0, icon, 0, 0, 0, nullptr, DI_MASK));
    EXPECT_EQ(0u, dib.at(4, 0) & 0xFFFFFF);
    EXPECT_FALSE(DrawIconEx(dib.dc, 0, 0, nullptr, 0, 0, 0, nullptr, DI_NORMAL));
    DestroyIcon(icon);
}

TEST(Icons, SystemImagesAreSharedAndOutliveDestroy)
{
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_NE(nullptr, arrow);
    EXPECT_EQ(arrow, LoadCursorW(nullptr, IDC_ARROW));
    // Destroying a shared cursor reports success but frees nothing: its picture can still be read,
    // and loading it again gives the same handle.
    EXPECT_TRUE(DestroyCursor(arrow));
    EXPECT_EQ(0, picture(arrow).hotX);
    EXPECT_EQ(arrow, LoadCursorW(nullptr, IDC_ARROW));
    const HCURSOR ibeam = LoadCursorW(nullptr, IDC_IBEAM);
    EXPECT_NE(nullptr, ibeam);
    EXPECT_NE(arrow, ibeam);
    EXPECT_EQ(15, picture(ibeam).hotX);
    for (LPCWSTR id : {IDC_WAIT, IDC_CROSS, IDC_HAND, IDC_SIZEWE, IDC_SIZENS, IDC_NO})
        EXPECT_NE(nullptr, LoadCursorW(nullptr, id));
    // Icons share numbers with cursors but are images of their own.
    const HICON warning = LoadIconW(nullptr, IDI_WARNING);
    ASSERT_NE(nullptr, warning);
    EXPECT_NE(warning, LoadCursorW(nullptr, IDI_WARNING));
    EXPECT_FALSE(picture(warning).cursor);
    EXPECT_EQ(nullptr, LoadCursorW(nullptr, MAKEINTRESOURCEW(1234)));
    EXPECT_EQ(nullptr, LoadIconW(nullptr, u"name"));
}

TEST(Icons, ResourceCursorsAndIconsLoadOnce)
{
    const HINSTANCE program = GetModuleHandleW(nullptr);
    const HCURSOR cursor = LoadCursorW(program, u"TINY");
    ASSERT_NE(nullptr, cursor);
    // Resource names match without regard to case, and a repeated load returns the handle already
    // made.
    EXPECT_EQ(cursor, LoadCursorW(program, u"tiny"));
    EXPECT_EQ(2, picture(cursor).hotY);
    const HICON icon = LoadIconW(program, MAKEINTRESOURCEW(202));
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(0u, picture(icon).pixels[0]);
    // Data that is not an icon, and names that are not there.
    EXPECT_EQ(nullptr, LoadIconW(program, MAKEINTRESOURCEW(201)));
    EXPECT_EQ(nullptr, LoadCursorW(program, u"missing"));
}

TEST(Icons, CursorFilesLoadAsCursorsOfTheirOwn)
{
    const std::string path = std::string(QM_TEST_RESOURCE_FOLDER) + "/tiny.cur";
    const std::u16string name(path.begin(), path.end());
    const HCURSOR first = LoadCursorFromFileW(name.c_str());
    // Unlike a resource, a file is loaded anew for each call. Each handle is therefore destroyed
    // separately, and the second destroy of the same one fails.
    const HCURSOR second = LoadCursorFromFileW(name.c_str());
    ASSERT_NE(nullptr, first);
    EXPECT_NE(first, second);
    EXPECT_EQ(1, picture(first).hotX);
    EXPECT_TRUE(DestroyCursor(first));
    EXPECT_FALSE(DestroyCursor(first));
    DestroyCursor(second);
    EXPECT_EQ(nullptr, LoadCursorFromFileW(u"/nonexistent/a.cur"));
}

TEST(Icons, SetCursorAnswersThePreviousOne)
{
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    // The answer is ignored here because the previous cursor depends on what ran before.
    SetCursor(arrow);
    EXPECT_EQ(arrow, SetCursor(wait));
    EXPECT_EQ(wait, GetCursor());
    EXPECT_EQ(wait, SetCursor(arrow));
}

TEST(MessageBeep, EachBeepIsNoted)
{
    // The record outlives a single test, so it is emptied before the exact comparison below.
    detail::forgetBeeps();
    EXPECT_TRUE(MessageBeep(MB_ICONWARNING));
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    EXPECT_EQ((std::vector<UINT>{MB_ICONWARNING, 0xFFFFFFFF}), detail::beepsSoFar());
}
