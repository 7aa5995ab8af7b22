// The "Brush Properties" window on the headless window layer: its controls
// set the brush through the editor and show what the editor answers, its
// pages follow the brush, the collapsed sections are remembered, capture
// mode holds the window open, Export proposes a cleaned name and writes the
// archive, a place off every screen is mended, a preference reset shows the
// window as stored, and the icon is drawn centred in its frame.
#include "brush_editor/dialogs/tests/dialog_test_support.h"

#include "brush_editor/dialogs/up_down_control.h"
#include "brushes/brush_type_tables.h"
#include "platform/w32/dialogs/file_dialogs.h"
#include "services/preferences/user_preference.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace w32;
using kyString::IString;

namespace {

// Reads at most 64 characters, enough for the short values compared here, and converts to UTF-8 so
// that plain literals can be compared.
std::string textOf(ZnWin32Dialog& page, int id) { return page.getItemText(id, 64).asUTF8(); }

// Imitates a drag of the slider. Setting the position by program does not notify the parent, so
// the WM_HSCROLL a trackbar would send is sent to the page by hand, with the position in the high
// word.
void scroll(ZnWin32Dialog& page, int slider, int position)
{
    page.setSliderPos(slider, position);
    SendMessageW(page.hwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
                 reinterpret_cast<LPARAM>(page.item(slider)));
}

// Replaces the text and then reports the loss of focus, which is the moment the tests expect the
// page to take over the value. Setting the text alone would not stand for a finished entry.
void type(ZnWin32Dialog& page, int edit, const char16_t* text)
{
    SetWindowTextW(page.item(edit), text);
    SendMessageW(page.hwnd(), WM_COMMAND, MAKEWPARAM(edit, EN_KILLFOCUS), reinterpret_cast<LPARAM>(page.item(edit)));
}

// A press on the upper half of an up-down, as the mouse gives it.
void pressUp(ZnWin32Dialog& page, int upDown) { SendMessageW(page.item(upDown), WM_LBUTTONDOWN, 0, MAKELPARAM(2, 1)); }

std::string str(const IString& text) { return text.asUTF8(); }

// Shown in its own right, whether or not its section is open.
bool isShown(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

int heightOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

}  // namespace

// Follows one value through each kind of control: slider, edit box and arrow. Every step checks
// the editor's brush, and several also check the text shown, since a clamped entry must be written
// back to the box.
TEST_F(EditorWindowTest, SlidersEditBoxesAndArrowsSetTheBrushAndShowItsValue)
{
    edit(customBrush(2, 8));
    ZnWin32Dialog& size = *dialog().page(ZnWin32BrushEditorDialog::kSizePage);
    int low = 0, high = 0;
    size.getSliderRange(1072, low, high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 2550) << "ten positions per pixel of radius";

    // Position 537 at ten positions per pixel is a radius of 53.7.
    scroll(size, 1072, 537);
    EXPECT_FLOAT_EQ(editor()->current().paint.maxRadius, 53.7f);
    EXPECT_FLOAT_EQ(library().brushForCommand(editor()->cmdId()).paint.maxRadius, 53.7f) << "applied at once";
    EXPECT_EQ(textOf(size, 1082), "53.7");

    // 300 lies above the limit of 255, which is also the slider's end: 2550 / 10.
    type(size, 1082, u"300");
    EXPECT_EQ(editor()->current().paint.maxRadius, 255.0f);
    EXPECT_EQ(textOf(size, 1082), "255.0") << "the clamped value is shown";
    type(size, 1082, u"12.5px");
    EXPECT_EQ(editor()->current().paint.maxRadius, 12.5f) << "the number up to the first character of no number";
    // The lower limit for the minimum radius is 0.1, so the 0 read from an empty box is raised to
    // it.
    type(size, 1083, u"");
    EXPECT_EQ(editor()->current().paint.minRadius, 0.1f) << "an empty box is 0, clamped";

    ZnWin32Dialog& advanced = *dialog().page(ZnWin32BrushEditorDialog::kAdvancedPage);
    // Taken before the press, so the checks below compare with the brush's own angle and need no
    // fixed number.
    const float angle = editor()->current().paint.angle;
    pressUp(advanced, 1097);
    EXPECT_FLOAT_EQ(editor()->current().paint.angle, angle + 1) << "the up arrow (delta -1) adds one degree";
    EXPECT_EQ(textOf(advanced, 1096), str(valueText(angle + 1, 1, u'.')));
    // 1097 is also the opacity-jitter edit box on the size page: its kind
    // tells them apart.
    type(size, 1097, u"3");
    EXPECT_FLOAT_EQ(editor()->current().stroke.opacityJitter, 3);
    // The angle must be unchanged: an entry in the size page's 1097 may not be taken for the
    // arrows of the same number on the advanced page.
    EXPECT_FLOAT_EQ(editor()->current().paint.angle, angle + 1);
}

// Checks that positions on a generic slider are whole steps of the meta parameter, for the range,
// a drag, an arrow press and the text. Expected numbers are computed from the brush's own minimum,
// maximum and step, so the test holds for other factory values.
TEST_F(EditorWindowTest, ABuiltInBrushShowsItsGenericSlidersInStepsOfItsMetaParameter)
{
    edit(library().factoryBrushForCommand(3));  // the airbrush
    EXPECT_EQ(dialog().currentPage(), dialog().page(ZnWin32BrushEditorDialog::kGenericPage));
    EXPECT_FALSE(IsWindowVisible(dialog().item(ZnWin32BrushEditorDialog::kExport))) << "Export only for custom brushes";
    IString label;
    // One call gives two results: the return value is the key into metaParameters, and label
    // receives the text that the last check on this page looks for.
    const IString key(metaSliderLabel(AirbrushMedia, 0, label));
    const kyBrushMetaParameter meta = editor()->current().metaParameters.at(key);
    ZnWin32Dialog& generic = *dialog().page(ZnWin32BrushEditorDialog::kGenericPage);
    int low = 0, high = 0;
    generic.getSliderRange(1006, low, high);
    const ZnMetaSliderScale scale(meta.stepValue);
    EXPECT_EQ(low, scale.position(meta.minValue));
    // The slider ends at 255 even if the parameter's maximum is larger.
    EXPECT_EQ(high, scale.position(std::min(meta.maxValue, 255.0f)));

    scroll(generic, 1006, low + 3);
    // A value is its position times the step; with a step of 0.01, position 35 would be 0.35.
    EXPECT_FLOAT_EQ(editor()->current().metaParameters.at(key).value, float(low + 3) * meta.stepValue);
    EXPECT_EQ(generic.getSliderPos(1006), low + 3);
    pressUp(generic, 1013);
    // The drag left the slider at low + 3, so one press must give low + 4.
    EXPECT_FLOAT_EQ(editor()->current().metaParameters.at(key).value, float(low + 4) * meta.stepValue)
        << "the up arrow moves one step up";
    // rfind with start 0 can match only at the beginning, so a result of 0 means the text starts
    // with the label.
    EXPECT_EQ(textOf(generic, 1005).rfind(str(label), 0), 0u) << "the label leads the value text";

    // One step of 0.01 over 0..1 is a hundred positions.
    dialog().setMetaSliderRange(1, 0, 1, 0.01f);
    generic.getSliderRange(1009, low, high);
    EXPECT_EQ(high - low, 100);
    EXPECT_FLOAT_EQ(dialog().metaScale(1).value(35), 0.35f);
}

// Edits two custom brushes in turn in the same window, first one with paint and then one without,
// so the sections must be hidden again and not merely start hidden.
TEST_F(EditorWindowTest, ACustomBrushsSectionsFollowItsPaintAndStyle)
{
    kyBrushPresetParameters withPaint = customBrush(2, 8);
    withPaint.stroke.stampBlendStyle = 1;
    edit(withPaint);
    ZnWin32Dialog* custom = dialog().page(ZnWin32BrushEditorDialog::kCustomPage);
    EXPECT_EQ(dialog().currentPage(), custom);
    EXPECT_TRUE(IsWindowVisible(dialog().item(ZnWin32BrushEditorDialog::kExport)));
    EXPECT_TRUE(IsWindowVisible(dialog().section(1)->handle())) << "the colour section of a brush with paint";
    ZnWin32Dialog& advanced = *dialog().page(ZnWin32BrushEditorDialog::kAdvancedPage);
    // Measured now, because the second edit changes the height of this same page.
    const int withWetness = heightOf(advanced.hwnd());
    EXPECT_TRUE(isShown(advanced.item(ZnWin32BrushEditorDialog::kWetnessLabel)));

    // All three settings are changed together: no paint opacity, stamp blend style 0 and no marker
    // blend. The test does not show which of them hides which control.
    kyBrushPresetParameters eraserLike = customBrush(2, 8);
    eraserLike.paint.paintOpacity = 0;
    eraserLike.stroke.stampBlendStyle = 0;
    eraserLike.stroke.useMarkerBlend = false;
    edit(eraserLike);
    EXPECT_FALSE(IsWindowVisible(dialog().section(1)->handle())) << "no colour section without paint";
    // advanced was fetched before the second edit and is used again here, so the page object has
    // to survive a change of brush.
    EXPECT_FALSE(IsWindowEnabled(advanced.item(1089)));
    // The style bit is read instead of IsWindowVisible, which would also be false whenever a
    // parent, such as a closed section, is hidden.
    EXPECT_FALSE(isShown(advanced.item(ZnWin32BrushEditorDialog::kWetnessLabel)));
    EXPECT_LT(heightOf(advanced.hwnd()), withWetness) << "the advanced section is shorter without the wetness row";

    // The dialog's height follows its page; the bottom row stays below it.
    RECT page{}, save{};
    GetWindowRect(custom->hwnd(), &page);
    GetWindowRect(dialog().item(ZnWin32BrushEditorDialog::kSave), &save);
    // Both rectangles are in screen coordinates, so they compare directly. Equality is allowed:
    // the button may start exactly where the page ends.
    EXPECT_GE(save.top, page.bottom);
}

TEST_F(EditorWindowTest, OpeningASectionIsRememberedAndLaysThePageOut)
{
    edit(customBrush(2, 8));
    ZnWin32Dialog& color = *dialog().page(ZnWin32BrushEditorDialog::kColorPage);
    EXPECT_FALSE(IsWindowVisible(color.hwnd())) << "the colour section starts closed";
    RECT before{};
    GetWindowRect(dialog().hwnd(), &before);

    // Stands in for a click on the section's button: the state is set directly, then the toggle
    // notification is sent to the custom page with 2029 as its first parameter.
    dialog().section(1)->setState(0);
    SendMessageW(dialog().page(ZnWin32BrushEditorDialog::kCustomPage)->hwnd(), ZnWinCollapseButton::kNotify, 2029,
                 ZnWinCollapseButton::kToggled);
    EXPECT_TRUE(IsWindowVisible(color.hwnd()));
    RECT after{};
    GetWindowRect(dialog().hwnd(), &after);
    // The dialog grows by the opened page and one pixel more: a colour page 100 high makes it 101
    // higher.
    EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top), heightOf(color.hwnd()) + 1);
    // The default passed is 2, so reading 0 proves that opening the section stored a value; with
    // nothing stored the answer would be 2.
    EXPECT_EQ(*kyUserPreferenceInt::registerOrGet(IString(u"Brush Color"), 2), 0) << "kept under its key";
}

