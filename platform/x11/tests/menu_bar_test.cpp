// The menu bar on a real X server: the native window shows the strip above
// the client area, drawn by the same code as the headless screen.
#include "x11_fixture.h"

#include "platform/w32/headless_backend.h"

using namespace w32;
using namespace w32test;

namespace x11test {
namespace {

// A captionless popup with a two-item menu bar and a solid client area. The constructor builds it
// on the installed back end and leaves the painting to the message loop, so a caller has to pump
// messages before looking at pixels.
struct FrameWithMenu {
    Spy spy;
    HWND frame = nullptr;

    FrameWithMenu()
    {
        spy.setHandler([](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH fill = CreateSolidBrush(RGB(20, 120, 220));
            FillRect(dc, &client, fill);
            EndPaint(hwnd, &ps);
            DeleteObject(fill);
            return 0;
        });
        const HMENU bar = CreateMenu();
        const HMENU file = CreatePopupMenu();
        AppendMenuW(file, MF_STRING, 100, u"&New");
        // The popup menu's handle travels in the item id argument because of MF_POPUP. Once
        // attached, it belongs to the bar, and the bar to the window, so neither is destroyed by
        // hand.
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
        AppendMenuW(bar, MF_STRING | MF_GRAYED, 101, u"&Help");
        frame = CreateWindowExW(0, spy.className(), u"", WS_POPUP | WS_VISIBLE, 30, 40, 200, 120, nullptr, bar, nullptr,
                                nullptr);
    }
    ~FrameWithMenu()
    {
        if (IsWindow(frame))
            DestroyWindow(frame);
    }
};

constexpr RECT frameArea{30, 40, 230, 160};

// The sizes are compared first, so the one index stays valid for both images. The top byte is
// masked off because it carries no colour.
bool sameColours(const PixelImage& a, const PixelImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return false;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if ((a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF))
            return false;
    return true;
}

TEST_F(X11Test, MenuBarShowsTheSamePixelsAsTheHeadlessScreen)
{
    HeadlessBackend headless;
    installBackend(&headless);
    PixelImage expected;
    {
        FrameWithMenu scene;
        runUntilIdle();
        expected = headless.grabScreen(frameArea);
    }
    // Drains what the destroyed scene left behind while the headless back end is still the
    // installed one.
    runUntilIdle();
    installBackend(m_backend.get());
    // Row 5, column 150 of a 200 pixel wide image is index 1150.
    ASSERT_EQ(expected.pixels[5 * expected.width + 150] & 0xFFFFFF, 0xFFFFFFu);   // the bar, clear of its items
    ASSERT_EQ(expected.pixels[60 * expected.width + 100] & 0xFFFFFF, 0x1478DCu);  // the client area

    FrameWithMenu scene;
    PixelImage shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = m_backend->grabScreen(frameArea);
        return sameColours(shown, expected);
    }));
}

}  // namespace
}  // namespace x11test
