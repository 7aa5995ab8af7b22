// Opens the program refuses, on a private Xvfb driven with xdotool as a
// person would: after the message the painting is the one on the screen
// before, under its own title, and it goes on as a document: Ctrl+Z undoes
// its last stroke, Save As asks for a file and File > Exit asks to save.
// Skipped without Xvfb and xdotool.
#include "app/program/tests/program_process.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramRefusedOpenX11 : public PaintingProgramX11 {
protected:
    // A stroke along the screen row, waited for on the screen.
    void paintStroke(int row)
    {
        drag(m_left + 200, m_left + 500, row, 10);
        ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 350, row) < kDark; })) << output();
    }
    // The PSD at `from` cut short halfway through its layer section (past
    // it, only the flat copy that readers may skip is lost).
    static void writeCutInLayers(const std::string& from, const std::string& to)
    {
        std::ifstream whole(from, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        // The header, then three sections that each begin with their
        // big-endian length: colour mode data, resources, layers.
        auto length = [&](std::size_t at) {
            std::size_t value = 0;
            for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
                value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
            return value;
        };
        std::size_t at = 26;
        at += 4 + length(at);
        at += 4 + length(at);
        const std::size_t layers = length(at);
        ASSERT_GT(layers, 100u);
        ASSERT_LT(at + 4 + layers, bytes.size());
        std::ofstream(to, std::ios::binary) << bytes.substr(0, at + 4 + layers / 2);
    }
    // A stroke saved as rep1.psd, that file cut short as truncated.psd, a
    // second stroke (y2) unsaved; the window as it then shows is `before`.
    void paintSavedAndChanged()
    {
        paintStroke(y());
        ASSERT_EQ(xdotool({"key", "ctrl+shift+s"}), 0);
        answerFileDialog("Save As", m_env.root() + "/rep1.psd");
        ASSERT_TRUE(eventually([&] { return titled("rep1.psd"); })) << output();
        writeCutInLayers(m_env.root() + "/rep1.psd", truncated());
        paintStroke(y2());
        parkPointer();
        before = settledWindow();
    }
    std::string truncated() const { return m_env.root() + "/truncated.psd"; }
    // The refusal's message (a box with the save question's title, but
    // another window), answered with OK; then the painting is the one shown
    // before, under its title, and Ctrl+Z takes the second stroke back.
    void expectRefusedAndKept(Window question)
    {
        ASSERT_TRUE(eventually([&] {
            const Window box = saveQuestion();
            return box != 0 && box != question;
        })) << output();
        ASSERT_EQ(xdotool({"key", "Return"}), 0);
        ASSERT_TRUE(eventually([&] { return saveQuestion() == 0; })) << output();
        parkPointer();
        EXPECT_TRUE(eventually([&] { return window() == before; })) << output();
        EXPECT_TRUE(titled("rep1.psd"));
        ASSERT_EQ(xdotool({"key", "ctrl+z"}), 0);
        EXPECT_TRUE(eventually([&] {
            const ScreenPart now = window();
            return darkestNear(now, m_left + 350, y2()) > 250 && darkestNear(now, m_left + 350, y()) < kDark;
        })) << output();
    }

    // The rows of the two strokes.
    int y() const { return middleY(); }
    int y2() const { return middleY() + 80; }
    // The save question once it shows, or 0.
    Window awaitSaveQuestion()
    {
        Window question = 0;
        EXPECT_TRUE(eventually([&] { return (question = saveQuestion()) != 0; })) << output();
        return question;
    }

    // The file named to a second start of the program, which hands it over
    // and ends; No to the save question, then the refusal.
    void handOverAndDiscard(const std::string& path)
    {
        const program_process::Child second = program_process::start(m_env, {path}, true);
        ASSERT_GT(second.pid, 0);
        EXPECT_EQ(program_process::exitCodeWithin(second), 0) << "the second start hands the file over and ends";
        const Window question = awaitSaveQuestion();
        ASSERT_NE(question, 0u);
        ASSERT_EQ(xdotool({"key", "n"}), 0);
        expectRefusedAndKept(question);
    }

    ScreenPart before;
};

TEST_F(ProgramRefusedOpenX11, ATruncatedPsdLeavesThePaintingItsUndoSaveAsAndTheQuitQuestion)
{
    paintSavedAndChanged();
    ASSERT_FALSE(HasFatalFailure());

    // Ctrl+O, Yes to the save question, the truncated file.
    ASSERT_EQ(xdotool({"key", "ctrl+o"}), 0);
    const Window question = awaitSaveQuestion();
    ASSERT_NE(question, 0u);
    ASSERT_EQ(xdotool({"key", "y"}), 0);
    answerFileDialog("Open", truncated());
    expectRefusedAndKept(question);
    ASSERT_FALSE(HasFatalFailure());

    // Save As asks for a file; Escape leaves it.
    ASSERT_EQ(xdotool({"key", "ctrl+shift+s"}), 0);
    ASSERT_TRUE(eventually([&] { return shown("Save As"); })) << output();
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    ASSERT_TRUE(eventually([&] { return !shown("Save As"); })) << output();

    // File > Exit asks to save the undone stroke; No ends the program.
    ASSERT_EQ(xdotool({"key", "alt+f"}), 0);
    ASSERT_GE(shownPopup(m_display).x, 0) << output();
    ASSERT_EQ(xdotool({"key", "x"}), 0);
    ASSERT_TRUE(eventually([&] { return saveQuestion() != 0 || ended(); })) << output();
    ASSERT_FALSE(ended()) << "Exit quit without asking:\n" << output();
    ASSERT_EQ(xdotool({"key", "n"}), 0);
    ASSERT_TRUE(eventually([&] { return ended(); })) << output();
    EXPECT_EQ(m_status, 0) << output();
}

TEST_F(ProgramRefusedOpenX11, ATruncatedPsdHandedToASecondStartLeavesThePainting)
{
    paintSavedAndChanged();
    ASSERT_FALSE(HasFatalFailure());
    handOverAndDiscard(truncated());
}

// A PNG whose header reads but whose pixels stop halfway: only reading it
// whole finds the fault.
TEST_F(ProgramRefusedOpenX11, APngCutInItsPixelsHandedToASecondStartLeavesThePainting)
{
    const std::string png = m_env.root() + "/noise.png", cut = m_env.root() + "/cut.png";
    ASSERT_EQ(runCommand({"/usr/bin/python3", "-c",
                          "import sys; from PIL import Image; "
                          "Image.effect_noise((300, 200), 80).convert('RGB').save(sys.argv[1])",
                          png}),
              0);
    std::ifstream whole(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    paintSavedAndChanged();
    ASSERT_FALSE(HasFatalFailure());
    handOverAndDiscard(cut);
}

}  // namespace
