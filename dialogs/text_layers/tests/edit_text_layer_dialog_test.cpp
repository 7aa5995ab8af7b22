// The Edit Text Layer dialog, headless: its lists and buttons format the
// rich edit control's selection, OK builds the text from the control's RTF
// and stores the defaults, Cancel keeps the caller's text.
#include "dialogs/text_layers/edit_text_layer_dialog.h"
#include "dialogs/text_layers/edit_text_layer_controller.h"
#include "dialogs/text_layers/rich_edit_rtf_codec.h"
#include "platform/w32/core/process.h"
#include "platform/w32/dialogs/choose_color.h"
#include "platform/w32/testing/when_dialog_shown.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "windows/drawing/rtf_text_converter.h"
#include "windows/drawing/tests/text_obj_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using paintcore::LayerTextObj;

class EditTextLayerDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        manager->setProgramModule(w32::GetModuleHandleW(nullptr));
        controller().setFontFamily(u"DejaVu Sans");
    }
    void TearDown() override { w32::setChooseColorAnswer(nullptr); }

    static ZnWinEditTextLayerController& controller()
    {
        return static_cast<ZnWinEditTextLayerController&>(ZnEditTextLayerController::instance());
    }

    // Runs the dialog over the text and acts inside it; true on OK.
    bool runDialog(ZnWinEditTextLayerDialog& dialog, std::function<void(ZnWinEditTextLayerDialog&)> action)
    {
        whenDialogShown([&] { action(dialog); });
        return dialog.showModal(nullptr);
    }
    static void press(ZnWinEditTextLayerDialog& dialog, int id, int notification = 0)
    {
        w32::SendMessageW(dialog.hwnd(), w32::WM_COMMAND, w32::MAKEWPARAM(id, notification),
                          reinterpret_cast<w32::LPARAM>(dialog.item(id)));
    }
    static void type(ZnWinEditTextLayerDialog& dialog, const char16_t* text)
    {
        for (; *text; ++text)
            w32::SendMessageW(dialog.item(ZnWinEditTextLayerDialog::kRichEdit), w32::WM_CHAR, *text, 0);
    }
    static void select(ZnWinEditTextLayerDialog& dialog, int start, int end)
    {
        w32::SendMessageW(dialog.item(ZnWinEditTextLayerDialog::kRichEdit), w32::EM_SETSEL, w32::WPARAM(start),
                          w32::LPARAM(end));
    }
    static int listSelection(ZnWinEditTextLayerDialog& dialog, int id)
    {
        return int(w32::SendMessageW(dialog.item(id), w32::CB_GETCURSEL, 0, 0));
    }
    static std::u16string listText(ZnWinEditTextLayerDialog& dialog, int id)
    {
        const int index = listSelection(dialog, id);
        if (index < 0)
            return u"";
        char16_t text[256] = {};
        w32::SendMessageW(dialog.item(id), w32::CB_GETLBTEXT, w32::WPARAM(index), reinterpret_cast<w32::LPARAM>(text));
        return text;
    }
};

TextRunStyle style(const char* font, float size, bool bold = false)
{
    return makeTextRunStyle(font, size, kyColorRGBA(0, 0, 0, 1), bold, false, false, false, 0);
}

TEST_F(EditTextLayerDialog, CancelKeepsTheTextAndSetsTheBoxSize)
{
    TextObjPtr original = makeTextObj({{"Keep", style("DejaVu Sans", 24)}});
    LayerTextObj* text = original.get();
    whenDialogShown([] {
        w32::HWND dialog = w32::FindWindowW(nullptr, u"Edit Text Layer");
        ASSERT_NE(dialog, nullptr);
        w32::SendMessageW(dialog, w32::WM_COMMAND, w32::MAKEWPARAM(w32::IDCANCEL, 0), 0);
    });
    EXPECT_FALSE(controller().editText(text));
    EXPECT_EQ(text, original.get());
    float w = 0, h = 0;
    controller().getTextBoxSize(w, h);
    EXPECT_EQ(w, 500.0f);
    EXPECT_EQ(h, 500.0f);
}

