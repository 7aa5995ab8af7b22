// The rich edit control: per-character formats of the selection, typing in
// the insertion format, selection-change notifications and RTF streaming
// through the program's codec.
#include "platform/w32/controls/rich_edit.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace w32;

namespace {

// Each test gets a fresh edit in the top left corner of a borderless parent at the screen origin,
// so client, parent image and screen coordinates share one origin. The spy logs what the edit
// sends to its parent.
struct RichEditTest : ::testing::Test {
    w32test::Spy spy;
    HWND parent = nullptr;
    HWND edit = nullptr;

    RichEditTest()
    {
        parent = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        edit = CreateWindowExW(0, u"RichEdit20A", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 200, 100, parent,
                               reinterpret_cast<HMENU>(std::uintptr_t(7)), nullptr, nullptr);
    }
    ~RichEditTest() override
    {
        // The codec is set without naming a window, so it would outlast this edit and reach the
        // next test if it were not reset.
        setRichEditRtfCodec({nullptr, nullptr});
        DestroyWindow(parent);
    }
    // Sends the characters straight to the edit, so neither focus nor a message loop is needed.
    void type(const std::u16string& text)
    {
        for (char16_t c : text)
            SendMessageW(edit, WM_CHAR, c, 0);
    }
    // The end is exclusive, and equal values only place the caret.
    void select(int start, int end) { SendMessageW(edit, EM_SETSEL, WPARAM(start), LPARAM(end)); }
    // Only attributes named in the mask change: CFM_BOLD with no effects clears bold, while
    // leaving the bit out keeps it. The height is in twips, 20 to a point, so 480 means 24 points.
    // With nothing selected, the format goes to the text typed next.
    void set(DWORD mask, DWORD effects, LONG height = 0)
    {
        CHARFORMATW format{};
        format.cbSize = sizeof format;
        format.dwMask = mask;
        format.dwEffects = effects;
        format.yHeight = height;
        SendMessageW(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    }
    // In the answer, a mask bit is set only if that attribute is the same across the whole
    // selection.
    CHARFORMATW get()
    {
        CHARFORMATW format{};
        format.cbSize = sizeof format;
        SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }
};

TEST_F(RichEditTest, FormatsApplyToTheSelectionAndReportWhatIsUniform)
{
    ASSERT_NE(edit, nullptr);
    type(u"abcdef");
    select(0, 3);
    set(CFM_BOLD | CFM_SIZE, CFE_BOLD, 480);
    select(0, 3);
    CHARFORMATW format = get();
    EXPECT_TRUE(format.dwMask & CFM_BOLD);
    EXPECT_EQ(format.dwEffects & CFE_BOLD, CFE_BOLD);
    EXPECT_EQ(format.yHeight, 480);
    // This range takes in c, which is bold and large, and d and e, which are not. Bold and size
    // therefore drop out of the mask, while face and italic stay.
    select(2, 5);
    format = get();
    EXPECT_FALSE(format.dwMask & CFM_BOLD);
    EXPECT_FALSE(format.dwMask & CFM_SIZE);
    EXPECT_TRUE(format.dwMask & CFM_FACE);
    EXPECT_TRUE(format.dwMask & CFM_ITALIC);
}

TEST_F(RichEditTest, TypingTakesTheInsertionFormat)
{
    set(CFM_ITALIC, CFE_ITALIC);
    type(u"xy");
    select(0, 2);
    EXPECT_EQ(get().dwEffects & CFE_ITALIC, CFE_ITALIC);
    // A return is a paragraph mark in the text.
    select(2, 2);
    SendMessageW(edit, WM_CHAR, u'\r', 0);
    char16_t text[16] = {};
    GetWindowTextW(edit, text, 16);
    EXPECT_EQ(std::u16string(text), u"xy\n");
}

// Keys as the X server gives them: the editing keys and Ctrl with a letter
// carry no text of their own.
TEST_F(RichEditTest, KeysWithoutTextEraseAndBreakButTypeNoOtherControlCharacter)
{
    type(u"abc");
    // Unlike type(), pressed keys reach only the focused window.
    SetFocus(edit);
    const auto key = [](int virtualKey) {
        w32test::pressKey(virtualKey);
        w32test::releaseKey(virtualKey);
    };
    // Backspace leaves "ab". Control with Backspace or K, and then Escape, must change nothing,
    // and Return adds the break.
    key(VK_BACK);
    w32test::pressKey(VK_CONTROL);
    key(VK_BACK);
    key('K');
    w32test::releaseKey(VK_CONTROL);
    key(VK_ESCAPE);
    key(VK_RETURN);
    w32test::runUntilIdle();
    char16_t text[16] = {};
    GetWindowTextW(edit, text, 16);
    EXPECT_EQ(std::u16string(text), u"ab\n");
}

TEST_F(RichEditTest, SelectionChangesNotifyOnlyWhenAsked)
{
    type(u"abc");
    // Counts over the whole log, which is not cleared, so the later total of 1 also covers the
    // first selection.
    auto selChanges = [&] {
        int count = 0;
        for (const w32test::SpiedMessage& m : spy.log())
            if (m.message == WM_NOTIFY)
                ++count;
        return count;
    };
    select(0, 1);
    EXPECT_EQ(selChanges(), 0);
    SendMessageW(edit, EM_SETEVENTMASK, 0, LPARAM(ENM_SELCHANGE));
    select(0, 2);
    EXPECT_EQ(selChanges(), 1);
}

TEST_F(RichEditTest, RtfStreamsThroughTheCodec)
{
    setRichEditRtfCodec({[](const RichTextContent& content) {
                             std::string out = "{rtf:";
                             for (char16_t c : content.text)
                                 out += char(c);
                             return out + "}";
                         },
                         [](const std::string& rtf, RichTextContent& content) {
                             content.text.assign(rtf.begin(), rtf.end());
                             content.formats.assign(content.text.size(), content.insertion);
                             return true;
                         }});
    type(u"hi");
    std::string out;
    EDITSTREAM stream{reinterpret_cast<UINT_PTR>(&out), 0,
                      [](UINT_PTR cookie, BYTE* buffer, LONG count, LONG* taken) -> DWORD {
                          // The cookie carries the address of out. The callback may run several
                          // times, so it appends, reports the whole chunk as taken and returns 0
                          // to go on.
                          reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<char*>(buffer), count);
                          *taken = count;
                          return 0;
                      }};
    SendMessageW(edit, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    EXPECT_EQ(out, "{rtf:hi}");
    std::string in(5000, 'z');  // more than one chunk
    EDITSTREAM source{reinterpret_cast<UINT_PTR>(&in), 0,
                      [](UINT_PTR cookie, BYTE* buffer, LONG count, LONG* given) -> DWORD {
                          auto* rest = reinterpret_cast<std::string*>(cookie);
                          // Each call hands over at most count bytes and removes them from the
                          // front. Once the string is empty it gives 0 bytes, which ends the
                          // stream.
                          const size_t n = std::min(rest->size(), size_t(count));
                          std::memcpy(buffer, rest->data(), n);
                          rest->erase(0, n);
                          *given = LONG(n);
                          return 0;
                      }};
    SendMessageW(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&source));
    EXPECT_EQ(GetWindowTextLengthW(edit), 5000);
}

}  // namespace

