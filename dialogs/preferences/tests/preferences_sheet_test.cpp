// The Preferences sheet run modally on the headless window layer, driven
// from inside its loop as the user would.
#include "dialogs/preferences/win_preferences_controller.h"
#include "platform/w32/controls/edit.h"
#include "platform/w32/core/process.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/testing/when_dialog_shown.h"
#include "preferences_test_support.h"
#include "services/preferences/user_preference.h"
#include "services/resources/locale_manager.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

using namespace w32;
using kyString::IString;

namespace {

std::string narrow(const std::u16string& text) { return IString(text.c_str()).asUTF8(); }

class PreferencesSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GetModuleHandleW(nullptr) is the running executable, so the resource manager works with
        // the test program's own module.
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        manager->setProgramModule(GetModuleHandleW(nullptr));
        mainWindow = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600);
        RecordingRondelPage::calls().clear();
        setRondelPageFactory(&RecordingRondelPage::make);
        // Each box is answered with OK at once and its text kept in boxes. The lambda holds this
        // and has to be removed in TearDown, before the fixture is destroyed.
        w32test::answerMessageBoxes([this](const detail::MessageBoxQuestion& question) {
            boxes.push_back(narrow(question.text));
            return IDOK;
        });
    }
    void TearDown() override
    {
        w32test::answerMessageBoxes(nullptr);
        setRondelPageFactory(nullptr);
        DestroyWindow(mainWindow);
    }

    // Runs the sheet from the start page; the steps act inside it and the
    // sheet closes with OK or Cancel afterwards.
    void run(int startPage, std::function<void(HWND sheet)> steps, int closeWith = IDOK)
    {
        // Has to be arranged before show, which does not return until the sheet has closed. The
        // steps are copied into the lambda and run inside the sheet's own message loop.
        whenDialogShown([steps, closeWith] {
            const HWND sheet = GetActiveWindow();
            steps(sheet);
            // Posted and not sent: the command waits in the queue until this lambda has returned,
            // so the sheet does not close underneath the steps.
            PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(closeWith, BN_CLICKED), 0);
        });
        // A new controller for each run, so a second run in the same test starts from the stored
        // preferences and not from pages left over from the first.
        ZnWinPreferencesController controller;
        controller.show(mainWindow, startPage);
    }

    static HWND currentPage(HWND sheet)
    {
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }
    static std::string text(HWND page, int id)
    {
        char16_t buffer[64] = {};
        GetDlgItemTextW(page, id, buffer, 64);
        return narrow(buffer);
    }
    static void choose(HWND page, int list, int index)
    {
        // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
        // cause is sent by hand. Without it the page would not convert values or carry a unit over
        // to the other list.
        SendDlgItemMessageW(page, list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, list)));
    }
    // The sheet's own child (not a page's) with that text.
    static HWND childWithText(HWND sheet, const std::string& wanted)
    {
        // Walks the direct children only, so a page's control with the same text is not found. The
        // buffer holds 31 characters and the terminator; a longer text would be cut and not match.
        for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char16_t buffer[32] = {};
            GetWindowTextW(child, buffer, 32);
            if (narrow(buffer) == wanted)
                return child;
        }
        return nullptr;
    }
    static int selection(HWND page, int list)
    {
        return static_cast<int>(SendDlgItemMessageW(page, list, CB_GETCURSEL, 0, 0));
    }

    w32test::Spy spy;
    HWND mainWindow = nullptr;
    // Installs itself when the fixture is constructed, ahead of SetUp, and is removed when the
    // fixture is destroyed, after TearDown.
    RecordingServices services;
    std::vector<std::string> boxes;
};

TEST_F(PreferencesSheetTest, ARejectedUndoSizeKeepsThePageWithABalloonAndTheNearestValue)
{
    // The pointer leads to the stored value itself, so it can be read again after the sheet has
    // closed. The value is also assigned, so that the start does not depend on what an earlier
    // test left there.
    unsigned* undo = kyUserPreferenceUInt::registerOrGet(u"Undo Queue Size", 30);
    *undo = 30;
    run(0, [](HWND sheet) {
        const HWND general = currentPage(sheet);
        EXPECT_EQ(GetFocus(), GetDlgItem(general, 1016));  // the page's first control
        SetDlgItemTextW(general, 1010, u"0");
        // Leaving the page triggers the check. 0 is refused, so the current page stays the same,
        // the field is rewritten to 1, and the focus moves from 1016 to the field at fault.
        SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
        EXPECT_EQ(currentPage(sheet), general);
        EXPECT_EQ(text(general, 1010), "1");
        const char16_t* balloon = nullptr;
        // A failed ASSERT leaves just this lambda, before the balloon pointer is used. run still
        // posts the closing command afterwards, so the sheet's loop ends.
        ASSERT_TRUE(detail::editBalloonShown(GetDlgItem(general, 1010), &balloon));
        EXPECT_EQ(narrow(balloon), "A value between 1 and 75 is required. The nearest value was substituted.");
        EXPECT_EQ(GetFocus(), GetDlgItem(general, 1010));
        // The substitute is accepted the next time.
        SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
        EXPECT_NE(currentPage(sheet), general);
        SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
        // No change of page follows, so OK itself has to take over the text of the page on show.
        SetDlgItemTextW(general, 1010, u"5");
    });
    EXPECT_EQ(*undo, 5u);
    EXPECT_EQ(services.calls.front(), "save");
}

