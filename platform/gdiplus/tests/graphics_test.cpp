// Drawing with pens and pictures on device contexts and bitmaps, checked
// pixel for pixel against expectations worked out here from the geometry.

#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/tests/gdiplus_test_support.h"
#include "platform/w32/testing/dib_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Gdiplus;

namespace {

// Builds small pictures and drawings, then compares the resulting words with values computed
// independently in the test. Expected outlines come from clockwiseOutline(), expected blends from
// over(), and near() allows for rounding where a blend is involved. Bitmaps are filled and read
// through locks by setPixels() and straightPixel(), which deal in straight alpha, while device
// context pixels are read directly and hold premultiplied words. Each fixture derives from
// Started, so the library runs before any drawing object is made and outlives the test body's
// locals.
constexpr std::uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBackground = 0x00336699;  // as GDI leaves it: alpha byte 0

// The outline pixels of the rectangle with corners (left, top) and
// (right, bottom), walked from the top-left corner clockwise, each with its
// distance along the outline.
struct OutlinePixel {
    // The distance counts pixels from the top-left corner, which has distance 0.
    int x, y, distance;
};
std::vector<OutlinePixel> clockwiseOutline(int left, int top, int right, int bottom)
{
    std::vector<OutlinePixel> pixels;
    int distance = 0;
    int x = left, y = top;
    // One step for each side: right, down, left, up, with y growing downwards. A side leaves its
    // end corner to the next side, so each corner is listed once. For (3, 4) to (29, 22) that
    // gives 26 + 18 + 26 + 18 = 88 pixels, at distances 0 to 87.
    const int steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const int lengths[4] = {right - left, bottom - top, right - left, bottom - top};
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < lengths[side]; ++i) {
            pixels.push_back({x, y, distance++});
            x += steps[side][0];
            y += steps[side][1];
        }
    return pixels;
}

// Marching ants: a black outline, then white {6, 6} dashes over it.
void drawMarchingAnts(Graphics& graphics, const std::vector<PointF>& corners, REAL offset)
{
    // Both pens have the default width of 1, so a dash length of 6 is 6 pixels. Black must go
    // first: the gaps of the white pen leave what is already there, and that is how the black
    // dashes appear. A failed ASSERT leaves only this helper, and the calling test goes on to its
    // pixel comparison.
    Pen black{Color(kBlack)};
    Pen white{Color(kWhite)};
    const REAL dashes[] = {6, 6};
    ASSERT_EQ(Ok, white.SetDashPattern(dashes, 2));
    ASSERT_EQ(Ok, white.SetDashOffset(offset));
    ASSERT_EQ(Ok, graphics.SetSmoothingMode(SmoothingModeNone));
    ASSERT_EQ(Ok, graphics.DrawPolygon(&black, corners.data(), INT(corners.size())));
    ASSERT_EQ(Ok, graphics.DrawPolygon(&white, corners.data(), INT(corners.size())));
}

// The parameters are the dash offset and the flag given to TestDib for its row order.
class MarchingAnts : public gdiplus_test::Started, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(MarchingAnts, DashesRunAlongTheOutlineFromTheOffset)
{
    const int offset = std::get<0>(GetParam());
    TestDib dib(40, 30, std::get<1>(GetParam()));
    dib.fill(kBackground);
    {
        // The enclosing block ends the Graphics before any pixel is read back.
        Graphics graphics(dib.dc);
        // 26 x 18: no corner falls on a dash boundary for these offsets.
        drawMarchingAnts(graphics, {{3, 4}, {29, 4}, {29, 22}, {3, 22}}, REAL(offset));
    }
    std::vector<std::uint32_t> expected(std::size_t(dib.width) * dib.height, kBackground);
    // Six white pixels, then six black, shifted by the offset. With offset 3, distances 0 to 2 are
    // white and 3 to 8 black. The closing point can differ from the start: with offset 11,
    // distance 0 gives 11 and is black, but 88 gives 99 % 12 = 3 and is white, so the shared
    // corner ends up white.
    const auto white = [offset](int distance) { return (distance + offset) % 12 < 6; };
    for (const OutlinePixel& p : clockwiseOutline(3, 4, 29, 22))
        expected[std::size_t(p.y) * dib.width + p.x] = white(p.distance) ? kWhite : kBlack;
    // The first corner is also where the outline closes, 88 pixels on.
    if (white(88))
        expected[std::size_t(4) * dib.width + 3] = kWhite;
    // The whole bitmap is compared, so a stray pixel off the outline fails as well.
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x)
            ASSERT_EQ(expected[std::size_t(y) * dib.width + x], dib.at(x, y)) << "at " << x << "," << y;
}