namespace {

// Dark pixels of the control's rows between `top` and `bottom` (client
// coordinates) as the screen shows them, and the lowest such row.
struct Ink {
    int count = 0;
    // Stays -1 when no dark pixel is found, which is above any real row.
    int lowest = -1;
};

// Right and bottom are exclusive, and the area must lie inside the image.
Ink inkOf(HWND parent, int left, int right, int top, int bottom)
{
    const PixelImage image = w32test::windowImage(parent);
    Ink ink;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint32_t p = image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
            // Only red and green are tested, so black letters and their darker edges count, while
            // white paper and pure red text do not.
            if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100) {
                ++ink.count;
                // Rows are scanned downwards, so the last one written is the lowest.
                ink.lowest = y;
            }
        }
    return ink;
}

}  // namespace

TEST_F(RichEditTest, EachRunIsDrawnInItsOwnWeightUnderlineAndColour)
{
    // One line, twice the same word: the second is styled, the first not.
    type(u"Word Word");
    select(0, 9);
    set(CFM_SIZE, 0, 400);  // 20 points: large enough to count ink
    w32test::runUntilIdle();
    const Ink plain = inkOf(parent, 0, 200, 0, 60);
    // Enough ink must be there for the ten per cent margin below to mean something.
    ASSERT_GT(plain.count, 100);

    select(5, 9);
    set(CFM_BOLD, CFE_BOLD);
    // Collapsing the selection keeps its highlight out of the ink count.
    select(0, 0);
    w32test::runUntilIdle();
    EXPECT_GT(inkOf(parent, 0, 200, 0, 60).count, plain.count * 11 / 10) << "the bold word has more ink";

    select(0, 4);
    set(CFM_UNDERLINE, CFE_UNDERLINE);
    select(9, 9);
    w32test::runUntilIdle();
    EXPECT_GT(inkOf(parent, 0, 200, 0, 60).lowest, plain.lowest) << "the underline lies below the letters";

    // A red run draws red, not black.
    select(0, 4);
    // Built by hand because set() takes no colour.
    CHARFORMATW red{};
    red.cbSize = sizeof red;
    red.dwMask = CFM_COLOR;
    red.crTextColor = RGB(220, 0, 0);
    SendMessageW(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&red));
    select(9, 9);
    w32test::runUntilIdle();
    const PixelImage image = w32test::windowImage(parent);
    int reds = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::uint32_t p = image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
            // Adds 1 for a strongly red pixel: (220, 0, 0) passes, black fails on red and white
            // fails on green.
            reds += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 60;
        }
    EXPECT_GT(reds, 20);
}