// Checks that Close, Reset and Export are each refused with a message while the capture box is
// ticked, and that Save closes the window once it is cleared.
TEST_F(EditorWindowTest, CaptureModeHoldsTheWindowOpenAndSaveClosesIt)
{
    edit(customBrush(2, 8));
    std::vector<std::u16string> said;
    // Message boxes are answered in code and their texts collected, so the test neither waits for
    // a user nor loses the order of the messages.
    w32test::answerMessageBoxes([&](const w32::detail::MessageBoxQuestion& question) {
        said.push_back(question.text);
        return IDOK;
    });
    ZnWin32Dialog& texture = *dialog().page(ZnWin32BrushEditorDialog::kTexturePage);
    texture.setItemChecked(ZnWin32BrushEditorDialog::kCapture, true);
    SendMessageW(dialog().hwnd(), WM_CLOSE, 0, 0);
    SendMessageW(dialog().hwnd(), WM_COMMAND, MAKEWPARAM(ZnWin32BrushEditorDialog::kReset, BN_CLICKED), 0);
    SendMessageW(dialog().hwnd(), WM_COMMAND, MAKEWPARAM(ZnWin32BrushEditorDialog::kExport, BN_CLICKED), 0);
    // An ASSERT, since the lines below index three entries and must not run with fewer. The order
    // is that of the commands: close gives text 1, reset text 2, export text 3.
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(str(IString(said[0].c_str())), str(ZnBrushEditorController::captureBusyText(1)));
    EXPECT_EQ(str(IString(said[1].c_str())), str(ZnBrushEditorController::captureBusyText(2)));
    EXPECT_EQ(str(IString(said[2].c_str())), str(ZnBrushEditorController::captureBusyText(3)));
    EXPECT_TRUE(ZnBrushEditorController::isInstanceVisible());

    texture.setItemChecked(ZnWin32BrushEditorDialog::kCapture, false);
    editor()->setMaxRadius(30);
    SendMessageW(dialog().hwnd(), WM_COMMAND, MAKEWPARAM(ZnWin32BrushEditorDialog::kSave, BN_CLICKED), 0);
    EXPECT_FALSE(ZnBrushEditorController::isInstanceVisible());
    // The manager keeps its own record of whether the editor is visible, and that has to follow
    // the closing too.
    EXPECT_FALSE(ZnModelessDialogManager::instance().isBrushEditorVisible());
    EXPECT_EQ(editor()->saved().paint.maxRadius, 30) << "Save keeps the edit";
}