TEST_F(EditTextLayerDialog, OkOnTypedTextStoresAllSevenDefaults)
{
    controller().setFontSize(48);
    LayerTextObj* text = nullptr;
    whenDialogShown([] {
        w32::HWND dialog = w32::FindWindowW(nullptr, u"Edit Text Layer");
        ASSERT_NE(dialog, nullptr);
        w32::HWND edit = w32::GetDlgItem(dialog, ZnWinEditTextLayerDialog::kRichEdit);
        // Bold and italic from the buttons, then the text typed in them.
        for (int id : {ZnWinEditTextLayerDialog::kBoldButton, ZnWinEditTextLayerDialog::kItalicButton})
            w32::SendMessageW(dialog, w32::WM_COMMAND, w32::MAKEWPARAM(id, 0), 0);
        for (char16_t c : std::u16string(u"Hello"))
            w32::SendMessageW(edit, w32::WM_CHAR, c, 0);
        w32::SendMessageW(dialog, w32::WM_COMMAND, w32::MAKEWPARAM(w32::IDOK, 0), 0);
    });
    ASSERT_TRUE(controller().editText(text));
    ASSERT_NE(text, nullptr);
    TextObjPtr edited = adopt(text);
    ASSERT_EQ(edited->GetRunCount(), 1);
    EXPECT_STREQ(edited->GetRunText(0), "Hello");
    const TextRunStyle& run = *edited->GetRunStyle(0);
    EXPECT_STREQ(run.fontName, "DejaVu Sans");
    EXPECT_EQ(run.fontSize, 48.0f);
    EXPECT_TRUE(runBold(run) && runItalic(run));
    EXPECT_TRUE(controller().isBold());
    EXPECT_TRUE(controller().isItalic());
    EXPECT_EQ(controller().fontSize(), 48.0f);
}

TEST_F(EditTextLayerDialog, OkOnAnEmptyControlLeavesTheDefaults)
{
    controller().setFontSize(20);
    controller().setItalic(true);
    LayerTextObj* text = nullptr;
    whenDialogShown([] {
        w32::HWND dialog = w32::FindWindowW(nullptr, u"Edit Text Layer");
        w32::SendMessageW(dialog, w32::WM_COMMAND, w32::MAKEWPARAM(w32::IDOK, 0), 0);
    });
    ASSERT_TRUE(controller().editText(text));
    TextObjPtr edited = adopt(text);
    EXPECT_EQ(edited->GetRunCount(), 0);
    EXPECT_EQ(controller().fontSize(), 20.0f);
    EXPECT_TRUE(controller().isItalic());
}

TEST_F(EditTextLayerDialog, BoldToggleDependsOnTheWholeSelection)
{
    TextObjPtr text = makeTextObj({{"bold", style("DejaVu Sans", 24, true)}, {"plain", style("DejaVu Sans", 24)}});
    ZnWinEditTextLayerDialog dialog(text.get());
    std::vector<w32::DWORD> effects;
    runDialog(dialog, [&](ZnWinEditTextLayerDialog& d) {
        auto effectsOf = [&](int start, int end) {
            select(d, start, end);
            const w32::CHARFORMATW format = d.richEdit()->selectionFormat();
            return (format.dwMask & w32::CFM_BOLD) ? (format.dwEffects & w32::CFE_BOLD) : w32::DWORD(99);
        };
        select(d, 0, 4);
        press(d, ZnWinEditTextLayerDialog::kBoldButton);  // all bold: off
        effects.push_back(effectsOf(0, 4));
        select(d, 2, 7);
        press(d, ZnWinEditTextLayerDialog::kBoldButton);  // mixed: on
        effects.push_back(effectsOf(2, 7));
        effects.push_back(effectsOf(0, 9));  // mixed again: no uniform bold
        press(d, w32::IDCANCEL);
    });
    EXPECT_EQ(effects, (std::vector<w32::DWORD>{0, w32::CFE_BOLD, 99}));
}

