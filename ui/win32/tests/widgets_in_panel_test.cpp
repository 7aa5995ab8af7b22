// The slider and the scroll bar in a real panel window, driven by the mouse
// messages the window turns into toolkit events.

#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/slider.h"
#include "win32_fixture.h"

using namespace kyUI;
using kyUIWin32Test::Win32Test;

namespace {

constexpr int kPanelHeight = 400;

// Hands every mouse event to one widget, as a pane hands them to the item
// under the pointer.
class ForwardingPanel : public PanelWindow {
public:
    bool onMouseEvent(MouseEvent& event) override { return target && target->handleMouseEvent(event); }
    WindowLayoutItem* target = nullptr;
};

class WidgetsInPanelTest : public Win32Test {
protected:
    void SetUp() override
    {
        Win32Test::SetUp();
        panel = new ForwardingPanel;
        panel->rootLayout()->setFrame(Rectangle(0, 0, 400, kPanelHeight));
        panel->setDeferEnabled(false);
    }
    void TearDown() override
    {
        panel.reset();
        Win32Test::TearDown();
    }
    void show()
    {
        panel->createImpl();
        w32test::runUntilIdle();
    }
    // A message at a window-local point (y up).
    void send(w32::UINT message, double x, double y, w32::WPARAM keys)
    {
        const w32::LPARAM at = w32::MAKELPARAM(static_cast<int>(x), kPanelHeight - 1 - static_cast<int>(y));
        w32::SendMessageW(handleOf(panel.get()), message, keys, at);
    }
    void press(double x, double y) { send(w32::WM_LBUTTONDOWN, x, y, w32::MK_LBUTTON); }
    void drag(double x, double y) { send(w32::WM_MOUSEMOVE, x, y, w32::MK_LBUTTON); }
    void release(double x, double y) { send(w32::WM_LBUTTONUP, x, y, 0); }

    ky::RefPtr<ForwardingPanel> panel;
};

TEST_F(WidgetsInPanelTest, TheSliderFollowsPressAndDrag)
{
    // 150 x 30 at window (15, 25): its 140 px track starts at x 20.
    ky::RefPtr<WindowLayout> pane(new WindowLayout("pane", 0));
    pane->setPosition(10, 20)->setSize(300, 300);
    panel->rootLayout()->appendItem(pane.get());
    ky::RefPtr<Slider> slider(new Slider("slider", 0));
    slider->setPosition(5, 5)->setSize(150, 30);
    pane->appendItem(slider.get());
    slider->applyDefaultLook();
    slider->setValue(50);
    slider->refresh();
    panel->target = slider.get();
    show();

    press(163, 40);  // beyond the end of the track
    EXPECT_EQ(slider->value(), 100);
    drag(20 + 14, 40);
    EXPECT_EQ(slider->value(), 10);
    drag(-50, 40);
    EXPECT_EQ(slider->value(), 0);
    release(-50, 40);
    EXPECT_EQ(slider->activePart(), nullptr);
}

TEST_F(WidgetsInPanelTest, DraggingAVerticalThumbDownScrollsForward)
{
    ky::RefPtr<ScrollBar> bar(new ScrollBar(panel.get(), "bar", 1));
    bar->setLength(200);
    bar->setContentLength(800);
    bar->setPosition(0, 0);
    panel->rootLayout()->appendItem(bar.get());
    bar->refresh();
    panel->target = bar.get();
    show();

    // The thumb is at the top of the bar: y 150-200.
    press(8, 170);
    EXPECT_TRUE(bar->isDragging());
    drag(8, 140);
    EXPECT_EQ(bar->pixels(), 30);
    release(8, 140);
    EXPECT_FALSE(bar->isDragging());
    EXPECT_EQ(bar->pixels(), 30);
}

}  // namespace
