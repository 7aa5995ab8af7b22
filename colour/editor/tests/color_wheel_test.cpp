// The colour wheel: what a press, a drag and typed numbers make of the
// colour in each region, what the parent is told, and what it paints.
#include "colour/editor/color_wheel.h"

#include "colour/editor/tests/colour_editor_support.h"

#include <cmath>
#include <string>

using namespace w32;

namespace {

constexpr int kHeight = 248;

class Wheel : public ::testing::Test {
protected:
    void SetUp() override
    {
        kyColorWheel::setWheelShown(true);
        ASSERT_TRUE(wheel.attachToDialogItem(host.window, ControlHost::kItem));
        // The size the dialog's layout gives it.
        MoveWindow(wheel.handle(), 10, 10, 132, kHeight, TRUE);
    }
    void TearDown() override { DestroyWindow(wheel.handle()); }

    // Client (x, t), t from the top.
    ZnPenEvent at(int x, int t) const { return penAt(x, t, wheel.clientHeight()); }
    // A point of the wheel at an angle (degrees, 0 right, 90 up) and radius.
    ZnPenEvent polar(double degrees, double radius) const
    {
        const double a = degrees * 3.141592653589793 / 180.0;
        return at(int(std::lround(66 + radius * std::cos(a))), int(std::lround(66 - radius * std::sin(a))));
    }
    void press(const ZnPenEvent& e) { wheel.onPenDown(e); }
    void drag(const ZnPenEvent& e) { wheel.onPenDrag(e); }
    void release(const ZnPenEvent& e) { wheel.onPenUp(e); }
    float hue() const { return wheel.hsv().c0; }
    float saturation() const { return wheel.hsv().c1; }
    float value() const { return wheel.hsv().c2; }
    std::u16string boxText(int channel)
    {
        char16_t text[17] = {};
        GetWindowTextW(wheel.numberBox(channel), text, 17);
        return text;
    }

