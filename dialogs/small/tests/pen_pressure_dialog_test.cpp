#include "dialogs/small/pen_pressure_dialog.h"

#include "brushes/brush_preset_parameters.h"
#include "dialogs/small/tests/small_dialog_fixture.h"

#include <string>

namespace {

class RecordingHost : public ZnPenPressureHost {
public:
    const kyBrushPresetParameters* currentBrushParameters() override { return &brush; }
    void updatePressureCurves() override { ++curveUpdates; }

    kyBrushPresetParameters brush;
    int curveUpdates = 0;
};

std::u16string itemText(w32::HWND dialog, int id)
{
    char16_t text[512] = {};
    w32::GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

class PenPressure : public SmallDialogTest {
protected:
    void SetUp() override
    {
        SmallDialogTest::SetUp();
        host.brush.paint.minRadius = 0.2f;
        host.brush.paint.maxRadius = 1.0f;
    }
    void TearDown() override
    {
        deletePenPressureDialog();
        SmallDialogTest::TearDown();
    }
    w32::HWND window() const
    {
        auto* open = static_cast<ZnWinPenPressureController*>(ZnPenPressureController::instance());
        return open ? open->dialog().hwnd() : nullptr;
    }
    float multiplier = 1.0f;
    RecordingHost host;
};

TEST_F(PenPressure, SliderMapsTheMultiplierTruncated)
{
    const struct {
        float multiplier;
        int position;
    } cases[] = {{1.0f, 100}, {1.5f, 50}, {2.0f, 0}, {ZnPenPressureController::multiplierAt(29), 28}};
    for (const auto& c : cases) {
        multiplier = c.multiplier;
        showPenPressureDialog(owner, &multiplier, host);
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(sliderPosition(window()), c.position) << c.multiplier;
        deletePenPressureDialog();
    }
}

TEST_F(PenPressure, MovingTheSliderStoresAndRebuildsTheCurves)
{
    showPenPressureDialog(owner, &multiplier, host);
    moveSlider(window(), 29);
    EXPECT_NEAR(multiplier, 1.71f, 1e-6f);
    EXPECT_EQ(host.curveUpdates, 1);
    moveSlider(window(), 40, 8);
    EXPECT_NEAR(multiplier, 1.71f, 1e-6f);
    EXPECT_EQ(host.curveUpdates, 1);
}

TEST_F(PenPressure, ABrushWithoutPressureDisablesTheSliderUntilOneWithArrives)
{
    host.brush.paint.minRadius = host.brush.paint.maxRadius = 0.5f;
    host.brush.paint.minOpacity = host.brush.paint.maxOpacity = 1.0f;
    showPenPressureDialog(owner, &multiplier, host);
    for (int id : {1000, 1004, 1005})
        EXPECT_FALSE(w32::IsWindowEnabled(w32::GetDlgItem(window(), id))) << id;
    EXPECT_EQ(itemText(window(), 1002).rfind(u"You need a pressure-sensitive brush", 0), 0u);

    host.brush.paint.minOpacity = 0.3f;
    refreshPenPressureDialog();
    for (int id : {1000, 1004, 1005})
        EXPECT_TRUE(w32::IsWindowEnabled(w32::GetDlgItem(window(), id))) << id;
    EXPECT_EQ(itemText(window(), 1002).rfind(u"To make your brush more pressure-sensitive", 0), 0u);
    EXPECT_EQ(itemText(window(), 1001), u"This slider will change how the stylus responds to pressure in the program.");
}

TEST_F(PenPressure, ShowingTwiceKeepsOneDialogAndClosingEndsIt)
{
    showPenPressureDialog(owner, &multiplier, host);
    ZnPenPressureController* first = ZnPenPressureController::instance();
    const w32::HWND firstWindow = window();
    showPenPressureDialog(owner, &multiplier, host);
    EXPECT_EQ(ZnPenPressureController::instance(), first);
    EXPECT_EQ(window(), firstWindow);
    w32::SendMessageW(firstWindow, w32::WM_CLOSE, 0, 0);
    EXPECT_EQ(ZnPenPressureController::instance(), nullptr);
    EXPECT_FALSE(w32::IsWindow(firstWindow));
    showPenPressureDialog(owner, &multiplier, host);
    EXPECT_NE(window(), nullptr);
}

}  // namespace
