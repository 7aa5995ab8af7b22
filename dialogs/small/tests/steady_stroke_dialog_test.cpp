/*
 * Checks the modeless smoothness window, which a single shared controller keeps open and which
 * writes straight into the caller's float. Tests show it, move its slider by messages and read the
 * float, the log and the controller. Since the controller outlives a call, it must be destroyed
 * between tests.
 */
#include "dialogs/small/steady_stroke_dialog.h"

#include "dialogs/small/tests/small_dialog_fixture.h"
#include "foundation/log/log_channels.h"
#include "foundation/log/log_writer.h"
#include "foundation/log/testing/log_lines.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class SteadyStroke : public SmallDialogTest {
protected:
    void TearDown() override
    {
        // Comes before the base class destroys the owner window, and while the smoothness value
        // the controller points to still exists.
        destroySteadyStroke();
        SmallDialogTest::TearDown();
    }
    w32::HWND window() const
    {
        auto* open = static_cast<ZnWinSteadyStrokeController*>(ZnSteadyStrokeController::open());
        return open ? open->dialog().hwnd() : nullptr;
    }
    float smoothness = 0.2f;
};

TEST_F(SteadyStroke, OpensAtTheStoredValueTruncated)
{
    // The position is the value times 100 with the fraction dropped, so 0.999 opens at 99, not
    // 100.
    const struct {
        float value;
        int position;
    } cases[] = {{0.2f, 20}, {0.999f, 99}, {0.0f, 0}, {1.0f, 100}};
    for (const auto& c : cases) {
        smoothness = c.value;
        ASSERT_TRUE(showSteadyStroke(owner, &smoothness));
        EXPECT_EQ(sliderPosition(window()), c.position) << c.value;
        // Needed in each round: a window left open would be kept by the next show call.
        destroySteadyStroke();
        EXPECT_EQ(ZnSteadyStrokeController::open(), nullptr);
    }
}

TEST_F(SteadyStroke, MovingTheSliderStoresAndLogsNotPrints)
{
    LogLines log(ZnSteadyStrokeController::kLogChannel);
    ASSERT_TRUE(showSteadyStroke(owner, &smoothness));
    // Capturing spans only the slider move, so output from elsewhere cannot disturb the check.
    testing::internal::CaptureStdout();
    moveSlider(window(), 55);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(smoothness, 0.55f);
    EXPECT_EQ(printed, "");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Steady Stroke: Smoothness: 0.55\n");

    // The end of tracking and unknown codes change nothing.
    w32::SendMessageW(w32::GetDlgItem(window(), 1000), w32::TBM_SETPOS, 1, 10);
    // The slider already stands at 10, so a code that stored the position would turn 0.55 into
    // 0.1.
    for (int code : {8, 9})
        w32::SendMessageW(window(), w32::WM_HSCROLL, code,
                          reinterpret_cast<w32::LPARAM>(w32::GetDlgItem(window(), 1000)));
    EXPECT_EQ(smoothness, 0.55f);
}

TEST_F(SteadyStroke, OneWindowUntilClosedThenANewOneWithTheCurrentValue)
{
    ASSERT_TRUE(showSteadyStroke(owner, &smoothness));
    ZnSteadyStrokeController* first = ZnSteadyStrokeController::open();
    const w32::HWND firstWindow = window();
    ASSERT_TRUE(showSteadyStroke(owner, &smoothness));
    EXPECT_EQ(ZnSteadyStrokeController::open(), first);
    EXPECT_EQ(window(), firstWindow);

    moveSlider(firstWindow, 70);
    w32::SendMessageW(firstWindow, w32::WM_CLOSE, 0, 0);
    EXPECT_EQ(ZnSteadyStrokeController::open(), nullptr);
    EXPECT_FALSE(w32::IsWindow(firstWindow));

    ASSERT_TRUE(showSteadyStroke(owner, &smoothness));
    // The 0.7 stored by the closed window is read again. As a float it lies just below 0.7, so
    // truncating in double precision would give 69.
    EXPECT_EQ(sliderPosition(window()), 70);
}

TEST_F(SteadyStroke, WithoutAnOwnerWindowNothingIsShown)
{
    EXPECT_FALSE(showSteadyStroke(nullptr, &smoothness));
    // The controller stays although no window was made; TearDown removes it.
    EXPECT_NE(ZnSteadyStrokeController::open(), nullptr);
}

}  // namespace