TEST_F(PreferencesSheetTest, CancelWritesNothing)
{
    unsigned* undo = kyUserPreferenceUInt::registerOrGet(u"Undo Queue Size", 30);
    *undo = 30;
    // 12 is within the limits, so it is Cancel and not a failed check that keeps it from being
    // stored.
    run(
        0, [](HWND sheet) { SetDlgItemTextW(currentPage(sheet), 1010, u"12"); }, IDCANCEL);
    EXPECT_EQ(*undo, 30u);
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(PreferencesSheetTest, TheCanvasPageChecksOnlyWhatItUses)
{
    *kyUserPreferenceBool::registerOrGet(u"New Canvas Size From Window", true) = true;
    float* width = kyUserPreferenceFloat::registerOrGet(u"New Canvas Width", 1024.0f);
    IString* heightUnit = kyUserPreferenceString::registerOrGet(u"New Canvas Height Unit", IString(u"pixel"));
    float* resolution = kyUserPreferenceFloat::registerOrGet(u"New Canvas Resolution", 100.0f);
    IString* resolutionUnit =
        kyUserPreferenceString::registerOrGet(u"New Canvas Resolution Unit", IString(u"pixels/inch"));
    // Three stages follow: sizes taken from the window, where just the resolution is checked;
    // sizes typed in, with linked units; and a size refused and then put right.
    run(2, [](HWND sheet) {
        const HWND canvas = currentPage(sheet);
        // The size comes from the window: the sizes are disabled and not checked.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(canvas, 1025)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(canvas, 1028)));
        // As pixels, 3 would be below the minimum of 16, yet the page can be left because the
        // field is not in use.
        SetDlgItemTextW(canvas, 1025, u"3");
        SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
        EXPECT_NE(currentPage(sheet), canvas);
        // The resolution still is.
        SendMessageW(sheet, PSM_SETCURSEL, 2, 0);
        SetDlgItemTextW(canvas, 1029, u"0");
        SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
        EXPECT_EQ(currentPage(sheet), canvas);
        // A resolution falls back to the default of 100 and not to the nearest limit, unlike the
        // undo size.
        EXPECT_EQ(text(canvas, 1029), "100");
        // A unit for the width is one for the height too.
        SendDlgItemMessageW(canvas, 1024, BM_CLICK, 0, 0);
        // The click on 1024 turned the window size off, which brings the size fields back into use
        // and under the check.
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(canvas, 1025)));
        choose(canvas, 1026, 1);
        EXPECT_EQ(selection(canvas, 1028), 1);
        // 254 pixels per inch are 100 pixels per cm.
        SetDlgItemTextW(canvas, 1029, u"254");
        choose(canvas, 1030, 1);
        EXPECT_EQ(text(canvas, 1029), "100");
        SetDlgItemTextW(canvas, 1025, u"8");
        // 100 pixels per cm are 254 per inch, so 0.01 inch is about 2.5 pixels. The later 6 inches
        // are 1524 pixels and pass beside a width of 2032.
        SetDlgItemTextW(canvas, 1027, u"0.01");
        SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
        EXPECT_EQ(currentPage(sheet), canvas);  // 0.01 inch is below 16 pixels
        SetDlgItemTextW(canvas, 1027, u"6");
    });
    EXPECT_EQ(*width, 8.0f);
    EXPECT_EQ(narrow(std::u16string(heightUnit->c_str())), "inch");
    EXPECT_EQ(*resolution, 100.0f);
    EXPECT_EQ(narrow(std::u16string(resolutionUnit->c_str())), "pixels/cm");
}

