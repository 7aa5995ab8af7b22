/*
 * Runs the real canvas size dialog over a 1024 x 1024 canvas and drives it by control identifiers.
 * Each test hands inDialog a callback before it starts the dialog, and the callback works on the
 * open window; the lines after the run check its result, the canvas or the recorded actions.
 * Passing w32::IDOK as well ends the dialog with OK, and the runs without it are expected to
 * return false.
 */
#include "dialogs/image/tests/image_dialog_fixture.h"
#include "dialogs/image/win_canvas_size_controller.h"

namespace {

constexpr int kWidthField = 1003;
constexpr int kWidthUnit = 1004;
constexpr int kHeightField = 1005;
constexpr int kHeightUnit = 1006;
constexpr int kNewMemory = 1007;

class CanvasSizeDialog : public ImageDialogTest {
protected:
    // Set in the constructor because gtest runs it before SetUp.
    CanvasSizeDialog()
    {
        canvasWidth = 1024;
        canvasHeight = 1024;
    }
};

TEST_F(CanvasSizeDialog, HalfTheWidthInPercentWithTheTopLeftAnchorSubmitsTheAction)
{
    inDialog(
        [](w32::HWND dialog) {
            EXPECT_EQ(text(dialog, 1000), "1024 pixels");
            EXPECT_EQ(text(dialog, 1002), "4.00 MB");
            EXPECT_EQ(text(dialog, kWidthField), "1024");
            // The list's order is not the unit numbering: entry 0 is percent, unit 4, and entry 2,
            // chosen in a later test, is inches, unit 1.
            chooseListEntry(dialog, kWidthUnit, 0);
            EXPECT_EQ(text(dialog, kWidthField), "100");
            EXPECT_EQ(text(dialog, kHeightField), "100");
            // The false leaves the text uncommitted, as between two keystrokes; the memory text
            // already follows.
            type(dialog, kWidthField, u"50", false);
            EXPECT_EQ(text(dialog, kNewMemory), "2.00 MB");
            type(dialog, kWidthField, u"50");
            EXPECT_EQ(text(dialog, kWidthField), "50");
            // 1008 to 1016 are the nine anchor cells row by row, so this is the top left one.
            press(dialog, 1008);
        },
        w32::IDOK);
    ASSERT_TRUE(controller->runCanvasSizeDialog());
    int width = 0, height = 0;
    canvasSize(width, height);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 1024);
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"CanvasSize"});
}

TEST_F(CanvasSizeDialog, AnInvalidWidthShowsTheRangeOnTheFieldAndKeepsTheDialogOpen)
{
    bool stayedOpen = false;
    inDialog([&](w32::HWND dialog) {
        // The height goes first because it sets the width's limit: 40960000 / 2000 = 20480, which
        // makes 30000 too wide.
        type(dialog, kHeightField, u"2000");
        type(dialog, kWidthField, u"30000", false);
        EXPECT_EQ(text(dialog, kNewMemory), "--");
        press(dialog, w32::IDOK);
        stayedOpen = w32::IsWindow(dialog) && w32::IsWindowVisible(dialog);
        EXPECT_EQ(text(dialog, kWidthField), "20480");
        EXPECT_EQ(balloon(dialog, kWidthField),
                  "A value between 16 pixels and 20480 pixels is required. The nearest value was substituted.");
        EXPECT_EQ(w32::GetFocus(), w32::GetDlgItem(dialog, kWidthField));
    });
    EXPECT_FALSE(controller->runCanvasSizeDialog());
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(recordedNames().empty());
}

TEST_F(CanvasSizeDialog, UnchangedSizeOrAnchorAloneSubmitsNothing)
{
    // Pressing 1016 moves the anchor but leaves the size as it was, so OK succeeds without an
    // action.
    inDialog([](w32::HWND dialog) { press(dialog, 1016); }, w32::IDOK);
    EXPECT_TRUE(controller->runCanvasSizeDialog());
    EXPECT_TRUE(recordedNames().empty());
}

TEST_F(CanvasSizeDialog, CancelWithAnInvalidTypedFieldClosesWithoutAnError)
{
    inDialog([](w32::HWND dialog) {
        type(dialog, kWidthField, u"3", false);
        press(dialog, w32::IDCANCEL);
        // The closing dialog's focus change commits nothing.
        w32::SendMessageW(dialog, w32::WM_COMMAND, w32::MAKEWPARAM(kWidthField, w32::EN_KILLFOCUS),
                          reinterpret_cast<w32::LPARAM>(w32::GetDlgItem(dialog, kWidthField)));
        EXPECT_EQ(balloon(dialog, kWidthField), "");
    });
    EXPECT_FALSE(controller->runCanvasSizeDialog());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CanvasSizeDialog, TheHeightUnitAloneAndTheArrowPictures)
{
    // The model is created by the test itself, so the callback can read its units and arrow codes
    // while the dialog is open.
    std::unique_ptr<ZnWinCanvasSizeController> model(ZnWinCanvasSizeController::create());
    model->currentWidth = 1024;
    model->currentHeight = 1024;
    inDialog([&](w32::HWND dialog) {
        chooseListEntry(dialog, kHeightUnit, 2);
        EXPECT_EQ(model->heightUnit, 1);
        EXPECT_EQ(model->widthUnit, 0);
        EXPECT_EQ(text(dialog, kHeightField), "10.24");
        EXPECT_EQ(text(dialog, 1001), "10.24 inches");
        // Grown to the right from the left edge.
        press(dialog, 1011);
        type(dialog, kWidthField, u"2000");
        // The anchor sits at index 3 (1011 - 1008). The height is unchanged, so its arrows take
        // the sense of the growing width and point outwards.
        EXPECT_EQ(model->arrowCodes, (std::array<int, 9>{2, 3, 5, 0, 6, 5, 8, 9, 5}));
        // The grid's cells are squares sharing a border pixel.
        w32::RECT first{}, second{};
        w32::GetWindowRect(w32::GetDlgItem(dialog, 1008), &first);
        w32::GetWindowRect(w32::GetDlgItem(dialog, 1009), &second);
        EXPECT_EQ(first.right - first.left, first.bottom - first.top);
        EXPECT_EQ(second.left, first.right - 1);
    });
    EXPECT_FALSE(model->run(controller.get()));
    // Any other owner is refused without a dialog.
    EXPECT_FALSE(model->run(nullptr));
}

}  // namespace
