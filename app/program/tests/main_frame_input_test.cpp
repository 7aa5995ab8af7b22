// The main frame's own input on the headless window layer: a wheel turn
// zooms by the lines the system scrolls, dropped files go to the window
// controller, which opens one file and refuses two, and the Edit commands
// edit a focused text field instead of the canvas.
#include "app/program/sketch_window.h"
#include "canvas/document/sketch_document.h"
#include "canvas/host/paint_core_host.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/paintcore_binding/paint_core_binding.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/core/backend.h"
#include "platform/w32/dialogs/dialogs.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace w32;

namespace {

// Checks two plain functions first, the wheel step count and the filling of the recent-file menu,
// then a whole frame. The fixture makes that frame and answers message boxes itself, noting their
// texts. Each frame test sends the frame a message or drops files on it, lets the window layer run
// until idle, and then reads the result back from the canvas scale, the controller's title and
// document, the noted boxes or the clipboard. The scroll-line setting and the message-box answerer
// live outside the fixture, so they are put back after each test.
TEST(WheelZoomSteps, AreTheScrollLinesOfTheTurnInWholeSteps)
{
    struct Case {
        int delta;
        unsigned lines;
        int steps;
    };
    // The steps are delta * lines / 120, cut towards zero: 39 * 3 / 120 is 0.975 and gives 0, 40 *
    // 3 / 120 gives 1, and -80 * 3 / 120 gives -2. The last two cases mark the upper limit: 120
    // lines still give 120 steps, while 121 lines give none.
    for (const Case& c : {Case{120, 3, 3}, Case{-120, 3, -3}, Case{240, 3, 6}, Case{120, 0, 0}, Case{120, 1, 1},
                          Case{39, 3, 0}, Case{40, 3, 1}, Case{-80, 3, -2}, Case{120, 121, 0}, Case{120, 120, 120}})
        EXPECT_EQ(wheelZoomSteps(c.delta, c.lines), c.steps) << c.delta << " " << c.lines;
}

TEST(RecentFileMenu, ListsTheNewestEntryOnTopAboveClearRecent)
{
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 33165, u"Clear Recent");
    // Reads the menu back by position, so the order is compared along with the ids and texts. A
    // separator comes out as id 0 with an empty text.
    auto items = [&] {
        std::vector<std::pair<int, std::string>> shown;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char16_t text[64] = {};
            GetMenuStringW(menu, UINT(i), text, 64, MF_BYPOSITION);
            shown.emplace_back(int(GetMenuItemID(menu, i)), std::string(kyString::IString(text).asUTF8()));
        }
        return shown;
    };
    // The list runs from oldest to newest. An entry's id is 33215 plus its index, so the last one,
    // index 2, gets 33217 and stands on top.
    fillRecentFileMenu(
        menu, {kyString::IString(u"one.tif"), kyString::IString(u"two.png"), kyString::IString(u"/a/cat.tif")});
    using Item = std::pair<int, std::string>;
    const std::vector<Item> three = {Item{33217, "/a/cat.tif"}, Item{33216, "two.png"}, Item{33215, "one.tif"},
                                     Item{0, ""}, Item{33165, "Clear Recent"}};
    EXPECT_EQ(items(), three);
    // Filling again replaces the earlier entries: an empty list takes away the files and their
    // separator and leaves Clear Recent.
    fillRecentFileMenu(menu, {});
    EXPECT_EQ(items(), std::vector<Item>{Item(33165, "Clear Recent")});
    DestroyMenu(menu);
}

class MainFrameInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resource manager is one per process, so a later test finds it already made.
        if (!kyResourceManager::instance())
            kyResourceManager::createInstance();
        installPaintCoreHostCallbacks();
        paintcore::PaintManager::Instance().Startup();
        // Pictures are read and written through the codecs.
        installPaintCoreBinding();
        gdiplusAcquire();
        ASSERT_TRUE(frame.createFrame(400, 300));
        w32test::runUntilIdle();
        // The answerer holds a pointer to this fixture, so it must be taken away in TearDown
        // before the fixture goes.
        w32test::answerMessageBoxes([this](const detail::MessageBoxQuestion& question) {
            boxes.push_back(kyString::IString(question.text.c_str()).asUTF8());
            return int(IDOK);
        });
    }
    // GoogleTest runs this even when an ASSERT in SetUp or in the test failed, so the shared
    // settings are restored then too.
    void TearDown() override
    {
        w32test::answerMessageBoxes(nullptr);
        gdiplusRelease();
        SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    }
    float scale() const { return frame.canvas()->getViewTransform().scaleX; }
    void wheel(int delta)
    {
        POINT middle{200, 150};
        ClientToScreen(frame.canvas()->window().handle(), &middle);
        // The message carries the signed delta in the high word of WPARAM, hence the mask: -120
        // becomes 0xFF88. Its position is in screen coordinates, which is why the client point is
        // converted first.
        SendMessageW(frame.handle(), WM_MOUSEWHEEL, WPARAM(unsigned(delta & 0xFFFF) << 16),
                     LPARAM((middle.y << 16) | (middle.x & 0xFFFF)));
        w32test::runUntilIdle();
    }
    std::string title() { return frame.controller().titleText().asUTF8(); }

    ZnSketchMainWindow frame;
    std::vector<std::string> boxes;
};

