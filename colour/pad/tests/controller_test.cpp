// The colour pad controller: a pick becomes one performed change-colour
// action whose echo does not reach the pad again; changes of other owners
// reach the pad; the picker button closes the palette and selects the
// eyedropper.
#include "colour/pad/color_pad_controller.h"
#include "colour/pad/tests/colour_pad_support.h"

#include "tools/actions/color_action.h"

#include <gtest/gtest.h>

namespace {

class Controller : public ::testing::Test {
protected:
    void SetUp() override
    {
        pad = ZnColorPad::instance();
        pad->restoreFromPreferences();
        if (!pad->isVisible())
            pad->toggleShown();
        ZnChangeColorAction::listeners().push_back([this](const kyColorRGBA& c, const void* owner) {
            performed.push_back(c);
            owners.push_back(owner);
        });
    }
    void TearDown() override { ZnChangeColorAction::listeners().pop_back(); }

    ColourPadCanvas canvas;
    ZnColorPad* pad = nullptr;
    std::vector<kyColorRGBA> performed;
    std::vector<const void*> owners;
};

TEST_F(Controller, APickIsOneActionPerformedOnceAndItsEchoIsIgnored)
{
    pad->setColor(kyColorRGBA(0.2f, 0.4f, 0.6f, 1.0f));
    pad->colorChanged(kyColorRGBA(1.0f, 0.5f, 0.0f, 1.0f));  // what the palette reports
    ASSERT_EQ(performed.size(), 1u);
    EXPECT_EQ(owners[0], ZnColorPadController::instance());
    EXPECT_TRUE(pad->indicator()->currentColor() == kyColorRGBA(1.0f, 0.5f, 0.0f, 1.0f));
    // Had the echo reached the pad, setColor would have recomposed the
    // palette with the picked colour.
    EXPECT_TRUE(pad->indicator()->previousColor() == kyColorRGBA(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(Controller, ChangesOfOtherOwnersReachTheDiscAndTheOpenPalette)
{
    int eyedropper = 0;
    ZnChangeColorAction(kyColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), &eyedropper).perform();
    EXPECT_TRUE(pad->indicator()->currentColor() == kyColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_NEAR(pad->palette()->hue(), 120.0f, 1e-3f);
    EXPECT_EQ(greenOf(pixelAt(pad->currentImage().get(), 47, 47)), 255);
}

TEST_F(Controller, ThePickerClosesThePaletteAndLeavesTheColour)
{
    pad->onClick(pad->indicator());
    ASSERT_TRUE(pad->palette()->isVisible());
    const kyColorRGBA before = pad->indicator()->currentColor();
    ZnColorPadController::instance()->onClick(pad->palette()->picker());
    EXPECT_FALSE(pad->palette()->isVisible());
    EXPECT_TRUE(pad->indicator()->isVisible());
    EXPECT_TRUE(pad->indicator()->currentColor() == before);
    EXPECT_TRUE(performed.empty());
}

}  // namespace
