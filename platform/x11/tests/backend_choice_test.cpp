// Before any X header: X.h defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "platform/w32/core/headless_backend.h"
#include "platform/x11/backend_choice.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/xvfb/xvfb_server.h"

#include <cstdlib>

namespace {

// The choice is made once a process, so each case is a test of its own.
TEST(BackendChoice, NoDisplayMeansHeadless)
{
    unsetenv("DISPLAY");
    unsetenv("QM_W32_BACKEND");
    EXPECT_NE(dynamic_cast<w32::HeadlessBackend*>(&w32::installBackendForEnvironment()), nullptr);
}

TEST(BackendChoice, HeadlessCanBeAskedForDespiteADisplay)
{
    x11test::XvfbServer server;
    ASSERT_TRUE(server.running());
    setenv("QM_W32_BACKEND", "headless", 1);
    EXPECT_NE(dynamic_cast<w32::HeadlessBackend*>(&w32::installBackendForEnvironment()), nullptr);
    unsetenv("QM_W32_BACKEND");
}

TEST(BackendChoice, ADisplayMeansX11)
{
    x11test::XvfbServer server;
    ASSERT_TRUE(server.running());
    unsetenv("QM_W32_BACKEND");
    w32::Backend& chosen = w32::installBackendForEnvironment();
    EXPECT_NE(dynamic_cast<w32::X11Backend*>(&chosen), nullptr);
    EXPECT_EQ(&w32::activeBackend(), &chosen);
    w32::installBackend(nullptr);
}

}  // namespace
