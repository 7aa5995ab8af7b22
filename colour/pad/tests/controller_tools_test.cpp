// The colour pad among the program's tools: the palette's picker button
// makes the eyedropper the current tool, and a colour the eyedropper's
// action brings reaches the pad's disc.
#include "colour/pad/color_pad_controller.h"

#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "tools/actions/color_action.h"
#include "tools/view/tests/view_fixture.h"

#include <gtest/gtest.h>

namespace {

// Runs the pad with the fixture's real tools, so a click on the picker can be followed to the
// active tool.
class ColourPadAmongTools : public view_test::ViewFixture {
protected:
    void SetUp() override
    {
        // GDI+ and the resource manager are set up before the pad is made.
        // GetModuleHandleW(nullptr) names the running test program, whose own resources are then
        // used.
        gdiplusAcquire();
        static_cast<kyWinResourceManager*>(kyResourceManager::createInstance())
            ->setProgramModule(w32::GetModuleHandleW(nullptr));
        pad = ZnColorPad::instance();
        pad->restoreFromPreferences();
        // The restored preferences may already show the pad, and a toggle without this test would
        // then hide it.
        if (!pad->isVisible())
            pad->toggleShown();
    }
    // The pad is process-wide, so it is destroyed here to keep its state out of the next test.
    void TearDown() override { ZnColorPad::destroyInstance(); }
    ZnColorPad* pad = nullptr;
};

TEST_F(ColourPadAmongTools, ThePickerButtonClosesThePaletteAndMakesTheEyedropperCurrent)
{
    ASSERT_NE(eyeDropper(), nullptr);
    pad->onClick(pad->indicator());
    ASSERT_TRUE(pad->palette()->isVisible());
    // The controller is called directly with the picker as the clicked item, so no pen position is
    // involved.
    ZnColorPadController::instance()->onClick(pad->palette()->picker());
    EXPECT_EQ(activeId(), kEyeDropperToolId);
    EXPECT_FALSE(pad->palette()->isVisible());
    EXPECT_TRUE(pad->indicator()->isVisible());
}

TEST_F(ColourPadAmongTools, AColourTheEyedropperPicksReachesTheDisc)
{
    // The action's owner is the eyedropper. With the controller as owner it would count as the
    // pad's own echo and be ignored.
    ZnChangeColorAction(kyColorRGBA(0.0f, 0.0f, 1.0f, 1.0f), eyeDropper()).perform();
    EXPECT_TRUE(pad->indicator()->currentColor() == kyColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
}

}  // namespace
