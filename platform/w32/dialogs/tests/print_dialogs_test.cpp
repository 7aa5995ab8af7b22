/*
 * Runs PageSetupDlgW and PrintDlgW as shown dialogs and checks the records they fill in. Each test
 * hands whileShown the work to do on the dialog and then makes the blocking call, during which
 * that work runs. The fixture answers message boxes with OK and keeps their texts, so a test can
 * count how often its input was refused. The printing test goes on to print a document through the
 * returned context and has pdfinfo count the pages.
 */
#include "platform/w32/dialogs/print_dialogs.h"
#include "platform/w32/dialogs/file_dialogs.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

// Runs `work` on the dialog from inside its own loop (through a message the
// owner gets while the dialog runs), then `show` opens it.
struct PrintDialogTest : ::testing::Test {
    Spy spy;
    HWND owner = nullptr;
    // One text for each message box, in order. The number of entries is the number of refusals.
    std::vector<std::u16string> boxes;

    PrintDialogTest()
    {
        owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
        w32test::runUntilIdle();
        w32test::answerMessageBoxes([this](const detail::MessageBoxQuestion& q) {
            boxes.push_back(q.text);
            return IDOK;
        });
    }
    ~PrintDialogTest() override
    {
        w32test::answerMessageBoxes(nullptr);
        // The handler holds work that refers to locals of the finished test, so it is removed
        // before DestroyWindow sends the owner more messages.
        spy.setHandler(nullptr);
        DestroyWindow(owner);
    }

    // Call this just before opening the dialog. It posts one message, so it serves one dialog, and
    // `work` has to end that dialog or the call will not return. Whatever `work` refers to must
    // live until then.
    void whileShown(std::function<void(HWND dialog)> work)
    {
        // Captured by value, since the handler runs after whileShown has returned.
        spy.setHandler([work](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_APP)
                return std::nullopt;
            const HWND dialog = GetActiveWindow();
            w32test::runUntilIdle();
            work(dialog);
            return 0;
        });
        PostMessageW(owner, WM_APP, 0, 0);
    }
};

// Text beyond 31 characters is cut off, which is ample for the numbers and the printer name read
// here.
std::u16string text(HWND dialog, int id)
{
    char16_t buffer[32] = {};
    GetDlgItemTextW(dialog, id, buffer, 32);
    return buffer;
}

// Sends the dialog what a clicked button sends, and returns once it has been handled.
void press(HWND dialog, int id) { SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// An empty TMPDIR counts as unset.
std::string temporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// Collects standard output until fread returns 0. A command that cannot be started gives an empty
// string, and its exit status is not looked at, so callers must check the text.
std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

}  // namespace