// Three offsets in both row orders make six cases.
INSTANTIATE_TEST_SUITE_P(Offsets, MarchingAnts, ::testing::Combine(::testing::Values(0, 3, 11), ::testing::Bool()));

}  // namespace

namespace {

using PenDrawing = gdiplus_test::Started;
using ImageDrawing = gdiplus_test::Started;
using GdiBitmap = gdiplus_test::Started;

// Locks just the one pixel, so Scan0 points straight at it. The format asks for straight alpha,
// whatever was drawn. The lock is given back before returning because an open lock makes other
// calls on the bitmap fail with ObjectBusy. EXPECT is used since ASSERT cannot appear in a
// function that returns a value.
std::uint32_t straightPixel(Bitmap& bitmap, int x, int y)
{
    BitmapData data;
    Rect rect(x, y, 1, 1);
    EXPECT_EQ(Ok, bitmap.LockBits(&rect, ImageLockModeRead, PixelFormat32bppARGB, &data));
    const std::uint32_t word = *static_cast<const std::uint32_t*>(data.Scan0);
    bitmap.UnlockBits(&data);
    return word;
}

// The words are given row by row from the top and must number at least width times height. Rows
// are copied one at a time because Stride, the distance in bytes between rows, is the bitmap's own
// and need not equal width * 4.
void setPixels(Bitmap& bitmap, const std::vector<std::uint32_t>& words)
{
    BitmapData data;
    Rect rect(0, 0, INT(bitmap.GetWidth()), INT(bitmap.GetHeight()));
    ASSERT_EQ(Ok, bitmap.LockBits(&rect, ImageLockModeWrite, PixelFormat32bppARGB, &data));
    for (UINT y = 0; y < data.Height; ++y)
        std::memcpy(static_cast<char*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride, &words[y * data.Width],
                    data.Width * 4);
    bitmap.UnlockBits(&data);
}

// Channels of two words within one step of each other.
bool near(std::uint32_t a, std::uint32_t b)
{
    // Alpha is compared like the colours. The casts to int keep a negative difference from
    // wrapping round.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
            return false;
    return true;
}

// Premultiplied over, worked out channel by channel.
std::uint32_t over(std::uint32_t source, std::uint32_t target)
{
    // The source must be premultiplied already. Since its channels then do not exceed its alpha,
    // no sum passes 255 and carries into the next channel. For 0x80000080 over 0x00336699, 1 -
    // alpha is about 0.498 and blue becomes 128 + 153 * 0.498 = 204, giving 0x801933CC in all.
    const double alpha = (source >> 24) / 255.0;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double value = ((source >> shift) & 0xFF) + ((target >> shift) & 0xFF) * (1 - alpha);
        result |= std::uint32_t(std::lround(value)) << shift;
    }
    return result;
}

TEST_F(PenDrawing, DashLengthsAndOffsetCountInPenWidths)
{
    Bitmap bitmap(40, 20);
    Graphics graphics(&bitmap);
    // Pattern and offset are multiplied by the pen width: {2, 1} at width 3 is 6 pixels of ink and
    // 3 of gap.
    Pen pen(Color(kBlack), 3);
    const REAL dashes[] = {2, 1};
    ASSERT_EQ(Ok, pen.SetDashPattern(dashes, 2));
    ASSERT_EQ(Ok, pen.SetDashOffset(1));  // 3 pixels into the 9-pixel pattern
    const PointF line[] = {{0, 10}, {29.5f, 10}};
    ASSERT_EQ(Ok, graphics.DrawLines(&pen, line, 2));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            // Whole coordinates are pixel centres, so a width of 3 around y = 10 covers rows 9 to
            // 11. Starting 3 pixels into the pattern leaves columns 0 to 2 of the first dash, then
            // a gap at 3 to 5 and the next dash at 6 to 11. The last dash, 24 to 29, ends with the
            // line.
            const bool inked = y >= 9 && y <= 11 && x <= 29 && (x + 3) % 9 < 6;
            ASSERT_EQ(inked ? kBlack : 0u, straightPixel(bitmap, x, y)) << x << "," << y;
        }
}

