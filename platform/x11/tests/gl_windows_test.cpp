// OpenGL windows on an X server: each draws into an X child window of its
// top-level's X window, placed over its client area, following the window
// and its ancestors as they move, resize, hide and show, and gone with the
// last context or the window; drawn again when a window that covered it goes;
// and part of what a read of the screen (the screen DC) sees.

#include "x11_fixture.h"

#include "platform/w32/input/input.h"
#include "platform/w32/menus/menus.h"
#include "platform/w32/window/gl_surfaces.h"
#include "platform/wgl/wgl.h"
#include "platform/x11/x_errors.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

using namespace w32;
using namespace w32test;

namespace x11test {
namespace {

// Whether Mesa's EGL can work on this X server at all.
bool eglOnX11Works(Display* display)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return false;
    EGLDisplay egl = getPlatformDisplay(EGL_PLATFORM_X11_KHR, display, nullptr);
    EGLint major = 0, minor = 0;
    if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, &major, &minor))
        return false;
    eglTerminate(egl);
    return true;
}

struct GLWindowsTest : X11Test {
    Spy spy;
    std::vector<HDC> dcs;

    void SetUp() override
    {
        X11Test::SetUp();
        if (HasFatalFailure())
            return;
        if (!eglOnX11Works(m_user))
            GTEST_SKIP() << "EGL cannot be initialised on the X11 platform here";
        ASSERT_TRUE(installOpenGLPixelFormats()) << "no OpenGL";
    }
    void TearDown() override
    {
        wglMakeCurrent(nullptr, nullptr);
        X11Test::TearDown();
    }

