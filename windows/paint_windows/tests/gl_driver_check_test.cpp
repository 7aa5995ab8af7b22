/*
 * Tests the check for an accelerated OpenGL driver and the setting of a canvas pixel format
 * against a made-up list of offered formats. The list and the environment variable outlive the
 * test that sets them, so each test sets the list itself and the two driver tests also set or
 * clear the variable.
 */
#include "windows/paint_windows/gl_driver_check.h"
#include "platform/w32/w32.h"
#include "platform/w32/testing/w32test.h"
#include "windows/paint_windows/canvas_pixel_format.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace w32;

namespace {

PIXELFORMATDESCRIPTOR format(DWORD extraFlags)
{
    PIXELFORMATDESCRIPTOR f{};
    f.nSize = sizeof f;
    f.nVersion = 1;
    f.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | extraFlags;
    f.cColorBits = 32;
    f.cDepthBits = 24;
    return f;
}

TEST(GLDriverCheck, AGenericFormatMeansNoAcceleratedDriver)
{
    // Were the variable set, the check would be skipped and the generic cases would come out true.
    unsetenv("QMP_DISABLE_ICD_CHECK");
    struct Case {
        DWORD flags;
        bool accelerated;
    };
    // Either generic bit is enough to fail the check; only the entry with neither expects true.
    const Case cases[] = {
        {0, true},
        {PFD_GENERIC_FORMAT, false},
        {PFD_GENERIC_ACCELERATED, false},
        {PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED, false},
    };
    for (const Case& c : cases) {
        detail::setOfferedPixelFormats({format(c.flags)});
        EXPECT_EQ(ZnGLDriverCheck::detectAcceleratedDriver(), c.accelerated) << c.flags;
    }
}

TEST(GLDriverCheck, TheVariableSkipsTheCheckEvenWhenEmpty)
{
    detail::setOfferedPixelFormats({format(PFD_GENERIC_FORMAT)});
    setenv("QMP_DISABLE_ICD_CHECK", "", 1);
    // The offered format is generic and would fail the check, so true can only come from the
    // variable.
    EXPECT_TRUE(ZnGLDriverCheck::detectAcceleratedDriver());
    EXPECT_TRUE(ZnGLDriverCheck::instance().hasAcceleratedDriver());
    EXPECT_FALSE(ZnGLDriverCheck::instance().faulted());
    ZnGLDriverCheck::instance().setFaulted();
    EXPECT_TRUE(ZnGLDriverCheck::instance().faulted());
    EXPECT_TRUE(ZnGLDriverCheck::isAccessViolation(0xC0000005ul));
    EXPECT_FALSE(ZnGLDriverCheck::isAccessViolation(0xC0000094ul));
}

TEST(CanvasPixelFormat, TellsWhichStepFailed)
{
    w32test::Spy spy;
    const HWND w = spy.create(WS_POPUP, 0, 0, 50, 50);
    HDC dc = GetDC(w);

    // With nothing on offer the choosing step fails before dc gets a format, which leaves the
    // window free for the successful call below.
    detail::setOfferedPixelFormats({});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(setCanvasPixelFormat(dc));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ZnWin32SketchWindow -- ChoosePixelFormat failed\n");

    detail::setOfferedPixelFormats({format(0)});
    EXPECT_TRUE(setCanvasPixelFormat(dc));
    // Pixel formats are numbered from 1, so this is the single one offered.
    EXPECT_EQ(GetPixelFormat(dc), 1);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(setCanvasPixelFormat(dc));  // a window's format is set once
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ZnWin32SketchWindow -- SetPixelFormat failed\n");
    ReleaseDC(w, dc);
    DestroyWindow(w);
}

}  // namespace