TEST_F(PenDrawing, AntialiasingSplitsAHalfPixelLineBetweenTwoRows)
{
    // At y = 5.5 a line of width 1 covers half of row 5 and half of row 6.
    const PointF line[] = {{2, 5.5f}, {12, 5.5f}};
    Pen pen{Color(kBlack)};
    Bitmap smooth(16, 10), sharp(16, 10);
    Graphics smoothGraphics(&smooth), sharpGraphics(&sharp);
    ASSERT_EQ(Ok, smoothGraphics.SetSmoothingMode(SmoothingModeAntiAlias));
    ASSERT_EQ(Ok, smoothGraphics.DrawLines(&pen, line, 2));
    ASSERT_EQ(Ok, sharpGraphics.DrawLines(&pen, line, 2));
    for (int y : {5, 6}) {
        EXPECT_TRUE(near(0x80000000, straightPixel(smooth, 7, y))) << std::hex << straightPixel(smooth, 7, y);
        // The neighbours on the outer sides, rows 4 and 7, must stay clear.
        EXPECT_EQ(0u, straightPixel(smooth, 7, y + (y == 5 ? -1 : 1)));
    }
    // Without antialiasing one row takes the full colour; which of the two is left open.
    int inkedRows = 0;
    for (int y = 0; y < 10; ++y)
        inkedRows += straightPixel(sharp, 7, y) == kBlack;
    EXPECT_EQ(1, inkedRows);
}

TEST_F(PenDrawing, WritesPremultipliedAlphaOverGdiPixels)
{
    TestDib dib(16, 8);
    dib.fill(kBackground);
    Graphics graphics(dib.dc);
    const Point solid[] = {{2, 2}, {10, 2}};
    const Point translucent[] = {{2, 5}, {10, 5}};
    Pen red{Color(0xFFFF0000)}, blue{Color(0x800000FF)};
    ASSERT_EQ(Ok, graphics.DrawLines(&red, solid, 2));
    ASSERT_EQ(Ok, graphics.DrawLines(&blue, translucent, 2));
    EXPECT_EQ(0xFFFF0000u, dib.at(6, 2));
    // The pen's straight 0x800000FF premultiplies to 0x80000080 before it is blended. The
    // background's alpha byte is 0, so the result's alpha is the pen's own 0x80.
    EXPECT_TRUE(near(over(0x80000080, kBackground), dib.at(6, 5))) << std::hex << dib.at(6, 5);
    EXPECT_EQ(kBackground, dib.at(6, 3));
    EXPECT_EQ(kBackground, dib.at(13, 2));
}

TEST_F(PenDrawing, RefusesBadArguments)
{
    Bitmap bitmap(8, 8);
    Graphics graphics(&bitmap);
    Pen pen{Color(kBlack)};
    const PointF one[] = {{1, 1}};
    const PointF far[] = {{0, 0}, {1e30f, 0}};
    const REAL zero[] = {6, 0};
    EXPECT_EQ(InvalidParameter, graphics.DrawLines(&pen, one, 1));
    EXPECT_EQ(InvalidParameter, graphics.DrawLines(nullptr, far, 2));
    EXPECT_EQ(InvalidParameter, graphics.DrawLines(&pen, far, 2));
    // Reading the status also resets it, so the second call must give Ok. Another drawing call in
    // between would spoil the check.
    EXPECT_EQ(InvalidParameter, graphics.GetLastStatus());
    EXPECT_EQ(Ok, graphics.GetLastStatus());
    EXPECT_EQ(InvalidParameter, pen.SetDashPattern(zero, 2));
    // A refused pattern leaves the pen without dashes.
    EXPECT_EQ(0, pen.GetDashPatternCount());
    // The number names no device context. The constructor cannot return a status, so the failure
    // shows at the first drawing call.
    Graphics dead(reinterpret_cast<w32::HDC>(std::uintptr_t(0x7777)));
    const PointF line[] = {{0, 0}, {4, 0}};
    EXPECT_EQ(InvalidParameter, dead.DrawLines(&pen, line, 2));
}