    // The window's DC with the canvas's pixel format set.
    HDC glDc(HWND hwnd)
    {
        HDC dc = GetDC(hwnd);
        PIXELFORMATDESCRIPTOR wanted{};
        wanted.nSize = sizeof wanted;
        wanted.nVersion = 1;
        wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        wanted.iPixelType = PFD_TYPE_RGBA;
        wanted.cColorBits = 8;
        wanted.cDepthBits = 24;
        EXPECT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &wanted), &wanted));
        return dc;
    }
    void drawFrame(HDC dc, HGLRC context, float red, float green, float blue)
    {
        ASSERT_TRUE(wglMakeCurrent(dc, context));
        glClearColor(red, green, blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(SwapBuffers(dc));
        settle();
    }
    std::uint32_t screenPixel(int x, int y)
    {
        XImage* image = XGetImage(m_user, DefaultRootWindow(m_user), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xDEADBEEF;
        const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
        return pixel;
    }
    std::vector<Window> xChildren(Window parent)
    {
        Window root = 0;
        Window up = 0;
        Window* list = nullptr;
        unsigned count = 0;
        std::vector<Window> result;
        if (XQueryTree(m_user, parent, &root, &up, &list, &count))
            result.assign(list, list + count);
        if (list)
            XFree(list);
        return result;
    }
    // The one X child of the top-level's window: its place in the parent and size.
    RECT childGeometry(HWND topLevel)
    {
        const std::vector<Window> children = xChildren(m_backend->nativeWindow(topLevel));
        if (children.size() != 1)
            return RECT{-1, -1, -1, -1};
        XWindowAttributes a{};
        XGetWindowAttributes(m_user, children[0], &a);
        return RECT{a.x, a.y, a.x + a.width, a.y + a.height};
    }
    int childMapState(HWND topLevel)
    {
        const std::vector<Window> children = xChildren(m_backend->nativeWindow(topLevel));
        XWindowAttributes a{};
        if (children.size() != 1 || !XGetWindowAttributes(m_user, children[0], &a))
            return -1;
        return a.map_state;
    }
};

void expectRect(const RECT& actual, const RECT& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST_F(GLWindowsTest, ATopLevelsFramesShowOnTheScreenAtItsPlaceAndSize)
{
    HWND window = spy.create(WS_POPUP | WS_VISIBLE, 40, 30, 64, 48);
    HDC dc = glDc(window);
    PIXELFORMATDESCRIPTOR described{};
    ASSERT_EQ(DescribePixelFormat(dc, 1, sizeof described, &described), 1);
    EXPECT_EQ(described.dwFlags & (PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED), 0u);

    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    settle();
    expectRect(childGeometry(window), RECT{0, 0, 64, 48});
    drawFrame(dc, context, 0.2f, 0.4f, 0.6f);
    EXPECT_EQ(screenPixel(40, 30), 0x336699u);
    EXPECT_EQ(screenPixel(40 + 63, 30 + 47), 0x336699u);
    EXPECT_NE(screenPixel(40 + 64, 30 + 20), 0x336699u);

    // A larger window: the next frame fills it.
    SetWindowPos(window, nullptr, 0, 0, 100, 80, SWP_NOMOVE | SWP_NOZORDER);
    settle();
    expectRect(childGeometry(window), RECT{0, 0, 100, 80});
    drawFrame(dc, context, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(screenPixel(40 + 97, 30 + 77), 0x00FF00u);

    // The child goes along when its top-level moves.
    MoveWindow(window, 200, 150, 100, 80, TRUE);
    settle();
    drawFrame(dc, context, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(screenPixel(200 + 97, 150 + 77), 0xFF00FFu);

    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    ASSERT_TRUE(wglDeleteContext(context));
    settle();
    EXPECT_TRUE(xChildren(m_backend->nativeWindow(window)).empty()) << "the last context took the X child along";
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

TEST_F(GLWindowsTest, AChildWindowsSurfaceSitsAtItsClientOffsetAndFollowsItsAncestors)
{
    HWND frame = spy.create(WS_POPUP | WS_VISIBLE, 50, 40, 240, 180);
    HWND panel = spy.create(WS_CHILD | WS_VISIBLE, 10, 8, 200, 150, frame);
    HWND view = spy.create(WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 15, 60, 40, panel);
    HDC dc = glDc(view);
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    settle();
    POINT origin{0, 0};
    MapWindowPoints(view, frame, &origin, 1);
    ASSERT_NE(origin.x, 30) << "the border moves the client area in";
    RECT client{};
    GetClientRect(view, &client);
    expectRect(childGeometry(frame), RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
    drawFrame(dc, context, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(screenPixel(50 + origin.x, 40 + origin.y), 0x0000FFu);
    EXPECT_NE(screenPixel(50 + origin.x - 1, 40 + origin.y), 0x0000FFu);

    // Moving the panel moves the view's surface; hiding it hides it.
    MoveWindow(panel, 30, 25, 200, 150, TRUE);
    settle();
    EXPECT_EQ(childGeometry(frame).left, origin.x + 20);
    EXPECT_EQ(childGeometry(frame).top, origin.y + 17);
    EXPECT_EQ(childMapState(frame), IsViewable);
    ShowWindow(panel, SW_HIDE);
    settle();
    EXPECT_EQ(childMapState(frame), IsUnmapped);
    ShowWindow(panel, SW_SHOW);
    settle();
    EXPECT_EQ(childMapState(frame), IsViewable);

    // The surface goes with its window, before the context.
    const unsigned long errorsBefore = x11::loggedErrorCount();
    ReleaseDC(view, dc);
    DestroyWindow(view);
    settle();
    EXPECT_TRUE(xChildren(m_backend->nativeWindow(frame)).empty());
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(context));
    settle();
    EXPECT_EQ(x11::loggedErrorCount(), errorsBefore);
    DestroyWindow(frame);
}

TEST_F(GLWindowsTest, WhatAPopUpCoveredIsShownAgainWhenItGoes)
{
    // A frame with a child drawn into the frame's image and an OpenGL child,
    // each a solid colour, the OpenGL one drawn on WM_PAINT.
    HWND frame = spy.create(WS_POPUP | WS_VISIBLE, 40, 40, 300, 160);
    HWND dibChild = spy.create(WS_CHILD | WS_VISIBLE, 10, 10, 130, 120, frame);
    HWND glChild = spy.create(WS_CHILD | WS_VISIBLE, 160, 10, 130, 120, frame);
    HDC glChildDc = glDc(glChild);
    HGLRC context = wglCreateContext(glChildDc);
    ASSERT_NE(context, nullptr);
    spy.setHandler([&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (hwnd == glChild) {
            if (wglMakeCurrent(glChildDc, context)) {
                glClearColor(0.0f, 0.6f, 0.2f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
                SwapBuffers(glChildDc);
            }
        } else {
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH fill = CreateSolidBrush(hwnd == dibChild ? RGB(200, 30, 40)
                                           : hwnd == frame  ? RGB(20, 120, 220)
                                                            : RGB(240, 240, 0));
            FillRect(dc, &client, fill);
            DeleteObject(fill);
        }
        EndPaint(hwnd, &ps);
        return 0;
    });
    InvalidateRect(frame, nullptr, TRUE);
    constexpr RECT area{40, 40, 340, 200};
    ASSERT_TRUE(waitUntil([&] { return screenPixel(40 + 160 + 60, 40 + 10 + 60) == 0x009933u; }));
    const PixelImage before = m_backend->grabScreen(area);
    ASSERT_EQ(before.pixels[70 * before.width + 70] & 0xFFFFFF, 0xC81E28u);  // the child in the frame's image

    // Each pop-up covers part of both children, then goes.
    struct Case {
        const char* name;
        std::function<void()> showAndClose;
    };
    const HMENU menu = CreatePopupMenu();
    for (UINT id = 1; id <= 8; ++id)
        AppendMenuW(menu, MF_STRING, id, u"A menu item long enough to reach over both children");
    const std::vector<Case> cases = {
        {"a pop-up window destroyed",
         [&] {
             HWND cover = spy.create(WS_POPUP | WS_VISIBLE, 100, 60, 200, 100);
             ASSERT_TRUE(waitUntil([&] { return screenPixel(250, 100) == 0xF0F000u; }));
             DestroyWindow(cover);
         }},
        {"a pop-up window hidden",
         [&] {
             HWND cover = spy.create(WS_POPUP | WS_VISIBLE, 100, 60, 200, 100);
             ASSERT_TRUE(waitUntil([&] { return screenPixel(250, 100) == 0xF0F000u; }));
             ShowWindow(cover, SW_HIDE);
             settle();
             DestroyWindow(cover);
         }},
        {"a pop-up menu closed with Escape",
         [&] {
             // Keys go to the active window, which the covers took: the
             // frame's again. Pressed before the menu opens, the menu shows,
             // then takes it.
             SetActiveWindow(frame);
             injectKeyInput(VK_ESCAPE, true, nullptr);
             injectKeyInput(VK_ESCAPE, false, nullptr);
             EXPECT_EQ(0, TrackPopupMenuEx(menu, TPM_RETURNCMD, 90, 50, frame, nullptr));
         }},
    };
    for (const Case& c : cases) {
        c.showAndClose();
        EXPECT_TRUE(waitUntil([&] { return sameColours(m_backend->grabScreen(area), before); })) << c.name;
    }
    DestroyMenu(menu);
    spy.setHandler(nullptr);
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    ASSERT_TRUE(wglDeleteContext(context));
    ReleaseDC(glChild, glChildDc);
    DestroyWindow(frame);
}

TEST_F(GLWindowsTest, AScreenReadSeesWhatTheOpenGLChildShowsBeneathTheWindowsAboveIt)
{
    // A frame painted blue with a child at (50, 20) whose own pixels are
    // green, and whose OpenGL frames are red.
    HWND frame = spy.create(WS_POPUP | WS_VISIBLE, 40, 30, 200, 120);
    HWND glChild = spy.create(WS_CHILD | WS_VISIBLE, 50, 20, 80, 60, frame);
    spy.setHandler([&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        paintSolid(hwnd, hwnd == frame ? RGB(0, 0, 255) : RGB(0, 200, 0));
        return 0;
    });
    InvalidateRect(frame, nullptr, TRUE);
    settle();
    HDC dc = glDc(glChild);
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    settle();
    drawFrame(dc, context, 1.0f, 0.0f, 0.0f);
    ASSERT_EQ(screenPixel(40 + 50 + 40, 30 + 20 + 30), 0xFF0000u) << "the X server shows the frame";

    HDC screen = GetDC(nullptr);
    // Each corner of the child, and just outside it.
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    const Probe probes[] = {
        {90, 50, RGB(255, 0, 0)}, {169, 50, RGB(255, 0, 0)},  {90, 109, RGB(255, 0, 0)}, {169, 109, RGB(255, 0, 0)},
        {89, 50, RGB(0, 0, 255)}, {170, 109, RGB(0, 0, 255)}, {90, 110, RGB(0, 0, 255)},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(GetPixel(screen, p.x, p.y), p.expected) << p.x << ", " << p.y;

    // A copy of the screen across the child's left edge.
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP copy = CreateCompatibleBitmap(screen, 20, 4);
    HGDIOBJ before = SelectObject(memory, copy);
    ASSERT_TRUE(BitBlt(memory, 0, 0, 20, 4, screen, 80, 60, SRCCOPY));
    EXPECT_EQ(GetPixel(memory, 9, 2), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(memory, 10, 2), RGB(255, 0, 0));
    SelectObject(memory, before);
    DeleteObject(copy);
    DeleteDC(memory);

    // Read with the context no longer current: made current for the read
    // only.
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(GetPixel(screen, 100, 60), RGB(255, 0, 0));
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    // A green window over part of the child hides that part; a new frame shows.
    HWND cover = spy.create(WS_POPUP | WS_VISIBLE, 150, 40, 60, 30);
    settle();
    drawFrame(dc, context, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(GetPixel(screen, 160, 50), RGB(0, 200, 0));
    EXPECT_EQ(GetPixel(screen, 140, 50), RGB(255, 255, 0));
    DestroyWindow(cover);

    // A hidden child shows nothing, nor does one whose surface went.
    ShowWindow(glChild, SW_HIDE);
    settle();
    EXPECT_NE(GetPixel(screen, 100, 60), RGB(255, 255, 0));
    ShowWindow(glChild, SW_SHOW);
    settle();
    EXPECT_EQ(GetPixel(screen, 100, 60), RGB(255, 255, 0));
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    ASSERT_TRUE(wglDeleteContext(context));
    ReleaseDC(glChild, dc);
    InvalidateRect(frame, nullptr, TRUE);
    settle();
    EXPECT_EQ(GetPixel(screen, 100, 60), RGB(0, 200, 0)) << "the child's own pixels";
    ReleaseDC(nullptr, screen);
    spy.setHandler(nullptr);
    DestroyWindow(frame);
}

// Four quarters of different colours, so that rows and columns that came
// out the wrong way round show.
void drawQuarters(int width, int height)
{
    glEnable(GL_SCISSOR_TEST);
    const float colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    for (int q = 0; q < 4; ++q) {
        glScissor((q % 2) * width / 2, (q / 2) * height / 2, width / 2, height / 2);
        glClearColor(colours[q][0], colours[q][1], colours[q][2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(GLWindowsTest, AFrameKeptInTheSurfaceReadsAsTheFrameCopiedAtTheSwap)
{
    HWND frame = spy.create(WS_POPUP | WS_VISIBLE, 40, 30, 120, 90);
    HWND glChild = spy.create(WS_CHILD | WS_VISIBLE, 10, 8, 64, 48, frame);
    settle();
    HDC dc = glDc(glChild);
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    settle();
    const GLSurface* surface = windowGLSurface(glChild);
    ASSERT_NE(surface, nullptr);
    // The screen over the child and a little around it, as the screen DC reads it.
    auto screenArea = [&] {
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP copy = CreateCompatibleBitmap(screen, 80, 64);
        HGDIOBJ before = SelectObject(memory, copy);
        EXPECT_TRUE(BitBlt(memory, 0, 0, 80, 64, screen, 40 + 10 - 8, 30 + 8 - 8, SRCCOPY));
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 80; ++x)
                pixels.push_back(GetPixel(memory, x, y));
        SelectObject(memory, before);
        DeleteObject(copy);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return pixels;
    };
    auto drawAndRead = [&](EGLint swapBehaviour) {
        EXPECT_TRUE(wglMakeCurrent(dc, context));
        if (swapBehaviour != EGL_BUFFER_PRESERVED) {
            EXPECT_TRUE(eglSurfaceAttrib(surface->eglDisplay, surface->eglSurface, EGL_SWAP_BEHAVIOR, swapBehaviour));
        }
        EGLint behaviour = 0;
        EXPECT_TRUE(eglQuerySurface(surface->eglDisplay, surface->eglSurface, EGL_SWAP_BEHAVIOR, &behaviour));
        EXPECT_EQ(behaviour, swapBehaviour);
        drawQuarters(64, 48);
        EXPECT_TRUE(SwapBuffers(dc));
        settle();
        EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
        return screenArea();
    };
    const std::vector<COLORREF> kept = drawAndRead(EGL_BUFFER_PRESERVED);
    const std::vector<COLORREF> copied = drawAndRead(EGL_BUFFER_DESTROYED);
    EXPECT_EQ(kept, copied);
    // The child's bottom-left quarter is red, its top-right one yellow.
    EXPECT_EQ(kept[std::size_t(8 + 40) * 80 + 8], RGB(255, 0, 0));
    EXPECT_EQ(kept[std::size_t(8 + 5) * 80 + 8 + 60], RGB(255, 255, 0));
    ASSERT_TRUE(wglDeleteContext(context));
    ReleaseDC(glChild, dc);
    DestroyWindow(frame);
}

}  // namespace
}  // namespace x11test
