/*
 * Tests how a paint-core window ties its layer stack, its DIB and the screen together, and how the
 * sketch pad borrows the current stack. The window tests make real child windows in the fixture's
 * host, drive them by messages or direct calls, and then look at the manager's stack slots, the
 * DIB or the screen's pixels. Each destroys its windows before TearDown removes the host. The
 * OpenGL query is shared by the windows, so the test that sets it also clears it.
 */
#include "windows/paint_windows/paint_core_window.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "services/shell/win_dib.h"
#include "windows/paint_windows/dib_window.h"
#include "windows/paint_windows/simple_sketch_window.h"
#include "windows/paint_windows/tests/paint_windows_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace w32;
using paintcore::PaintManager;

namespace {

// PM_NOREMOVE leaves the message in the queue, so looking does not swallow a quit.
bool quitPosted()
{
    MSG message;
    return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

TEST_F(PaintWindows, AWindowMakesItsOwnStackAndLeavesThePreviousOneCurrent)
{
    PaintManager& manager = PaintManager::Instance();
    // Read before the window exists, to compare with the stack the window records as its previous
    // one.
    const int before = manager.GetCurrentStackIndex();
    auto preview = std::make_unique<Preview>();
    ASSERT_TRUE(preview->createIn(host.handle(), 40, 30));
    ASSERT_GE(preview->stackIndex(), 0);
    EXPECT_TRUE(manager.IsStackSlotUsed(preview->stackIndex()));
    EXPECT_EQ(preview->previousStackIndex(), before);
    ASSERT_NE(preview->dib(), nullptr);
    EXPECT_EQ(preview->dib()->width(), 40);
    EXPECT_EQ(preview->dib()->height(), 30);
    EXPECT_FALSE(preview->dib()->usesGdi());

    UpdateWindow(preview->handle());  // paints through the DIB
    // Kept in a local because the object is gone when the slot is checked: the close ends the
    // window, reset() ends the object, and after both the slot must be free.
    const int stack = preview->stackIndex();
    SendMessageW(preview->handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(preview->handle()));
    preview.reset();
    EXPECT_FALSE(manager.IsStackSlotUsed(stack));
}

TEST_F(PaintWindows, AZeroHeightClientGivesAOnePixelHighDib)
{
    Preview preview;
    ASSERT_TRUE(preview.createIn(host.handle(), 40, 30));
    // The client is now 25 x 0; the width is taken as it is and only the height is raised to 1.
    MoveWindow(preview.handle(), 0, 0, 25, 0, TRUE);
    preview.resizeView();
    EXPECT_EQ(preview.dib()->width(), 25);
    EXPECT_EQ(preview.dib()->height(), 1);
    kyWinDIB* same = preview.dib();
    preview.resizeView();  // unchanged size: the same DIB
    EXPECT_EQ(preview.dib(), same);
    DestroyWindow(preview.handle());
}

bool wantOpenGL() { return true; }

TEST_F(PaintWindows, AWindowWithoutAnOpenGLFormatFallsBackToTheDibOnce)
{
    // With no format on offer, choosing one fails for both windows.
    detail::setOfferedPixelFormats({});
    ZnWin32PaintCoreWindow::setOpenGLViewQuery(wantOpenGL);
    testing::internal::CaptureStdout();
    Preview first;
    Preview second;
    ASSERT_TRUE(first.createIn(host.handle(), 20, 20));
    ASSERT_TRUE(second.createIn(host.handle(), 20, 20));
    const std::string output = testing::internal::GetCapturedStdout();
    // Each window tries for itself and reports the failed step, but the line about falling back
    // comes only with the first.
    EXPECT_EQ(output,
              "ZnWin32SketchWindow -- ChoosePixelFormat failed\n"
              "ZnWin32PaintCoreWindow -- no OpenGL view, drawing through the DIB\n"
              "ZnWin32SketchWindow -- ChoosePixelFormat failed\n");
    // Failing to get an OpenGL view must not ask the program to quit.
    EXPECT_FALSE(quitPosted());
    EXPECT_FALSE(first.hasOpenGLContext());
    ASSERT_NE(first.dib(), nullptr);
    EXPECT_GE(first.stackIndex(), 0);
    ZnWin32PaintCoreWindow::setOpenGLViewQuery(nullptr);
    DestroyWindow(first.handle());
    DestroyWindow(second.handle());
}

TEST_F(PaintWindows, TheDibWindowCopiesItsPixelsToTheScreen)
{
    struct Red : ZnWin32DibWindow {
        void onCreated() override
        {
            // The base call has to come first, since the DIB filled below is there only after it.
            ZnWin32DibWindow::onCreated();
            auto* words = static_cast<std::uint32_t*>(dib()->bits());
            for (int i = 0; i < dib()->width() * dib()->height(); ++i)
                words[i] = 0xFFFF0000u;  // opaque red as the DIB stores it
        }
    } red;
    red.registerClass(u"RedDib", nullptr, nullptr, nullptr, 0);
    ASSERT_TRUE(red.createAt(u"RedDib", u"", nullptr, WS_CHILD | WS_VISIBLE, 0, host.handle(), 10, 10, 20, 20));
    ASSERT_NE(red.dib(), nullptr);
    EXPECT_EQ(red.dib()->width(), 20);
    w32test::runUntilIdle();
    const PixelImage screen = w32test::windowImage(host.handle());
    // The red window covers (10, 10) to (29, 29) of the host, so (15, 15) lies inside it. In a
    // picture 300 pixels wide that is index 15 * 300 + 15 = 4515.
    const std::uint32_t pixel = screen.pixels[static_cast<std::size_t>(15 * screen.width + 15)];
    EXPECT_EQ(pixel & 0x00FFFFFFu, 0x00FF0000u);
    DestroyWindow(red.handle());
}

TEST(SketchCursor, ChoosesBrushEmptyOrForbidden)
{
    struct Case {
        bool enabled;
        int show;
        bool ink;
        ZnSketchCursor cursor;
    };
    // With 2, Ink alone turns Brush into Empty; with 1, Ink makes no difference; and disabled
    // drawing wins over both.
    const Case cases[] = {
        {true, 2, false, ZnSketchCursor::Brush},      {true, 2, true, ZnSketchCursor::Empty},
        {true, 0, false, ZnSketchCursor::Empty},      {true, 1, true, ZnSketchCursor::Brush},
        {false, 1, false, ZnSketchCursor::Forbidden}, {false, 2, true, ZnSketchCursor::Forbidden},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sketchCursorFor(c.enabled, c.show, c.ink), c.cursor) << c.enabled << c.show << c.ink;
}

TEST_F(PaintWindows, ThePadIsCurrentOnlyWhileThePenIsOverIt)
{
    PaintManager& manager = PaintManager::Instance();
    Preview document;
    ASSERT_TRUE(document.createIn(host.handle(), 30, 30));
    // Made current by hand, because creating a window leaves the previous stack current.
    manager.SetCurrentLayerStack(document.stackIndex());

    std::unique_ptr<ZnWin32SimpleSketchWindow> pad(createSimpleSketchWindow(5, 5, 60, 40, host.handle()));
    ASSERT_NE(pad->handle(), nullptr);
    // Making the pad must not take the current stack from the document; only the pen's entry does.
    EXPECT_EQ(manager.GetCurrentStackIndex(), document.stackIndex());
    // The pad's constructor registers the preference with 2 if it is missing, so there is a value
    // to read by now.
    EXPECT_EQ(*kyUserPreferenceInt::valueFor(u"Show Brush Cursor"), 2);
    // A new pad starts with drawing disabled. Once it is enabled, Brush is expected because the
    // preference is 2 and Ink does not run here.
    EXPECT_EQ(pad->currentCursor(), ZnSketchCursor::Forbidden);
    pad->setDrawingEnabled(true);
    EXPECT_EQ(pad->currentCursor(), ZnSketchCursor::Brush);

    pad->onPenEnter();
    EXPECT_EQ(manager.GetCurrentStackIndex(), pad->stackIndex());
    EXPECT_NE(GetCursor(), nullptr);
    pad->onEraserSide();
    EXPECT_TRUE(pad->isEraserInUse());
    pad->onTipSide();
    EXPECT_FALSE(pad->isEraserInUse());
    // Goes back to the document's stack, which was the current one when the pad was made.
    pad->onPenLeave();
    EXPECT_EQ(manager.GetCurrentStackIndex(), document.stackIndex());
    DestroyWindow(pad->handle());
    DestroyWindow(document.handle());
}

}  // namespace