TEST_F(EditTextLayerDialog, EffectButtonsArePushedInWhileTheWholeSelectionHasTheirEffect)
{
    const TextRunStyle boldItalic =
        makeTextRunStyle("DejaVu Sans", 24, kyColorRGBA(0, 0, 0, 1), true, true, false, false, 0);
    TextObjPtr text = makeTextObj(
        {{"both", boldItalic}, {"bold", style("DejaVu Sans", 24, true)}, {"plain", style("DejaVu Sans", 24)}});
    ZnWinEditTextLayerDialog dialog(text.get());
    // One string per selection: B, I, U, S each '1' when pushed in.
    std::vector<std::string> states;
    runDialog(dialog, [&](ZnWinEditTextLayerDialog& d) {
        auto pushed = [&] {
            std::string seen;
            for (int id = ZnWinEditTextLayerDialog::kBoldButton; id <= ZnWinEditTextLayerDialog::kStrikeOutButton; ++id)
                seen += (w32::SendMessageW(d.item(id), w32::BM_GETSTATE, 0, 0) & w32::BST_PUSHED) ? '1' : '0';
            return seen;
        };
        states.push_back(pushed());  // opened with the caret after the plain run
        select(d, 0, 4);
        states.push_back(pushed());
        select(d, 0, 8);
        states.push_back(pushed());
        select(d, 6, 10);
        states.push_back(pushed());
        press(d, ZnWinEditTextLayerDialog::kUnderlineButton);  // the button follows its own press
        states.push_back(pushed());
        press(d, ZnWinEditTextLayerDialog::kBoldButton);  // mixed bold: on
        states.push_back(pushed());
        press(d, w32::IDCANCEL);
    });
    EXPECT_EQ(states, (std::vector<std::string>{"0000", "1100", "1000", "0000", "0010", "1010"}));
}

TEST_F(EditTextLayerDialog, SelectionChangesShowTheUniformFontAndSize)
{
    TextObjPtr text = makeTextObj({{"sans", style("DejaVu Sans", 24)}, {"serif", style("DejaVu Serif", 36)}});
    ZnWinEditTextLayerDialog dialog(text.get());
    std::vector<std::u16string> fonts, sizes;
    runDialog(dialog, [&](ZnWinEditTextLayerDialog& d) {
        // Opened with the keyboard in the text and all of it selected: its
        // two runs have no one font or size.
        EXPECT_EQ(w32::GetFocus(), d.item(ZnWinEditTextLayerDialog::kRichEdit));
        fonts.push_back(listText(d, ZnWinEditTextLayerDialog::kFontList));
        sizes.push_back(listText(d, ZnWinEditTextLayerDialog::kSizeList));
        select(d, 0, 4);
        fonts.push_back(listText(d, ZnWinEditTextLayerDialog::kFontList));
        sizes.push_back(listText(d, ZnWinEditTextLayerDialog::kSizeList));
        select(d, 2, 6);
        fonts.push_back(listText(d, ZnWinEditTextLayerDialog::kFontList));
        sizes.push_back(listText(d, ZnWinEditTextLayerDialog::kSizeList));
        press(d, w32::IDCANCEL);
    });
    EXPECT_EQ(fonts, (std::vector<std::u16string>{u"", u"DejaVu Sans", u""}));
    EXPECT_EQ(sizes, (std::vector<std::u16string>{u"", u"24", u""}));
}

TEST_F(EditTextLayerDialog, FontChoiceAppliesSizeAndColourToo)
{
    TextObjPtr text = makeTextObj({{"words", style("DejaVu Sans", 24)}});
    ZnWinEditTextLayerDialog dialog(text.get());
    w32::CHARFORMATW format = {};
    w32::setChooseColorAnswer([](w32::CHOOSECOLORW& choose) {
        EXPECT_EQ(choose.rgbResult, 0x808080u);
        choose.rgbResult = 0x0000FF;  // red
        return true;
    });
    runDialog(dialog, [&](ZnWinEditTextLayerDialog& d) {
        select(d, 0, -1);
        press(d, ZnWinEditTextLayerDialog::kSwatch);
        w32::HWND sizes = d.item(ZnWinEditTextLayerDialog::kSizeList);
        w32::SendMessageW(sizes, w32::CB_SETCURSEL, 15, 0);  // 72
        w32::HWND fonts = d.item(ZnWinEditTextLayerDialog::kFontList);
        const int serif = int(w32::SendMessageW(fonts, w32::CB_FINDSTRINGEXACT, w32::WPARAM(-1),
                                                reinterpret_cast<w32::LPARAM>(u"DejaVu Serif")));
        w32::SendMessageW(fonts, w32::CB_SETCURSEL, w32::WPARAM(serif), 0);
        press(d, ZnWinEditTextLayerDialog::kFontList, 9);
        select(d, 0, -1);
        format = d.richEdit()->selectionFormat();
        press(d, w32::IDCANCEL);
    });
    EXPECT_EQ(std::u16string(format.szFaceName), u"DejaVu Serif");
    EXPECT_EQ(format.yHeight, 72 * 20);
    EXPECT_EQ(format.crTextColor, 0x0000FFu);
}