TEST_F(MainFrameInput, AWheelNotchZoomsOnlyWhileTheSystemScrollsLines)
{
    const float start = scale();
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 0, nullptr, 0);
    wheel(120);
    EXPECT_EQ(scale(), start) << "no scroll lines, no zoom";
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    wheel(120);
    const float in = scale();
    EXPECT_GT(in, start);
    wheel(-120);
    // Zooming in and out again goes through float arithmetic, so this comparison allows rounding;
    // the one without scroll lines is exact because nothing may change.
    EXPECT_FLOAT_EQ(scale(), start) << "a notch back undoes the notch forward";
}

TEST_F(MainFrameInput, ADroppedFileOpensAndTwoAreRefused)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = std::string(tmp ? tmp : "/tmp");
    const std::string picture = folder + "/dropped.png", other = folder + "/other.png";
    ZnSketchDocument* document = frame.controller().document();
    ASSERT_NE(document, nullptr);
    for (const std::string& path : {picture, other})
        ASSERT_TRUE(document->saveCopyAs(kyString::IString(path.c_str(), kyString::UTF8Encoding)));

    ASSERT_TRUE(detail::dropFiles(frame.handle(), {picture, other}, POINT{10, 10}));
    w32test::runUntilIdle();
    ASSERT_EQ(boxes.size(), 1u);
    // The same document pointer as before the drop shows that neither file replaced it.
    EXPECT_EQ(frame.controller().document(), document) << "nothing opened";

    ASSERT_TRUE(detail::dropFiles(frame.handle(), {picture}, POINT{10, 10}));
    w32test::runUntilIdle();
    EXPECT_NE(title().find("dropped.png"), std::string::npos) << title();
    // Still the one box from the refused drop: opening a single file asks nothing.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(MainFrameInput, EditCommandsGoToAFocusedTextFieldOnly)
{
    const HWND field = CreateWindowExW(0, u"EDIT", u"hello", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, frame.handle(),
                                       nullptr, nullptr, nullptr);
    ASSERT_NE(field, nullptr);
    auto text = [&] {
        char16_t buffer[64] = {};
        const int length = GetWindowTextW(field, buffer, 64);
        return std::string(kyString::IString(buffer, unsigned(length > 0 ? length : 0)).asUTF8());
    };
    auto command = [&](int id) {
        SendMessageW(frame.handle(), WM_COMMAND, WPARAM(id), 0);
        w32test::runUntilIdle();
    };
    SetFocus(field);
    // Emptied first, so that any text found afterwards must come from the Copy below.
    activeBackend().clearClipboard();
    // Copy and Clear work on the field's selection, so Select All has to come before them.
    command(33014);  // Select All
    command(33011);  // Copy
    std::vector<unsigned char> copied;
    ASSERT_TRUE(activeBackend().clipboard(CF_UNICODETEXT, &copied)) << "the text, not the canvas, was copied";
    EXPECT_EQ(std::string(kyString::IString(reinterpret_cast<const char16_t*>(copied.data())).asUTF8()), "hello");
    command(33013);  // Clear
    EXPECT_EQ(text(), "");
    command(33008);  // Undo
    EXPECT_EQ(text(), "hello");

    // Not in a text field, the commands are the canvas's: Copy puts the
    // picture on the clipboard.
    SetFocus(frame.canvas()->window().handle());
    // Drops the "hello" copied earlier, which would otherwise still be found as text after the
    // canvas's Copy.
    activeBackend().clearClipboard();
    command(33011);
    EXPECT_FALSE(activeBackend().clipboard(CF_UNICODETEXT, &copied));
    DestroyWindow(field);
}

}  // namespace
