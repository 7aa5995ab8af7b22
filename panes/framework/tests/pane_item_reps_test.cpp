// The representations: pictures loaded only when a name changed, colours
// from float channels, looks, and the scroll bar's skin.

#include "panes/framework/pane_item_reps.h"
#include "pane_fixture.h"

using panes_test::PaneTest;

namespace {

class ItemRepsTest : public PaneTest {};

TEST_F(ItemRepsTest, ColourChannelsRoundToBytes)
{
    struct Case {
        float channel;
        int byte;
    } cases[] = {{1.0f, 255}, {0.5f, 128}, {0.0f, 0}, {0.25f, 64}};
    for (const Case& c : cases)
        EXPECT_EQ(ZnPaneItemColorRep::channelByte(c.channel), c.byte) << c.channel;
}

}  // namespace
