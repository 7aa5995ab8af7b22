/*
 * Gives each test a 400 by 400 panel, renders it into a memory image on request and reads single
 * pixels back. The mouse helpers differ only in the button values they hand to mouse(). render()
 * makes the image that pixel() reads, so a render has to come before the first pixel is asked for.
 */
#pragma once
// A panel with a native side from the recording factory, a back buffer to
// render into, and helpers that make mouse events in window coordinates.

#include "paintcore/memory/image/il_memory_img.h"
#include "ui/color.h"
#include "ui/events.h"
#include "ui/image.h"
#include "ui/window.h"
#include "ui_test.h"

#include <cstdint>

namespace kyUITest {

class WidgetTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = new kyUI::PanelWindow;
        window->createImpl();
        window->rootLayout()->setSize(400, 400);
    }
    void TearDown() override
    {
        // The panel is closed while the reference still holds it, and both references are dropped
        // before the base class undoes its own set-up.
        window->close();
        window.reset();
        target.reset();
        UiTest::TearDown();
    }

    // Renders the whole window into a fresh transparent image.
    void render()
    {
        target = kyUI::Image::createImage(400, 400, nullptr);
        ky::RefPtr<kyUI::Color> clear;
        kyUI::makeColor(clear, 0, 0, 0, 0);
        kyUI::Image::fill(target.get(), clear.get(), true);
        ky::RefPtr<kyUI::WindowUpdateContext> context(new kyUI::WindowUpdateContext(window.get(), target.get()));
        window->traverse(*context);
    }
    uint32_t pixel(int x, int y)
    {
        // One 32-bit word per pixel, row after row without padding: at a width of 400, pixel (3,
        // 2) is word 803. Both coordinates must lie inside the image.
        const auto* words = static_cast<const uint32_t*>(static_cast<ilMemoryImg*>(target->image())->getBuffer());
        return words[y * target->pixelWidth() + x];
    }

    static kyUI::MouseEvent mouse(double x, double y, int button, int buttons)
    {
        const kyUI::Point p(x, y);
        // The sixth argument is 1 when a button changed and buttons are held, so press() gives 1,
        // and hover(), drag() and release() give 0.
        return kyUI::MouseEvent(p, p, p, button, buttons, button && buttons ? 1 : 0, 0);
    }
    static kyUI::MouseEvent hover(double x, double y) { return mouse(x, y, 0, 0); }
    static kyUI::MouseEvent press(double x, double y) { return mouse(x, y, kyUI::ButtonLeft, kyUI::ButtonLeft); }
    static kyUI::MouseEvent drag(double x, double y) { return mouse(x, y, 0, kyUI::ButtonLeft); }
    static kyUI::MouseEvent release(double x, double y) { return mouse(x, y, kyUI::ButtonLeft, 0); }

    ky::RefPtr<kyUI::PanelWindow> window;
    ky::RefPtr<kyUI::Image> target;
};

}  // namespace kyUITest
