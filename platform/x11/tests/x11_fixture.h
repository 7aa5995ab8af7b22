#pragma once
// A test on a private Xvfb with the X11 back end installed, a second X
// connection of the test's own (to play the user, another program or the
// window manager), and waiting by bounded polling of the X connection.

// Before any X header: X.h defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "platform/w32/testing/w32test.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/xvfb/xvfb_server.h"

#include <X11/Xlib.h>

#include <functional>
#include <memory>

namespace x11test {

// Whether two images show the same colours (alpha aside).
bool sameColours(const w32::PixelImage& a, const w32::PixelImage& b);

class X11Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pumps X events and the layer's queue until the condition holds; false
    // when the X connection stays quiet too long (a bound, not a delay).
    bool waitUntil(const std::function<bool()>& condition);
    // Lets the back end take every event the requests so far caused, and
    // the layer dispatch what they became.
    void settle();

    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<w32::X11Backend> m_backend;
    Display* m_user = nullptr;  // the test's own connection
};

}  // namespace x11test