TEST_F(EditorWindowTest, ExportProposesACleanedNameAndWritesTheArchive)
{
    kyBrushPresetParameters named = customBrush(2, 8);
    // A colon is not allowed in a Windows file name, so the export must replace it; the space
    // expected below takes its place.
    named.personalizedName = u"My:Brush";
    edit(named);
    // The brush's own name keeps its colon; only the name proposed for the file is cleaned.
    ASSERT_EQ(textOf(dialog(), ZnWin32BrushEditorDialog::kName), "My:Brush");
    std::vector<std::u16string> said;
    w32test::answerMessageBoxes([&](const w32::detail::MessageBoxQuestion& question) {
        said.push_back(question.text);
        return IDOK;
    });
    std::u16string proposed;
    const std::string target = dir / "My Brush.zip";
    // Takes the place of the file dialog: it records the proposed name and answers OK with a path
    // in the test's directory.
    w32::detail::setFileDialogAnswerer([&](const w32::detail::FileDialogQuestion& question) {
        proposed = question.name;
        w32::detail::FileDialogAnswer answer;
        answer.ok = true;
        answer.name = IString(target.c_str(), kyString::UTF8Encoding).c_str();
        return answer;
    });
    SendMessageW(dialog().hwnd(), WM_COMMAND, MAKEWPARAM(ZnWin32BrushEditorDialog::kExport, BN_CLICKED), 0);
    // The answerer refers to local variables of this test, so it is removed before they go out of
    // scope.
    w32::detail::setFileDialogAnswerer(nullptr);
    ASSERT_EQ(said.size(), 1u) << "the information comes first";
    EXPECT_EQ(str(IString(said[0].c_str())), str(exportNameReplacedText()));
    EXPECT_EQ(str(IString(proposed.c_str())), "My Brush");
    ASSERT_TRUE(std::filesystem::exists(target));
    // unzip -t reads the whole archive and checks its contents, and 0 means no error. The quotes
    // are needed because the file name contains a space.
    EXPECT_EQ(std::system(("unzip -tq '" + target + "' > /dev/null").c_str()), 0);
}