TEST_F(PrintDialogTest, PageSetupShowsTheMarginsAndRefusesWhatIsNotANumber)
{
    std::vector<std::u16string> shown;
    bool stayed = false;
    whileShown([&](HWND dialog) {
        // The same order as the members of a RECT: left, top, right, bottom.
        for (int id : {detail::kMarginLeftId, detail::kMarginTopId, detail::kMarginRightId, detail::kMarginBottomId})
            shown.push_back(text(dialog, id));
        // A comma is taken as the decimal sign too: this comes back as 250 thousandths.
        SetDlgItemTextW(dialog, detail::kMarginLeftId, u"0,25");
        // Not a number, so the first OK brings a message and leaves the dialog open for the
        // correction below.
        SetDlgItemTextW(dialog, detail::kMarginTopId, u"one");
        press(dialog, IDOK);
        stayed = IsWindowVisible(dialog) != FALSE;
        SetDlgItemTextW(dialog, detail::kMarginTopId, u"1");
        SetDlgItemTextW(dialog, detail::kMarginBottomId, u".1");  // inside the unprintable edge
        press(dialog, IDOK);
    });
    PAGESETUPDLGW setup{};
    setup.lStructSize = sizeof setup;
    setup.hwndOwner = owner;
    // With PSD_MARGINS the fields start from rtMargin, and in this unit 500 shows as 0.50.
    setup.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES;
    setup.rtMargin = RECT{500, 500, 1250, 500};
    ASSERT_TRUE(PageSetupDlgW(&setup));
    EXPECT_EQ((std::vector<std::u16string>{u"0.50", u"0.50", u"1.25", u"0.50"}), shown);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(1u, boxes.size());
    // A sixth of an inch is as near the edge as the printer reaches.
    EXPECT_EQ(250, setup.rtMargin.left);
    EXPECT_EQ(1000, setup.rtMargin.top);
    EXPECT_EQ(1250, setup.rtMargin.right);
    // The .1 typed above would be 100, which is less than the printer's least margin, so it is
    // raised to it: 1000 / 6 is 166.7, rounded to 167.
    EXPECT_EQ(167, setup.rtMargin.bottom);
    EXPECT_EQ(167, setup.rtMinMargin.left);
    // A4 in thousandths of an inch: 210 mm / 25.4 is 8.268 inches, and 297 mm gives 11.693.
    EXPECT_EQ(8268, setup.ptPaperSize.x);
    EXPECT_EQ(11693, setup.ptPaperSize.y);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// The margin fields show inside their group box, and margins typed into
// them (the first field has the focus with its text selected; Tab moves on)
// are the ones the call returns.
TEST_F(PrintDialogTest, PageSetupShowsItsMarginFieldsAndTakesTypedMargins)
{
    int darkInLeftField = 0;
    whileShown([&](HWND dialog) {
        // Taken before the typing, so the field still shows its initial text.
        const PixelImage image = w32test::windowImage(dialog);
        RECT field{}, frame{};
        GetWindowRect(GetDlgItem(dialog, detail::kMarginLeftId), &field);
        GetWindowRect(dialog, &frame);
        for (LONG y = field.top; y < field.bottom; ++y)
            for (LONG x = field.left; x < field.right; ++x)
                darkInLeftField +=
                    (image.pixels[static_cast<std::size_t>(y - frame.top) * image.width + (x - frame.left)] & 0xFF) <
                    0x80;
        const auto typeText = [](const char16_t* text) {
            for (; *text; ++text) {
                // The key codes of the digits equal their characters, so those pass unchanged. The
                // period needs its own code, because its character value 0x2E is the code of the
                // Delete key.
                const int key = *text == u'.' ? 0xBE /* VK_OEM_PERIOD */ : *text;
                const char16_t typed[2] = {*text, 0};
                w32test::pressKey(key, typed);
                w32test::releaseKey(key);
            }
        };
        const auto tab = [] {
            w32test::pressKey(VK_TAB);
            w32test::releaseKey(VK_TAB);
        };
        typeText(u"0.75");
        tab();
        typeText(u"1");
        tab();
        typeText(u"1.5");
        tab();
        typeText(u"2");
        // The keys typed so far are queued, and the dialog works through them in this order after
        // the handler returns.
        w32test::pressKey(VK_RETURN);
        w32test::releaseKey(VK_RETURN);
        // Should the dialog refuse what was typed, this ends it.
        w32test::pressKey(VK_ESCAPE);
        w32test::releaseKey(VK_ESCAPE);
    });
    PAGESETUPDLGW setup{};
    setup.lStructSize = sizeof setup;
    setup.hwndOwner = owner;
    setup.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES;
    setup.rtMargin = RECT{500, 500, 1250, 500};
    // Were it the Esc that ended the dialog, this would be FALSE, so passing means that Enter was
    // accepted.
    ASSERT_TRUE(PageSetupDlgW(&setup));
    EXPECT_GT(darkInLeftField, 10) << "the text of the left margin's field";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(750, setup.rtMargin.left);
    EXPECT_EQ(1000, setup.rtMargin.top);
    EXPECT_EQ(1500, setup.rtMargin.right);
    EXPECT_EQ(2000, setup.rtMargin.bottom);
}

TEST_F(PrintDialogTest, PageSetupInMillimetresStartsAtAnInchAndCancelKeepsTheRecord)
{
    std::u16string left;
    whileShown([&](HWND dialog) {
        left = text(dialog, detail::kMarginLeftId);
        press(dialog, IDCANCEL);
    });
    PAGESETUPDLGW setup{};
    setup.lStructSize = sizeof setup;
    setup.hwndOwner = owner;
    // PSD_MARGINS is left out, so the values in rtMargin are not used as a start and the field
    // shows one inch, 25.40 mm.
    setup.Flags = PSD_INHUNDREDTHSOFMILLIMETERS;
    // Marker values, to see afterwards that Cancel wrote nothing over them.
    setup.rtMargin = RECT{1, 2, 3, 4};
    EXPECT_FALSE(PageSetupDlgW(&setup));
    EXPECT_EQ(u"25.40", left);
    EXPECT_EQ(4, setup.rtMargin.bottom);
}

// Without a print server the one printer is "Print to File (PDF)": OK asks
// for the file, and the context writes its pages there, a page a copy.
TEST_F(PrintDialogTest, PrintToFileTakesTheCopiesAsksTheFileAndWritesThere)
{
    ::setenv("CUPS_SERVER", (temporaryFolder() + "/no-print-server.sock").c_str(), 1);
    std::string folder = temporaryFolder() + "/print-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(&folder[0]));
    const std::string file = folder + "/printed.pdf";
    std::vector<detail::FileDialogQuestion> asked;
    detail::setFileDialogAnswerer([&](const detail::FileDialogQuestion& q) {
        asked.push_back(q);
        return detail::FileDialogAnswer{true, std::u16string(file.begin(), file.end())};
    });
    std::u16string copies, printer;
    whileShown([&](HWND dialog) {
        copies = text(dialog, detail::kCopiesId);
        printer = text(dialog, detail::kPrinterListId);
        // Zero copies brings the one message counted below, and the dialog stays open for the
        // second try.
        SetDlgItemTextW(dialog, detail::kCopiesId, u"0");
        press(dialog, IDOK);  // refused
        SetDlgItemTextW(dialog, detail::kCopiesId, u"3");
        press(dialog, IDOK);
    });
    PRINTDLGW print{};
    print.lStructSize = sizeof print;
    print.hwndOwner = owner;
    // PD_RETURNDC asks for a device context in hDC, which the caller has to delete.
    print.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    print.nCopies = 2;
    ASSERT_TRUE(PrintDlgW(&print));
    detail::setFileDialogAnswerer(nullptr);
    EXPECT_EQ(u"2", copies);
    // With the print server out of reach this is the selected printer, and hDevNames must name it
    // as well.
    EXPECT_EQ(kPrintToFileName, printer);
    EXPECT_EQ(3, print.nCopies);
    EXPECT_EQ(1u, boxes.size());
    ASSERT_EQ(1u, asked.size());
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(kPrintToFileName, detail::devNamesDevice(print.hDevNames));
    ASSERT_NE(nullptr, print.hDC);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = u"Test";
    ASSERT_GT(StartDocW(print.hDC, &document), 0);
    ASSERT_GT(StartPage(print.hDC), 0);
    ASSERT_GT(EndPage(print.hDC), 0);
    ASSERT_GT(EndDoc(print.hDC), 0);
    EXPECT_TRUE(DeleteDC(print.hDC));
    // One page is printed and three copies were asked for, so the file has three pages. The
    // newline in the search keeps a number such as 30 from matching. pdfinfo must be installed, or
    // there is no output to search.
    EXPECT_NE(std::string::npos, commandOutput("pdfinfo '" + file + "'").find("Pages:           3\n"));

    // Cancel, in the dialog or in the file's question, prints nothing.
    whileShown([](HWND dialog) { press(dialog, IDCANCEL); });
    // The old context is already deleted. Clearing the handle lets the next check show that a
    // cancelled call supplies no new one.
    print.hDC = nullptr;
    EXPECT_FALSE(PrintDlgW(&print));
    EXPECT_EQ(nullptr, print.hDC);
    // A default-made answer counts as Cancel, so here OK in the print dialog leads to the file's
    // question and the refusal comes from there.
    detail::setFileDialogAnswerer([](const detail::FileDialogQuestion&) { return detail::FileDialogAnswer{}; });
    whileShown([](HWND dialog) { press(dialog, IDOK); });
    EXPECT_FALSE(PrintDlgW(&print));
    EXPECT_EQ(nullptr, print.hDC);
    detail::setFileDialogAnswerer(nullptr);
    // The device names are a global memory block that belongs to the caller. It is kept through
    // the later calls, which get the same record, and freed after the last.
    GlobalFree(print.hDevNames);
    ::unlink(file.c_str());
    ::rmdir(folder.c_str());
}
