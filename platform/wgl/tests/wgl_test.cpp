// Pixel formats and rendering contexts: the format a program asks for, the
// accelerated and generic answers, frames drawn with OpenGL landing in the
// window's pixels the right way up, resizing, contexts that are gone, and
// OpenGL opened on a thread of its own.

#include "platform/wgl/wgl.h"

#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace w32;

namespace {

// What the program's canvas asks for: window, OpenGL, double buffer, RGBA,
// 8 colour bits and a 24-bit depth buffer.
PIXELFORMATDESCRIPTOR canvasRequest()
{
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 8;
    pfd.cDepthBits = 24;
    return pfd;
}

struct WglTest : ::testing::Test {
    w32test::Spy spy;
    HWND window = spy.create(WS_POPUP | WS_VISIBLE, 40, 30, 64, 48);
    HDC dc = GetDC(window);

    ~WglTest() override
    {
        ReleaseDC(window, dc);
        DestroyWindow(window);
    }
    // The window's pixel at client (x, y), top-down, without its alpha.
    std::uint32_t shown(int x, int y)
    {
        w32test::runUntilIdle();
        const PixelImage image = w32test::windowImage(window);
        return image.pixels[std::size_t(y) * image.width + x] & 0xFFFFFF;
    }
};

TEST_F(WglTest, TheCanvasFormatIsOfferedAndDescribedAsAcceleratedUnlessGenericIsAsked)
{
    setenv("QM_W32_GL", "generic", 1);
    ASSERT_TRUE(installOpenGLPixelFormats());
    unsetenv("QM_W32_GL");
    PIXELFORMATDESCRIPTOR described{};
    ASSERT_EQ(DescribePixelFormat(dc, 1, sizeof described, &described), 1);
    EXPECT_NE(described.dwFlags & PFD_GENERIC_FORMAT, 0u);

    ASSERT_TRUE(installOpenGLPixelFormats());
    const PIXELFORMATDESCRIPTOR wanted = canvasRequest();
    const int format = ChoosePixelFormat(dc, &wanted);
    ASSERT_EQ(format, 1);
    EXPECT_EQ(GetPixelFormat(dc), 0);
    ASSERT_TRUE(SetPixelFormat(dc, format, &wanted));
    EXPECT_EQ(GetPixelFormat(dc), 1);
    EXPECT_EQ(DescribePixelFormat(dc, 1, sizeof described, &described), 1);
    EXPECT_EQ(described.dwFlags & (PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED), 0u);
    EXPECT_EQ(described.cDepthBits, 24);
    EXPECT_EQ(described.cStencilBits, 8);
}

TEST_F(WglTest, AFrameLandsInTheWindowTheRightWayUp)
{
    ASSERT_TRUE(installOpenGLPixelFormats());
    EXPECT_EQ(wglCreateContext(dc), nullptr) << "no pixel format yet";
    const PIXELFORMATDESCRIPTOR wanted = canvasRequest();
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &wanted), &wanted));
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_EQ(wglGetCurrentContext(), context);
    EXPECT_EQ(wglGetCurrentDC(), dc);

    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // A red square in GL's lower left corner.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 10, 10);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(shown(30, 20), 0x336699u);
    EXPECT_EQ(shown(2, 45), 0xFF0000u) << "GL's bottom row is the window's last";
    EXPECT_EQ(shown(2, 2), 0x336699u);

    // A larger window gets a framebuffer of its size from the next frame on.
    SetWindowPos(window, nullptr, 0, 0, 100, 80, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(SwapBuffers(dc));
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(shown(50, 40), 0x00FF00u);
    EXPECT_EQ(shown(95, 75), 0x00FF00u);

    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(SwapBuffers(dc)) << "nothing current";
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_FALSE(wglDeleteContext(context));
    EXPECT_FALSE(wglMakeCurrent(dc, context));
}

// Loaded and opened on a thread of its own, with the first context made
// there, the implementation draws with contexts on this one; asking for
// either before it is ready waits.
TEST_F(WglTest, OpenedOnAnotherThreadOpenGLDrawsOnThisOne)
{
    beginOpeningOpenGL();
    ASSERT_TRUE(installOpenGLPixelFormats());
    const PIXELFORMATDESCRIPTOR wanted = canvasRequest();
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &wanted), &wanted));
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(shown(30, 20), 0x336699u);
    // The context made in advance is given out once.
    HGLRC second = wglCreateContext(dc);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, second));
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(shown(30, 20), 0xFF0000u);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_TRUE(wglDeleteContext(second));
}

}  // namespace
