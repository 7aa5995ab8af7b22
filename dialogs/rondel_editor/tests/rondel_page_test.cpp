// The Rondel page on the headless window layer, made from its template
// over a marking-menu tool of the test's own: the previews and the command
// list relaying presses and choices to the model, the previews' background
// taken from the page's colour whatever lies under them, and OK and Cancel.
#include "dialogs/rondel_editor/rondel_page.h"
#include "dialogs/rondel_editor/tests/rondel_fixture.h"
#include "marking_menus/menus/mark_menu.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"
#include "marking_menus/rondel/rondel_overlay.h"
#include "platform/w32/testing/w32test.h"
#include "windows/dialog/win32_dialog.h"

#include <map>

using namespace w32;
using kyString::IString;

namespace {

// The page's template run as a child of a plain window, as the sheet
// would.
class PageDialog : public ZnWin32Dialog {
public:
    // Keeps only a reference, so the page has to outlive the dialog; the fixture's TearDown
    // releases them in that order.
    explicit PageDialog(ZnRondelPage& page) : m_page(page) {}
    int onInitDialog() override
    {
        m_page.init(m_hwnd);
        return 1;
    }
    int onCommand(int notification, int controlId) override
    {
        // The page takes the control id before the notification, the reverse of this method's
        // order. No control window is at hand here, so null is passed.
        m_page.command(m_hwnd, controlId, notification, nullptr);
        return 1;
    }

private:
    ZnRondelPage& m_page;
};

// Runs the page inside a real dialog under a plain owner window. Tests either call the page and
// its previews directly or send messages to the list, then run the queue empty before they read
// pixels.
class RondelPage : public RondelFixture {
protected:
    void SetUp() override
    {
        RondelFixture::SetUp();
        owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 700, 600);
        page = std::make_unique<ZnRondelPage>(mm);
        dialog = std::make_unique<PageDialog>(*page);
        ASSERT_TRUE(dialog->createModeless(MAKEINTRESOURCEW(kRondelPageTemplate), owner));
        ShowWindow(dialog->hwnd(), SW_SHOW);
        // Lets the pending messages run, so the windows have been painted before a test looks at
        // them.
        w32test::runUntilIdle();
        list = GetDlgItem(dialog->hwnd(), ZnRondelPage::kCommandList);
        // The tests use both previews and all ten picture buttons without checking them again. A
        // fatal failure in SetUp keeps the test body from running on a null one.
        ASSERT_NE(page->rondelPreview(), nullptr);
        ASSERT_NE(page->menuPreview(), nullptr);
        for (int i = 0; i < 10; ++i)
            ASSERT_NE(page->imageButton(i), nullptr) << i;
    }
    void TearDown() override
    {
        // The window goes first, while the dialog and page objects that its messages reach still
        // exist. The dialog refers to the page and so is released before it, and the base comes
        // last.
        DestroyWindow(dialog->hwnd());
        dialog.reset();
        page.reset();
        DestroyWindow(owner);
        w32test::runUntilIdle();
        RondelFixture::TearDown();
    }
    int selectedCommand() const
    {
        // The list box answers with a negative value when no row is selected. Otherwise the row's
        // item data is the command id.
        const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
        return row < 0 ? -1 : int(SendMessageW(list, LB_GETITEMDATA, WPARAM(row), 0));
    }
    int currentItemCommand()
    {
        kyMarkMenu* menu = page->editor().currentMarkMenu();
        return menu && menu->currentItem() ? menu->currentItem()->getValue() : -1;
    }
    // The pixel of a window's own image, rows from the top of its client.
    static std::uint32_t pixelOf(HWND window, int x, int y)
    {
        // The image covers the whole top-level window with its frame, so the client point is
        // turned into screen coordinates and the frame's corner taken off. With the frame at 50,
        // 50, a point at screen 150, 120 is read from column 100 of row 70. The mask drops the top
        // byte, so colours compare without alpha.
        POINT at{x, y};
        ClientToScreen(window, &at);
        HWND top = GetAncestor(window, GA_ROOT);
        RECT frame{};
        GetWindowRect(top, &frame);
        const PixelImage image = w32test::windowImage(top);
        return image.pixels[size_t(at.y - frame.top) * size_t(image.width) + size_t(at.x - frame.left)] & 0xFFFFFFu;
    }
    static ZnPenEvent at(float x, float y) { return ZnPenEvent(x, y, 1.0f, 0, 0, 1.0f); }

