/*
 * Exercises the dialog-item operations and the title-bar check on a real modeless dialog. Each
 * test creates the dialog from template 300 and destroys it afterwards; item 101 holds text, 102
 * is the slider, and 103 and 104 are buttons. Values are set through the dialog class and often
 * read back with plain window messages, so that a setter and its getter can't hide each other's
 * mistakes.
 */
#include "dialog_fixture.h"
#include "platform/w32/w32.h"
#include "windows/dialog/win32_dialog.h"

#include <clocale>
#include <cstdlib>
#include <string>
#include <thread>

using namespace w32;

namespace {

class ItemsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A fatal assertion, because no test body makes sense without the dialog.
        ASSERT_TRUE(dialog.createModeless(templateId(300), nullptr));
    }
    void TearDown() override { DestroyWindow(dialog.hwnd()); }
    std::u16string text(int id)
    {
        char16_t buffer[64] = {};
        GetDlgItemTextW(dialog.hwnd(), id, buffer, 64);
        return buffer;
    }
    ZnWin32Dialog dialog;
};

TEST_F(ItemsTest, FloatsUseTheUsersSeparatorWithoutTouchingTheProcessLocale)
{
    // The number functions are expected to follow the environment at the time of the call, since
    // LC_ALL changes again within this test.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    float value = -1.0f;
    dialog.setItemText(101, u"1,5");
    EXPECT_TRUE(dialog.getItemFloat(101, value));
    EXPECT_EQ(value, 1.5f);
    dialog.setItemText(101, u"abc");
    EXPECT_FALSE(dialog.getItemFloat(101, value));
    EXPECT_EQ(value, 0.0f);
    dialog.setItemText(101, u"");
    // A nonzero start value shows that an empty field resets the output instead of leaving it
    // alone.
    value = 3.0f;
    EXPECT_FALSE(dialog.getItemFloat(101, value));
    EXPECT_EQ(value, 0.0f);
    ASSERT_TRUE(dialog.setItemFloat(101, 2.25f, 2));
    EXPECT_EQ(text(101), u"2,25");

    // Parsing with a comma must not have switched the process locale, either here or for the
    // strtod of another thread.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    double elsewhere = 0.0;
    std::thread worker([&elsewhere] { elsewhere = std::strtod("2.5", nullptr); });
    worker.join();
    EXPECT_EQ(elsewhere, 2.5);

    // Also puts the variable back for the tests that run later in this process.
    setenv("LC_ALL", "C", 1);
    dialog.setItemText(101, u"1.5");
    EXPECT_TRUE(dialog.getItemFloat(101, value));
    EXPECT_EQ(value, 1.5f);
}

// TBM_GETTIC leaves out the two end ticks, so index 0 is the first tick set by the dialog.
int tick(HWND slider, int index) { return static_cast<int>(SendMessageW(slider, TBM_GETTIC, index, 0)); }

TEST_F(ItemsTest, SliderTicksSpreadOverTheRange)
{
    dialog.setSliderRange(102, 1, 101);
    int minimum = 0, maximum = 0;
    dialog.getSliderRange(102, minimum, maximum);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 101);
    const HWND slider = dialog.item(102);

    dialog.setSliderTicks(102, 5);
    // TBM_GETNUMTICS does count the end ticks: three inner ones and two ends.
    ASSERT_EQ(SendMessageW(slider, TBM_GETNUMTICS, 0, 0), 5);
    EXPECT_EQ(tick(slider, 0), 25);
    EXPECT_EQ(tick(slider, 1), 50);
    EXPECT_EQ(tick(slider, 2), 75);

    // Replaces the earlier ticks; the count would exceed 5 if they had not been cleared.
    dialog.setSliderTicksFromMinimum(102, 5);
    ASSERT_EQ(SendMessageW(slider, TBM_GETNUMTICS, 0, 0), 5);
    EXPECT_EQ(tick(slider, 0), 26);
    EXPECT_EQ(tick(slider, 1), 51);
    EXPECT_EQ(tick(slider, 2), 76);

    dialog.setSliderPos(102, 40);
    EXPECT_EQ(dialog.getSliderPos(102), 40);
}

TEST_F(ItemsTest, ButtonsAndMissingItems)
{
    EXPECT_EQ(dialog.firstCheckedButton(103, 104), 0);
    dialog.setItemChecked(104, true);
    EXPECT_TRUE(dialog.isItemChecked(104));
    EXPECT_EQ(dialog.firstCheckedButton(103, 104), 104);
    EXPECT_FALSE(dialog.showItem(999, false));
    EXPECT_FALSE(dialog.enableItem(999, true));
    EXPECT_EQ(dialog.getItemText(999, 10).length(), 0u);
    dialog.setItemText(101, u"abcdef");
    // The limit of 4 includes the terminating null.
    EXPECT_EQ(dialog.getItemText(101, 4).length(), 3u);
    dialog.setItemUInt(101, 42);
    EXPECT_EQ(dialog.getItemInt(101), 42);
    EXPECT_EQ(ZnWin32Dialog::handleOf(nullptr), nullptr);
}

TEST_F(ItemsTest, TitleBarsMustBeReachableOnTheWorkArea)
{
    // The rectangles are whole proposed windows in screen coordinates; only the top 23 rows of
    // each are judged.
    struct Case {
        RECT proposed;
        bool onScreen;
    };
    // Work area 1920 x 1040; the title bar is 23 pixels high.
    const Case cases[] = {
        {{100, 100, 400, 300}, true},          {{100, 1030, 400, 1230}, false},  // half off the bottom
        {{1900, 100, 2200, 300}, false},  // 20 pixels visible, below twice its height
        {{1870, 100, 2170, 300}, true},   // 50 pixels visible
        {{32767, 32767, 33067, 32967}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialog.isTitleBarOnScreen(&c.proposed), c.onScreen) << c.proposed.left << "," << c.proposed.top;
    // Without a proposal, the dialog's present title bar is judged.
    EXPECT_TRUE(dialog.isTitleBarOnScreen(nullptr));
}

}  // namespace
