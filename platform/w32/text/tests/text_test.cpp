/*
 * Draws text on a small bitmap and checks the pixels, the measured sizes and the layout DrawTextW
 * chooses. The fixture gives each test fresh paper with the dialog font selected; inkBox finds
 * what a call changed and inside holds that box against the cell the measuring calls predict.
 * Expected positions come mostly from width and metrics, which read whatever font is selected at
 * that moment, so a test must measure before it selects another. The last test compares pixels
 * with a rendering made by a Python process.
 */
#include "platform/w32/testing/dib_fixture.h"
#include "platform/w32/text/tests/font_pinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace w32;

namespace {

// Pinned during static initialisation, before a test can make the process load its font list.
const bool kFontsPinned = pinTestFonts();

// Paper has alpha FF while text is expected to write alpha 0, so even white drawn by a text call
// would count as ink.
constexpr std::uint32_t kPaper = 0xFFFFFFFF;

// The smallest box holding every pixel that is not paper, or an empty one.
RECT inkBox(const TestDib& d)
{
    // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are
    // exclusive: a single pixel at (5, 3) gives (5,3)-(6,4).
    RECT box{d.width, d.height, 0, 0};
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            if (d.at(x, y) != kPaper)
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                           std::max<LONG>(box.bottom, y + 1)};
    return box;
}

// overhang: how far the last glyph's ink may pass its advance.
::testing::AssertionResult inside(const RECT& inner, const RECT& outer, int overhang = 0)
{
    // The overhang loosens the right side alone; the other three sides must hold exactly.
    if (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right + overhang &&
        inner.bottom <= outer.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << inner.left << "," << inner.top << ")-(" << inner.right << ","
                                         << inner.bottom << ") is not inside (" << outer.left << "," << outer.top
                                         << ")-(" << outer.right << "," << outer.bottom << ")";
}

// Starts from the stock font's own description, so the result differs from the fixture's font only
// in weight and underline. The caller owns the font and must select another one before deleting
// it.
HFONT dialogFont(int weight = FW_NORMAL, BYTE underline = 0)
{
    LOGFONTW f{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof f, &f);
    f.lfWeight = weight;
    f.lfUnderline = underline;
    return CreateFontIndirectW(&f);
}

// Tests that select a font of their own put a stock font or the previous one back before
// DeleteObject, which refuses a font still in use.
struct TextFixture : ::testing::Test {
    TestDib dib{120, 40};
    TextFixture()
    {
        EXPECT_TRUE(kFontsPinned);
        dib.fill(kPaper);
        SelectObject(dib.dc, GetStockObject(DEFAULT_GUI_FONT));
    }
    TEXTMETRICW metrics()
    {
        TEXTMETRICW m{};
        EXPECT_TRUE(GetTextMetricsW(dib.dc, &m));
        return m;
    }
    int width(const char16_t* text)
    {
        // The length leaves out the terminating null, as GetTextExtentPoint32W measures exactly
        // the units it is told to.
        SIZE s{};
        EXPECT_TRUE(
            GetTextExtentPoint32W(dib.dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &s));
        return s.cx;
    }
    // Lines DrawTextW lays out in a rectangle of the given width.
    int lines(const char16_t* text, int rectWidth, UINT format)
    {
        // The rectangle needs no height, since DT_CALCRECT measures without drawing. DrawTextW
        // returns the height of the whole text, so with a line height of 13 a result of 39 means
        // three lines.
        RECT r{0, 0, rectWidth, 0};
        return DrawTextW(dib.dc, text, -1, &r, format | DT_CALCRECT) / metrics().tmHeight;
    }
};

}  // namespace

