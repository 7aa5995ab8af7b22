/*
 * Drives the image size dialog through its controls and checks the outcome in the document. Each
 * test queues steps for the next modal dialog, then runs it from the window controller, which
 * returns true after OK and false after Cancel. The picture is 200 x 100 pixels, and the expected
 * texts follow from 100 pixels per inch, so it starts as 2 x 1 inches.
 */
#include "dialogs/image/tests/image_dialog_fixture.h"
#include "dialogs/image/win_image_size_controller.h"

namespace {

// These are control ids and have to match the dialog template in the test program's resources.
constexpr int kPixelWidth = 1001;
constexpr int kPixelHeight = 1003;
constexpr int kDocumentWidth = 1006;
constexpr int kDocumentHeight = 1008;
constexpr int kDocumentWidthUnit = 1007;
constexpr int kDocumentHeightUnit = 1009;
constexpr int kResolution = 1011;
constexpr int kKeepProportions = 1013;
constexpr int kResample = 1014;

class ImageSizeDialog : public ImageDialogTest {
protected:
    // Runs before SetUp, which creates the document in this size.
    ImageSizeDialog()
    {
        canvasWidth = 200;
        canvasHeight = 100;
    }
    // BM_CLICK lets the button act as if clicked, so a check box changes its state and then
    // notifies the dialog. The fixture's press sends only the notice.
    static void click(w32::HWND dialog, int id) { w32::SendDlgItemMessageW(dialog, id, w32::BM_CLICK, 0, 0); }
};

TEST_F(ImageSizeDialog, HalfTheWidthKeepingProportionsScalesThePicture)
{
    inDialog(
        [](w32::HWND dialog) {
            EXPECT_EQ(text(dialog, kPixelWidth), "200");
            EXPECT_EQ(text(dialog, 1000), "Pixel Dimensions: 78.1 KB");
            EXPECT_EQ(w32::IsDlgButtonChecked(dialog, kKeepProportions), w32::BST_CHECKED);
            EXPECT_EQ(w32::IsDlgButtonChecked(dialog, kResample), w32::BST_CHECKED);
            // The field is not left, so the checks below cover the update made on each change of
            // the text.
            type(dialog, kPixelWidth, u"100", false);
            // The height follows while typing.
            EXPECT_EQ(text(dialog, kPixelHeight), "50");
            EXPECT_EQ(text(dialog, kDocumentWidth), "1");
            EXPECT_EQ(text(dialog, 1000), "Pixel Dimensions: 19.5 KB");
        },
        w32::IDOK);
    ASSERT_TRUE(controller->runImageSizeDialog());
    int width = 0, height = 0;
    canvasSize(width, height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 50);
    // Accepting the dialog records the resize and then a zoom to fit, in this order.
    EXPECT_EQ(recordedNames(), (std::vector<std::string>{"ImageSize", "ZoomToFit"}));
}

TEST_F(ImageSizeDialog, ClearingResampleDisablesThePixelFieldsAndTheDocumentSizeSetsTheResolution)
{
    float resolution = 0.0f;
    int unit = -1;
    inDialog(
        [](w32::HWND dialog) {
            // Makes an edit first, so that the return to 200 shows that clearing the check box
            // undoes it.
            type(dialog, kPixelWidth, u"100");
            click(dialog, kResample);
            EXPECT_EQ(text(dialog, kPixelWidth), "200");
            EXPECT_FALSE(w32::IsWindowEnabled(w32::GetDlgItem(dialog, kPixelWidth)));
            EXPECT_FALSE(w32::IsWindowEnabled(w32::GetDlgItem(dialog, kPixelHeight)));
            EXPECT_FALSE(w32::IsWindowEnabled(w32::GetDlgItem(dialog, kKeepProportions)));
            EXPECT_EQ(w32::IsDlgButtonChecked(dialog, kKeepProportions), w32::BST_CHECKED);
            type(dialog, kDocumentWidth, u"0.5");
            // 200 pixels over 0.5 inches are 400 pixels per inch, which makes the 100 pixel height
            // 0.25 inches.
            EXPECT_EQ(text(dialog, kResolution), "400");
            EXPECT_EQ(text(dialog, kDocumentHeight), "0.25");
            type(dialog, kDocumentWidth, u"0");
            // The bounds scale with the pixel width: 200 / 100000 is 0.002 and 200 / 0.001 is
            // 200000.
            EXPECT_EQ(balloon(dialog, kDocumentWidth),
                      "A value between 0.002 inches and 200000 inches is required. The nearest value was "
                      "substituted.");
            EXPECT_EQ(text(dialog, kResolution), "400");
        },
        w32::IDOK);
    ASSERT_TRUE(controller->runImageSizeDialog());
    int width = 0, height = 0;
    canvasSize(width, height);
    EXPECT_EQ(width, 200);
    // The unit starts at -1 so that the zero checked below must have come from the document.
    controller->document()->resolution(resolution, unit);
    EXPECT_FLOAT_EQ(resolution, 400.0f);
    EXPECT_EQ(unit, 0);
}

TEST_F(ImageSizeDialog, DocumentUnitsAndTheResolutionErrorOnItsField)
{
    inDialog([](w32::HWND dialog) {
        chooseListEntry(dialog, kDocumentWidthUnit, 3);
        // Choosing centimetres for the width also switches the height, so its 1 inch reads 2.54.
        // Changing the height to millimetres next leaves the width at 5.08 cm.
        EXPECT_EQ(text(dialog, kDocumentHeight), "2.54");
        chooseListEntry(dialog, kDocumentHeightUnit, 4);
        EXPECT_EQ(text(dialog, kDocumentHeight), "25.4");
        EXPECT_EQ(text(dialog, kDocumentWidth), "5.08");
        // 2 x 1 inches: 30000 pixels across would be 15000 pixels per inch.
        chooseListEntry(dialog, kDocumentWidthUnit, 2);
        type(dialog, kResolution, u"20000");
        EXPECT_NE(balloon(dialog, kResolution).find("is required"), std::string::npos);
        // The focus has to be on the field at fault, where the balloon is shown.
        EXPECT_EQ(w32::GetFocus(), w32::GetDlgItem(dialog, kResolution));
    });
    EXPECT_FALSE(controller->runImageSizeDialog());
    // inDialog closes with Cancel by default, and a cancelled dialog must not record an action.
    EXPECT_TRUE(recordedNames().empty());
}

TEST_F(ImageSizeDialog, RefusesAnOwnerThatIsNotTheMainWindow)
{
    std::unique_ptr<ZnWinImageSizeController> model(ZnWinImageSizeController::create());
    // No dialog steps are queued here: without an owner, run has to return false before it opens a
    // modal dialog.
    EXPECT_FALSE(model->run(nullptr));
}

}  // namespace