TEST_F(ImageDrawing, UnscaledCopyOntoAClearBitmapKeepsEveryWord)
{
    Bitmap picture(3, 1), target(3, 2);
    // The last word would not survive a round trip through 8-bit premultiplied form: green 11 at
    // alpha 127 becomes 5.48, stored as 5, and 5 divides back to 10.
    setPixels(picture, {0xFF102030, 0x01FF0000, 0x7F0A0B0C});
    Graphics graphics(&target);
    // At x = -1 the picture's first column falls off the target, so target column 0 shows its
    // second word, and column 2 lies past its end.
    ASSERT_EQ(Ok, graphics.DrawImage(&picture, -1, 1));
    EXPECT_EQ(0u, straightPixel(target, 0, 0));
    EXPECT_EQ(0x01FF0000u, straightPixel(target, 0, 1));
    EXPECT_EQ(0x7F0A0B0Cu, straightPixel(target, 1, 1));
    EXPECT_EQ(0u, straightPixel(target, 2, 1));
}

TEST_F(ImageDrawing, DoubledPictureIsInterpolatedBetweenPixelCentres)
{
    Bitmap picture(2, 1);
    setPixels(picture, {0xFFFF0000, 0xFF0000FF});
    TestDib dib(8, 4);
    dib.fill(kBackground);
    Graphics graphics(dib.dc);
    // Column i = 1 samples at 0.25, which mixes three quarters red with one quarter blue: 0xBF and
    // 0x40. The outer columns sample at -0.25 and 1.25, outside the two centres, and take the
    // nearest pixel unmixed.
    ASSERT_EQ(Ok, graphics.DrawImage(&picture, 2, 1, 4, 2));
    // Target column i samples the picture at x = (i + 0.5) / 2 - 0.5.
    const std::uint32_t expected[] = {0xFFFF0000, 0xFFBF0040, 0xFF4000BF, 0xFF0000FF};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 3;
            const std::uint32_t want = inside ? expected[x - 2] : kBackground;
            EXPECT_TRUE(near(want, dib.at(x, y))) << x << "," << y << " " << std::hex << dib.at(x, y);
        }
}

TEST_F(ImageDrawing, HalfTransparentPictureBlendsPremultipliedWithinTheClip)
{
    Bitmap picture(4, 4);
    setPixels(picture, std::vector<std::uint32_t>(16, 0x80FF0000));
    TestDib dib(10, 10, false);
    dib.fill(0x00FFFFFF);
    // The origin has to move before the clip is set, because the clip is given in logical
    // coordinates. Logical 0 to 2 by 0 to 4 then becomes device columns 3 and 4, rows 2 to 5,
    // while the picture alone would reach column 6.
    w32::SetViewportOrgEx(dib.dc, 3, 2, nullptr);
    w32::IntersectClipRect(dib.dc, 0, 0, 2, 4);  // logical: the left half of the picture
    Graphics graphics(dib.dc);
    ASSERT_EQ(Ok, graphics.DrawImage(&picture, 0, 0));
    // Red gives 128 + 127 = 255, green and blue 127, and alpha 128, so the expected word is
    // 0x80FF7F7F.
    const std::uint32_t blended = over(0x80800000, 0x00FFFFFF);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 3 && x < 5 && y >= 2 && y < 6;
            EXPECT_TRUE(near(inside ? blended : 0x00FFFFFF, dib.at(x, y))) << x << "," << y;
        }
}

// Top-down 32-bit memory is drawn on in place and other memory through a
// copy: both keep every pixel outside a clip of two separate pieces.
TEST_F(PenDrawing, FillKeepsToEveryPieceOfTheClipInEitherRowOrder)
{
    for (const bool topDown : {true, false}) {
        TestDib dib(10, 6, topDown);
        dib.fill(kBackground);
        // Right and bottom edges are exclusive: the pieces are columns 1 and 2 in rows 1 to 4, and
        // columns 6 to 8 in rows 0 and 1. A fill clipped only to their common bounding box would
        // ink the columns between them and fail.
        w32::HRGN clip = w32::CreateRectRgn(1, 1, 3, 5);
        w32::HRGN second = w32::CreateRectRgn(6, 0, 9, 2);
        w32::CombineRgn(clip, clip, second, w32::RGN_OR);
        w32::SelectClipRgn(dib.dc, clip);
        Graphics graphics(dib.dc);
        SolidBrush red{Color(0xFFFF0000)};
        ASSERT_EQ(Ok, graphics.FillRectangle(&red, 0, 0, 10, 6));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool inside = (x >= 1 && x < 3 && y >= 1 && y < 5) || (x >= 6 && x < 9 && y < 2);
                EXPECT_EQ(inside ? 0xFFFF0000u : kBackground, dib.at(x, y)) << x << "," << y << " " << topDown;
            }
        w32::DeleteObject(second);
        w32::DeleteObject(clip);
    }
}

