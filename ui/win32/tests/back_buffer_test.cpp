// The back buffer: alpha from the style, what a render clears, the frame,
// and what reaches the screen on the opaque and colour-key paths.

#include "ui/color.h"
#include "ui/image.h"
#include "ui/rep.h"
#include "ui/win32/layered_windows.h"
#include "ui/win32/win_draw_impl.h"
#include "win32_fixture.h"

#include "paintcore/memory/image/il_memory_img.h"

#include <algorithm>
#include <iterator>
#include <vector>

using namespace kyUI;
using kyUIWin32Test::Win32Test;

namespace {

// A leaf that fills its frame with one colour when rendered.
class SwatchItem : public WindowLayoutItem {
public:
    SwatchItem(int r, int g, int b) : WindowLayoutItem("swatch") { makeColor(color, r, g, b, 255); }
    bool updateHook(WindowUpdateContext& context) override
    {
        ++renders;
        Image::fillRect(context.target, color.get(), frame(), false);
        return true;
    }
    ky::RefPtr<Color> color;
    int renders = 0;
};

// Rows count from the toolkit's bottom edge, so toolkit coordinates can be used as they are: in a
// 60-wide panel, (15, 8) is word 495 and lies in the swatch.
uint32_t bufferPixel(Image* image, int x, int y)
{
    const auto* words = static_cast<const uint32_t*>(static_cast<ilMemoryImg*>(image->image())->getBuffer());
    return words[y * image->pixelWidth() + x];
}

class BackBufferTest : public Win32Test {
protected:
    // Shows a 60 by 40 panel whose swatch covers x 10 to 29 and y 5 to 14; the pixel positions in
    // the tests rest on these numbers. A null rootColor leaves the rest of the panel undrawn. The
    // layered switch is set and the items are added before createImpl(), so the native window
    // starts out with both.
    ky::RefPtr<kyUIWin32Test::RecordingPanel> panelWithSwatch(bool layered, Color* rootColor = nullptr)
    {
        setLayeredWindowsEnabled(layered);
        ky::RefPtr<kyUIWin32Test::RecordingPanel> panel(new kyUIWin32Test::RecordingPanel);
        panel->rootLayout()->rep()->setColor(rootColor);
        panel->rootLayout()->setFrame(Rectangle(100, 100, 60, 40));
        swatch = new SwatchItem(200, 30, 40);
        swatch->setPosition(10, 5)->setSize(20, 10);
        panel->rootLayout()->appendItem(swatch.get());
        panel->createImpl();
        w32test::runUntilIdle();
        return panel;
    }
    static WinWindow* native(Window* panel) { return dynamic_cast<WinWindow*>(panel->impl()); }

