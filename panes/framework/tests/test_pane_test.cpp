// The developer test pane: its widgets' events printed to standard output,
// its drop list drawn as a framed box, and its grips as its drag handles.

#include "panes/framework/test_pane.h"
#include "pane_fixture.h"
#include "panes/framework/pane_drop_list.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_scroll_bar.h"
#include "ui/image.h"
#include "ui/native_control.h"
#include "ui/widgets/slider.h"

#include <string>

using namespace panes_test;

namespace {

// The pane comes from the controller singleton and is only borrowed here, so no test deletes it.
// The main frame is made before the pane is shown.
class TestPaneTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        makeMainFrame(100, 100, 900, 700);
        ZnTestPaneController::instance().showPane();
        pane = ZnTestPaneController::instance().testPane();
        pane->setDeferEnabled(false);
        w32test::runUntilIdle();
    }
    // The window point of an item's centre.
    kyUI::Point centreOf(kyUI::WindowLayoutItem* item)
    {
        // If the item has no frame in the window, the expectation records a failure but the test
        // goes on with the centre of whatever the rectangle then holds.
        kyUI::Rectangle f;
        EXPECT_TRUE(itemFrameInWindow(pane, item, f));
        return kyUI::Point(f.x() + f.width() / 2, f.y() + f.height() / 2);
    }
    ZnTestPane* pane = nullptr;
};

TEST_F(TestPaneTest, SliderPressesAndTicksArePrinted)
{
    const kyUI::Point at = centreOf(pane->hSlider());
    testing::internal::CaptureStdout();
    move(pane, at.x, at.y);
    press(pane, at.x, at.y);
    drag(pane, at.x + 30, at.y);
    release(pane, at.x + 30, at.y);
    // Ends the capture and returns everything printed since it began. It comes before the
    // expectations so that their own messages reach the real output.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("you are pressing down the slider: qmp.testPane.h_slider\n"), std::string::npos) << out;
    EXPECT_NE(out.find("the slider [qmp.testPane.h_slider] tick-position is "), std::string::npos) << out;
    EXPECT_NE(out.find("you are pressing up the slider: qmp.testPane.h_slider\n"), std::string::npos) << out;
    // The release toggled the edit box.
    EXPECT_FALSE(pane->editBox()->isVisible());
}

TEST_F(TestPaneTest, TheWheelAndTheEditBoxArePrinted)
{
    testing::internal::CaptureStdout();
    kyUI::WheelEvent wheel(15, true, kyUI::Point(50, 50), kyUI::Point(50, 50), kyUI::Point(50, 50), 0, 0);
    EXPECT_TRUE(pane->handleWheelEvent(wheel));
    // The edit box's native notifications are called directly, so no real keys or focus change are
    // needed; the false below is printed as "activated: 0".
    pane->editBox()->onNativeTextChanged(u"typed");
    pane->editBox()->onNativeFocusChanged(false);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("onMouseWheel Event - delta: 15\n"), std::string::npos) << out;
    EXPECT_NE(out.find("OnEditBoxTextChanged <qmp.testPane.editBox1> Text: typed \n"), std::string::npos) << out;
    EXPECT_NE(out.find("onEditBoxActivated <qmp.testPane.editBox1> activated: 0  \n"), std::string::npos) << out;
    int c[4];
    pane->editBox()->backgroundColor()->getComponents(c);
    EXPECT_EQ(c[3], 10) << "the deactivated look";
}

TEST_F(TestPaneTest, TheGripsDragThePaneAndTheDropListOpensOnAPress)
{
    kyUI::Rectangle gripFrame;
    kyUI::WindowLayoutItem* grip = findPaneItem(pane, "TestPane.LeftGrip", gripFrame);
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(pane->isDragHandle(grip));
    const kyUI::Rectangle before = pane->frame();
    const kyUI::Point at = centreOf(grip);
    move(pane, at.x, at.y);
    press(pane, at.x, at.y);
    drag(pane, at.x + 40, at.y + 25);
    release(pane, at.x + 40, at.y + 25);
    // The whole frame is compared, so the drag must move the pane by exactly the pointer's 40 and
    // 25 and leave its size alone.
    EXPECT_EQ(pane->frame(), before.moved(40, 25));

    const kyUI::Point list = centreOf(pane->dropList());
    move(pane, list.x, list.y);
    press(pane, list.x, list.y);
    EXPECT_TRUE(pane->dropList()->menu()->isShown());
    EXPECT_EQ(pane->dropList()->menu()->highlightedId(), -1);
}

TEST_F(TestPaneTest, TheDropListIsAOnePixelBorderAroundItsBox)
{
    const kyUI::Rectangle f = pane->frame();
    ky::RefPtr<kyUI::Image> target(kyUI::Image::createImage(int(f.width()), int(f.height()), nullptr));
    // Given a target image, the traversal draws into it, so the pixels can be read back without a
    // screen.
    ky::RefPtr<kyUI::WindowUpdateContext> context(new kyUI::WindowUpdateContext(pane, target.get()));
    pane->traverse(*context);
    kyUI::Rectangle box;
    ASSERT_TRUE(itemFrameInWindow(pane, pane->dropList(), box));
    // Takes an offset from the origin of the drop list's frame, reads that one pixel and masks off
    // the top byte, so only the low 24 bits are compared.
    const auto pixel = [&](double x, double y) {
        uint32_t word = 0;
        const int px = int(box.x() + x), py = int(box.y() + y);
        target->image()->readTile(px, py, 0, 1, 1, 1, &word, px, py, 0, 1, 1, 1);
        return word & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(0, 0), 0x010101u) << "the border";
    // The frame is 200 by 30: (0, 0) and (199, 29) are opposite corners on the border, and (1, 1)
    // and (198, 28) lie one pixel inside them, which fixes the border's width at one.
    EXPECT_EQ(pixel(199, 29), 0x010101u);
    EXPECT_EQ(pixel(1, 1), 0xFFFFFFu) << "the box";
    EXPECT_EQ(pixel(198, 28), 0xFFFFFFu);
}

}  // namespace