TEST_F(GdiBitmap, HoldsPremultipliedWordsOverTheBackground)
{
    Bitmap picture(2, 2);
    const std::vector<std::uint32_t> words = {0xFFFF0000, 0x80FF0000, 0x00000000, 0x40FFFFFF};
    setPixels(picture, words);
    for (std::uint32_t background : {0x00000000u, 0xFFFFFFFFu}) {
        w32::HBITMAP handle = nullptr;
        ASSERT_EQ(Ok, picture.GetHBITMAP(Color(background), &handle));
        w32::BITMAP info{};
        ASSERT_EQ(int(sizeof info), w32::GetObjectW(handle, sizeof info, &info));
        EXPECT_EQ(2, info.bmWidth);
        EXPECT_EQ(2, info.bmHeight);
        EXPECT_EQ(32, info.bmBitsPixel);
        // Indexing the bits like the words relies on the top row coming first, with no padding
        // between 32-bit rows.
        const auto* bits = static_cast<const std::uint32_t*>(info.bmBits);
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t alpha = words[i] >> 24;
            // The expected word is premultiplied first and then laid over the background.
            // 0x40FFFFFF becomes 0x40404040, which stays as it is over zero and becomes 0xFFFFFFFF
            // over opaque white.
            std::uint32_t premultiplied = alpha << 24;
            for (int shift = 0; shift < 24; shift += 8)
                premultiplied |= std::uint32_t(std::lround(((words[i] >> shift) & 0xFF) * alpha / 255.0)) << shift;
            EXPECT_TRUE(near(over(premultiplied, background), bits[i])) << i << " " << std::hex << bits[i];
        }
        // The caller owns the handle; it is deleted only after the last read through bits.
        w32::DeleteObject(handle);
    }
}

TEST_F(GdiBitmap, BecomesAnIconWithItsAlpha)
{
    Bitmap picture(2, 1);
    setPixels(picture, {0xFFFF0000, 0x00123456});
    w32::HICON icon = nullptr;
    ASSERT_EQ(Ok, picture.GetHICON(&icon));
    w32::ICONINFO info{};
    ASSERT_TRUE(w32::GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    w32::BITMAP colours{};
    w32::GetObjectW(info.hbmColor, sizeof colours, &colours);
    const auto* bits = static_cast<const std::uint32_t*>(colours.bmBits);
    EXPECT_EQ(0xFFFF0000u, bits[0]);
    // The colour under zero alpha does not survive: 0x00123456 comes out as 0.
    EXPECT_EQ(0u, bits[1]);
    // GetIconInfo hands out bitmaps that belong to the caller, so both are deleted apart from the
    // icon itself.
    w32::DeleteObject(info.hbmColor);
    w32::DeleteObject(info.hbmMask);
    EXPECT_TRUE(w32::DestroyIcon(icon));
}

TEST_F(GdiBitmap, RefusedWhileLocked)
{
    Bitmap picture(2, 2);
    BitmapData data;
    Rect rect(0, 0, 2, 2);
    // A read lock is enough to make both conversions refuse.
    ASSERT_EQ(Ok, picture.LockBits(&rect, ImageLockModeRead, PixelFormat32bppARGB, &data));
    // The handle starts out non-null so that the check for nullptr shows that the refused call
    // cleared it.
    w32::HBITMAP handle = reinterpret_cast<w32::HBITMAP>(std::uintptr_t(1));
    EXPECT_EQ(ObjectBusy, picture.GetHBITMAP(Color(0), &handle));
    EXPECT_EQ(nullptr, handle);
    w32::HICON icon = nullptr;
    EXPECT_EQ(ObjectBusy, picture.GetHICON(&icon));
    picture.UnlockBits(&data);
}

}  // namespace
