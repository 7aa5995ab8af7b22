// The representations: pictures loaded only when a name changed, colours
// from float channels, looks, and the scroll bar's skin.

#include "panes/framework/pane_item_reps.h"
#include "pane_fixture.h"
#include "panes/framework/pane_scroll_bar.h"
#include "ui/image.h"
#include "ui/layout.h"
#include "ui/visit_context.h"

#include <functional>
#include <vector>

#include <string>

using panes_test::PaneTest;

namespace {

// Checks what each state of a representation shows, mostly by comparing picture names, and
// pointers where it matters that a picture or colour is the same object. Names are set first, then
// a state is chosen, and the rep answers with that state's picture or colour. The scroll bar adds
// a step: its lengths decide which state its parts are in once it is refreshed. The last test
// compares pixels instead, painting one bar by its own updateHook and by the toolkit's.
std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

class ItemRepsTest : public PaneTest {};

TEST_F(ItemRepsTest, ColourChannelsRoundToBytes)
{
    // The halves tell rounding from cutting: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255 = 63.75
    // gives 64, where a plain cast would give 127 and 63.
    struct Case {
        float channel;
        int byte;
    } cases[] = {{1.0f, 255}, {0.5f, 128}, {0.0f, 0}, {0.25f, 64}};
    for (const Case& c : cases)
        EXPECT_EQ(ZnPaneItemColorRep::channelByte(c.channel), c.byte) << c.channel;
    ZnPaneItemColorRep rep(7, kyColorRGBA(1.0f, 0.5f, 0.0f, 1.0f));
    int rgba[4];
    // The rep was given one colour and no state, so state 2 has to answer with it too.
    rep.stateColor(2)->getComponents(rgba);
    EXPECT_EQ(std::vector<int>(rgba, rgba + 4), std::vector<int>({255, 128, 0, 255}));
}

TEST_F(ItemRepsTest, AnImageRepReloadsOnlyTheNamesThatChanged)
{
    ky::RefPtr<ZnPaneItemImageRep> rep(new ZnPaneItemImageRep(-1, u"pane_close.png", u"pane_close_over.png",
                                                              u"pane_close_over.png", u"pane_close.png"));
    EXPECT_EQ(rep->name(), "ZnPaneItemImageRep.-1");
    // These bare pointers are only compared further down, not read through, so it does not matter
    // whether the rep still holds the old picture by then.
    kyUI::Image* normal = rep->stateImage(0);
    kyUI::Image* over = rep->stateImage(1);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(over, nullptr);
    // Leaves the rep not dirty, so that what isDirty() says later comes from setImageNames()
    // alone.
    rep->update(nullptr);
    ASSERT_FALSE(rep->isDirty());

    rep->setImageNames(u"pane_close.png", u"pane_close_over.png", u"pane_close_over.png", u"pane_close.png");
    EXPECT_FALSE(rep->isDirty()) << "the same names change nothing";
    EXPECT_EQ(rep->stateImage(0), normal);

    // Only state 1 gets a new name, and it is the one state 0 already has. Both states must then
    // give the very same object, not a second copy of the picture.
    rep->setImageNames(u"pane_close.png", u"pane_close.png", u"pane_close_over.png", u"pane_close.png");
    EXPECT_TRUE(rep->isDirty());
    EXPECT_EQ(rep->stateImage(0), normal);
    EXPECT_EQ(rep->stateImage(1), normal) << "the changed name's picture";
    EXPECT_NE(rep->stateImage(1), over);
}

TEST_F(ItemRepsTest, SelectingALookTakesItsNamesAndGivesEveryStateItsNormalColour)
{
    ky::RefPtr<ZnMultiStateGenericItemRep> rep(new ZnMultiStateGenericItemRep("multi"));
    EXPECT_EQ(rep->selected(), -1);
    // The test keeps using this bare pointer after addStateRep(), so it relies on rep to keep the
    // look alive.
    auto* look = new ZnPaneGenericItemRep("look");
    look->setImageNames(u"pane_close.png", u"pane_close_over.png", u"pane_close_over.png", u"");
    ky::RefPtr<kyUI::Color> red, green;
    kyUI::makeColor(red, 255, 0, 0, 255);
    kyUI::makeColor(green, 0, 255, 0, 255);
    // Red is the look's colour for state 0 only. Finding it in all four states of rep below shows
    // that the other three colours were not taken over.
    look->setStateColors(red.get(), green.get(), green.get(), green.get());
    rep->addStateRep(look);
    rep->selectStateRep(0);
    EXPECT_EQ(rep->selected(), 0);
    EXPECT_EQ(utf8(rep->imageName(1)), "pane_close_over.png");
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ(rep->stateColorFor(state), red.get()) << state;
    // The look follows the rep's state and gives its picture.
    rep->setState(1);
    EXPECT_EQ(look->state(), 1);
    EXPECT_EQ(rep->stateImage(), look->stateImage());
}

TEST_F(ItemRepsTest, SetItemImagesKeepsARepItAlreadyGave)
{
    ky::RefPtr<kyUI::WindowLayoutItem> item(new kyUI::WindowLayoutItem("bar"));
    // These names need no pictures behind them: the test reads back names and settings and asks
    // for no image.
    setItemImages(item.get(), u"a.png", u"b.png", u"c.png", u"d.png", true);
    auto* rep = dynamic_cast<ZnPaneGenericItemRep*>(item->rep());
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->name(), "barRep");
    EXPECT_TRUE(rep->isStretched());
    // The second call finds the rep made by the first and only swaps its names; the false given
    // here has no effect on the stretching.
    setItemImages(item.get(), u"e.png", u"f.png", u"g.png", u"h.png", false);
    EXPECT_EQ(item->rep(), rep);
    EXPECT_TRUE(rep->isStretched()) << "the fill mode stays";
    EXPECT_EQ(utf8(rep->imageName(3)), "h.png");
}

