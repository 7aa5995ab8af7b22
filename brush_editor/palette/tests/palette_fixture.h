/*
 * Gives the palette tests a controller that answers from scripts in place of windows, and a
 * fixture that assembles what it needs. The fixture installs the resource manager, fills the
 * shared brush library if it is empty, and creates the owner window before the palette that hands
 * it out to dialogs. A test queues answers first and then acts: choosers draw on the palette's
 * queues, message boxes on the fixture's, and counters and recorded texts are checked afterwards.
 * The library is a singleton, while window, palette and queues belong to one test.
 */
#pragma once
// A brush library with its built-in sets inside a scratch folder, a palette
// model whose window operations and file choosers are scripted, message
// boxes answered from a list, and a main window to own the dialogs.
#include "brush_editor/palette/brush_palette_controller.h"
#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "brushes/library/tests/archive_test_support.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/testing/when_dialog_shown.h"
#include "platform/w32/w32.h"
#include "services/actions/action_manager.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace palette_testing {

class ScriptedPalette : public ZnBrushPaletteController {
public:
    void addToolTip(int, int, int, int, const kyString::IString&) override {}
    void clearToolTips() override {}
    void destroyWindow() override {}
    bool isShown() override { return true; }
    // Full rebuilds and plain redraws are counted apart, so a test can tell which of the two an
    // action asked for.
    void refresh(bool rebuild) override { rebuild ? ++rebuilds : ++redraws; }
    void fitWindow() override {}
    void syncToCurrentBrush() override {}
    bool chooseImportFile(kyString::IString& path, int kind) override { return choose(path, kind, importChoices); }
    bool chooseExportFile(kyString::IString& path, int kind) override { return choose(path, kind, exportChoices); }
    void nameEditorOrigin(int& x, int& y) override
    {
        x = 40;
        y = 50;
    }
    w32::HWND dialogOwner() override { return owner; }

    // An empty entry is a cancelled chooser; none left, too.
    bool choose(kyString::IString& path, int kind, std::deque<std::string>& choices)
    {
        // Counted before the outcome is known, so cancelled choosers show up in the count and the
        // last kind as well.
        ++choosers;
        lastKind = kind;
        if (choices.empty())
            return false;
        const std::string next = choices.front();
        choices.pop_front();
        if (next.empty())
            return false;
        // The path is written only on success; a cancelled chooser leaves the caller's value as it
        // was.
        path = kyString::IString(next.c_str(), kyString::UTF8Encoding);
        return true;
    }

    w32::HWND owner = nullptr;
    int rebuilds = 0;
    int redraws = 0;
    int choosers = 0;
    int lastKind = 0;
    std::deque<std::string> importChoices;
    std::deque<std::string> exportChoices;
};

inline void useProgramResources()
{
    // The cast relies on createInstance giving the Windows manager, the type that takes a module
    // to read resources from.
    auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    manager->setProgramModule(w32::GetModuleHandleW(nullptr));
}

class PaletteTest : public ::testing::Test {
protected:
    PaletteTest()
    {
        useProgramResources();
        // The library outlives a single test, so the default groups are built only while it has no
        // commands.
        if (library().commandMap().empty())
            library().buildDefaultGroups();
        owner = spy.create(w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 0, 0, 400, 300);
        palette = std::make_unique<ScriptedPalette>();
        palette->owner = owner;
        w32test::answerMessageBoxes([this](const w32::detail::MessageBoxQuestion& question) {
            // The text is recorded before the hook runs, so onMessage can already find it in the
            // list.
            messages.push_back(kyString::IString(question.text.c_str()).asUTF8());
            if (onMessage)
                onMessage();
            // With no answer queued the box counts as confirmed with OK, so tests list only the
            // answers that matter.
            if (answers.empty())
                return int(w32::IDOK);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~PaletteTest() override
    {
        // The answerer holds this fixture's address and must go first. The palette follows, before
        // the window it names as owner.
        w32test::answerMessageBoxes(nullptr);
        palette.reset();
        w32::DestroyWindow(owner);
    }

    static ZnBrushLibrary& library() { return ZnBrushLibrary::instance(); }

    // The palette shows the brush of the set as current.
    void pick(int brush) { palette->selectBrush(brush, library().groupIndexOfCommand(brush), false); }

    // A new set after `after` holding copies of the pencil; its index.
    int addSet(int after, int brushes)
    {
        // The new set lands directly behind the given one, so addSet(2, 3) returns 3 and puts
        // three copies there.
        library().insertGroupAfter(kyString::IString(), after);
        const int set = after + 1;
        for (int i = 0; i < brushes; ++i) {
            int id = 0;
            library().duplicateBrush(0, id, set, -1, false, true);
        }
        return set;
    }

    std::vector<int> setIds(int set)
    {
        std::vector<int> ids;
        for (int i = 0; i < library().groupSize(set); ++i)
            ids.push_back(library().commandAt(set, i));
        return ids;
    }

    // Declared before temp and textures because both are built from it; members are destroyed in
    // reverse order, so it also goes after them.
    ScratchDir dir;
    ScratchTemp temp{dir};
    ScratchTextureServices textures{dir};
    w32test::Spy spy;
    w32::HWND owner = nullptr;
    std::unique_ptr<ScriptedPalette> palette;
    std::vector<std::string> messages;
    std::deque<int> answers;
    std::function<void()> onMessage;
};

// Sends what a button click would: a zero high word is the click notification, and the control's
// handle travels along. SendMessage returns only after the dialog has handled it.
inline void command(w32::HWND dialog, int id)
{
    w32::SendMessageW(dialog, w32::WM_COMMAND, w32::MAKEWPARAM(id, 0), w32::LPARAM(w32::GetDlgItem(dialog, id)));
}

}  // namespace palette_testing
