#pragma once
// The running program for the tests of printing and mail: strokes painted
// across the canvas, the file dialog answered with a typed path, the canvas
// saved as the picture the printed page or the attachment is compared with.
// Include after the program's own headers, as running_program_x11.h says.
#include "app/program/tests/painting_program_x11.h"

#include <sys/stat.h>

#include <string>

namespace x11_session {

class ShellServicesProgramX11 : public PaintingProgramX11 {
protected:
    static bool isFile(const std::string& path)
    {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    }
    // The PDF once a reader takes it whole.
    static bool readablePdf(const std::string& path) { return isFile(path) && runCommand({"pdfinfo", path}) == 0; }
    // A stroke along the screen row, waited for on the screen.
    void paintStroke(int row)
    {
        drag(m_left + 200, m_left + 700, row, 10);
        ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 450, row) < kDark; })) << output();
    }
    // Two strokes, and the canvas saved with Save As as a PNG.
    std::string paintTwoStrokesAndSave()
    {
        const std::string canvas = m_env.root() + "/canvas.png";
        paintStroke(middleY());
        paintStroke(middleY() + 80);
        if (HasFatalFailure())
            return canvas;
        EXPECT_EQ(xdotool({"key", "ctrl+shift+s"}), 0);
        answerFileDialog("Save As", canvas);
        EXPECT_TRUE(eventually([&] { return isFile(canvas); })) << output();
        return canvas;
    }
};

}  // namespace x11_session
