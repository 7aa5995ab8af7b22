// Printing the picture on a private Xvfb driven with xdotool as a person
// would: Page Setup's margins, then File > Print to "Print to File (PDF)",
// whose page holds the canvas (saved beside it as a PNG) fitted inside those
// margins and centred; Cancel in either question prints nothing and says
// nothing. No print server runs, so the file writer is the one printer.
// Skipped without Xvfb and xdotool.
#include "app/program/tests/program_process.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/shell_services_program_x11.h"

using namespace x11_session;

namespace {

class ProgramPrintingX11 : public ShellServicesProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        ::setenv("CUPS_SERVER", (env.root() + "/no-print-server.sock").c_str(), 1);
    }
    // Page Setup with the margins typed into its four fields, in inches.
    void setMargins(const std::vector<std::string>& inches)
    {
        ASSERT_EQ(xdotool({"key", "alt+f"}), 0);
        ASSERT_GE(shownPopup(m_display).x, 0) << output();
        ASSERT_EQ(xdotool({"key", "u"}), 0);
        ASSERT_TRUE(eventually([&] { return shown("Page Setup"); })) << output();
        for (std::size_t i = 0; i < inches.size(); ++i) {
            if (i > 0) {
                ASSERT_EQ(xdotool({"key", "Tab"}), 0);
            }
            ASSERT_EQ(xdotool({"type", inches[i]}), 0);
        }
        ASSERT_EQ(xdotool({"key", "Return"}), 0);
        ASSERT_TRUE(eventually([&] { return !shown("Page Setup"); })) << output();
    }
};

TEST_F(ProgramPrintingX11, PrintToFileHoldsTheCanvasFittedInsideThePageSetupMargins)
{
    if (!onPath("pdftoppm") || !onPath("pdfinfo"))
        GTEST_SKIP() << "pdftoppm and pdfinfo (poppler-utils) are needed";
    const std::string canvas = paintTwoStrokesAndSave(), page = m_env.root() + "/page.pdf";
    ASSERT_FALSE(HasFatalFailure());

    // A wider left margin than the others shows the margins are the ones set.
    setMargins({"1", "0.5", "0.5", "0.5"});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(xdotool({"key", "ctrl+p"}), 0);
    ASSERT_TRUE(eventually([&] { return shown("Print"); })) << output();
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    answerFileDialog("Print to File", page);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(eventually([&] { return readablePdf(page); })) << output();
    EXPECT_EQ(saveQuestion(), 0u) << "a message box after printing";
    const std::string check =
        commandOutput("/usr/bin/python3 " QM_PRINT_PAGE_CHECK " '" + page + "' '" + canvas + "' 1000 500 500 500 2>&1");
    EXPECT_EQ(check, "ok\n");
}

TEST_F(ProgramPrintingX11, CancelInThePrintDialogOrTheFileQuestionPrintsNothing)
{
    paintStroke(middleY());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(xdotool({"key", "ctrl+p"}), 0);
    ASSERT_TRUE(eventually([&] { return shown("Print"); })) << output();
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    ASSERT_TRUE(eventually([&] { return !shown("Print"); })) << output();

    ASSERT_EQ(xdotool({"key", "ctrl+p"}), 0);
    ASSERT_TRUE(eventually([&] { return shown("Print"); })) << output();
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    ASSERT_TRUE(eventually([&] { return shown("Print to File"); })) << output();
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    ASSERT_TRUE(eventually([&] { return !shown("Print to File") && !shown("Print"); })) << output();
    // The canvas takes strokes again at once: no box is in the way.
    paintStroke(middleY() + 80);
    EXPECT_EQ(saveQuestion(), 0u);
}

}  // namespace
