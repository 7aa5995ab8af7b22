/*
 * Drives real windows through ZnWin32Window's procedure and checks what arrives at a recording
 * subclass. Most messages go in with SendMessageW, MoveWindow or DestroyWindow, which run the
 * procedure before they return, so the expectations can follow at once. Simulated mouse input and
 * dropped files are queued instead, and those tests pump with runUntilIdle first. The tests share
 * the process-wide window map and accelerator registry, so each one destroys its window before its
 * objects go out of scope.
 */
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "recording_window.h"
#include "services/resources/resource_manager.h"
#include "windows/window/accelerator_registry.h"
#include "windows/window/dropped_files.h"
#include "windows/window/win32_window.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace w32;

namespace {

bool called(const RecordingWindow& window, const char* name)
{
    return std::find(window.calls.begin(), window.calls.end(), name) != window.calls.end();
}

TEST(WindowProcedure, CreationMessagesGoToTheDefaultProcedureButTheClientHeightIsKnown)
{
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(200, 300));
    // Creation sends its own messages, but the map has no entry for the handle yet, so onCreated
    // is the one call recorded.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"created"}));
    EXPECT_EQ(window.clientHeight(), 300);
    EXPECT_EQ(ZnWin32Window::fromHandle(window.handle()), &window);
    EXPECT_FALSE(window.createTopLevel(10, 10));  // a second creation is refused

    // MoveWindow sends WM_SIZE before it returns. The client size equals the window size here, 220
    // by 310, so no frame takes a share.
    MoveWindow(window.handle(), 100, 100, 220, 310, TRUE);
    ASSERT_EQ(window.sizes.size(), 1u);
    EXPECT_EQ(window.sizes[0], std::make_pair(220, 310));
    EXPECT_EQ(window.clientWidth(), 220);
    DestroyWindow(window.handle());
}

TEST(WindowProcedure, DoubleClickBecomesAMouseSampleWithYUp)
{
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(200, 300));
    // y = 0 is the top edge, which becomes 300 - 0 = 300 counted from the bottom.
    SendMessageW(window.handle(), WM_LBUTTONDBLCLK, MK_SHIFT | MK_CONTROL, MAKELPARAM(12, 0));
    ASSERT_EQ(window.events.size(), 1u);
    const ZnPenEvent& event = window.events[0];
    EXPECT_EQ(event.x(), 12.0f);
    EXPECT_EQ(event.y(), 300.0f);
    EXPECT_EQ(event.pressure(), 1.0f);
    EXPECT_EQ(event.source(), ZnPenEvent::kMouse);
    EXPECT_EQ(event.modifiers(), 3);
    EXPECT_EQ(event.scale(), 1.0f);

    // A negative x survives only if the coordinate is read as a signed 16-bit value; y becomes 300
    // - 40 = 260.
    SendMessageW(window.handle(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(-5, 40));
    EXPECT_EQ(window.events[1].x(), -5.0f);
    EXPECT_EQ(window.events[1].y(), 260.0f);
    EXPECT_EQ(window.events[1].modifiers(), 0);
    DestroyWindow(window.handle());
}

TEST(WindowProcedure, ApplicationMessagesAndFixedAnswers)
{
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(100, 100));
    const HWND hwnd = window.handle();
    // Both ends of the range that goes to onAppMessage. The recording window answers with the
    // message number plus 1000, which shows that its result returns to the sender unchanged.
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 8, 0, 0), static_cast<LRESULT>(WM_APP + 8 + 1000));
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 14, 0, 0), static_cast<LRESULT>(WM_APP + 14 + 1000));
    window.calls.clear();
    // Messages the procedure leaves alone answer what the default procedure does.
    for (UINT message : {WM_APP, WM_APP + 15, UINT(0x0248)})
        EXPECT_EQ(SendMessageW(hwnd, message, 7, 9), DefWindowProcW(hwnd, message, 7, 9)) << message;
    // This number belongs to the ink handler's branch: it answers 0 and never reaches
    // onAppMessage, as the empty call list below confirms.
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 5, 0, 0), 0);
    EXPECT_EQ(SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0), 1);
    EXPECT_TRUE(window.calls.empty());

    EXPECT_EQ(SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), HTCLIENT),
              DefWindowProcW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), HTCLIENT));
    window.setCursorAnswer = true;
    EXPECT_EQ(SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), HTCLIENT), 1);

    // The low word carries the id and the high word the notification; the 12345 in lParam plays no
    // part.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(33001, 1), 12345);
    ASSERT_EQ(window.commands.size(), 1u);
    EXPECT_EQ(window.commands[0], std::make_pair(33001, 1));
    DestroyWindow(hwnd);
}