TEST_F(EditTextLayerDialog, TextObjectThroughTheControlComesBackUnchanged)
{
    TextRunStyle red = style("DejaVu Serif", 30, true);
    red.color = kyColorRGBA(1, 0, 0, 1);
    red.styleFlags[kRunUnderline] = 1;
    const std::vector<TestRun> runs = {{"First line\n", style("DejaVu Sans", 24)},
                                       {"caf\xc3\xa9 \xe6\x97\xa5{\\}", red},
                                       {" end", style("DejaVu Sans", 12)}};
    TextObjPtr text = makeTextObj(runs);
    text->SetScale(2, 3);
    text->SetAngle(0.5f);
    ZnWinEditTextLayerDialog dialog(text.get());
    ASSERT_TRUE(runDialog(dialog, [&](ZnWinEditTextLayerDialog& d) { press(d, w32::IDOK); }));
    ASSERT_NE(dialog.text(), nullptr);
    EXPECT_TRUE(sameRuns(runs, runsOf(*dialog.text())));
    float sx = 0, sy = 0;
    dialog.text()->GetScale(&sx, &sy);
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 3.0f);
    EXPECT_EQ(dialog.text()->GetAngle(), 0.5f);
}

TEST_F(EditTextLayerDialog, NewTextStartsInTheDefaultStyle)
{
    controller().setFontSize(28);
    controller().setUnderlined(true);
    ZnWinEditTextLayerDialog dialog(nullptr);
    w32::CHARFORMATW format = {};
    std::u16string size;
    runDialog(dialog, [&](ZnWinEditTextLayerDialog& d) {
        format = d.richEdit()->selectionFormat();
        size = listText(d, ZnWinEditTextLayerDialog::kSizeList);
        press(d, w32::IDCANCEL);
    });
    EXPECT_EQ(format.yHeight, 28 * 20);
    EXPECT_TRUE(format.dwEffects & w32::CFE_UNDERLINE);
    EXPECT_EQ(std::u16string(format.szFaceName), u"DejaVu Sans");
    EXPECT_EQ(size, u"28");
}

TEST_F(EditTextLayerDialog, SizeLimits)
{
    ZnWinEditTextLayerDialog dialog(nullptr);
    w32::MINMAXINFO info = {};
    runDialog(dialog, [&](ZnWinEditTextLayerDialog& d) {
        d.onGetMinMaxInfo(&info);
        press(d, w32::IDCANCEL);
    });
    EXPECT_EQ(info.ptMinTrackSize.x, 438);
    EXPECT_EQ(info.ptMinTrackSize.y, 314);
    EXPECT_EQ(info.ptMaxTrackSize.x, w32::GetSystemMetrics(w32::SM_CXSCREEN) * 2 / 3);
    EXPECT_EQ(info.ptMaxTrackSize.y, w32::GetSystemMetrics(w32::SM_CYSCREEN) * 2 / 3);
}

TEST_F(EditTextLayerDialog, LongFaceNamesAreCutToThirtyOneCharacters)
{
    ZnWinEditTextLayerDialog dialog(nullptr);
    w32::CHARFORMATW format = {};
    runDialog(dialog, [&](ZnWinEditTextLayerDialog& d) {
        d.richEdit()->setFontFace(u"A face name that is much longer than thirty-one");
        format = d.richEdit()->selectionFormat();
        press(d, w32::IDCANCEL);
    });
    EXPECT_EQ(std::u16string(format.szFaceName).size(), 31u);
}

}  // namespace
