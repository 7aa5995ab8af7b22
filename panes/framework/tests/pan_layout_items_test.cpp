// The pane's leaf items: clicks while a button is held, disabling, text
// shortened to fit, text at double resolution, tiled pictures that follow
// their owner's size.

#include "panes/framework/pan_layout_items.h"
#include "paintcore/memory/image/il_image.h"
#include "pane_fixture.h"
#include "panes/framework/text_fitting.h"
#include "windows/hidpi/resource_scale_scope.h"

#include <map>
#include <string>
#include <vector>

using namespace panes_test;

namespace {

// Turns a text into a std::string, so that it can be a map key and be compared by value.
std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

class PanLayoutItemsTest : public PaneTest {};

struct ClickCounter {
    void onClicked(ZnPanLayoutItem*, kyUI::MouseEvent&) { ++count; }
    int count = 0;
};

TEST_F(PanLayoutItemsTest, ClickedComesWithThePressAndEveryHeldDragButNotTheRelease)
{
    ky::RefPtr<ZnPanLayoutItem> item(new ZnPanLayoutItem("button"));
    ClickCounter counter;
    item->clicked.connect(kyRTB::bind(&counter, &ClickCounter::onClicked));
    ky::RefPtr<ZnPane> pane(new ZnPane);
    // The last two arguments of mouse are the button that changed and the buttons held. A press
    // has both, a drag only the held one and a release only the changed one; total is the count
    // expected after the step.
    struct Step {
        kyUI::MouseEvent event;
        int total;
    } steps[] = {
        {mouse(pane.get(), 5, 5, 0, 0), 0},                                // a move
        {mouse(pane.get(), 5, 5, kyUI::ButtonLeft, kyUI::ButtonLeft), 1},  // the press
        {mouse(pane.get(), 6, 5, 0, kyUI::ButtonLeft), 2},                 // a drag
        {mouse(pane.get(), 7, 5, 0, kyUI::ButtonLeft), 3},                 // another
        {mouse(pane.get(), 7, 5, kyUI::ButtonLeft, 0), 3},                 // the release
    };
    for (Step& step : steps) {
        EXPECT_TRUE(item->handleMouseEvent(step.event)) << "always consumed";
        EXPECT_EQ(counter.count, step.total);
    }
}

TEST_F(PanLayoutItemsTest, ADisabledItemIsNotHitAndShowsStateThree)
{
    ky::RefPtr<ZnPane> pane(new ZnPane);
    pane->rootLayout()->setFrame(kyUI::Rectangle(0, 0, 100, 100));
    ky::RefPtr<ZnPanImageItem> item(new ZnPanImageItem("item"));
    // One name for each of the four states; the last is the picture of the disabled state.
    item->setImageNames(u"pane_close.png", u"pane_close_over.png", u"pane_close_over.png", u"pane_close.png");
    EXPECT_EQ(item->rep()->name(), "itemRep");
    item->setPosition(10, 10)->setSize(20, 20);
    pane->rootLayout()->appendItem(item.get());
    EXPECT_EQ(pane->itemAt(kyUI::Point(15, 15)), item.get());
    item->setDisabled(true);
    EXPECT_TRUE(item->isDisabled());
    EXPECT_EQ(item->rep()->state(), kyUI::WindowLayoutItemRep::Disabled);
    // The point is still inside the item's 10 to 30 square and inside the root, so null also shows
    // that the root layout does not answer in its place.
    EXPECT_EQ(pane->itemAt(kyUI::Point(15, 15)), nullptr);
    item->setDisabled(false);
    EXPECT_EQ(item->rep()->state(), kyUI::WindowLayoutItemRep::Normal);
    EXPECT_EQ(pane->itemAt(kyUI::Point(15, 15)), item.get());
}

TEST_F(PanLayoutItemsTest, TooLongATextIsCutInProportionThenByOneCharacterPerRound)
{
    // "Brushes" measures 60 in a 30 wide item: 7 x 30 / 60 - 1 = 2 characters
    // are kept first.
    std::map<std::string, double> widths{{"Br...", 40}, {"B...", 31}, {"...", 12}};
    std::vector<std::string> measured;
    // A text missing from the table gets width 0 and would pass as fitting, so the tests check the
    // list of measured texts as well as the result. Here 40 and 31 are both over 30, and the bare
    // dots at 12 are the first to fit.
    const auto measure = [&](const kyString::IString& text) {
        measured.push_back(utf8(text));
        return widths[utf8(text)];
    };
    EXPECT_EQ(utf8(fitTextToWidth(u"Brushes", 60, 30, measure)), "...");
    EXPECT_EQ(measured, std::vector<std::string>({"Br...", "B...", "..."}));
    // A width equal to the limit counts as fitting, so the first guess is kept and one measurement
    // is enough.
    widths["Br..."] = 30;
    measured.clear();
    EXPECT_EQ(utf8(fitTextToWidth(u"Brushes", 60, 30, measure)), "Br...");
    EXPECT_EQ(measured.size(), 1u);
    EXPECT_EQ(utf8(fitTextToWidth(u"Brushes", 30, 30, measure)), "Brushes") << "a text that fits stays";
}

TEST_F(PanLayoutItemsTest, TextRendersAtTheItemsSizeAndDoubledInDoubleResolution)
{
    ky::RefPtr<ZnPanTextItem> item(new ZnPanTextItem("label"));
    item->setSize(100, 20);
    item->setText(u"Layers", 10.0f, 0);
    ZnPanTextItemRep* rep = item->textRep();
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->name(), "labelRep");
    kyUI::Image* single = rep->imageForState(0);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->pixelWidth(), 100);
    EXPECT_EQ(single->pixelHeight(), 20);

    // The rep keeps the picture it has rendered; it is reset so that the next request draws again,
    // this time under the doubled scale.
    rep->reset();
    kyUI::Image* doubled = nullptr;
    {
        // The scale applies until the end of this block, so the picture has to be asked for inside
        // it.
        ZnResourceScaleScope scope(1);
        doubled = rep->imageForState(0);
    }
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->pixelWidth(), 200);
    EXPECT_EQ(doubled->pixelHeight(), 40);
    // The same as the text drawn at 200 x 40 with a font of 20.
    ky::RefPtr<kyUI::Image> direct(rep->renderText(u"Layers", 200, 40, 20.0f));
    // One 32-bit value for each pixel, 8000 in each buffer, so the comparison below is exact.
    std::vector<uint32_t> a(200 * 40), b(200 * 40);
    doubled->image()->readTile(0, 0, 0, 200, 40, 1, a.data(), 0, 0, 0, 200, 40, 1);
    direct->image()->readTile(0, 0, 0, 200, 40, 1, b.data(), 0, 0, 0, 200, 40, 1);
    EXPECT_EQ(a, b);
    // Two blank pictures would also be equal, so at least one pixel must differ from zero.
    EXPECT_NE(std::count(a.begin(), a.end(), 0u), static_cast<long>(a.size())) << "something was drawn";
}