TEST_F(PreferencesSheetTest, ASettingWithoutAControlIsNotWritten)
{
    // Starts as true, unlike its registered default. A page that took a missing check box for an
    // unchecked one would turn it to false, and the check after the run would show it.
    bool* autoCollapse = kyUserPreferenceBool::registerOrGet(u"AutoCollapse", false);
    *autoCollapse = true;
    // 7 is stored so that the write can be seen: the page does have a control for this setting,
    // and OK replaces the number with the 2 read back from it.
    int* cursor = kyUserPreferenceInt::registerOrGet(u"Show Brush Cursor", 1);
    *cursor = 7;
    run(1, [](HWND sheet) {
        const HWND brush = currentPage(sheet);
        EXPECT_TRUE(IsDlgButtonChecked(brush, 1021));
        EXPECT_EQ(GetDlgItem(brush, 1086), nullptr);
    });
    EXPECT_TRUE(*autoCollapse);
    EXPECT_EQ(*cursor, 2);  // "Best for your hardware" reads back as 2
}

TEST_F(PreferencesSheetTest, TheRondelPageShowsResetAndIsToldOfOkAndCancel)
{
    int* startPage = kyUserPreferenceInt::registerOrGet(u"PrefStartPage", 0);
    run(4, [](HWND sheet) {
        const HWND reset = childWithText(sheet, "Reset");
        ASSERT_NE(reset, nullptr);
        EXPECT_TRUE(IsWindowVisible(reset));
        SendMessageW(reset, BM_CLICK, 0, 0);
        SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
        // The button belongs to the sheet and not to the page, so it has to be hidden again when a
        // page that does not use it comes up.
        EXPECT_FALSE(IsWindowVisible(reset));
    });
    // The page on show at closing is remembered: here General, chosen last. The second run ends on
    // the Rondel page and stores 4 although it was cancelled.
    EXPECT_EQ(*startPage, 0);
    // The page is told to apply although another page was on show at OK, and "accepted" comes
    // after that. Cancel sends "discarded" with no apply before it.
    EXPECT_EQ(RecordingRondelPage::calls(),
              (std::vector<std::string>{"activate", "reset clicked", "apply", "accepted"}));

    RecordingRondelPage::calls().clear();
    run(
        4, [](HWND) {}, IDCANCEL);
    EXPECT_EQ(RecordingRondelPage::calls(), (std::vector<std::string>{"activate", "discarded"}));
    EXPECT_EQ(*startPage, 4);
}

TEST_F(PreferencesSheetTest, TheCloudPageIsAbsentSoItsRequestOpensGeneral)
{
    // The start page is an id and not a tab index. Id 5 has no page here and falls back to index
    // 0, while index 5 does exist and is the last tab.
    run(
        5,
        [](HWND sheet) {
            EXPECT_EQ(SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(currentPage(sheet)), 0), 0);
            EXPECT_NE(GetDlgItem(currentPage(sheet), 1010), nullptr);
            EXPECT_EQ(SendMessageW(sheet, PSM_INDEXTOHWND, 6, 0), 0);  // six pages: 0..5
        },
        IDCANCEL);
}

TEST_F(PreferencesSheetTest, OnlyChangedAssociationsAreWrittenAndARefusalIsShown)
{
    // First an OK without a click: TIFF is associated already and its box shows that, so nothing
    // differs and nothing is written.
    services.associated[kPrefTiff] = true;
    services.changeable[kPrefGif] = false;
    run(3, [](HWND) {});
    EXPECT_TRUE(services.written.empty());
    EXPECT_TRUE(boxes.empty());

    services.refuseWrites = true;
    run(3, [](HWND sheet) {
        const HWND system = currentPage(sheet);
        // 1013 is the GIF box, locked through changeable above.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(system, 1013)));
        SendDlgItemMessageW(system, 1011, BM_CLICK, 0, 0);  // TIFF off
        SendDlgItemMessageW(system, 1014, BM_CLICK, 0, 0);  // PNG on
    });
    // The order is that of the file types and not of the clicks, as TIFF was clicked first. Both
    // entries show that the first refusal did not end the loop, and the single box that the
    // refusals were gathered.
    EXPECT_EQ(services.written, (std::vector<int>{kPrefPng, kPrefTiff}));  // both tried
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Could not change file type associations.\r\n\r\nYou might not have sufficient permissions to set them.");
    EXPECT_EQ(services.calls.front(), "save");  // the sheet closed with OK all the same
}

// Resets the undo depth as its owner, the document, does.
struct UndoSizeOwner : kyPreferenceResetEventHandler {
    UndoSizeOwner() { registerHandler(this); }
    ~UndoSizeOwner() override { unregisterHandler(this); }
    void beforeReset(int kinds) override
    {
        // Done in beforeReset, so the default is back in place when afterReset makes the open
        // pages load again. Doing it in afterReset would make the result depend on the order of
        // the handlers.
        if (kinds & 8)
            kyUserPreference::resetByName(u"Undo Queue Size");
    }
};

