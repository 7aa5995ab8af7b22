// What a menu asks its renderer to draw, and what the GDI+ renderer puts on
// a device context, checked pixel by pixel in the system colours; text
// pixels only by being there, since fonts differ between machines.
#include "marking_menus/menus/tests/menu_test_support.h"
#include "marking_menus/menus/win_mark_items.h"
#include "marking_menus/menus/win_mark_render.h"
#include "platform/gdiplus/graphics.h"
#include "platform/w32/testing/dib_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kyString::IString;

constexpr std::uint32_t kBackground = 0xFF102030;
constexpr std::uint32_t kMenu = 0xFFF0F0F0, kShadow = 0xFFA0A0A0, kLight = 0xFFFFFFFF, kHighlight = 0xFF0078D7;
constexpr std::uint32_t kBand = 0xFF2D4463;

class Drawn : public ::testing::Test {
protected:
    SizedImages images;
    TestDib dib{200, 200};
    kyWinMarkRender renderer{dib.dc, 100, 100};

    void SetUp() override { dib.fill(kBackground); }

    int inkedIn(int left, int top, int right, int bottom, std::uint32_t except) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += dib.at(x, y) != except;
        return count;
    }
};

TEST_F(Drawn, RubberBandIsBlueWithAWhiteBorder)
{
    renderer.drawLine(0, 0, 50, 0);
    EXPECT_EQ(dib.at(125, 100), kBand);
    EXPECT_EQ(dib.at(125, 99), kBand);
    EXPECT_EQ(dib.at(125, 101), kBand);
    EXPECT_EQ(dib.at(125, 98), kLight);
    EXPECT_EQ(dib.at(125, 102), kLight);
    EXPECT_EQ(dib.at(125, 104), kBackground);
}

TEST_F(Drawn, ListPanelIsRaised)
{
    renderer.drawListPanel(-20, -30, 40, 18);
    EXPECT_EQ(dib.at(78, 128), kLight);
    EXPECT_EQ(dib.at(80, 130), kMenu);
    EXPECT_EQ(dib.at(119, 147), kMenu);
    EXPECT_EQ(dib.at(120, 140), kShadow);
    EXPECT_EQ(dib.at(121, 149), kShadow);
    EXPECT_EQ(dib.at(122, 150), kBackground);

    dib.fill(kBackground);
    renderer.drawListPanel(-20, -30, 0, 18);
    EXPECT_EQ(inkedIn(0, 0, 200, 200, kBackground), 0);
}

TEST_F(Drawn, CentreMarkShowsWhetherItIsPressed)
{
    renderer.drawCentreMark(false);
    EXPECT_EQ(dib.at(100, 100), kMenu);
    EXPECT_EQ(dib.at(91, 100), kBackground);
    EXPECT_NE(dib.at(94, 100), kBackground) << "the outline";
    renderer.drawCentreMark(true);
    EXPECT_EQ(dib.at(100, 100), kHighlight);
}

TEST_F(Drawn, OddImageStartsHalfItsWidthTruncatedLeftOfTheCentre)
{
    kyMarkImageLoader red = [](const IString&) -> Gdiplus::Image* {
        auto* bitmap = new Gdiplus::Bitmap(5, 3);
        Gdiplus::Graphics graphics(bitmap);
        Gdiplus::SolidBrush brush(Gdiplus::Color(0xFFFF0000));
        graphics.FillRectangle(&brush, 0, 0, 5, 3);
        return bitmap;
    };
    kyMarkMenu::setImageLoader(red);
    Gdiplus::Image* image = kyMarkMenu::loadImage(IString(u"red"));
    renderer.drawImage(image, 0.7f, 0.7f);
    delete image;
    EXPECT_EQ(dib.at(98, 99), 0xFFFF0000u);
    EXPECT_EQ(dib.at(102, 101), 0xFFFF0000u);
    EXPECT_EQ(dib.at(97, 99), kBackground);
    EXPECT_EQ(dib.at(103, 99), kBackground);
    EXPECT_EQ(dib.at(98, 98), kBackground);
    EXPECT_EQ(dib.at(98, 102), kBackground);
    renderer.drawImage(nullptr, 0, 0);
}

