// Printing the picture on a private Xvfb driven with xdotool as a person
// would: Page Setup's margins, then File > Print to "Print to File (PDF)",
// whose page holds the canvas (saved beside it as a PNG) fitted inside those
// margins and centred; Cancel in either question prints nothing and says
// nothing. No print server runs, so the file writer is the one printer.
// Skipped without Xvfb and xdotool.
#include "app/program/tests/program_process.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramPrintingX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        ::setenv("CUPS_SERVER", (env.root() + "/no-print-server.sock").c_str(), 1);
    }
    bool shown(const char* title) const { return findViewableWindow(m_display, title) != 0; }
    // Types a full path into the file dialog's name field and confirms it.
    void answerFileDialog(const char* title, const std::string& path)
    {
        ASSERT_TRUE(eventually([&] { return shown(title); })) << output();
        ASSERT_EQ(xdotool({"key", "Home", "shift+End"}), 0);
        ASSERT_EQ(xdotool({"type", path}), 0);
        ASSERT_EQ(xdotool({"key", "Return"}), 0);
        ASSERT_TRUE(eventually([&] { return !shown(title); })) << output();
    }
    void paintStroke(int row)
    {
        drag(m_left + 200, m_left + 700, row, 10);
        ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 450, row) < kDark; })) << output();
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
    static bool isFile(const std::string& path)
    {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    }
    // The PDF once a reader takes it whole.
    static bool readablePdf(const std::string& path) { return isFile(path) && runCommand({"pdfinfo", path}) == 0; }
};

TEST_F(ProgramPrintingX11, PrintToFileHoldsTheCanvasFittedInsideThePageSetupMargins)
{
    if (!onPath("pdftoppm") || !onPath("pdfinfo"))
        GTEST_SKIP() << "pdftoppm and pdfinfo (poppler-utils) are needed";
    paintStroke(middleY());
    paintStroke(middleY() + 80);
    ASSERT_FALSE(HasFatalFailure());
    const std::string canvas = m_env.root() + "/canvas.png", page = m_env.root() + "/page.pdf";
    ASSERT_EQ(xdotool({"key", "ctrl+shift+s"}), 0);
    answerFileDialog("Save As", canvas);
    ASSERT_TRUE(eventually([&] { return isFile(canvas); })) << output();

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