TEST_F(PreferencesSheetTest, AFactoryResetShowsTheResetValuesOnTheOpenPages)
{
    unsigned* undo = kyUserPreferenceUInt::registerOrGet(u"Undo Queue Size", 30);
    *undo = 12;
    // Has to live through the whole run, since the reset happens inside it.
    UndoSizeOwner owner;
    run(0, [](HWND sheet) {
        const HWND general = currentPage(sheet);
        EXPECT_EQ(text(general, 1010), "12");
        SendMessageW(sheet, PSM_SETCURSEL, 5, 0);
        const HWND defaults = currentPage(sheet);
        // BM_CLICK is sent, so the reset and its confirmation are finished when the call returns.
        // General is not the current page at that moment, and the next line shows that its field
        // was refilled anyway.
        SendDlgItemMessageW(defaults, 1089, BM_CLICK, 0, 0);
        EXPECT_EQ(text(general, 1010), "30");
        SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
        EXPECT_EQ(text(general, 1010), "30");
    });
    EXPECT_EQ(boxes, (std::vector<std::string>{"All preference settings will be reset to factory defaults."}));
    EXPECT_EQ(*undo, 30u);
    // Everything includes the Rondel's layout.
    EXPECT_EQ(RecordingRondelPage::calls().front(), "before reset 15");
}

// The languages of one German pack beside English, the choice kept in memory.
struct PackLocales : kyLocaleManager {
    // Lays out the folder before setInstance makes this object the one in use. The temporary
    // stream creates an empty file and closes it at the end of its statement; mkdir -p accepts a
    // folder left from an earlier run.
    PackLocales()
    {
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp ? tmp : "/tmp") + "/packs";
        std::system(("mkdir -p '" + folder + "'").c_str());
        std::ofstream(folder + "/Res0407.res");
        setInstance(this);
    }
    ~PackLocales() override { setInstance(nullptr); }
    bool useResourceDll(const IString&) override { return false; }
    LANGID defaultLanguageId() override { return 0x0409; }
    LANGID storedLanguageId() override { return stored; }
    void storeLanguageId(LANGID id) override
    {
        stored = id;
        // Counted because storing the same id again would not show in stored.
        ++stores;
    }
    IString resourceFolder() override { return IString(folder.c_str(), kyString::UTF8Encoding); }
    void useBuiltInResources() override {}
    std::string folder;
    LANGID stored = 0x0409;
    int stores = 0;
};

struct SnapCountingServices : RecordingServices {
    bool startSnapHelper() override
    {
        // Logs the request and answers false, so no program is started by the test.
        calls.push_back("snap helper");
        return false;
    }
};

TEST(PreferencesLanguage, AnotherLanguageIsKeptForTheNextStartAndNoProgramStarts)
{
    auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    manager->setProgramModule(GetModuleHandleW(nullptr));
    w32test::Spy spy;
    const HWND mainWindow = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600);
    setRondelPageFactory(&RecordingRondelPage::make);
    SnapCountingServices services;
    PackLocales locales;
    // The first round picks the language already stored and the second a different one. Together
    // they account for one store and one call of the snap helper.
    for (const LANGID chosen : {LANGID(0x0409), LANGID(0x0407)}) {
        whenDialogShown([chosen] {
            const HWND sheet = GetActiveWindow();
            const HWND general = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            const int count = static_cast<int>(SendDlgItemMessageW(general, 1016, CB_GETCOUNT, 0, 0));
            EXPECT_EQ(count, 2);
            // The entry is found by its item data, the language id, so its place in the list does
            // not matter. No CBN_SELCHANGE is sent here, so the choice has to be read from the
            // list itself when OK comes.
            for (int i = 0; i < count; ++i)
                if (SendDlgItemMessageW(general, 1016, CB_GETITEMDATA, i, 0) == chosen)
                    SendDlgItemMessageW(general, 1016, CB_SETCURSEL, i, 0);
            PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        ZnWinPreferencesController controller;
        controller.show(mainWindow, 0);
    }
    // The unchanged language stores nothing; the other is stored once.
    EXPECT_EQ(locales.stores, 1);
    EXPECT_EQ(locales.stored, 0x0407);
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "snap helper"), 1);
    setRondelPageFactory(nullptr);
    DestroyWindow(mainWindow);
}

}  // namespace
