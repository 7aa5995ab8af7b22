/*
 * Exercises the pointer API's call-throughs before loading, while loaded and after unloading, and
 * then once more under a reported system version of 5.1. The loaded state outlives a single call,
 * so each test unloads what it loaded before it ends.
 */
#include "app/startup/pointer_api.h"

#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr w32::HRESULT kFail = static_cast<w32::HRESULT>(0x80004005);

w32::HRESULT frameBounds(w32::HWND window)
{
    w32::RECT frame{};
    return dwmGetWindowAttribute(window, w32::DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame);
}

TEST(PointerApi, CallThroughsAnswerOnlyWhileLoaded)
{
    w32test::Spy spy;
    const w32::HWND window = spy.create(w32::WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
    w32::POINTER_INPUT_TYPE type = 0;
    EXPECT_EQ(frameBounds(window), kFail);
    EXPECT_EQ(pointerGetType(1, &type), 0);
    EXPECT_FALSE(computeDpiScale(window));
    EXPECT_FLOAT_EQ(dpiScaleX(), 1.0f);

    loadPointerApi();
    EXPECT_EQ(frameBounds(window), w32::S_OK);
    EXPECT_TRUE(computeDpiScale(window));
    EXPECT_FLOAT_EQ(dpiScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(dpiScaleY(), 1.0f);

    unloadPointerApi();
    EXPECT_EQ(frameBounds(window), kFail);
}

TEST(PointerApi, BeforeVistaNothingIsMeasured)
{
    ::setenv("QM_W32_VERSION", "5.1", 1);
    loadPointerApi();
    EXPECT_EQ(frameBounds(nullptr), kFail);
    // Under version 5.1 the scale computation answers true even for a null window and leaves both
    // scales at 1.0, while the frame call-through still fails after loading.
    EXPECT_TRUE(computeDpiScale(nullptr));
    EXPECT_FLOAT_EQ(dpiScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(dpiScaleY(), 1.0f);
    unloadPointerApi();
}

}  // namespace