TEST_F(TextFixture, MetricsOfTheDialogFontAndOfACellHeight)
{
    const TEXTMETRICW m = metrics();
    EXPECT_EQ(m.tmHeight, m.tmAscent + m.tmDescent);
    EXPECT_GT(m.tmAscent, m.tmDescent);
    // The leading is what the cell has beyond the em, so a 13-pixel cell would report 2.
    EXPECT_EQ(m.tmInternalLeading, m.tmHeight - 11);  // an 11-pixel em
    EXPECT_EQ(m.tmWeight, FW_NORMAL);
    EXPECT_GT(m.tmAveCharWidth, 0);
    EXPECT_GE(m.tmMaxCharWidth, m.tmAveCharWidth);

    // A positive height asks for the whole cell.
    const HFONT cell = CreateFontW(20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
    SelectObject(dib.dc, cell);
    const TEXTMETRICW big = metrics();
    EXPECT_NEAR(big.tmHeight, 20, 1);
    // describeMetrics takes the weight from the font's description, so this shows the weight that
    // was asked for.
    EXPECT_EQ(big.tmWeight, FW_BOLD);
    // The cell font has to leave the context first, or DeleteObject would refuse it.
    SelectObject(dib.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(cell);
}

TEST_F(TextFixture, ExtentsAddUpAndBoldIsWider)
{
    SIZE empty{};
    // Zero units is a valid request: the width is 0 but the height is still a full line.
    ASSERT_TRUE(GetTextExtentPoint32W(dib.dc, u"", 0, &empty));
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, metrics().tmHeight);
    // Advances are whole pixels, so four equal letters add up without a rounding difference.
    EXPECT_EQ(width(u"iiii"), 4 * width(u"i"));
    EXPECT_GT(width(u"WWW"), width(u"iii"));
    // Taken before the bold font is selected, because width always measures with the current font.
    const int normal = width(u"Brush size");
    const HFONT bold = dialogFont(FW_BOLD);
    SelectObject(dib.dc, bold);
    EXPECT_GT(width(u"Brush size"), normal);
    SelectObject(dib.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(bold);
}

TEST_F(TextFixture, TextOutDrawsInsideItsCellWithZeroAlpha)
{
    SetTextColor(dib.dc, RGB(0, 0, 0));
    SetBkMode(dib.dc, TRANSPARENT);
    ASSERT_TRUE(TextOutW(dib.dc, 10, 5, u"Layer 1", 7));
    const RECT cell{10, 5, 10 + width(u"Layer 1"), 5 + metrics().tmHeight};
    const RECT ink = inkBox(dib);
    EXPECT_TRUE(inside(ink, cell));
    // Allows up to two pixels of blank space before the stem of the first letter.
    EXPECT_LE(ink.left, cell.left + 2);
    bool solid = false;
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x)
            if (dib.at(x, y) != kPaper) {
                ASSERT_EQ(dib.at(x, y) >> 24, 0u) << x << "," << y;
                // Black at full coverage with alpha 0 is the value 0; the pixels at a glyph's edge
                // are blends and do not count.
                solid = solid || dib.at(x, y) == 0;
            }
    EXPECT_TRUE(solid);  // some pixels lie wholly inside a stem
}

TEST_F(TextFixture, OpaqueModeFillsTheCellWithTheBackgroundColour)
{
    // The fixture sets no mode, so this checks the default, which the fill below relies on.
    EXPECT_EQ(GetBkMode(dib.dc), OPAQUE);
    SetBkColor(dib.dc, RGB(0, 0, 255));
    SetTextColor(dib.dc, RGB(255, 0, 0));
    TextOutW(dib.dc, 4, 3, u"Ok", 2);
    const RECT cell{4, 3, 4 + width(u"Ok"), 3 + metrics().tmHeight};
    EXPECT_TRUE(inside(inkBox(dib), cell, 1));
    // RGB puts red in the low byte, while a pixel has blue there: RGB(0, 0, 255) is 0x00FF0000 as
    // a COLORREF and 0x000000FF in the bitmap.
    EXPECT_EQ(dib.at(cell.left, cell.top), 0x000000FFu);  // blue, alpha 0
    // The cell's right and bottom are exclusive, so its last pixel lies one to the left and one
    // up.
    EXPECT_EQ(dib.at(cell.right - 1, cell.bottom - 1), 0x000000FFu);
    EXPECT_EQ(GetTextColor(dib.dc), RGB(255, 0, 0));
}

TEST_F(TextFixture, ExtTextOutFillsAndClipsToItsRectangle)
{
    SetBkColor(dib.dc, RGB(0, 255, 0));
    // With a transparent background mode, the green can only come from ETO_OPAQUE.
    SetBkMode(dib.dc, TRANSPARENT);
    const RECT r{20, 10, 30, 20};
    // The text starts at (12, 8), left of and above the rectangle at (20, 10), so without clipping
    // its ink would show outside.
    ASSERT_TRUE(ExtTextOutW(dib.dc, 12, 8, ETO_OPAQUE | ETO_CLIPPED, &r, u"WWWW", 4, nullptr));
    // Exactly 20: the fill reaches the left edge and the clip keeps the earlier letters out.
    EXPECT_EQ(inkBox(dib).left, 20);
    EXPECT_TRUE(inside(inkBox(dib), r));
    EXPECT_EQ(dib.at(20, 10), 0x0000FF00u);
}

TEST_F(TextFixture, UnderlinedFontDrawsARuleUnderTheText)
{
    const HFONT plain = dialogFont(), underlined = dialogFont(FW_NORMAL, 1);
    SetBkMode(dib.dc, TRANSPARENT);
    SelectObject(dib.dc, plain);
    // None of these letters goes below the baseline, so a rule under them must move the bottom of
    // the ink.
    TextOutW(dib.dc, 2, 2, u"ace", 3);
    const RECT withoutRule = inkBox(dib);
    dib.fill(kPaper);
    SelectObject(dib.dc, underlined);
    TextOutW(dib.dc, 2, 2, u"ace", 3);
    const RECT withRule = inkBox(dib);
    EXPECT_GT(withRule.bottom, withoutRule.bottom);
    // The rule starts at the text's x, 2, and is solid black with alpha 0.
    EXPECT_EQ(dib.at(2, withRule.bottom - 1), 0u);
    EXPECT_LE(withRule.bottom, 2 + metrics().tmHeight);
    SelectObject(dib.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(plain);
    DeleteObject(underlined);
}

TEST_F(TextFixture, FontObjectsDescribeThemselvesAndStayWhileSelected)
{
    const HFONT font = CreateFontW(-13, 0, 0, 0, FW_BOLD, 1, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Segoe UI");
    LOGFONTW back{};
    // GetObjectW returns the number of bytes it stored, here the whole structure.
    ASSERT_EQ(GetObjectW(font, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_EQ(back.lfHeight, -13);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(std::u16string(back.lfFaceName), u"Segoe UI");
    const HGDIOBJ previous = SelectObject(dib.dc, font);
    // A font selected into a context cannot be deleted; the call fails and the font stays usable
    // until it is deselected.
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(GetLastError(), ERROR_BUSY);
    SelectObject(dib.dc, previous);
    EXPECT_TRUE(DeleteObject(font));
    // The handle is dead after the deletion, so GetObjectW reports 0 bytes.
    EXPECT_EQ(GetObjectW(font, sizeof back, &back), 0);
}

// DrawTextW.

TEST_F(TextFixture, CalcRectIsTheBoxTheTextIsDrawnIn)
{
    for (const char16_t* text : {u"New Layer", u"Brush", u"Opacity 100%"}) {
        dib.fill(kPaper);
        // An empty rectangle at (5, 4): DT_CALCRECT keeps that corner and moves the right and
        // bottom out to the text.
        RECT calc{5, 4, 5, 4};
        const int height = DrawTextW(dib.dc, text, -1, &calc, DT_SINGLELINE | DT_CALCRECT);
        EXPECT_EQ(calc.right - calc.left, width(text));
        EXPECT_EQ(calc.bottom - calc.top, metrics().tmHeight);
        EXPECT_EQ(height, metrics().tmHeight);
        SetBkMode(dib.dc, TRANSPARENT);
        // DrawTextW takes a rectangle it may change, so the copy keeps calc intact for the checks
        // on the ink.
        RECT draw = calc;
        EXPECT_EQ(DrawTextW(dib.dc, text, -1, &draw, DT_SINGLELINE), height);
        const RECT ink = inkBox(dib);
        EXPECT_TRUE(inside(ink, calc)) << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
        // Ink may start one pixel inside the box and end two before its right side, for the blank
        // space around the glyphs.
        EXPECT_LE(ink.left - calc.left, 1);
        EXPECT_LE(calc.right - ink.right, 2);
    }
}

TEST_F(TextFixture, WordBreakKeepsWordsWhole)
{
    const int word = width(u"Layer");
    const int two = width(u"Layer Layer");
    struct Case {
        const char16_t* text;
        int rectWidth;
        UINT format;
        int lines;
    };
    // At exactly `two` pixels a line holds two words, so three words need 2 lines; one pixel less
    // leaves one word a line and needs 3. A line end at the very end of the text adds no empty
    // line, and \r\n counts as one break.
    const Case cases[] = {
        {u"Layer Layer Layer", two, DT_WORDBREAK, 2},
        {u"Layer Layer Layer", two - 1, DT_WORDBREAK, 3},
        {u"Layer Layer Layer", word, DT_WORDBREAK, 3},
        {u"Layer Layer Layer", 1000, DT_WORDBREAK, 1},
        {u"Layer Layer Layer", word, 0, 1},                             // no word break asked
        {u"Layer Layer Layer", word, DT_WORDBREAK | DT_SINGLELINE, 1},  // single line wins
        {u"Layer", word / 2, DT_WORDBREAK, 1},                          // a wide word overflows
        {u"a\nb\r\nc", 1000, 0, 3},                                     // line ends break
        {u"a\n", 1000, 0, 1},
        {u"a\nb", 1000, DT_SINGLELINE, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines(c.text, c.rectWidth, c.format), c.lines)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) << " in " << c.rectWidth;

    // The lines are the widest that fit.
    RECT r{0, 0, two - 1, 0};
    DrawTextW(dib.dc, u"Layer Layer Layer", -1, &r, DT_WORDBREAK | DT_CALCRECT);
    // The right side shrinks from two - 1 to a single word, so the space at which a line was
    // broken is not part of its width.
    EXPECT_EQ(r.right, word);
}

TEST_F(TextFixture, PrefixCharactersUnderlineAndDoubleAmpersandsPrintOne)
{
    // Measures through DrawTextW, which handles the ampersands, to compare with width, which
    // measures the characters as they stand.
    auto calcWidth = [&](const char16_t* text, UINT format) {
        RECT r{0, 0, 0, 0};
        DrawTextW(dib.dc, text, -1, &r, format | DT_CALCRECT | DT_SINGLELINE);
        return r.right;
    };
    EXPECT_EQ(calcWidth(u"&Open", 0), width(u"Open"));
    EXPECT_EQ(calcWidth(u"Save && close", 0), width(u"Save & close"));
    EXPECT_EQ(calcWidth(u"Save && close", DT_NOPREFIX), width(u"Save && close"));
    // A single ampersand with nothing after it is dropped, and takes no room.
    EXPECT_EQ(calcWidth(u"Tail&", 0), width(u"Tail"));

    // "&S" draws "S" with a line under it and nowhere else.
    SetBkMode(dib.dc, TRANSPARENT);
    // Both draws use this rectangle, so the two ink boxes start from the same origin and differ
    // only by the mark.
    RECT r{3, 3, 100, 30};
    DrawTextW(dib.dc, u"Save", -1, &r, DT_SINGLELINE);
    const RECT plain = inkBox(dib);
    dib.fill(kPaper);
    DrawTextW(dib.dc, u"&Save", -1, &r, DT_SINGLELINE);
    const RECT marked = inkBox(dib);
    EXPECT_GT(marked.bottom, plain.bottom);
    // The bottom is exclusive, so the lowest inked row is one above it. No letter of "Save" goes
    // below the baseline, which makes that row the rule.
    const int ruleRow = marked.bottom - 1;
    EXPECT_EQ(dib.at(3, ruleRow), 0u);
    // The rule covers the advance of "S": its last pixel is at 3 + width - 1, and the next one
    // must still be paper.
    EXPECT_EQ(dib.at(3 + width(u"S") - 1, ruleRow), 0u);
    EXPECT_EQ(dib.at(3 + width(u"S"), ruleRow), kPaper);
}

TEST_F(TextFixture, AlignmentInTheRectangle)
{
    SetBkMode(dib.dc, TRANSPARENT);
    const int w = width(u"Ok"), h = metrics().tmHeight;
    struct Case {
        UINT format;
        RECT cell;
    };
    // The rectangle is 100 wide and 32 high. Text of 14 by 13 would be centred at x = 10 + 43 = 53
    // and y = 4 + 9 = 13, as the odd pixel is rounded down.
    const RECT r{10, 4, 110, 36};
    const Case cases[] = {
        {DT_SINGLELINE, {10, 4, 10 + w, 4 + h}},
        {DT_SINGLELINE | DT_RIGHT, {110 - w, 4, 110, 4 + h}},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER,
         {10 + (100 - w) / 2, 4 + (32 - h) / 2, 10 + (100 - w) / 2 + w, 4 + (32 - h) / 2 + h}},
        {DT_SINGLELINE | DT_BOTTOM, {10, 36 - h, 10 + w, 36}},
    };
    for (const Case& c : cases) {
        dib.fill(kPaper);
        RECT rect = r;
        const int returned = DrawTextW(dib.dc, u"Ok", -1, &rect, c.format);
        // The result runs from the rectangle's top to the text's bottom: a plain line returns its
        // height, but DT_BOTTOM returns the full 32.
        EXPECT_EQ(returned, c.cell.bottom - r.top) << c.format;
        const RECT ink = inkBox(dib);
        EXPECT_TRUE(inside(ink, c.cell, 1)) << c.format;
        EXPECT_LE(ink.left - c.cell.left, 1) << c.format;
    }
}

TEST_F(TextFixture, EndEllipsisShortensWhatDoesNotFitAndDrawingClips)
{
    RECT r{0, 0, 40, 0};
    DrawTextW(dib.dc, u"A very long layer name", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(r.right, 40);
    // Wider than the dots alone, so at least part of the name is kept in front of them.
    EXPECT_GT(r.right, width(u"..."));
    RECT fits{0, 0, 200, 0};
    DrawTextW(dib.dc, u"Short", -1, &fits, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_EQ(fits.right, width(u"Short"));

    // Without DT_NOCLIP nothing lands outside the rectangle.
    SetBkMode(dib.dc, TRANSPARENT);
    // Ten pixels high, less than the font's 11-pixel em, so the text has to be cut in height as
    // well as in width.
    RECT box{10, 5, 30, 15};
    DrawTextW(dib.dc, u"Wide wide wide", -1, &box, DT_SINGLELINE);
    EXPECT_TRUE(inside(inkBox(dib), box));
}

// The same words through Pillow's FreeType rendering of the same font file,
// with its basic layout, which advances by whole-pixel hinted widths as GDI does.
TEST_F(TextFixture, GlyphsMatchPillowOnTheSameFont)
{
    SetBkMode(dib.dc, TRANSPARENT);
    struct Word {
        const char* text;
        int x, y;
    };
    const Word words[] = {{"Quill", 3, 2}, {"Brush", 50, 2}, {"New layer", 3, 20}, {"Opacity", 60, 20}};
    // The shell receives the script in double quotes, so the Python inside must use single quotes
    // only.
    std::string script =
        "from PIL import Image, ImageDraw, ImageFont\n"
        "f = ImageFont.truetype('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', 11, "
        "layout_engine=ImageFont.Layout.BASIC)\n"
        "im = Image.new('L', (" +
        std::to_string(dib.width) + ", " + std::to_string(dib.height) +
        "), 255)\n"
        "d = ImageDraw.Draw(im)\n";
    for (const Word& w : words) {
        const std::u16string text(w.text, w.text + std::strlen(w.text));
        ASSERT_TRUE(TextOutW(dib.dc, w.x, w.y, text.c_str(), static_cast<int>(text.size())));
        // Pillow's origin is on the baseline.
        script += "d.text((" + std::to_string(w.x) + ", " + std::to_string(w.y + metrics().tmAscent) + "), '" + w.text +
                  "', font=f, fill=0, anchor='ls')\n";
    }
    // One byte per pixel, row after row, printed as two hex digits.
    script += "print(im.tobytes().hex())\n";
    const std::string command = "/usr/bin/python3 -c \"" + script + "\"";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string hex;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        hex.append(buffer, n);
    // A missing interpreter or Pillow ends in a non-zero exit status and stops the test here,
    // before the output is parsed.
    ASSERT_EQ(::pclose(pipe), 0);
    // At least, not equal, since print adds a line end.
    ASSERT_GE(hex.size(), static_cast<std::size_t>(2 * dib.width * dib.height));
    int worst = 0, inked = 0;
    for (int py = 0; py < dib.height; ++py)
        for (int px = 0; px < dib.width; ++px) {
            // In a bitmap 120 wide, pixel (3, 2) has its digits at 2 * (2 * 120 + 3) = 486.
            const int reference =
                std::stoi(hex.substr(static_cast<std::size_t>(2 * (py * dib.width + px)), 2), nullptr, 16);
            // Black on white gives greys, so one channel, here green, is enough to compare.
            const int ours = static_cast<int>((dib.at(px, py) >> 8) & 0xFF);
            worst = std::max(worst, std::abs(reference - ours));
            // Counts dark pixels in the reference, so two blank images cannot pass as a match.
            inked += reference < 128;
        }
    EXPECT_GT(inked, 80);
    EXPECT_LE(worst, 8);
}