    ControlHost host{132, kHeight};
    kyColorWheel wheel;
};

TEST_F(Wheel, TheSectorDiscGivesSixPureHues)
{
    EXPECT_EQ(kyColorWheel::sectorHue(10.0), 0.0f);
    EXPECT_EQ(kyColorWheel::sectorHue(29.9), 0.0f);
    EXPECT_EQ(kyColorWheel::sectorHue(30.0), 60.0f);
    EXPECT_EQ(kyColorWheel::sectorHue(329.9), 300.0f);
    EXPECT_EQ(kyColorWheel::sectorHue(330.0), 0.0f);
    EXPECT_EQ(kyColorWheel::sectorHue(359.9999999), 0.0f);
    struct Case {
        double angle;
        float hue;
    };
    for (const Case& c : {Case{10, 0}, Case{45, 60}, Case{100, 120}, Case{200, 180}, Case{250, 240}, Case{300, 300}}) {
        wheel.setColor(kyColorRGBA(0.2f, 0.2f, 0.2f, 1.0f));
        press(polar(c.angle, 20));
        EXPECT_EQ(wheel.activeRegion(), kyColorWheel::kSectors) << c.angle;
        EXPECT_EQ(hue(), c.hue) << c.angle;
        EXPECT_EQ(saturation(), 1.0f);
        EXPECT_EQ(value(), 1.0f);
        release(polar(c.angle, 20));
    }
}

TEST_F(Wheel, ADragOutOfTheDiscGoesOnAlongTheRing)
{
    press(polar(45, 20));
    EXPECT_EQ(hue(), 60.0f);
    drag(polar(70, 50));
    EXPECT_EQ(wheel.activeRegion(), kyColorWheel::kRing);
    EXPECT_NEAR(hue(), 70.0f, 1.5f);
    // Back over the disc the hue stays continuous: the drag is a ring drag.
    drag(polar(80, 15));
    EXPECT_NEAR(hue(), 80.0f, 4.0f);
    EXPECT_EQ(saturation(), 1.0f);
    EXPECT_EQ(value(), 1.0f);
    release(polar(80, 15));
    EXPECT_EQ(host.codes, (std::vector<int>{kyColorWheel::kChanging, kyColorWheel::kChanging, kyColorWheel::kChanging,
                                            kyColorWheel::kCommitted}));
}

TEST_F(Wheel, TheRingGivesGreyItsPureHueAndKeepsASaturatedColoursLevels)
{
    wheel.setColor(kyColorRGBA(0.5f, 0.5f, 0.5f, 1.0f));
    press(polar(120, 60));
    EXPECT_EQ(wheel.activeRegion(), kyColorWheel::kRing);
    EXPECT_NEAR(hue(), 120.0f, 1.0f);
    EXPECT_EQ(saturation(), 1.0f);
    EXPECT_EQ(value(), 1.0f);
    release(polar(120, 60));

    wheel.setColor(kyColorRGBA(0.5f, 0.25f, 0.25f, 1.0f));
    press(polar(240, 60));
    EXPECT_NEAR(hue(), 240.0f, 1.0f);
    EXPECT_FLOAT_EQ(saturation(), 0.5f);
    EXPECT_FLOAT_EQ(value(), 0.5f);
}

TEST_F(Wheel, TheGreyBarGivesElevenValuesWithoutSaturation)
{
    struct Case {
        int t;
        float value;
    };
    // Cells of 10 pixels from y 138: the top one white, the bottom one black.
    for (const Case& c :
         {Case{139, 1.0f}, Case{143, 1.0f}, Case{193, 0.5f}, Case{233, 0.1f}, Case{243, 0.0f}, Case{247, 0.0f}}) {
        wheel.setColor(kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
        press(at(5, c.t));
        EXPECT_EQ(wheel.activeRegion(), kyColorWheel::kGreyBar) << c.t;
        EXPECT_NEAR(value(), c.value, 1e-6f) << c.t;
        EXPECT_EQ(saturation(), 0.0f) << c.t;
        release(at(5, c.t));
    }
}

TEST_F(Wheel, TheTriangleGivesSaturationAndValueAndProjectsBeyondItsDiagonal)
{
    struct Case {
        int x, t;
        float saturation, value;
    };
    // Upper right the pure hue, upper left white; the lower left corner,
    // reached by a drag below it, black with no saturation.
    press(at(130, 138));
    EXPECT_EQ(wheel.activeRegion(), kyColorWheel::kTriangle);
    EXPECT_NEAR(saturation(), 1.0f, 0.01f);
    EXPECT_EQ(value(), 1.0f);
    press(at(21, 138));
    EXPECT_EQ(saturation(), 0.0f);
    EXPECT_EQ(value(), 1.0f);
    drag(at(21, 260));
    EXPECT_EQ(saturation(), 0.0f);
    EXPECT_EQ(value(), 0.0f);
    // A drag to the right of the diagonal lands on it: full saturation,
    // the value half of the two fractions.
    drag(at(21 + 100, 138 + 60));
    EXPECT_EQ(saturation(), 1.0f);
    EXPECT_NEAR(value(), (100.0f / 110 + 50.0f / 110) / 2, 1e-6f);
    // Right of the diagonal a press hits nothing.
    press(at(21 + 100, 138 + 60));
    EXPECT_EQ(wheel.activeRegion(), kyColorWheel::kNoRegion);
}

TEST_F(Wheel, AHiddenWheelLeavesOnlyTheBarAndTheTriangle)
{
    kyColorWheel::setWheelShown(false);
    MoveWindow(wheel.handle(), 10, 10, 132, 110, TRUE);
    EXPECT_EQ(kyColorWheel::contentHeight(), 110);
    EXPECT_EQ(wheel.clientHeight(), 110);
    // Where the ring and the disc were: the triangle, or nothing.
    for (int t : {5, 30, 60})
        EXPECT_NE(wheel.hitTest(at(66, t)), kyColorWheel::kSectors) << t;
    EXPECT_EQ(wheel.hitTest(at(66, 5)), kyColorWheel::kTriangle);
    EXPECT_EQ(wheel.hitTest(at(120, 66)), kyColorWheel::kNoRegion);
    press(at(5, 2));
    EXPECT_EQ(wheel.activeRegion(), kyColorWheel::kGreyBar);
    EXPECT_EQ(value(), 1.0f);
    kyColorWheel::setWheelShown(true);
}

TEST_F(Wheel, TypedNumbersAreClampedCommittedOnceAndLeftAloneWhileEqual)
{
    wheel.setColor(kyColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
    UpdateWindow(wheel.handle());
    const HWND red = wheel.numberBox(0);
    ASSERT_TRUE(red);
    SetFocus(red);
    host.codes.clear();
    // The box reports each change while it has the focus.
    SetWindowTextW(red, u"300");
    EXPECT_EQ(host.codes, std::vector<int>{kyColorWheel::kCommitted});
    EXPECT_EQ(boxText(0), u"255");
    EXPECT_EQ(wheel.color(), kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    // The same number again commits nothing.
    SetWindowTextW(red, u"255");
    EXPECT_EQ(host.codes.size(), 1u);

    // A box already showing the number keeps its text (and its caret).
    SetWindowTextW(wheel.numberBox(1), u"007");
    EXPECT_EQ(host.codes.size(), 2u);
    wheel.setBoxNumber(wheel.numberBox(1), 7);
    EXPECT_EQ(boxText(1), u"007");
    wheel.setBoxNumber(wheel.numberBox(1), 8);
    EXPECT_EQ(boxText(1), u"8");

    // Emptied, a box reads 0 and shows "0" again.
    SetFocus(wheel.numberBox(2));
    SetWindowTextW(wheel.numberBox(2), u"");
    EXPECT_EQ(boxText(2), u"0");
}

TEST_F(Wheel, APressOutsideEveryRegionStartsNothing)
{
    press(at(140, 240));
    drag(polar(45, 20));
    release(polar(45, 20));
    EXPECT_TRUE(host.codes.empty());
}

TEST_F(Wheel, ItPaintsTheRingTheBarTheTriangleAndTheNumbers)
{
    wheel.setColor(kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(host.shownAt(66 + 60, 66 + 8) & 0xFF0000, 0xFF0000u) << "red ring below 0 degrees";
    EXPECT_EQ(host.shownAt(5, 143), 0xFFFFFFu) << "the bar's top cell";
    EXPECT_EQ(host.shownAt(5, 243), 0x000000u) << "its bottom cell";
    const std::uint32_t corner = host.shownAt(127, 140);
    EXPECT_GE(corner >> 16, 0xF0u) << "the triangle's pure-hue corner";
    EXPECT_LE(corner & 0xFFFF, 0x2020u);
    EXPECT_EQ(boxText(0), u"255");
    EXPECT_EQ(boxText(1), u"0");
    EXPECT_EQ(boxText(2), u"0");
    // The hue marker: a black line along 0 degrees in the ring.
    EXPECT_EQ(host.shownAt(66 + 50, 66), 0x000000u);
}

}  // namespace