struct SkinCase {
    // 1 is a vertical bar, 0 a horizontal one.
    int orientation;
    bool enabled;
    kyUI::ScrollBar::Part part;
    const char* shown;  // the picture name of the part's current state
};

TEST_F(ItemRepsTest, TheScrollBarSkinNamesFollowOrientationAndState)
{
    // When the bar is disabled only the arrows change their pictures; thumb and track keep the
    // plain names, as the last two rows show.
    const SkinCase cases[] = {
        {1, true, kyUI::ScrollBar::Home, "scrollbar_up.png"},
        {1, true, kyUI::ScrollBar::End, "scrollbar_down.png"},
        {1, true, kyUI::ScrollBar::ThumbBegin, "scrollbar_vdrg_top.png"},
        {1, true, kyUI::ScrollBar::ThumbMiddle, "scrollbar_vdrg_mid.png"},
        {1, true, kyUI::ScrollBar::Track, "scrollbar_v_bkg.png"},
        {0, false, kyUI::ScrollBar::Home, "scrollbar_left_disabled.png"},
        {0, false, kyUI::ScrollBar::End, "scrollbar_right_disabled.png"},
        {0, false, kyUI::ScrollBar::ThumbEnd, "scrollbar_hdrg_right.png"},
        {0, false, kyUI::ScrollBar::Track, "scrollbar_h_bkg.png"},
    };
    for (const SkinCase& c : cases) {
        ky::RefPtr<ZnPaneScrollBar> bar(new ZnPaneScrollBar(nullptr, "bar", c.orientation));
        bar->setShowArrows(true);
        bar->setLength(150);
        // The lengths decide whether the bar is enabled: 750 of content in a length of 150 can
        // scroll, 100 fits and leaves nothing to scroll. refresh() has to follow, so that the
        // parts take the state this gives.
        bar->setContentLength(c.enabled ? 750 : 100);
        bar->refresh();
        auto* rep = dynamic_cast<ZnPaneGenericItemRep*>(bar->part(c.part)->rep());
        ASSERT_NE(rep, nullptr) << c.shown;
        EXPECT_EQ(utf8(rep->imageName(rep->state())), c.shown);
        // The bar has a rep of its own besides its parts' reps, and it shows the track's
        // background for the orientation, enabled or not.
        auto* own = dynamic_cast<ZnPaneGenericItemRep*>(bar->rep());
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(utf8(own->imageName(0)), c.orientation == 1 ? "scrollbar_v_bkg.png" : "scrollbar_h_bkg.png");
        EXPECT_NE(rep->stateImage(), nullptr) << "the skin's pictures exist: " << c.shown;
    }
}

