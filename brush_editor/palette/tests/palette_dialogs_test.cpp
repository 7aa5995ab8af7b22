// The palette's dialogs on their own: the brush-set choosers and the folder
// they remember, the New Brush dialog's answers, and the set-name editor
// kept inside the screen.
#include "brush_editor/palette/brush_persistence_handler.h"
#include "brush_editor/palette/brush_set_name_editor.h"
#include "brush_editor/palette/new_custom_brush_dialog.h"
#include "brush_editor/palette/tests/palette_fixture.h"

#include "brushes/images/custom_brush_manager.h"

using namespace palette_testing;
using kyString::IString;

namespace {

// While alive, it answers file dialogs from the front of the queue and keeps each question for
// later checks. The registered lambda holds this object's address, so the destructor has to take
// it out again.
struct FileDialogScript {
    FileDialogScript()
    {
        w32::detail::setFileDialogAnswerer([this](const w32::detail::FileDialogQuestion& question) {
            asked.push_back(question);
            w32::detail::FileDialogAnswer answer;
            // The verdict is settled before the pop. An empty entry is used up as one
            // cancellation, while an empty queue cancels without end.
            answer.ok = !answers.empty() && !answers.front().empty();
            if (!answers.empty()) {
                answer.name = answers.front();
                answers.pop_front();
            }
            return answer;
        });
    }
    ~FileDialogScript() { w32::detail::setFileDialogAnswerer(nullptr); }
    std::vector<w32::detail::FileDialogQuestion> asked;
    std::deque<std::u16string> answers;  // empty: cancelled
};

std::u16string wide(const std::string& text) { return u8(text).c_str(); }

}  // namespace

TEST_F(PaletteTest, ChoosersStartInTheBrushFolderAndRememberItOnlyWhenAFileIsChosen)
{
    ZnWinCustomBrushManager& brushes = ZnWinCustomBrushManager::instance();
    ::mkdir((dir / "first").c_str(), 0700);
    ::mkdir((dir / "second").c_str(), 0700);
    brushes.setCustomBrushesFolder(u8(dir / "first"));
    writeText(dir / "second/set.zip", "x");
    writeText(dir / "first/a.zip", "x");
    writeText(dir / "first/b.xml", "x");

    FileDialogScript script;
    ZnWin32BrushPersistenceHandler handler;
    IString path(u"untouched");
    script.answers = {u""};
    EXPECT_FALSE(handler.chooseImportFile(path, 2));
    EXPECT_EQ(path, IString(u"untouched"));
    EXPECT_EQ(brushes.customBrushesFolder(), u8(dir / "first")) << "a cancelled import keeps the folder";

    // The picked file lies outside the folder the chooser opens in, so the remembered folder has
    // to move from first to second.
    script.answers = {wide(dir / "second/set.zip")};
    ASSERT_TRUE(handler.chooseImportFile(path, 2));
    EXPECT_EQ(path, u8(dir / "second/set.zip"));
    EXPECT_EQ(brushes.customBrushesFolder(), u8(dir / "second"));

    // Now second holds set.zip and c.xml, so the listing for kind 1 shows whether the zip is
    // filtered out.
    writeText(dir / "second/c.xml", "x");
    // A bare name without a folder: the path expected below is this name joined to the folder the
    // dialog was opened in.
    script.answers = {u"Custom Brush Set.zip"};
    ASSERT_TRUE(handler.chooseExportFile(path, 1));
    // The cancelled import counts too, so index 0 is the cancellation, 1 the successful import and
    // 2 the export.
    ASSERT_EQ(script.asked.size(), 3u);
    EXPECT_FALSE(script.asked[0].save);
    EXPECT_EQ(script.asked[1].folder, wide(dir / "first"));
    EXPECT_EQ(script.asked[1].files, (std::vector<std::u16string>{u"a.zip"})) << "zip files for kind 2";
    EXPECT_TRUE(script.asked[2].save);
    EXPECT_EQ(script.asked[2].folder, wide(dir / "second")) << "export starts where the last chooser ended";
    EXPECT_EQ(script.asked[2].files, (std::vector<std::u16string>{u"c.xml"})) << "xml files for kind 1";
    // The first 16 characters are exactly "Custom Brush Set"; whatever the suggested name adds
    // after them is left open.
    EXPECT_EQ(script.asked[2].name.substr(0, 16), u"Custom Brush Set");
    EXPECT_EQ(path, u8(dir / "second/Custom Brush Set.zip"));
}

