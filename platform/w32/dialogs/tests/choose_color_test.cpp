// The colour chooser's own dialog driven by keys, and its colour model.
#include "platform/w32/dialogs/choose_color.h"
#include "platform/w32/dialogs/hsl_colours.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

using namespace w32;

namespace {

void key(int virtualKey, const char16_t* text = nullptr)
{
    w32test::pressKey(virtualKey, text);
    w32test::releaseKey(virtualKey);
}

void type(const char16_t* text)
{
    for (const char16_t* c = text; *c; ++c) {
        const char16_t one[2] = {*c, 0};
        key(*c >= u'a' && *c <= u'z' ? *c - 32 : *c, one);
    }
}

struct ChooseColorTest : ::testing::Test {
    w32test::Spy spy;
    HWND owner = nullptr;
    COLORREF custom[16] = {};
    CHOOSECOLORW choose{};

    ChooseColorTest()
    {
        owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 500);
        w32test::runUntilIdle();
        choose.lStructSize = sizeof choose;
        choose.hwndOwner = owner;
        choose.rgbResult = RGB(10, 20, 30);
        choose.lpCustColors = custom;
        choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    }
    ~ChooseColorTest() override { DestroyWindow(owner); }
};

}  // namespace

TEST_F(ChooseColorTest, ARedTypedInItsFieldIsTheAnswerOnOk)
{
    // The keys wait in the queue for the dialog: Tab from "Add to Custom
    // Colors" through hue, saturation and luminance to red.
    for (int i = 0; i < 4; ++i)
        key(VK_TAB);
    type(u"200");
    key(VK_RETURN);
    ASSERT_TRUE(ChooseColorW(&choose));
    EXPECT_EQ(choose.rgbResult, RGB(200, 20, 30));
}

TEST_F(ChooseColorTest, AddingToTheCustomColoursKeepsThemAndEscapeCancels)
{
    key(VK_SPACE);  // "Add to Custom Colors" has the focus first
    key(VK_ESCAPE);
    EXPECT_FALSE(ChooseColorW(&choose));
    EXPECT_EQ(custom[0], RGB(10, 20, 30));
    EXPECT_EQ(choose.rgbResult, RGB(10, 20, 30));
}

TEST(HslColours, TheChoosersScaleRoundTrips)
{
    struct Case {
        COLORREF rgb;
        int hue, saturation, luminance;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), 0, 240, 120},     {RGB(0, 255, 0), 80, 240, 120},  {RGB(0, 0, 255), 160, 240, 120},
        {RGB(255, 255, 255), 0, 0, 240},   {RGB(0, 0, 0), 0, 0, 0},         {RGB(128, 128, 128), 0, 0, 120},
        {RGB(255, 128, 128), 0, 240, 180}, {RGB(0, 128, 128), 120, 240, 60},
    };
    for (const Case& c : cases) {
        const detail::HslColour hsl = detail::hslOf(c.rgb);
        EXPECT_EQ(hsl.hue, c.hue) << std::hex << c.rgb;
        EXPECT_EQ(hsl.saturation, c.saturation) << std::hex << c.rgb;
        EXPECT_EQ(hsl.luminance, c.luminance) << std::hex << c.rgb;
        const COLORREF back = detail::rgbOf(hsl);
        for (int shift : {0, 8, 16})
            EXPECT_LE(std::abs(int((back >> shift) & 0xFF) - int((c.rgb >> shift) & 0xFF)), 1) << std::hex << c.rgb;
    }
}
