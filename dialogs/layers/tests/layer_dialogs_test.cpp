// The small layer dialogs, headless: Name Layer kept on the screen, its
// Cancel and its drawing; the layers introduction and its preference; the
// opacity popup's slider, caption and commit.
#include "dialogs/layers/layer_opacity_dialog.h"
#include "dialogs/layers/layers_intro.h"
#include "dialogs/layers/name_layer_dialog.h"
#include "dialogs/layers/tests/layers_fixture.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/w32/core/process.h"
#include "platform/w32/testing/when_dialog_shown.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "windows/paint_windows/simple_sketch_window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace layers_testing;

// The null module name stands for the running executable, so dialog templates and pictures are
// looked up in the test program itself. The cast relies on createInstance() making the Windows
// kind of manager.
void useProgramResources()
{
    auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    manager->setProgramModule(w32::GetModuleHandleW(nullptr));
}

w32::RECT workArea()
{
    w32::RECT area{};
    w32::SystemParametersInfoW(w32::SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Imitates a control's own message: the id in the low word, notification 0 (a button click) in the
// high word and the control's handle as the second parameter. SendMessageW returns after the
// handler has run, so the next line can check the result.
void command(w32::HWND dialog, int id)
{
    w32::SendMessageW(dialog, w32::WM_COMMAND, w32::MAKEWPARAM(id, 0), w32::LPARAM(w32::GetDlgItem(dialog, id)));
}

// 150 by 66 pixels of four bytes, all zero, which is a fully transparent icon.
ilImageRef blankIcon()
{
    auto* icon = new ilMBMemoryImg(ilSize(150, 66, 1, 4), ilUInt8, ilInterleaved);
    std::memset(icon->getBuffer(), 0, 150 * 66 * 4);
    return ilImageRef(icon);
}

class LayerDialogs : public LayersTest {
protected:
    // The dialogs load their templates and pictures through the resource manager, so it is set up
    // before each test body.
    LayerDialogs() { useProgramResources(); }
};

TEST_F(LayerDialogs, NameLayerNearTheCornerIsPushedInsideTheScreen)
{
    const w32::RECT area = workArea();
    ZnLayerNameEdit edit;
    edit.icon = blankIcon();
    edit.name = u"Sky";
    // Five pixels from the corner, so a dialog of ordinary size would hang over both edges if it
    // were not moved.
    edit.x = area.right - 5;
    edit.y = area.bottom - 5;
    w32::RECT box{};
    // Registered before the dialog is run, because the modal call returns only after something in
    // here has closed the window.
    whenDialogShown([&] {
        w32::HWND dialog = w32::FindWindowW(nullptr, u"Name Layer");
        ASSERT_NE(dialog, nullptr);
        w32::GetWindowRect(dialog, &box);
        command(dialog, ZnWin32LayerNameEditor::kShowContent);  // toggled, then cancelled
        command(dialog, w32::IDCANCEL);
    });
    // Starts true, so the single toggle in the callback leaves false; Cancel does not put the old
    // value back.
    edit.thumbnailVisible = true;
    EXPECT_FALSE(runNameLayerDialog(edit, nullptr));
    EXPECT_FALSE(edit.thumbnailVisible) << "the caller's flag holds the toggle";
    EXPECT_LE(box.right, area.right);
    EXPECT_LE(box.bottom, area.bottom);
    // An untouched box is all zeros and would pass the two checks above, so this one proves that
    // the dialog was really measured.
    EXPECT_GT(box.right - box.left, 0);
}

TEST_F(LayerDialogs, OkWithTheContentHiddenReturnsTheDrawingAndTheDisabledName)
{
    ZnLayerNameEdit edit;
    edit.icon = blankIcon();
    edit.name = u"Sky";
    edit.textVisible = true;
    // With the content hidden the pad shows the icon, which is the state in which OK copies the
    // drawing back.
    edit.thumbnailVisible = false;
    whenDialogShown([&] {
        w32::HWND dialog = w32::FindWindowW(nullptr, u"Name Layer");
        ASSERT_NE(dialog, nullptr);
        auto* editor = static_cast<ZnWin32LayerNameEditor*>(ZnWin32Dialog::fromHandle(dialog));
        ASSERT_NE(editor, nullptr);
        // A double negative: the Clear button must be enabled.
        EXPECT_FALSE(w32::IsWindowEnabled(w32::GetDlgItem(dialog, ZnWin32LayerNameEditor::kClearImage)) == 0);
        // The text is changed before the toggle disables the field; OK still reads it from the
        // disabled control.
        w32::SetDlgItemTextW(dialog, ZnWin32LayerNameEditor::kNameEdit, u"Sea");
        command(dialog, ZnWin32LayerNameEditor::kNameToggle);  // the name text hidden
        EXPECT_FALSE(w32::IsWindowEnabled(w32::GetDlgItem(dialog, ZnWin32LayerNameEditor::kNameEdit)));
        // A drawing on the pad's layer.
        ZnWin32SimpleSketchWindow* pad = editor->sketchWindow();
        ASSERT_NE(pad, nullptr);
        ilImageRef ink(new ilMBMemoryImg(ilSize(150, 66, 1, 4), ilUInt8, ilInterleaved));
        auto* pixels = static_cast<uint32_t*>(static_cast<ilMBMemoryImg*>(ink.get())->getBuffer());
        // Every pixel is opaque black, so the sample taken at the end does not depend on how the
        // pad scales the image.
        std::fill(pixels, pixels + 150 * 66, 0xff000000u);
        editor->showOnPad(ink.get());
        command(dialog, w32::IDOK);
    });
    // This runs before the callback above. Red in the document differs from the black ink, so a
    // drawing that landed on the document's layer would show up.
    fill(1, 0xff0000ffu);
    const uint32_t documentPixel = pixel(1, 3, 3);
    ASSERT_TRUE(runNameLayerDialog(edit, nullptr));
    EXPECT_EQ(pixel(1, 3, 3), documentPixel) << "the document's layer is untouched";
    EXPECT_EQ(edit.name, kyString::IString(u"Sea"));
    EXPECT_FALSE(edit.textVisible);
    const auto* icon = static_cast<const uint32_t*>(static_cast<ilMBMemoryImg*>(edit.icon.get())->getBuffer());
    // Row 33, column 75 is the middle of the icon: index 33 * 150 + 75 = 5025.
    EXPECT_EQ(icon[33 * 150 + 75], 0xff000000u) << "the drawing came back in the icon";
}

TEST_F(LayerDialogs, NoInterfaceModeShowsNoNameLayerDialog)
{
    // Either interface is enough to let the dialog run, so the pane is hidden and the palette is
    // not asked for. The variable is removed at the end, since it would otherwise stay set for
    // later tests in the process.
    setenv("QMP_HIDE_PANE_UI", "1", 1);
    unsetenv("QMP_SHOW_PALETTE_UI");
    ZnLayerNameEdit edit;
    edit.icon = blankIcon();
    EXPECT_FALSE(runNameLayerDialog(edit, nullptr));
    unsetenv("QMP_HIDE_PANE_UI");
}

TEST_F(LayerDialogs, TheIntroductionFollowsItsPreference)
{
    ZnWin32Window owner;
    owner.registerClass(u"IntroOwner", nullptr, nullptr, nullptr, 0);
    ASSERT_TRUE(owner.createAt(u"IntroOwner", u"Owner", nullptr, w32::WS_OVERLAPPED | w32::WS_VISIBLE, 0, nullptr, 100,
                               50, 900, 600));
    // Registering the same name again yields the value the controller uses, so *show follows what
    // the dialog writes.
    bool* show = kyUserPreferenceBool::registerOrGet(u"Display Layers Introduction", true);
    ZnWinLayersIntroController intro(owner.handle());
    ASSERT_NE(intro.dialog().hwnd(), nullptr);
    EXPECT_FALSE(w32::IsWindowVisible(intro.dialog().hwnd())) << "made hidden";
    EXPECT_TRUE(intro.needsCheck());
    EXPECT_TRUE(intro.shouldShow());
    // The flag starts out set; it is cleared here so that the checks below can tell whether
    // closing sets it again.
    intro.setNeedsCheck(false);

    // Closing with the box unchecked keeps the preference and the check clear.
    intro.show();
    // An unchecked box asks for true, which the preference already is, so nothing counts as
    // changed.
    command(intro.dialog().hwnd(), ZnWin32LayersIntroDialog::kClose);
    EXPECT_TRUE(*show);
    EXPECT_FALSE(intro.needsCheck());
    EXPECT_FALSE(w32::IsWindowVisible(intro.dialog().hwnd()));

    intro.show();
    intro.dialog().setItemChecked(ZnWin32LayersIntroDialog::kDontShow, true);
    command(intro.dialog().hwnd(), ZnWin32LayersIntroDialog::kClose);
    EXPECT_FALSE(*show);
    EXPECT_TRUE(intro.needsCheck()) << "a changed preference re-arms the check";
    EXPECT_FALSE(intro.willShow());
    // The owned window goes first, while its owner still exists.
    intro.destroyWindow();
    w32::DestroyWindow(owner.handle());
}

TEST_F(LayerDialogs, TheIntroductionSitsBesideItsOwner)
{
    const w32::RECT client{0, 0, 1000, 700};
    const w32::POINT right = ZnWin32LayersIntroDialog::placement(client, 300, false);
    EXPECT_EQ(right.x, 260);
    EXPECT_EQ(right.y, 24);
    // x is 1000 - 300 - 260 = 440, which puts the right edge at 740.
    const w32::POINT left = ZnWin32LayersIntroDialog::placement(client, 300, true);
    EXPECT_EQ(left.x + 300, client.right - 260) << "the right edge 260 left of the owner's";
    // The client ends at 10, above the 24 where the window would start, so y falls back to 0.
    EXPECT_EQ(ZnWin32LayersIntroDialog::placement(w32::RECT{0, 0, 100, 10}, 50, false).y, 0);
}

// Writes each call into one string: the rounded percentage, an exclamation mark when the value is
// final, and the word commit. A single comparison then checks values and order together.
struct RecordingTarget : ZnLayerOpacityTarget {
    float currentOpacity() override { return opacity; }
    void setOpacity(float value, bool final) override
    {
        log += std::to_string(int(value * 100 + 0.5f)) + (final ? "!" : "") + ";";
    }
    void commit() override { log += "commit;"; }
    // Exact in binary and halfway between two percentages: the slider cuts 37.5 to 37 while the
    // caption rounds it to 38.
    float opacity = 0.375f;
    std::string log;
};

TEST_F(LayerDialogs, TheOpacityPopupShowsTheValueAndCommitsOnRelease)
{
    RecordingTarget target;
    ZnWin32LayerTransparencyDialog dialog(10, 10, nullptr, target);
    int position = -1;
    std::u16string caption;
    whenDialogShown([&] {
        position = dialog.getSliderPos(ZnWin32LayerTransparencyDialog::kSlider);
        char16_t text[64] = {};
        w32::GetWindowTextW(dialog.hwnd(), text, 64);
        caption = text;
        // The slider is moved by hand because a sent scroll message does not move the thumb; the
        // end message carries 0, and the final value is still 52.
        dialog.setSliderPos(ZnWin32LayerTransparencyDialog::kSlider, 52);
        w32::SendMessageW(dialog.hwnd(), w32::WM_HSCROLL, w32::MAKEWPARAM(w32::TB_THUMBTRACK, 52),
                          w32::LPARAM(dialog.item(ZnWin32LayerTransparencyDialog::kSlider)));
        w32::SendMessageW(dialog.hwnd(), w32::WM_HSCROLL, w32::MAKEWPARAM(w32::TB_ENDTRACK, 0),
                          w32::LPARAM(dialog.item(ZnWin32LayerTransparencyDialog::kSlider)));
    });
    EXPECT_EQ(dialog.run(), 0);
    EXPECT_EQ(position, 37);
    EXPECT_EQ(caption, u"Layer Opacity - 38%");
    EXPECT_EQ(target.log, "52;52!;commit;");
}

TEST_F(LayerDialogs, ReleasingAtTheStartValueRecordsNothing)
{
    // The real target on the model that the pane link serves.
    core.paint.SetLayerOpacity(0.5f, 1, -2);
    ZnLayerOpacityTarget target;
    ZnWin32LayerTransparencyDialog dialog(10, 10, nullptr, target);
    // The gesture is opened as a drag would open it, so the release below has something to end.
    model.beginOpacityDrag();
    whenDialogShown([&] {
        w32::SendMessageW(dialog.hwnd(), w32::WM_HSCROLL, w32::MAKEWPARAM(w32::TB_ENDTRACK, 0),
                          w32::LPARAM(dialog.item(ZnWin32LayerTransparencyDialog::kSlider)));
    });
    dialog.run();
    // The release comes without any movement, so the value equals the one at the start and no undo
    // group may appear.
    EXPECT_EQ(undo().groupCount(false), 0);
    EXPECT_FALSE(model.isOpacityDragActive()) << "the commit ends the gesture";
    EXPECT_EQ(core.paint.GetLayerOpacity(1, -2), 0.5f);
}

}  // namespace
