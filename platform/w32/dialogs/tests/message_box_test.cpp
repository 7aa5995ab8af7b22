/*
 * Checks MessageBoxW and MessageBoxIndirectW mostly by running real boxes and pressing keys. A box
 * blocks its caller until it closes, so the keys are queued before the call and the box's loop
 * picks them up. One test puts an answerer in place of the user, and another looks at the open box
 * from a handler on the owner window.
 */
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

// A null text is for keys that type no character here, such as Tab.
void key(int virtualKey, const char16_t* text = nullptr)
{
    w32test::pressKey(virtualKey, text);
    w32test::releaseKey(virtualKey);
}

struct MessageBoxTest : ::testing::Test {
    Spy spy;
    HWND owner = nullptr;

    MessageBoxTest()
    {
        owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
        // Deals with the messages of creating the window before a test queues its own.
        w32test::runUntilIdle();
    }
    ~MessageBoxTest() override
    {
        w32test::answerMessageBoxes(nullptr);
        DestroyWindow(owner);
    }

    // Runs a box with keys queued first; what is left of them goes to the owner.
    int run(UINT type, std::vector<std::pair<int, const char16_t*>> keys)
    {
        for (const auto& k : keys)
            key(k.first, k.second);
        const int answer = MessageBoxW(owner, u"Save the changes?", u"Quillmarch", type);
        // Takes unused keys off the queue. With Esc and Enter queued for an OK/Cancel box, Esc
        // closes it, and the Enter left over would otherwise answer the box of the next run.
        w32test::runUntilIdle();
        return answer;
    }
};

struct Case {
    UINT type;
    std::vector<int> buttons;
    int enter;   // the default button's answer
    int escape;  // 0: Esc is ignored
};

