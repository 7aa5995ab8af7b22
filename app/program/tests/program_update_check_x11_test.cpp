// Help > Check For Updates in the running program on a private Xvfb, with
// the update server's address pointing at a closed port, as without a
// network: the progress box shows until its time limit, then one box tells
// of the failure, drawn (its face and its text on the screen), and once it
// is closed with Return no second one follows. Skipped without Xvfb and
// xdotool.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/running_program_x11.h"

using namespace x11_session;

namespace {

constexpr const char* kBoxTitle = "Varnholt Quillmarch Brisk";

class ProgramUpdateCheckX11 : public RunningProgramX11 {
protected:
    // Read by the program's update check; nothing listens on port 1.
    void prepare(const PrivateEnvironment&) override { ::setenv("CheckUpdates_Test", "http://127.0.0.1:1", 1); }
    void TearDown() override
    {
        RunningProgramX11::TearDown();
        ::unsetenv("CheckUpdates_Test");
    }
    // The viewable top-level windows titled as the program's boxes are.
    std::vector<Window> boxes() const
    {
        std::vector<Window> found;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            char* name = nullptr;
            if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable &&
                XFetchName(m_display, children[i], &name) && name && std::string(name) == kBoxTitle)
                found.push_back(children[i]);
            if (name)
                XFree(name);
        }
        if (children)
            XFree(children);
        return found;
    }
    // The viewable top-level windows the window manager is to leave alone,
    // as menus are.
    std::size_t popupCount() const
    {
        std::size_t found = 0;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            found +=
                XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable && a.override_redirect;
        }
        if (children)
            XFree(children);
        return found;
    }
    // Whether a box shows as drawn: mostly its light face, with some dark
    // text on it.
    bool drawn(Window box) const
    {
        const ScreenPart shown = windowImage(box);
        std::size_t face = 0, text = 0;
        for (std::uint32_t p : shown.pixels) {
            const unsigned r = p >> 16 & 0xFFu, g = p >> 8 & 0xFFu, b = p & 0xFFu;
            face += r > 220 && g > 220 && b > 220;
            text += r < 80 && g < 80 && b < 80;
        }
        return !shown.pixels.empty() && face * 2 > shown.pixels.size() && text > 50;
    }
};

TEST_F(ProgramUpdateCheckX11, WithoutANetworkTheFailureShowsOnceAndDrawn)
{
    ASSERT_EQ(xdotool({"key", "alt+h", "u"}), 0);
    Window progress = 0;
    ASSERT_TRUE(eventually([&] {
        const std::vector<Window> shown = boxes();
        progress = shown.empty() ? 0 : shown.front();
        return progress != 0;
    })) << "no progress box\n"
        << output();
    const ScreenPart progressImage = windowImage(progress);
    // The progress box gives up after its time limit, 40 seconds: a bound
    // for the program, not a delay.
    Window failure = 0;
    std::size_t mostBoxes = 0;
    const auto failureShown = [&] {
        const std::vector<Window> shown = boxes();
        mostBoxes = std::max(mostBoxes, shown.size());
        failure = shown.size() == 1 && shown.front() != progress ? shown.front() : 0;
        return failure != 0;
    };
    for (int wait = 0; wait < 6 && !failureShown(); ++wait)
        eventually(failureShown);
    ASSERT_NE(failure, 0u) << "no failure box\n" << output();
    EXPECT_TRUE(eventually([&] { return drawn(failure); })) << "the failure box is not drawn";
    EXPECT_FALSE(windowImage(failure) == progressImage);
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    ASSERT_TRUE(eventually([&] {
        mostBoxes = std::max(mostBoxes, boxes().size());
        return boxes().empty();
    })) << output();
    // The main window takes its keys again, after anything the check had
    // left to show: its Help menu opens.
    const std::size_t popups = popupCount();
    ASSERT_EQ(xdotool({"key", "alt+h"}), 0);
    EXPECT_TRUE(eventually([&] { return popupCount() > popups; })) << "the Help menu did not open\n" << output();
    ASSERT_EQ(xdotool({"key", "Escape", "Escape"}), 0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(mostBoxes, 1u) << "boxes shown at once";
}

}  // namespace