    w32test::Spy spy;
    HWND owner = nullptr;
    std::unique_ptr<ZnRondelPage> page;
    std::unique_ptr<PageDialog> dialog;
    HWND list = nullptr;
};

TEST_F(RondelPage, TheListShowsEveryRowAndTheFirstItemsCommandIsSelected)
{
    const ZnRondelCommandMap& commands = page->editor().commandList();
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), LRESULT(commands.size()));
    // Row 0 is a header and row 1 the command 541; the tests below choose these rows by number.
    EXPECT_EQ(int(SendMessageW(list, LB_GETITEMDATA, 0, 0)), 683);
    EXPECT_EQ(int(SendMessageW(list, LB_GETITEMDATA, 1, 0)), 541);
    EXPECT_EQ(selectedCommand(), currentItemCommand());
    // Both helpers give -1 when nothing is selected, so equality alone would also hold for an
    // empty selection. A positive id rules that out.
    EXPECT_GT(selectedCommand(), 0);
}

TEST_F(RondelPage, APressOnTheRondelPreviewShowsThatButtonsMenu)
{
    // The MM1 spot, rows counted upward as in every pen event.
    page->rondelPreview()->onPenDown(at(96, 111));
    EXPECT_EQ(page->editor().page().currentButton(), 1u);
    EXPECT_EQ(page->editor().currentMarkMenu(), mm->menuAt(1)->markMenu());
    // One press has to reach the model, the menu and the list, so the selected row must follow to
    // the new button's item.
    EXPECT_EQ(selectedCommand(), currentItemCommand());
}

TEST_F(RondelPage, ACommandChosenInTheListGoesOnTheItemAndCancelTakesItBack)
{
    std::map<int, int> before;
    mm->menuAt(0)->commandsByPosition(before);
    const int position = mm->menuAt(0)->selectedPosition();
    // A header is no command.
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    // Setting the selection by message sends no LBN_SELCHANGE, so the test passes the notification
    // to the page itself.
    page->command(dialog->hwnd(), ZnRondelPage::kCommandList, LBN_SELCHANGE, list);
    std::map<int, int> now;
    mm->menuAt(0)->commandsByPosition(now);
    EXPECT_EQ(now, before);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    page->command(dialog->hwnd(), ZnRondelPage::kCommandList, LBN_SELCHANGE, list);
    mm->menuAt(0)->commandsByPosition(now);
    EXPECT_EQ(now[position], 541);
    // The chosen command is already on the live menu before anything is accepted, so discarding
    // has to put the earlier one back.
    page->changesDiscarded();
    mm->menuAt(0)->commandsByPosition(now);
    EXPECT_EQ(now, before);
}

TEST_F(RondelPage, APictureGivenToAButtonShowsOnTheRondelPreview)
{
    HWND preview = page->rondelPreview()->handle();
    page->rondelPreview()->onPenDown(at(96, 111));
    // Selecting the button changes its look too. That is painted before the first sample, so a
    // later difference comes from the new picture alone.
    w32test::runUntilIdle();
    // Spots count y upward and windows count rows downward, so y 111 becomes row 200 - 111 = 89.
    // Column 96 - 14 = 82 lies left of the centre but well within the spot's radius of 35.
    const std::uint32_t before = pixelOf(preview, 96 - 14, 200 - 111);
    page->imageButton(7)->onPenDown(at(10, 10));
    w32test::runUntilIdle();
    EXPECT_NE(pixelOf(preview, 96 - 14, 200 - 111), before) << "MM1 shows the new picture";
}

TEST_F(RondelPage, ResetPutsTheDefaultPictureBackOnTheButtonAndThePreview)
{
    HWND preview = page->rondelPreview()->handle();
    w32test::runUntilIdle();
    const std::uint32_t original = pixelOf(preview, 55 - 14, 200 - 131);
    const std::vector<std::string> names = imageNames(0);
    page->imageButton(7)->onPenDown(at(10, 10));
    w32test::runUntilIdle();
    // Without a visible change here, the final comparison would pass even if the reset did
    // nothing.
    ASSERT_NE(pixelOf(preview, 55 - 14, 200 - 131), original);
    page->resetClicked(dialog->hwnd());
    w32test::runUntilIdle();
    EXPECT_EQ(page->editor().page().button(0)->imageName(0).asUTF8(), names[0]);
    // Selected again, MM0 looks as it did before the change.
    page->editor().page().selectButton(0);
    // The selection was changed on the model directly, not by a press on the preview, so the
    // window has to be told to paint.
    redrawNow(preview);
    w32test::runUntilIdle();
    EXPECT_EQ(pixelOf(preview, 55 - 14, 200 - 131), original);
}

