// The main frame's Window menu as a person uses it: Brush Puck shows and
// hides the brush resize pad, and the item's check follows the pad.
#include "app/commands/command_ids.h"
#include "app/program/sketch_window.h"
#include "app/program/tests/main_frame_start.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "tools/pads/brush_resize_pad.h"

#include <gtest/gtest.h>

using namespace w32;

namespace {

// The item's check as the frame sets it when the menu opens.
bool brushPuckChecked(HWND frame)
{
    const HMENU bar = GetMenu(frame);
    SendMessageW(frame, WM_INITMENU, WPARAM(bar), 0);
    return (GetMenuState(bar, kCmdToggleBrushPuck, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

TEST(MainFrameWindowMenu, BrushPuckTogglesThePadAndItsCheckFollows)
{
    ZnSketchMainWindow frame;
    ASSERT_TRUE(startMainFrame(frame, 400, 500));
    ZnBrushResizePad& pad = ZnBrushResizePad::instance();
    const bool shown = pad.isShown();
    ASSERT_NE(GetMenu(frame.handle()), nullptr);
    EXPECT_EQ(brushPuckChecked(frame.handle()), shown);
    for (const bool expected : {!shown, shown}) {
        SendMessageW(frame.handle(), WM_COMMAND, kCmdToggleBrushPuck, 0);
        w32test::runUntilIdle();
        EXPECT_EQ(pad.isShown(), expected);
        EXPECT_EQ(brushPuckChecked(frame.handle()), expected);
    }
}

}  // namespace