// MB_DEFBUTTON picks the default by position, so the third of Yes, No, Cancel is IDCANCEL. The
// last row asks for a fourth button where there are three, and the first one is expected instead.
// Esc answers where there is a Cancel button or a lone OK; the sets without either give 0.
const Case kCases[] = {
    {MB_OK, {IDOK}, IDOK, IDOK},
    {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
    {MB_YESNO, {IDYES, IDNO}, IDYES, 0},
    {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
    {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY, 0},
    {MB_RETRYCANCEL | MB_ICONWARNING, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
    {MB_CANCELTRYCONTINUE | MB_DEFBUTTON4, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDCANCEL, IDCANCEL},
};

}  // namespace

TEST_F(MessageBoxTest, EachButtonSetAnswersEnterAndEscape)
{
    for (const Case& c : kCases) {
        // Names the style in a failure, as every row runs through the same checks.
        SCOPED_TRACE(c.type);
        const detail::MessageBoxQuestion layout = detail::messageBoxLayout(c.type);
        EXPECT_EQ(c.buttons, layout.buttons);
        EXPECT_EQ(c.enter, layout.defaultButton);
        EXPECT_EQ(c.enter, run(c.type, {{VK_RETURN, u"\r"}}));
        // Esc first: when it is ignored, the Enter after it answers.
        EXPECT_EQ(c.escape ? c.escape : c.enter, run(c.type, {{VK_ESCAPE, u"\x1b"}, {VK_RETURN, u"\r"}}));
        // The box disables its owner while it runs and must enable it again on closing.
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

TEST_F(MessageBoxTest, EnterPressesTheFocusedButton)
{
    // The focus starts on Yes, the default, and Tab moves it to No. Getting IDNO shows that Enter
    // goes by the focus and not by the original default.
    EXPECT_EQ(IDNO, run(MB_YESNO, {{VK_TAB, nullptr}, {VK_RETURN, u"\r"}}));
}

TEST_F(MessageBoxTest, HelpCallsBackAndLeavesTheBoxOpen)
{
    // Static because the callback is a plain function pointer, so its lambda cannot capture. It is
    // set back to zero in case the test runs again in the same process.
    static int helpCalls = 0;
    helpCalls = 0;
    // Two Tabs go from Retry past Cancel to Help, which the Enter then presses. The Esc after it
    // finds the box still open and closes it with IDCANCEL.
    for (int k = 0; k < 2; ++k)
        key(VK_TAB);
    key(VK_RETURN, u"\r");
    key(VK_ESCAPE, u"\x1b");
    MSGBOXPARAMSW params{sizeof params,
                         owner,
                         nullptr,
                         u"Text",
                         u"Caption",
                         MB_RETRYCANCEL | MB_HELP,
                         nullptr,
                         7,
                         [](HELPINFO* help) { helpCalls += help->dwContextId == 7 ? 1 : 100; },
                         0};
    EXPECT_EQ(IDCANCEL, MessageBoxIndirectW(&params));
    // The callback adds 1 for the context id 7 given above and 100 for another, so a total of 1
    // means one call with the right id.
    EXPECT_EQ(1, helpCalls);
}

TEST_F(MessageBoxTest, AnAnswererSeesTheQuestionAndAnswersIt)
{
    detail::MessageBoxQuestion asked;
    w32test::answerMessageBoxes([&](const detail::MessageBoxQuestion& q) {
        asked = q;
        return IDNO;
    });
    // Empties the record, so that the check at the end covers this call alone.
    detail::forgetBeeps();
    EXPECT_EQ(IDNO, MessageBoxW(owner, u"Replace it?", u"Save", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(u"Replace it?", asked.text);
    EXPECT_EQ(u"Save", asked.caption);
    EXPECT_EQ(owner, asked.owner);
    // The default is given as a button's id, not its position: the second of Yes and No is IDNO.
    EXPECT_EQ(IDNO, asked.defaultButton);
    EXPECT_TRUE(detail::beepsSoFar().empty());  // nothing was shown
}

TEST_F(MessageBoxTest, IconsAreDrawnLeftOfTheText)
{
    struct IconCase {
        UINT style;
        LPCWSTR icon;  // null: no icon
    };
    const IconCase cases[] = {{MB_ICONERROR, IDI_ERROR},
                              {MB_ICONWARNING, IDI_WARNING},
                              {MB_ICONINFORMATION, IDI_INFORMATION},
                              {MB_ICONQUESTION, IDI_QUESTION},
                              {0, nullptr}};
    for (const IconCase& c : cases) {
        // Looked at from inside the box's own loop, then closed.
        HICON shown = nullptr;
        RECT iconRect{}, textRect{};
        std::uint32_t iconMiddle = 0, corner = 0;
        spy.setHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_APP)
                return std::nullopt;
            const HWND box = GetActiveWindow();
            w32test::runUntilIdle();
            const HWND icon = GetDlgItem(box, detail::kMessageBoxIconId);
            shown = icon ? reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0)) : nullptr;
            GetWindowRect(icon, &iconRect);
            // 0xFFFF is the id of the control that holds the text.
            GetWindowRect(GetDlgItem(box, 0xFFFF), &textRect);
            RECT window{};
            GetWindowRect(box, &window);
            const PixelImage image = w32test::windowImage(box);
            // Turns screen coordinates into an index of the box's image. With the box at (100, 50)
            // and 300 pixels wide, the point (110, 52) is 2 * 300 + 10 = 610.
            const auto at = [&](int x, int y) {
                return image.pixels[static_cast<std::size_t>((y - window.top) * image.width + (x - window.left))];
            };
            iconMiddle = at(iconRect.left + 15, iconRect.top + 15);
            corner = at(iconRect.left, iconRect.top);
            // Ends the box with the value MessageBoxW returns below. Without it the call would go
            // on waiting.
            EndDialog(box, IDOK);
            return 0;
        });
        PostMessageW(owner, WM_APP, 0, 0);
        EXPECT_EQ(IDOK, MessageBoxW(owner, u"Text", u"Caption", MB_OK | c.style));
        // The handler refers to locals of this pass of the loop, so it goes before they do.
        spy.setHandler(nullptr);
        if (!c.icon) {
            EXPECT_EQ(nullptr, shown);
            continue;
        }
        // System icons are shared, so loading the same one again gives the same handle and the two
        // can be compared.
        EXPECT_EQ(LoadIconW(nullptr, c.icon), shown) << c.style;
        EXPECT_EQ(32, iconRect.right - iconRect.left);
        EXPECT_EQ(32, iconRect.bottom - iconRect.top);
        EXPECT_GT(textRect.left, iconRect.right);
        EXPECT_NE(corner, iconMiddle) << c.style;  // the icon, not the face of the box
    }
}
