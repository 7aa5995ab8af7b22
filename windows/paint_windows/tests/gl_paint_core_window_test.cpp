// A paint-core window on the OpenGL road: its frames, drawn by Mesa,
// reach the screen like any other window's pixels.
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "platform/wgl/wgl.h"
#include "windows/paint_windows/paint_core_window.h"
#include "windows/paint_windows/tests/paint_windows_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace w32;
using paintcore::PaintManager;

namespace {

bool wantOpenGL() { return true; }

// Turns the OpenGL road on for a test and off again afterwards; the query is shared by the whole
// window class and would otherwise reach windows made by later tests.
class GLPaintCoreWindow : public PaintWindows {
protected:
    void SetUp() override
    {
        PaintManager::Instance().Startup();
        PaintWindows::SetUp();
        // A skip here still runs TearDown, which destroys the host the base has made.
        if (!installOpenGLPixelFormats())
            GTEST_SKIP() << "no OpenGL here";
        ZnWin32PaintCoreWindow::setOpenGLViewQuery(wantOpenGL);
    }
    void TearDown() override
    {
        ZnWin32PaintCoreWindow::setOpenGLViewQuery(nullptr);
        PaintWindows::TearDown();
    }

    // The screen's pixel at a point of the preview (client, top-down),
    // without alpha.
    std::uint32_t onScreen(const Preview& preview, int x, int y)
    {
        InvalidateRect(preview.handle(), nullptr, FALSE);
        w32test::runUntilIdle();
        POINT point{x, y};
        // For a preview at the corner of the host at (50, 50), the client point (20, 15) becomes
        // (70, 65).
        ClientToScreen(preview.handle(), &point);
        const PixelImage screen = w32test::screenImage();
        // The mask drops alpha, so opaque red, 0xFFFF0000, compares as 0xFF0000.
        return screen.pixels[static_cast<std::size_t>(point.y) * screen.width + point.x] & 0xFFFFFFu;
    }
};

TEST_F(GLPaintCoreWindow, ClearsAndDrawsItsLayerOnTheScreen)
{
    Preview preview;
    ASSERT_TRUE(preview.createIn(host.handle(), 40, 30));
    // Without a context the red below could come from the DIB and prove nothing about OpenGL.
    ASSERT_TRUE(preview.hasOpenGLContext());

    PaintManager& manager = PaintManager::Instance();
    paintcore::LayerStack* stack = manager.GetLayerStack(preview.stackIndex());
    ASSERT_NE(stack, nullptr);
    stack->SetFillColor(kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    manager.FillCurrentLayer(preview.stackIndex());
    EXPECT_EQ(onScreen(preview, 20, 15), 0xFF0000u) << "red";
    // A point near the bottom left corner of the 40 x 30 client, so a frame that is too small or
    // misplaced shows up.
    EXPECT_EQ(onScreen(preview, 1, 28), 0xFF0000u);

    preview.clearLayer();
    EXPECT_NE(onScreen(preview, 20, 15), 0xFF0000u);

    SendMessageW(preview.handle(), WM_CLOSE, 0, 0);
    // Closing the window must give up the context while the Preview object still lives, and leave
    // none current on this thread.
    EXPECT_FALSE(preview.hasOpenGLContext());
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

}  // namespace