// A bar painted again, with what it shows or what lies under it changed or
// not, leaves the pixels the toolkit's own paint of the bar leaves.
TEST_F(ItemRepsTest, AScrollBarPaintedAgainLeavesWhatTheToolkitsPaintLeaves)
{
    // Room for the longest bar: it starts at y 11 and grows to 190, ending at 201 of 210.
    constexpr int kW = 30, kH = 210;
    ky::RefPtr<kyUI::WindowLayout> root(new kyUI::WindowLayout("root", 0));
    ky::RefPtr<ZnPaneScrollBar> bar(new ZnPaneScrollBar(nullptr, "bar", 1));
    root->appendItem(bar.get());
    bar->setPosition(7, 11);
    bar->setShowArrows(true);
    bar->setLength(150);
    bar->setContentLength(750);
    ky::RefPtr<kyUI::Image> target(kyUI::Image::createImage(kW, kH, nullptr));
    // Gives every pixel the same word, paints the bar on that by one of the two ways and returns
    // the whole target, so pixels outside the bar are compared as well.
    const auto paint = [&](uint32_t under, bool toolkit) {
        std::vector<uint32_t> pixels(kW * kH, under);
        target->image()->writeTile(0, 0, 0, kW, kH, 1, pixels.data(), 0, 0, 0, kW, kH, 1);
        ky::RefPtr<kyUI::WindowUpdateContext> context(new kyUI::WindowUpdateContext(nullptr, target.get()));
        // updateHook is called directly, not reached by a walk from the root, so the path above
        // the bar has to be put in by hand.
        context->path.push_back(root.get());
        // The qualified call goes past the override to the base class, on the same bar, so both
        // ways paint exactly the same state.
        if (toolkit)
            bar->kyUI::ScrollBar::updateHook(*context);
        else
            bar->updateHook(*context);
        target->image()->readTile(0, 0, 0, kW, kH, 1, pixels.data(), 0, 0, 0, kW, kH, 1);
        return pixels;
    };
    struct Step {
        // The changes add up, as all steps share one bar: the longer bar of the last step is still
        // disabled, without arrows and scrolled to the middle.
        const char* what;
        std::function<void()> change;
        uint32_t under;
    } const steps[] = {
        {"the first paint", [] {}, 0xff808080u},
        {"nothing changed", [] {}, 0xff808080u},
        {"the thumb moved", [&] { bar->setPositionFraction(0.5); }, 0xff808080u},
        {"other pixels under it", [] {}, 0xff2040c0u},
        {"half transparent pixels under it", [] {}, 0x80402010u},
        {"disabled", [&] { bar->setEnabled(false); }, 0xff2040c0u},
        {"no arrows", [&] { bar->setShowArrows(false); }, 0xff2040c0u},
        {"a longer bar", [&] { bar->setLength(190); }, 0xff2040c0u},
    };
    for (const Step& step : steps) {
        step.change();
        // Time 0 meets the change, times 1 and 2 meet a bar that has stayed the same. Anything the
        // bar carries from one paint to the next must fit in both situations.
        for (int time = 0; time < 3; ++time) {
            // The bar's own paint comes first, so that it, and not the toolkit's, is the first to
            // run after a change.
            const std::vector<uint32_t> kept = paint(step.under, false);
            EXPECT_EQ(kept, paint(step.under, true)) << step.what << ", paint " << time;
        }
    }
}

}  // namespace