    ky::RefPtr<SwatchItem> swatch;
};

TEST_F(BackBufferTest, AlphaComesFromTheOpacityAndNeverReaches255)
{
    WinDibDrawImpl impl;
    struct Case {
        // The table fits taking 255 off a larger value and storing 254 for 255: 300 becomes 45,
        // while 510 becomes 255 and so 254. A negative value is kept as it is.
        int given, stored;
    } cases[] = {{255, 254}, {254, 254}, {128, 128}, {0, 0}, {-3, -3}, {510, 254}, {300, 45}};
    for (const Case& c : cases)
        EXPECT_EQ(impl.setAlpha(c.given), c.stored) << c.given;

    struct Opacity {
        float opacity;
        // Half opacity is 127.5 of 255 and rounds up to 128; full opacity is 255 and is stored as
        // 254.
        int alpha;
    } opacities[] = {{1.0f, 254}, {0.5f, 128}, {0.0f, 0}};
    for (const Opacity& o : opacities) {
        ky::RefPtr<PanelWindow> panel(new PanelWindow);
        panel->rootLayout()->setFrame(Rectangle(0, 0, 10, 10));
        // The opacity is set before createImpl(), so the alpha read below is the one the native
        // side took from the style when it was made.
        panel->style()->opacity = o.opacity;
        panel->createImpl();
        EXPECT_EQ(static_cast<WinDibDrawImpl*>(native(panel.get())->drawImpl())->alpha(), o.alpha) << o.opacity;
    }
}

TEST_F(BackBufferTest, ARenderWithoutRectanglesClearsAllAndARectangleOnlyItself)
{
    auto panel = panelWithSwatch(false);
    Image* image = native(panel.get())->drawImpl()->image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 60);
    // Grey marks what the buffer held before: a pixel that is still grey afterwards was not
    // touched by the render.
    ky::RefPtr<Color> grey;
    makeColor(grey, 9, 9, 9, 255);
    Image::fill(image, grey.get(), true);
    // Covers x 40 to 49 and y 20 to 29, clear of the swatch, so its pixels must read 0 after the
    // render.
    const Rectangle corner(40, 20, 10, 10);
    panel->invalidate(false, &corner);
    // UpdateWindow sends WM_PAINT at once instead of waiting for the message loop, so the buffer
    // can be read on the next line.
    w32::UpdateWindow(native(panel.get())->hwnd());
    EXPECT_EQ(bufferPixel(image, 45, 25), 0u);
    EXPECT_EQ(bufferPixel(image, 2, 2), grey->toPixel());
    panel->invalidate(false, nullptr);
    w32::UpdateWindow(native(panel.get())->hwnd());
    EXPECT_EQ(bufferPixel(image, 2, 2), 0u);
    EXPECT_EQ(bufferPixel(image, 15, 8), swatch->color->toPixel());
}

TEST_F(BackBufferTest, TheGreyFrameComesOnlyWithARootColour)
{
    auto panel = panelWithSwatch(false);
    Image* image = native(panel.get())->drawImpl()->image();
    // Column 0 is the left edge, where the outline would be. Without a root colour it stays clear.
    EXPECT_EQ(bufferPixel(image, 0, 20), 0u);
    ky::RefPtr<Color> fill;
    makeColor(fill, 50, 60, 70, 255);
    panel->rootLayout()->rep()->setColor(fill.get());
    panel->invalidate(false, nullptr);
    w32::UpdateWindow(native(panel.get())->hwnd());
    // The DIB holds blue, green, red bytes: the outline is (168, 168, 168).
    EXPECT_EQ(bufferPixel(image, 0, 20) & 0xFFFFFFu, 0xA8A8A8u);
    // Row 39 is the top edge of the 40-high panel. The mask drops the alpha byte, so just the
    // colour is compared.
    EXPECT_EQ(bufferPixel(image, 20, 39) & 0xFFFFFFu, 0xA8A8A8u);
    // Five pixels in from the edge the root colour shows: 50, 60, 70 is 0x32, 0x3C, 0x46.
    EXPECT_EQ(bufferPixel(image, 5, 20) & 0xFFFFFFu, 0x323C46u);
}

TEST_F(BackBufferTest, AFramedRenderLeavesNothingOfWhatTheBufferHeld)
{
    // A buffer that held another colour renders to the same pixels as one
    // that held the clear key: for the whole panel with square or rounded
    // corners, and for a part of a square-cornered one.
    const Rectangle part(5, 3, 30, 20);
    const struct Case {
        int radii[4];
        const Rectangle* area;
    } cases[] = {{{0, 0, 0, 0}, nullptr}, {{0, 0, 0, 0}, &part}, {{6, 0, 3, 9}, nullptr}, {{1, 1, 1, 1}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radii " << c.radii[0] << " " << c.radii[1] << " " << c.radii[2] << " "
                                        << c.radii[3] << (c.area ? ", a part" : ", all"));
        ky::RefPtr<Color> root;
        makeColor(root, 50, 60, 70, 255);
        auto panel = panelWithSwatch(false, root.get());
        std::copy(std::begin(c.radii), std::end(c.radii), panel->style()->cornerRadii);
        Image* image = native(panel.get())->drawImpl()->image();
        const int w = image->pixelWidth(), h = image->pixelHeight();
        // Fills the buffer with a given colour, renders over it and returns a copy of every pixel.
        // The copy takes in the whole buffer even when just a part was invalidated, so with a root
        // colour the pixels outside that part must not depend on the old content either.
        auto renderOver = [&](int r, int g, int b, int a) {
            ky::RefPtr<Color> before;
            makeColor(before, r, g, b, a);
            Image::fill(image, before.get(), true);
            panel->invalidate(false, c.area);
            w32::UpdateWindow(native(panel.get())->hwnd());
            std::vector<uint32_t> pixels;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pixels.push_back(bufferPixel(image, x, y));
            return pixels;
        };
        const std::vector<uint32_t> overKey = renderOver(0, 0, 0, 0);
        EXPECT_EQ(renderOver(9, 99, 199, 255), overKey);
        // Makes sure that the two equal results are not both blank. Pixel (5, 20) is word 1205 at
        // a width of 60; it lies inside the part, which spans x 5 to 34 and y 3 to 22, and shows
        // the root colour.
        EXPECT_EQ(overKey[size_t(20 * w + 5)] & 0xFFFFFFu, 0x323C46u);
    }
}