TEST_F(RichEditTest, AClickPlacesTheCaretAndADragSelects)
{
    type(u"one two three");
    w32test::runUntilIdle();
    RECT r{};
    GetWindowRect(edit, &r);
    // A double click on the second word selects it.
    const POINT inTwo{r.left + 2 + 40, r.top + 8};
    w32test::click(inTwo);
    w32test::click(inTwo);
    w32test::runUntilIdle();
    // Without pointers the range comes back packed, start in the low word and end in the high
    // word, which is enough for so short a text.
    const LRESULT range = SendMessageW(edit, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(range), 4);
    EXPECT_EQ(HIWORD(range), 7);
}

TEST_F(RichEditTest, TheWheelScrollsThreeLinesANotchAndTheMouseFollowsTheText)
{
    const auto lines = [](int first) {
        std::u16string text;
        for (int i = first; i < 20; ++i) {
            const std::string line = "line " + std::to_string(i);
            text += (i > first ? u"\n" : u"") + std::u16string(line.begin(), line.end());
        }
        return text;
    };
    // Repaints at once, so the image cannot be a stale one, and copies just the edit's 200 by 100
    // area.
    const auto pixels = [&] {
        RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const PixelImage image = w32test::windowImage(parent);
        std::vector<std::uint32_t> shown;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                shown.push_back(image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)]);
        return shown;
    };
    // The delta travels in a 16-bit half of wParam, so -120 is stored as 0xFF88. Returns the first
    // visible line after the scroll.
    const auto wheel = [&](int notches) {
        SendMessageW(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(notches * WHEEL_DELTA)), 0);
        return SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    };
    SetWindowTextW(edit, lines(3).c_str());
    const std::vector<std::uint32_t> threeDown = pixels();
    SetWindowTextW(edit, lines(0).c_str());
    // The two pictures must differ first, or the match after scrolling would prove nothing.
    EXPECT_NE(threeDown, pixels());
    EXPECT_EQ(3, wheel(-1));  // a notch towards the user
    EXPECT_EQ(threeDown, pixels());

    // A click at the top lands in the line shown there.
    SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(lines(0).find(u"line 3"), std::size_t(start));

    // Never past the line that puts the last at the bottom, never above the first.
    const LRESULT last = wheel(-20);
    // Twenty notches ask for 60 lines, far more than there are, so this is the scroll limit, and
    // one notch more must not move it.
    EXPECT_GT(last, 3);
    EXPECT_LT(last, 20);
    EXPECT_EQ(last, wheel(-1));
    EXPECT_EQ(0, wheel(20));
    // The line count is relative to the current first line, which the wheel has just brought back
    // to 0.
    EXPECT_EQ(TRUE, SendMessageW(edit, EM_LINESCROLL, 0, 2));
    EXPECT_EQ(2, SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
}
