// The reason for a refused open reaches the user: a Photoshop document in
// Lab colour, handed to a second start of the program (the command line)
// and chosen with File > Open, ends in a box that names Lab colour, and the
// painting shown before is still on the canvas. The box is read from the
// screen with tesseract, as a person reads it. Skipped without Xvfb,
// xdotool and tesseract.
#include "app/program/tests/program_process.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramRefusalReasonX11 : public PaintingProgramX11 {
protected:
    void SetUp() override
    {
        if (!onPath("tesseract"))
            GTEST_SKIP() << "tesseract is not installed";
        PaintingProgramX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 4 x 2 pixels in Lab colour, no layers, a raw merged image.
        ASSERT_EQ(runCommand({"/usr/bin/python3", "-c",
                              "import struct, sys\n"
                              "header = b'8BPS' + struct.pack('>H6xHIIHH', 1, 3, 2, 4, 8, 9)\n"
                              "open(sys.argv[1], 'wb').write(header + bytes(12) + bytes(2) + bytes([128]) * 24)",
                              lab()}),
                  0);
        // A stroke on the canvas, not saved: the open asks first.
        drag(m_left + 200, m_left + 500, middleY(), 10);
        ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 350, middleY()) < kDark; })) << output();
        parkPointer();
        before = settledWindow();
    }
    std::string lab() const { return m_env.root() + "/lab colour.psd"; }

    // No to the save question, when it shows; the question's window.
    Window declineSaving()
    {
        Window question = 0;
        EXPECT_TRUE(eventually([&] { return (question = saveQuestion()) != 0; })) << output();
        EXPECT_EQ(xdotool({"key", "n"}), 0);
        return question;
    }
    // The refusal's box (a box with the save question's title, but another
    // window) is read and answered with OK; then the painting is the one
    // shown before.
    void expectReasonShownAndPaintingKept(Window question)
    {
        Window box = 0;
        ASSERT_TRUE(eventually([&] {
            box = saveQuestion();
            return box != 0 && box != question;
        })) << output();
        const ScreenPart shownBox = settledImage(box);
        const std::string text = commandOutput("/usr/bin/python3 '" QM_BOX_TEXT "' '" + m_xvfb->name() + "' " +
                                               std::to_string(shownBox.x) + " " + std::to_string(shownBox.y) + " " +
                                               std::to_string(shownBox.width) + " " + std::to_string(shownBox.height));
        EXPECT_NE(text.find("Couldn't open the file"), std::string::npos) << text;
        EXPECT_NE(text.find("Lab colour"), std::string::npos) << text;
        ASSERT_EQ(xdotool({"key", "Return"}), 0);
        ASSERT_TRUE(eventually([&] { return saveQuestion() == 0; })) << output();
        parkPointer();
        EXPECT_TRUE(eventually([&] { return window() == before; })) << output();
    }
    // The window's image, settled.
    ScreenPart settledImage(Window shown) const
    {
        return settled([&] { return windowImage(shown); });
    }

    ScreenPart before;
};

TEST_F(ProgramRefusalReasonX11, ALabDocumentHandedToASecondStartNamesLabColourAndKeepsThePainting)
{
    const program_process::Child second = program_process::start(m_env, {lab()}, true);
    ASSERT_GT(second.pid, 0);
    EXPECT_EQ(program_process::exitCodeWithin(second), 0) << "the second start hands the file over and ends";
    const Window question = declineSaving();
    ASSERT_NE(question, 0u);
    expectReasonShownAndPaintingKept(question);
}

TEST_F(ProgramRefusalReasonX11, ALabDocumentChosenWithFileOpenNamesLabColourAndKeepsThePainting)
{
    ASSERT_EQ(xdotool({"key", "alt+f"}), 0);
    ASSERT_GE(shownPopup(m_display).x, 0) << output();
    ASSERT_EQ(xdotool({"key", "o"}), 0);
    const Window question = declineSaving();
    ASSERT_NE(question, 0u);
    answerFileDialog("Open", lab());
    ASSERT_FALSE(HasFatalFailure());
    expectReasonShownAndPaintingKept(question);
}

}  // namespace
