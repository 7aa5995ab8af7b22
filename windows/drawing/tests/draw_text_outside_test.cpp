// The drawing image's text beside outside renderers of the same font file:
// HarfBuzz's own shaper for the advances, PIL for the ink.
#include "platform/os/launcher.h"
#include "windows/drawing/draw_image.h"
#include "windows/drawing/text_fonts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <regex>
#include <sstream>

namespace {

// Measures and draws text with the drawing image, then has hb-shape or PIL do the same in a child
// process and compares the two. Both sides use the font file that textFont picked, so a difference
// comes from shaping or drawing and not from the choice of font. Font units are turned into pixels
// through pointsToPixels and unitsPerEm, and results must agree within one pixel. A test is
// skipped when its outside program is not there.
const kyString::IString kArial(u"Arial");
// The PIL test cuts the pixel size to an int, so another value must come out whole too: 25 points
// are 33.33 pixels, and PIL would draw at 33.
constexpr float kPoints = 24;  // 32 pixels at 96 dpi: PIL takes whole pixel sizes

// Looks in three fixed folders and does not read PATH.
bool onPath(const std::string& program)
{
    for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
        if (::access((std::string(folder) + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

TEST(DrawTextOutside, AdvancesAgreeWithHbShape)
{
    if (!onPath("hb-shape"))
        GTEST_SKIP() << "hb-shape is not installed";
    const TextFont* font = textFont(u"Arial", 0);
    ASSERT_NE(font, nullptr);
    ilImageRef holder(ZnDrawImage::create(10, 10));
    auto* image = static_cast<ZnDrawImage*>(holder.get());
    // Kerning (AV, To) and ligatures (ffi, fj) can change the total, so adding up plain glyph
    // widths may not be enough.
    for (const char16_t* text : {u"Hello", u"AVA To WAVE", u"office fjord", u"1234567890"}) {
        const kyString::IString string(text);
        std::string output;
        ASSERT_TRUE(w32::launcher::runProgram({"hb-shape", "--no-glyph-names", font->file, string.asUTF8()}, &output))
            << output;
        // "[gid=cluster+advance|...]" in font units.
        double units = 0;
        // Glyphs are printed as numbers, so a plus sign before digits marks an advance.
        // "[43=0+1540|72=1+1260]" adds up to 2800 units, which at 2048 units per em and 32 pixels
        // is 43.75 pixels.
        const std::regex advance("\\+(-?[0-9]+)");
        for (auto it = std::sregex_iterator(output.begin(), output.end(), advance); it != std::sregex_iterator(); ++it)
            units += std::stod((*it)[1]);
        const double pixels = units * pointsToPixels(kPoints) / font->unitsPerEm;
        EXPECT_NEAR(image->measureText(string, kPoints, kArial).width, pixels, 1.0) << string.asUTF8() << "\n"
                                                                                    << output;
    }
}

TEST(DrawTextOutside, InkBoxesAgreeWithPil)
{
    if (::access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "python3 is not installed";
    const TextFont* font = textFont(u"Arial", 0);
    ASSERT_NE(font, nullptr);
    const double pixelSize = pointsToPixels(kPoints);
    const double ascent = font->ascender * pixelSize / font->unitsPerEm;
    for (const char16_t* text : {u"Hello", u"Mj|(", u"gyp Q"}) {
        const kyString::IString string(text);
        std::string output;
        // PIL's ink: the drawn pixels' box around a baseline origin at (20, 60).
        const std::string script =
            "import sys\nfrom PIL import Image, ImageDraw, ImageFont\n"
            "f = ImageFont.truetype(sys.argv[1], int(sys.argv[2]))\n"
            "im = Image.new('L', (300, 100))\n"
            "ImageDraw.Draw(im).text((20, 60), sys.argv[3], font=f, fill=255, anchor='ls')\n"
            "l, t, r, b = im.getbbox()\n"
            "print(l - 20, t - 60, r - 20, b - 60)\n";
        // GTEST_SKIP returns from the test, so the first failed run also ends the loop over the
        // texts.
        if (!w32::launcher::runProgram(
                {"/usr/bin/python3", "-c", script, font->file, std::to_string(int(pixelSize)), string.asUTF8()},
                &output))
            GTEST_SKIP() << "python3-pil is missing: " << output;
        std::istringstream numbers(output);
        int pilLeft = 0, pilTop = 0, pilRight = 0, pilBottom = 0;
        numbers >> pilLeft >> pilTop >> pilRight >> pilBottom;

        ilImageRef holder(ZnDrawImage::create(300, 100));
        auto* image = static_cast<ZnDrawImage*>(holder.get());
        DrawBox box;
        // This call is for the box height alone. Ink left by it would lie low in the same image
        // and upset the bounds read below.
        image->drawText(string, 20, 0, kPoints, nullptr, kAlignNear, &kArial, &box);
        // The baseline on a whole row (40), as PIL places it.
        const double baseline = 40;
        // The baseline lies the ascent below the top of the box. With height 37 and ascent 30, y
        // is 40 - 37 + 30 = 33, and the baseline is 33 + 37 - 30 = 40.
        image->drawText(string, 20, float(baseline - box.height + ascent), kPoints, nullptr, kAlignNear, &kArial,
                        nullptr);
        int left = INT_MAX, right = -1, bottom = INT_MAX, top = -1;
        const uint32_t* pixels = image->pixels();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x)
                if (pixels[y * 300 + x] >> 24) {
                    // Right and top are one past the last inked pixel, as in PIL's getbbox.
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    bottom = std::min(bottom, y);
                    top = std::max(top, y + 1);
                }
        // Rows above the baseline count negative, as PIL has them.
        EXPECT_NEAR(left - 20, pilLeft, 1) << string.asUTF8();
        EXPECT_NEAR(right - 20, pilRight, 1) << string.asUTF8();
        // Our rows count up and PIL's count down, hence the subtraction from the baseline: a top
        // of 63 gives -23, and a descender down to row 33 gives 7.
        EXPECT_NEAR(baseline - top, pilTop, 1) << string.asUTF8();
        EXPECT_NEAR(baseline - bottom, pilBottom, 1) << string.asUTF8();
    }
}

}  // namespace
