#include "platform/w32/core/headless_backend.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

using namespace w32;
using w32test::Spy;

namespace {

// A native back end hands over a burst of input before any of it becomes
// messages: each message must still carry the keys as they were at its
// own event.
TEST(InputBurst, MessagesSeeTheKeysOfTheirOwnEvent)
{
    Spy spy;
    const HWND frame = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::runUntilIdle();
    spy.clear();
    HeadlessBackend* input = headlessBackend();
    input->injectMouseButton(0, true, POINT{10, 10});
    input->injectMouseMove(POINT{20, 20});
    input->injectMouseButton(0, false, POINT{20, 20});
    input->injectKey(VK_MENU, true);
    input->injectKey(VK_F4, true);
    input->injectKey(VK_F4, false);
    input->injectKey(VK_MENU, false);
    w32test::runUntilIdle();

    bool dragged = false;
    for (const auto& m : spy.log())
        if (m.message == WM_MOUSEMOVE && GET_X_LPARAM(m.lParam) == 20)
            dragged = (m.wParam & MK_LBUTTON) != 0;
    EXPECT_TRUE(dragged) << "the move came while the button was down";
    EXPECT_FALSE(IsWindow(frame)) << "F4 came while Alt was down";
}

}  // namespace