TEST(WindowProcedure, AMessageAnsweredBeforehandSkipsTheOperations)
{
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(100, 100));
    const HWND hwnd = window.handle();
    window.calls.clear();
    window.interceptedMessage = WM_COMMAND;
    // The answer comes from onMessage, so onCommand must not run.
    EXPECT_EQ(SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(33001, 1), 0), 4321);
    EXPECT_TRUE(window.commands.empty());
    // The others still reach their operations.
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 8, 0, 0), static_cast<LRESULT>(WM_APP + 8 + 1000));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"message", "appMessage"}));
    // The end of the window still empties the map when it is answered.
    window.interceptedMessage = WM_NCDESTROY;
    DestroyWindow(hwnd);
    EXPECT_EQ(ZnWin32Window::fromHandle(hwnd), nullptr);
}

TEST(WindowProcedure, DestructionEmptiesTheMapAndTheAcceleratorRegistry)
{
    // loadAccelerators looks the manager up through instance(), so it has to be created and given
    // the module before a table can be found.
    auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    resources->setProgramModule(GetModuleHandleW(nullptr));
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(100, 100));
    const HWND hwnd = window.handle();
    // A missing table must leave the registry untouched.
    EXPECT_FALSE(window.loadAccelerators(u"MISSING"));
    EXPECT_TRUE(acceleratorRegistry().empty());
    ASSERT_TRUE(window.loadAccelerators(u"VIEW_KEYS"));
    ASSERT_EQ(acceleratorRegistry().size(), 1u);
    EXPECT_EQ(acceleratorRegistry()[0].first, hwnd);

    DestroyWindow(hwnd);
    EXPECT_TRUE(called(window, "destroy"));
    EXPECT_EQ(ZnWin32Window::fromHandle(hwnd), nullptr);
    EXPECT_TRUE(acceleratorRegistry().empty());
}

TEST(WindowProcedure, ChildrenInTheMapHearOfTheParentsSize)
{
    RecordingWindow parent;
    ASSERT_TRUE(parent.createTopLevel(400, 400));
    RecordingWindow child;
    // The child stays 50 by 50; what it must hear is the parent's new client size, 300 by 200.
    ASSERT_TRUE(child.createChild(parent.handle(), 0, 0, 50, 50));
    MoveWindow(parent.handle(), 100, 100, 300, 200, TRUE);
    ASSERT_FALSE(child.resizes.empty());
    EXPECT_EQ(child.resizes.back(), std::make_pair(300, 200));
    DestroyWindow(parent.handle());
}

TEST(WindowProcedure, TheMouseRoadReachesThePenOperations)
{
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(200, 100));
    POINT origin{0, 0};
    // Simulated mouse input takes screen coordinates, so the client origin is converted first.
    ClientToScreen(window.handle(), &origin);
    w32test::moveMouse({origin.x + 10, origin.y + 20});
    w32test::runUntilIdle();
    w32test::click({origin.x + 10, origin.y + 20});
    w32test::runUntilIdle();

    // The click moves the pointer to its place first.
    const std::vector<std::string> expected = {"created", "penEnter", "hover", "hover", "penDown", "penUp"};
    std::vector<std::string> penCalls;
    // Cursor queries are left out, since only the order of the pen calls is under test.
    for (const std::string& call : window.calls)
        if (call != "setCursor")
            penCalls.push_back(call);
    EXPECT_EQ(penCalls, expected);
    ASSERT_FALSE(window.events.empty());
    // 20 below the top of a 100 high client area is 100 - 20 = 80 from the bottom.
    EXPECT_EQ(window.events.back().y(), 80.0f);
    DestroyWindow(window.handle());
}

TEST(WindowProcedure, DroppedPathsKeepTheirFullLength)
{
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(100, 100));
    DragAcceptFiles(window.handle(), TRUE);
    // Over 400 characters, well past MAX_PATH, and with a non-ASCII letter, so a fixed buffer or a
    // lossy conversion would show.
    const std::string longPath = "/tmp/" + std::string(400, 'x') + "/Bild ö.png";
    ASSERT_TRUE(detail::dropFiles(window.handle(), {longPath, "/a.png"}, POINT{1, 2}));
    w32test::runUntilIdle();
    ASSERT_NE(window.lastDrop, nullptr);
    EXPECT_EQ(droppedFilePaths(window.lastDrop), (std::vector<std::string>{longPath, "/a.png"}));
    // DragFinish frees the drop's memory, so the paths are read before it.
    DragFinish(window.lastDrop);
    DestroyWindow(window.handle());
}

}  // namespace
