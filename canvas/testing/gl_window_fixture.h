#pragma once
// A headless window with an OpenGL context current on it, for the canvas's
// pixel tests: Mesa draws into the window's framebuffer, which the tests
// read back. Tests skip when no OpenGL implementation answers.

#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "platform/wgl/wgl.h"

#include <gtest/gtest.h>

class GLWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!w32::installOpenGLPixelFormats())
            GTEST_SKIP() << "no OpenGL here";
        window = spy.create(w32::WS_POPUP | w32::WS_VISIBLE, 0, 0, width, height);
        dc = w32::GetDC(window);
        w32::PIXELFORMATDESCRIPTOR wanted{};
        wanted.nSize = sizeof wanted;
        wanted.nVersion = 1;
        wanted.dwFlags = w32::PFD_DRAW_TO_WINDOW | w32::PFD_SUPPORT_OPENGL | w32::PFD_DOUBLEBUFFER;
        wanted.iPixelType = w32::PFD_TYPE_RGBA;
        wanted.cColorBits = 32;
        ASSERT_TRUE(w32::SetPixelFormat(dc, w32::ChoosePixelFormat(dc, &wanted), &wanted));
        context = w32::wglCreateContext(dc);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(w32::wglMakeCurrent(dc, context));
    }
    void TearDown() override
    {
        if (context) {
            w32::wglMakeCurrent(nullptr, nullptr);
            w32::wglDeleteContext(context);
        }
        if (window) {
            w32::ReleaseDC(window, dc);
            w32::DestroyWindow(window);
        }
    }

    int width = 64;
    int height = 48;
    w32test::Spy spy;
    w32::HWND window = nullptr;
    w32::HDC dc = nullptr;
    w32::HGLRC context = nullptr;
};
