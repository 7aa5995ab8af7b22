/*
 * Checks that a handle stops working once its object is gone, even after the same slot is given
 * out again. The first test drives a HandleTable directly with plain pointers, and the others go
 * through real windows and posted messages, with a spy recording what arrives.
 */
#include "platform/w32/core/handles.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

using namespace w32;

TEST(Handles, StaleGenerationAndOtherTypeAreNotFound)
{
    HandleTable windows(HandleType::Window);
    int a = 0;
    int b = 0;
    const HandleValue first = windows.add(&a);
    ASSERT_TRUE(windows.remove(first));
    const HandleValue second = windows.add(&b);  // the freed slot again
    EXPECT_NE(first, second);
    EXPECT_EQ(windows.find(first), nullptr);
    EXPECT_EQ(windows.find(second), &b);
    // A stale remove has to fail without touching b, which now holds the slot.
    EXPECT_FALSE(windows.remove(first));

    HandleTable regions(HandleType::Region);
    EXPECT_EQ(regions.find(second), nullptr);
    EXPECT_EQ(windows.find(0), nullptr);
}

TEST(Handles, DestroyedWindowStaysInvalidWhenItsSlotIsReused)
{
    w32test::Spy spy;
    const HWND old = spy.create(0, 0, 0, 10, 10);
    ASSERT_TRUE(DestroyWindow(old));
    const HWND reused = spy.create(0, 0, 0, 10, 10);
    ASSERT_NE(reused, nullptr);
    EXPECT_NE(old, reused);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_FALSE(PostMessageW(old, WM_APP, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(SendMessageW(old, WM_APP, 0, 0), 0);
    // Dropping the creation messages leaves only what the old handle might have queued for the new
    // window.
    spy.clear();
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(WM_APP), 0);
}

TEST(Handles, MessagesPostedToAWindowThatGoesAreDropped)
{
    w32test::Spy spy;
    const HWND w = spy.create(0, 0, 0, 10, 10);
    ASSERT_TRUE(PostMessageW(w, WM_APP, 0, 0));
    DestroyWindow(w);
    spy.create(0, 0, 0, 10, 10);  // reuses the slot
    spy.clear();
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(WM_APP), 0);
}