TEST_F(PanLayoutItemsTest, AnEmptyTextGivesNoPictureAndAnUnknownAlignmentDrawsLeft)
{
    ky::RefPtr<ZnPanTextItem> item(new ZnPanTextItem("label"));
    item->setSize(80, 20);
    item->setText(u"", 0);
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ(item->textRep()->imageForState(state), nullptr) << state;

    // Sets the same text with another alignment on the same item and returns a copy of the pixels,
    // which stays valid when the next call replaces the picture.
    const auto pixels = [&](int alignment) {
        item->setText(u"Ink", alignment);
        kyUI::Image* image = item->textRep()->imageForState(0);
        std::vector<uint32_t> out(80 * 20);
        image->image()->readTile(0, 0, 0, 80, 20, 1, out.data(), 0, 0, 0, 80, 20, 1);
        return out;
    };
    const std::vector<uint32_t> left = pixels(0);
    // The value 7 is not a known alignment and must give exactly the pixels of alignment 0.
    EXPECT_EQ(pixels(7), left);
    EXPECT_NE(pixels(2), left) << "alignment 2 anchors at the right edge";
}

TEST_F(PanLayoutItemsTest, ATileRepFollowsItsOwnersSize)
{
    ky::RefPtr<ZnPanImageItem> item(new ZnPanImageItem("strip"));
    item->setSize(40, 16);
    // The rep is given the item as its owner and reads the size from it; it is asked for pictures
    // directly, without being set as the item's rep.
    ky::RefPtr<ZnPanImageItemTileRep> rep(new ZnPanImageItemTileRep("stripRep", item.get()));
    rep->setImageNames(u"scrollbar_h_bkg.png", u"", u"", u"");
    kyUI::Image* first = rep->imageForState(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pixelWidth(), 40);
    // Only the item is resized and the rep is not reset, so the second request has to notice by
    // itself that the 40 wide picture no longer fits.
    item->setSize(80, 16);
    kyUI::Image* second = rep->imageForState(0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->pixelWidth(), 80);
    EXPECT_EQ(second->pixelHeight(), 16);
}

}  // namespace
