// The image dialogs of the running program on a private Xvfb, driven with
// xdotool from the Image menu: Canvas Size at 50 percent of the width with
// the top-left anchor keeps the left half of the saved picture (PIL);
// Image Size with "Keep proportions" writes the scaled TIFF and its
// resolution (tifffile); Brightness/Contrast brightens the stroke on the
// screen and one Ctrl+Z takes it back. Skipped without Xvfb and xdotool.
#include "app/program/tests/program_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramImageDialogsX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<bool name=\"New Canvas Size From Window\" value=\"false\" default=\"true\"/>\n"
                         "<float name=\"New Canvas Width\" value=\"" +
                             std::to_string(canvasWidth()) +
                             "\" default=\"1024\"/>\n"
                             "<float name=\"New Canvas Height\" value=\"" +
                             std::to_string(canvasHeight()) + "\" default=\"1024\"/>\n");
    }
    virtual int canvasWidth() const { return 1024; }
    virtual int canvasHeight() const { return 1024; }

    // Keys, one xdotool call each, so every window they open is there for
    // the next.
    void keys(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            ASSERT_EQ(xdotool({"key", name}), 0);
    }
    void waitForWindow(const char* title)
    {
        ASSERT_TRUE(eventually([&] { return findViewableWindow(m_display, title) != 0; })) << title << "\n" << output();
    }
    void waitUntilGone(const char* title)
    {
        ASSERT_TRUE(eventually([&] { return findViewableWindow(m_display, title) == 0; })) << title << "\n" << output();
    }
    // Save As through the file dialog; a question about the format is
    // answered with its default.
    void saveAs(const std::string& path)
    {
        keys({"ctrl+shift+s"});
        waitForWindow("Save As");
        typeOver(path);
        keys({"Return"});
        const std::string name = path.substr(path.rfind('/') + 1);
        ASSERT_TRUE(eventually([&] {
            if (findViewableWindow(m_display, (std::string(kMainFrameTitle) + name + " @").c_str(), true))
                return true;
            if (saveQuestion())
                xdotool({"key", "Return"});
            return false;
        })) << output();
    }
    // The number fields a dialog shows, top to bottom: white runs of 25 to
    // 70 pixels that do not start at the window's edge, each field once (by
    // its top row).
    static std::vector<std::pair<int, int>> numberFields(const ScreenPart& shown)
    {
        std::vector<std::pair<int, int>> fields;
        for (int row = 0; row < shown.height; ++row) {
            int start = -1;
            for (int column = 0; column < shown.width; ++column) {
                const bool white = (shown.at(shown.x + column, shown.y + row) & 0xFFFFFFu) == 0xFFFFFFu;
                if (white && start < 0)
                    start = column;
                if (!white && start >= 0) {
                    const int length = column - start;
                    const int x = shown.x + start + length / 2, y = shown.y + row + 4;
                    const bool known = std::any_of(fields.begin(), fields.end(), [&](const std::pair<int, int>& f) {
                        return std::abs(f.first - x) < 35 && y - f.second < 16;
                    });
                    if (start > 0 && length >= 25 && length <= 70 && !known)
                        fields.emplace_back(x, y);
                    start = -1;
                }
            }
        }
        return fields;
    }
    std::string python(const std::string& script, const std::vector<std::string>& arguments)
    {
        std::string command = "/usr/bin/python3 -c \"" + script + "\"";
        for (const std::string& argument : arguments)
            command += " '" + argument + "'";
        return commandOutput(command + " 2>&1");
    }
};