TEST_F(BackBufferTest, AnOpaquePanelShowsItsItemsOnTheScreen)
{
    auto panel = panelWithSwatch(false);
    const w32::HWND hwnd = native(panel.get())->hwnd();
    const w32::PixelImage shot = w32test::windowImage(hwnd);
    ASSERT_EQ(shot.width, 60);
    ASSERT_EQ(shot.height, 40);
    // Toolkit y 5-14 from the bottom is screen rows 25-34 from the top.
    EXPECT_EQ(shot.pixels[30 * 60 + 15] & 0xFFFFFFu, 0xC81E28u);
    // Row 20 from the top is toolkit y 19, above the swatch. Nothing was drawn there, and on the
    // opaque path the cleared buffer shows as black.
    EXPECT_EQ(shot.pixels[20 * 60 + 15] & 0xFFFFFFu, 0u);
}

TEST_F(BackBufferTest, BlackIsTheKeyOfAConstantAlphaPanel)
{
    // A plain blue window goes up before the panel, so that whatever the panel lets through has a
    // known colour.
    w32test::Spy spy;
    spy.setHandler([](w32::HWND hwnd, w32::UINT message, w32::WPARAM, w32::LPARAM) -> std::optional<w32::LRESULT> {
        if (message != w32::WM_PAINT)
            return std::nullopt;
        w32::PAINTSTRUCT paint;
        const w32::HDC dc = w32::BeginPaint(hwnd, &paint);
        const w32::HBRUSH brush = w32::CreateSolidBrush(w32::RGB(0, 0, 255));
        const w32::RECT all{0, 0, 4000, 4000};
        w32::FillRect(dc, &all, brush);
        w32::DeleteObject(brush);
        w32::EndPaint(hwnd, &paint);
        return 0;
    });
    spy.create(w32::WS_POPUP | w32::WS_VISIBLE, 0, 0, 4000, 4000);
    w32test::runUntilIdle();
    ky::RefPtr<Color> black;
    makeColor(black, 0, 0, 0, 255);
    // At alpha 254 the swatch (200, 30, 40) over blue (0, 0, 255) keeps 254/255 of itself: red
    // 199.2 gives 199, green 29.9 gives 30, and blue 39.8 plus 1 from the window beneath gives 41,
    // together 0xC71E29.
    auto panel = panelWithSwatch(true, black.get());
    const w32::PixelImage screen = w32test::screenImage();
    w32::RECT r{};
    // The window's corner turns panel positions into screen ones. Row 10 at column 45 is toolkit y
    // 29, outside the swatch; row 30 at column 15 is toolkit y 9, inside it.
    w32::GetWindowRect(native(panel.get())->hwnd(), &r);
    // Inside the frame the panel is black, the key: the blue window shows.
    EXPECT_EQ(screen.pixels[(r.top + 10) * screen.width + r.left + 45] & 0xFFFFFFu, 0x0000FFu);
    // The swatch is no key colour and stays, at alpha 254 over the blue.
    EXPECT_EQ(screen.pixels[(r.top + 30) * screen.width + r.left + 15] & 0xFFFFFFu, 0xC71E29u);
}

}  // namespace