// Runs the same repair for both hands: the window goes near the left edge of the main window's
// client area, or near the right edge when the left-handed preference is set.
TEST_F(EditorWindowTest, AStoredPlaceOffEveryScreenGoesBesideTheMainWindow)
{
    struct Case {
        bool leftHanded;
        const char* what;
    } cases[] = {{false, "188 pixels from the left"}, {true, "188 pixels from the right"}};
    RECT client{};
    GetClientRect(mainWindow, &client);
    // Turns the client area into screen coordinates, the system GetWindowRect uses. The count of 2
    // converts both corners of the rectangle.
    MapWindowPoints(mainWindow, nullptr, reinterpret_cast<POINT*>(&client), 2);
    for (const Case& c : cases) {
        *kyUserPreferenceBool::registerOrGet(IString(u"Left Handed"), false) = c.leftHanded;
        edit(customBrush(2, 8));
        // Puts the window at a known wrong place first, so the second case cannot pass on the
        // position left by the first.
        SetWindowPos(dialog().hwnd(), nullptr, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ZnModelessDialogManager::instance().setBrushEditorPosition(32767, 32767);
        dialog().restorePosition();
        RECT place{};
        GetWindowRect(dialog().hwnd(), &place);
        const int width = place.right - place.left;
        // With a client area from 0 to 1000 and a window 300 wide, the left edge is expected at
        // 188, or at 1000 - 300 - 188 = 512 for the left hand.
        EXPECT_EQ(place.left, c.leftHanded ? client.right - width - 188 : client.left + 188) << c.what;
        EXPECT_EQ(place.top, client.top + 16) << c.what;
        int x = 0, y = 0;
        ZnModelessDialogManager::instance().brushEditorPosition(x, y);
        EXPECT_EQ(x, place.left) << "the move is stored";
    }
}

TEST_F(EditorWindowTest, AResetOfThePalettesOrTheLayoutShowsTheWindowAsStored)
{
    edit(customBrush(2, 8));
    ZnModelessDialogManager& stored = ZnModelessDialogManager::instance();
    struct Case {
        int kind;
        bool storedVisible, wantVisible;
    } cases[] = {{1, false, false}, {16, true, true}, {2, false, true}, {1 | 16, false, false}};
    // The cases build on each other and their order matters. Kind 1 hides the window as stored and
    // kind 16 shows it again; kind 2 must leave it alone, so it stays visible although false is
    // stored. The last case combines two kinds as bits, and the stored state counts again.
    for (const Case& c : cases) {
        stored.setBrushEditorVisible(c.storedVisible);
        editor()->afterReset(c.kind);
        EXPECT_EQ(editor()->isWindowVisible(), c.wantVisible) << "kind " << c.kind;
    }
}

// Draws a picture of known size and colour, then samples the window's image at the picture and one
// pixel beyond each of its sides.
TEST_F(EditorWindowTest, TheIconIsDrawnCentredWithItsFrameOnePixelOutside)
{
    edit(customBrush(2, 8));
    ZnWin32MediaTypeImage& icon = *dialog().iconImage();
    // A 4 x 4 opaque red picture, rows top-down.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = -4;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP red = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Without a bitmap, bits would have no memory behind it, so the test stops before writing the
    // pixels.
    ASSERT_NE(red, nullptr);
    for (int i = 0; i < 16; ++i)
        static_cast<std::uint32_t*>(bits)[i] = 0xFFFF0000u;  // B, G, R, A in memory
    icon.setBitmap(red);
    ShowWindow(dialog().hwnd(), SW_SHOW);
    // RDW_ALLCHILDREN is needed because the icon is drawn in a child item of the dialog.
    RedrawWindow(dialog().hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    w32test::runUntilIdle();

    RECT item{}, outer{};
    GetWindowRect(icon.handle(), &item);
    GetWindowRect(dialog().hwnd(), &outer);
    const PixelImage shown = w32test::windowImage(dialog().hwnd());
    // Takes screen coordinates, subtracts the window's corner to find the pixel in the row-by-row
    // image, and masks off the alpha byte so that only the colour is compared.
    auto at = [&](int x, int y) {
        return shown.pixels[std::size_t(y - outer.top) * std::size_t(shown.width) + std::size_t(x - outer.left)] &
               0xFFFFFF;
    };
    // An item 40 wide leaves (40 - 4) / 2 = 18 pixels before the picture. The picture then covers
    // left to left + 3, so the frame is sampled at left - 1 and left + 4; the same holds from top
    // to bottom.
    const int left = item.left + (item.right - item.left - 4) / 2, top = item.top + (item.bottom - item.top - 4) / 2;
    EXPECT_EQ(at(left + 1, top + 1), 0xFF0000u) << "the picture, centred";
    EXPECT_EQ(at(left - 1, top + 1), 0x8D9FB4u) << "left edge RGB(141, 159, 180)";
    EXPECT_EQ(at(left + 1, top - 1), 0x8D9FB4u) << "top edge";
    EXPECT_EQ(at(left + 4, top + 1), 0x4C6478u) << "right edge RGB(76, 100, 120)";
    EXPECT_EQ(at(left + 1, top + 4), 0x4C6478u) << "bottom edge";
}