TEST_F(ProgramImageDialogsX11, HalfTheWidthFromTheTopLeftKeepsTheLeftHalf)
{
    // A stroke on each half of the canvas.
    const int centre = m_left + m_width / 2, y = middleY();
    drag(centre - 200, centre - 60, y, 10);
    drag(centre + 60, centre + 200, y + 40, 10);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), centre + 130, y + 40) < kDark; })) << output();
    const std::string before = m_env.root() + "/before.png", after = m_env.root() + "/after.png";
    saveAs(before);

    keys({"alt+i", "s"});
    waitForWindow("Canvas Size");
    // Width field, its unit list set to percent (the field takes the focus
    // back), 50; then the top-left anchor and OK.
    keys({"Tab", "Home"});
    typeOver("50");
    keys({"Tab", "Tab", "Tab", "Tab", "space", "Tab", "Return"});
    waitUntilGone("Canvas Size");
    saveAs(after);

    const std::string compare =
        "import sys\n"
        "from PIL import Image, ImageChops\n"
        "a = Image.open(sys.argv[1]).convert('RGBA')\n"
        "b = Image.open(sys.argv[2]).convert('RGBA')\n"
        "left = a.crop((0, 0, b.size[0], a.size[1]))\n"
        "dark = sum(1 for p in b.getdata() if p[0] < 128)\n"
        "print(b.size[0], b.size[1], ImageChops.difference(left, b).getbbox(), dark > 0)\n";
    EXPECT_EQ(python(compare, {before, after}), "512 1024 None True\n") << output();
}

class ProgramImageSizeX11 : public ProgramImageDialogsX11 {
protected:
    int canvasWidth() const override { return 2000; }
    int canvasHeight() const override { return 1000; }
};

TEST_F(ProgramImageSizeX11, KeepingProportionsTheTiffIsScaledWithItsResolution)
{
    keys({"alt+i", "i"});
    waitForWindow("Image Size");
    typeOver("1000");
    keys({"Tab", "Return"});
    waitUntilGone("Image Size");
    const std::string path = m_env.root() + "/scaled.tif";
    saveAs(path);
    const std::string read =
        "import sys, tifffile\n"
        "with tifffile.TiffFile(sys.argv[1]) as f:\n"
        "    p = f.pages[0]\n"
        "    x = p.tags['XResolution'].value\n"
        "    print(p.imagewidth, p.imagelength, round(x[0] / x[1], 3), "
        "p.tags['ResolutionUnit'].value)\n";
    EXPECT_EQ(python(read, {path}), "1000 500 100.0 2\n") << output();
}

TEST_F(ProgramImageDialogsX11, BrightnessBrightensTheStrokeAndOneUndoTakesItBack)
{
    const int centre = m_left + m_width / 2, y = middleY();
    drag(centre - 150, centre + 150, y, 10);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), centre, y) < kDark; })) << output();
    parkPointer();
    const int before = darkestNear(settledWindow(), centre, y);

    // Image > Adjust > Brightness/Contrast; 50 typed into the brightness
    // field (the topmost number field on the dialog), then OK.
    keys({"alt+i", "a", "Return"});
    waitForWindow("Brightness/Contrast");
    const Window dialog = findViewableWindow(m_display, "Brightness/Contrast");
    // Brightness above contrast: both must be drawn before the upper one is
    // known to be the brightness (a loaded program paints a control at a
    // time), and the dialog must hold still (it is centred on its owner once
    // shown, so a field found before that lies where another is now).
    int fieldX = -1, fieldY = -1;
    std::vector<std::pair<int, int>> previous;
    ASSERT_TRUE(eventually([&] {
        const auto fields = numberFields(windowImage(dialog));
        const bool still = fields.size() >= 2 && fields == previous;
        previous = fields;
        if (!still)
            return false;
        fieldX = fields.front().first;
        fieldY = fields.front().second;
        return true;
    }));
    ASSERT_EQ(xdotool({"mousemove", std::to_string(fieldX), std::to_string(fieldY), "click", "1"}), 0);
    ASSERT_EQ(xdotool({"key", "End", "shift+Home"}), 0);
    ASSERT_EQ(xdotool({"type", "50"}), 0);
    keys({"Tab"});
    keys({"Return"});
    waitUntilGone("Brightness/Contrast");
    int brightened = 0;
    EXPECT_TRUE(eventually([&] { return (brightened = darkestNear(window(), centre, y)) > before + 6; }))
        << before << " -> " << brightened << "\n"
        << output();

    keys({"ctrl+z"});
    int undone = 0;
    EXPECT_TRUE(eventually([&] { return std::abs((undone = darkestNear(window(), centre, y)) - before) <= 2; }))
        << before << " -> " << brightened << " -> " << undone;
}

}  // namespace