TEST_F(RondelPage, OkStoresThePicturesAndCommandsInTheMenuFile)
{
    int refreshes = 0;
    ZnRondelPage::refreshCanvasRondel() = [&] { ++refreshes; };
    page->rondelPreview()->onPenDown(at(96, 111));
    page->imageButton(2)->onPenDown(at(10, 10));
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    page->command(dialog->hwnd(), ZnRondelPage::kCommandList, LBN_SELCHANGE, list);
    page->changesAccepted();
    // The callback refers to a local counter and is held outside this test, so it is cleared
    // before the counter goes away.
    ZnRondelPage::refreshCanvasRondel() = nullptr;
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(imageNames(1)[0], "ColoursMM.png");
    const std::string file = scratch / "Quillmarch/6.0/RondelMMDefinition.xml";
    // Reads the file on disk with a separate tool, so the check does not rest on the definitions
    // in memory. The expected text ends in the newline that xmllint prints.
    EXPECT_EQ(
        commandOutput("xmllint --xpath 'string(//MM[@name=\"MM1\"]/MMRondelOverlay/@pressed)' " + shellQuoted(file)),
        "ColoursMM_pressed.png\n");
    // Asks only that the command is stored somewhere under MM1; empty output would mean it is not
    // there.
    EXPECT_NE(commandOutput("xmllint --xpath '//MM[@name=\"MM1\"]/MMCmd[@value=\"541\"]' " + shellQuoted(file)), "");
}

TEST_F(RondelPage, ThePicturesOfMM5StayAndThePreviewsTakeThePagesColour)
{
    HWND preview = page->rondelPreview()->handle();
    page->editor().page().selectButton(5);
    redrawNow(preview);
    w32test::runUntilIdle();
    const std::uint32_t mm5 = pixelOf(preview, 6, 200 - 141);
    page->imageButton(5)->onPenDown(at(10, 10));
    w32test::runUntilIdle();
    EXPECT_EQ(pixelOf(preview, 6, 200 - 141), mm5) << "MM5 keeps its picture";

    // The corners lie outside the Rondel: there the page's colour shows,
    // whatever the window under the page holds.
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    // A COLORREF keeps red in its lowest byte, while the pixel words keep blue there, so the
    // channels are put together anew: 0x030201 becomes 0x010203.
    const std::uint32_t faceWord =
        std::uint32_t(GetRValue(face)) << 16 | std::uint32_t(GetGValue(face)) << 8 | GetBValue(face);
    EXPECT_EQ(pixelOf(preview, 239, 0), faceWord);
    // These two guard against previews that paint nothing but the background, which the corner
    // checks alone would accept.
    EXPECT_NE(pixelOf(preview, 6, 200 - 141), faceWord) << "the Rondel shows";
    EXPECT_NE(pixelOf(page->imageButton(2)->handle(), 24, 24), faceWord) << "the picture shows";
    EXPECT_EQ(pixelOf(page->imageButton(0)->handle(), 0, 0), faceWord);
    EXPECT_EQ(pixelOf(page->menuPreview()->handle(), 0, 0), faceWord);
}

TEST(MarkMenuPreview, APressReachesTheMenuRelativeToItsCentreWithYUp)
{
    struct Case {
        float x, y;  // client pixels, y up
        float menuX, menuY;
    } cases[] = {
        {36, 37, 0, 0},    // the centre of a 73 x 73 window
        {0, 73, -36, 36},  // the top-left corner
        {72, 0, 36, -37},  // the bottom-right one
    };
    for (const Case& c : cases) {
        // In a 73-pixel window x loses 36 and y loses 37, because y counts up from the bottom
        // edge: 0, 73 becomes -36, 36.
        const ZnPenEvent moved = ZnWin32MarkMenuImage::menuEvent(ZnPenEvent(c.x, c.y, 1.0f, 0, 0, 1.0f), 73, 73);
        EXPECT_EQ(moved.x(), c.menuX) << c.x << "," << c.y;
        EXPECT_EQ(moved.y(), c.menuY) << c.x << "," << c.y;
    }
}

}  // namespace