TEST_F(Drawn, TextItemInEachState)
{
    ModelMenu menu;
    kyMarkFont font;
    font.family = IString(u"DejaVu Sans");
    kyMarkItem* item = menu.addTextItem(IString(u"Mw"), IString(), 1, 0, font);
    // 60 by 16 with its left edge on the ring: device box 136..195 x 92..107.
    const struct {
        int state;
        std::uint32_t background;
    } cases[] = {{kyMarkItem::Normal, kMenu}, {kyMarkItem::Highlighted, kHighlight}, {kyMarkItem::Disabled, kMenu}};
    for (const auto& c : cases) {
        dib.fill(kBackground);
        item->setState(c.state);
        item->draw(renderer, false);
        EXPECT_EQ(dib.at(137, 93), c.background) << c.state;
        EXPECT_EQ(dib.at(195, 107), c.background) << c.state;
        EXPECT_EQ(dib.at(196, 100), kShadow) << c.state;
        EXPECT_EQ(dib.at(134, 90), kLight) << c.state;
        EXPECT_EQ(inkedIn(136, 92, 152, 108, c.background), 0) << "the end squares hold no text: " << c.state;
        EXPECT_GT(inkedIn(152, 92, 180, 108, c.background), 0) << "the label: " << c.state;
    }
    // Disabled: the label twice, embossed in white and in grey.
    int lighter = 0, darker = 0;
    for (int y = 92; y < 108; ++y)
        for (int x = 152; x < 182; ++x) {
            const std::uint32_t green = (dib.at(x, y) >> 8) & 0xFF;
            lighter += green > 0xF0;
            darker += green < 0xC0;
        }
    EXPECT_GT(lighter, 0) << "the white emboss";
    EXPECT_GT(darker, 0) << "the grey label";
}

// Records what a menu asks to be drawn.
class Recording : public kyMarkRender {
public:
    void drawLine(float, float, float x2, float y2) override { log.push_back("line " + point(x2, y2)); }
    void drawListPanel(float, float, float, float) override { log.push_back("panel"); }
    void drawCentreMark(bool pressed) override { log.push_back(pressed ? "centre pressed" : "centre"); }
    void drawImage(Gdiplus::Image*, float x, float y) override { log.push_back("image " + point(x, y)); }
    void drawTextItem(const kyMarkTextItem&, float, float) override { log.push_back("text"); }
    void drawOptionBox(float, float, float, int) override { log.push_back("box"); }
    void translate(float dx, float dy) override { log.push_back("translate " + point(dx, dy)); }

    static std::string point(float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
    std::vector<std::string> log;
};

TEST(MenuDrawing, ShadowsOnlyWhenAskedAndHiddenItemsNotAtAll)
{
    SizedImages images;
    kyMarkMenu::setShadowImage(IString(u"8x8"));
    ModelMenu menu;
    menu.addImageItem(IString(u"10x10"), IString(u"10x10"), IString(), IString(), 1, 0);
    kyMarkItem* hidden = menu.addImageItem(IString(u"10x10"), IString(u"10x10"), IString(), IString(), 2, 4);
    hidden->setVisible(false);

    Recording plain;
    menu.draw(plain, false);
    EXPECT_EQ(plain.log, (std::vector<std::string>{"image 39,0"}));

    Recording shadowed;
    menu.draw(shadowed, true);
    EXPECT_EQ(shadowed.log, (std::vector<std::string>{"image 41,-2", "image 39,0"}));
    kyMarkMenu::setShadowImage(IString());
}

TEST(MenuDrawing, WaitingMenuShowsOnlyItsCentreUnlessSuppressed)
{
    SizedImages images;
    ModelMenu menu;
    menu.addImageItem(IString(u"10x10"), IString(u"10x10"), IString(), IString(), 1, 0);
    menu.collapse();
    Recording waiting;
    menu.draw(waiting, true);
    EXPECT_EQ(waiting.log, (std::vector<std::string>{"centre"}));

    kyMarkMenu::setSuppressCentre(true);
    Recording suppressed;
    menu.draw(suppressed, true);
    EXPECT_TRUE(suppressed.log.empty());
    kyMarkMenu::setSuppressCentre(false);

    menu.expand();
    menu.alwaysDrawCentre = true;
    menu.pressedLook = true;
    Recording shown;
    menu.draw(shown, false);
    EXPECT_EQ(shown.log, (std::vector<std::string>{"centre pressed", "image 39,0"}));
}

TEST(MenuDrawing, SubmenuDrawsItsParentBehindWithALine)
{
    SizedImages images;
    ModelMenu parent, child;
    parent.collapse();
    child.parent = &parent;
    child.parentOffsetX = -40;
    child.parentOffsetY = 10;
    child.addListItem(IString(u"row"), IString(), 1, kyMarkFont());
    Recording drawn;
    child.draw(drawn, false);
    EXPECT_EQ(drawn.log, (std::vector<std::string>{"translate -40,10", "centre", "translate 40,-10", "line -40,10",
                                                   "panel", "text"}));
}

}  // namespace