TEST_F(PaletteTest, NewBrushAnswersTheCheckedKindOrTheCopyWithTheKindUnchanged)
{
    // Each run starts from kind 5. Radio 1010 asks for a copy and must leave that 5 alone, whereas
    // the others replace it, for example 1004 with 20.
    struct Case {
        int radio;
        bool copyCurrent;
        int kind;
    } cases[] = {{1010, true, 5}, {1004, false, 20}, {1000, false, 2}, {1006, false, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        // Registered before the run because the run returns only when the dialog has ended. The
        // callback therefore has to close the dialog itself.
        whenDialogShown([&] {
            w32::HWND dialog = w32::FindWindowW(nullptr, u"New Brush");
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(w32::IsDlgButtonChecked(dialog, 1001)) << "opens on the kind it was given";
            w32::CheckRadioButton(dialog, 1000, 1010, c.radio);
            command(dialog, w32::IDOK);
        });
        bool copyCurrent = false;
        int kind = 5;
        IString path;
        ASSERT_TRUE(runNewCustomBrushDialog(owner, copyCurrent, kind, path));
        EXPECT_EQ(copyCurrent, c.copyCurrent);
        EXPECT_EQ(kind, c.kind);
        EXPECT_TRUE(path.isEmpty());
    }
}

TEST_F(PaletteTest, BrowsingKeepsTheDialogUntilAFileIsChosen)
{
    writeText(dir / "brush.xml", "x");
    FileDialogScript script;
    // One answer for each press of Browse: the empty one cancels the first, the path satisfies the
    // second.
    script.answers = {u"", wide(dir / "brush.xml")};
    bool stillOpen = false;
    whenDialogShown([&] {
        w32::HWND dialog = w32::FindWindowW(nullptr, u"New Brush");
        ASSERT_NE(dialog, nullptr);
        command(dialog, ZnWin32NewCustomBrushDialog::kBrowse);  // cancelled
        // Sampled between the two presses, since the second one ends the dialog without any OK
        // being sent.
        stillOpen = w32::IsWindow(dialog) && w32::IsWindowVisible(dialog);
        command(dialog, ZnWin32NewCustomBrushDialog::kBrowse);
    });
    bool copyCurrent = true;
    int kind = 0;
    IString path;
    ASSERT_TRUE(runNewCustomBrushDialog(owner, copyCurrent, kind, path));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(path, u8(dir / "brush.xml"));
    EXPECT_TRUE(copyCurrent);
    ASSERT_EQ(script.asked.size(), 2u);
    EXPECT_EQ(script.asked[0].filterIndex, 1u);

    // No dialog callback is registered for this call, so a dialog that did open would have nothing
    // to close it.
    bool copy = true;
    EXPECT_FALSE(runNewCustomBrushDialog(nullptr, copy, kind, path)) << "no owner window, no dialog";
}

// A plain TEST keeps out the PaletteTest fixture, whose constructor would create the resource
// manager.
TEST(NewBrushDialog, ADialogThatCannotBeMadeIsNoAnswer)
{
    // No resource manager: the template is not found and the run answers -1.
    w32test::Spy spy;
    w32::HWND owner = spy.create(w32::WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    bool copyCurrent = true;
    int kind = 0;
    IString path;
    EXPECT_FALSE(runNewCustomBrushDialog(owner, copyCurrent, kind, path));
    w32::DestroyWindow(owner);
}

TEST_F(PaletteTest, TheSetNameEditorStaysInsideTheScreenAndCancelKeepsTheName)
{
    const int right = fullScreenArea().right;
    const int bottom = fullScreenArea().bottom;
    w32::RECT box{};
    std::u16string shown;
    // Rectangle and text are copied out while the dialog exists, because its controls can't be
    // asked after the run returns.
    whenDialogShown([&] {
        w32::HWND dialog = w32::FindWindowW(nullptr, u"Name Brush Set");
        ASSERT_NE(dialog, nullptr);
        w32::GetWindowRect(dialog, &box);
        char16_t text[64] = {};
        w32::GetDlgItemTextW(dialog, ZnWin32BrushSetNameEditor::kNameEdit, text, 64);
        shown = text;
        // The text is changed before cancelling. Otherwise an unchanged name would not show that
        // the edit was dropped.
        w32::SetDlgItemTextW(dialog, ZnWin32BrushSetNameEditor::kNameEdit, u"Other");
        command(dialog, w32::IDCANCEL);
    });
    IString name(u"Set 03");
    // The requested origin is 5 pixels short of the bottom right corner, so the dialog only fits
    // if it is moved back. The edges are then expected to meet the screen's exactly.
    EXPECT_FALSE(runBrushSetNameEditor(owner, name, right - 5, bottom - 5));
    EXPECT_EQ(name, IString(u"Set 03"));
    EXPECT_EQ(shown, u"Set 03");
    EXPECT_EQ(box.right, right);
    EXPECT_EQ(box.bottom, bottom);
}
