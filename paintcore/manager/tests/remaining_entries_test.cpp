// Overlay colours, boxes of the selection mask and the painting helpers of
// the facade.

#include "paintcore/manager/tests/layer_ops_fixture.h"
#include "paintcore/stamps/solid_profile.h"

namespace paintcore {
namespace {

using RemainingEntriesTest = LayerOpsTest;

TEST_F(RemainingEntriesTest, MarkerStrokesSpaceTheirStampsBySize)
{
    Add(0);
    // Without marker blending the size has no influence and the factor is 1.
    EXPECT_EQ(manager.GetMarkerSizeFactor(10.0f), 1.0f);
    Stack().SetMarkerBlend(true);
    struct Case {
        float size, factor;
    };
    // The factor is 0.3 up to size 8, rises linearly to 0.8 at 20 and to 1.0 at 40, then stays
    // there. Size 10 lies 2 of 12 steps into the first slope: 0.3 + 0.5 * 2 / 12 = 0.3833.
    for (const Case& c : {Case{10.0f, 0.3f + 0.5f * 2.0f / 12.0f}, Case{8.0f, 0.3f}, Case{2.0f, 0.3f},
                          Case{20.0f, 0.8f}, Case{30.0f, 0.9f}, Case{40.0f, 1.0f}, Case{41.0f, 1.0f}})
        EXPECT_FLOAT_EQ(manager.GetMarkerSizeFactor(c.size), c.factor) << c.size;
    EXPECT_NEAR(manager.GetMarkerSizeFactor(10.0f), 0.3833f, 1e-4f);
}

TEST_F(RemainingEntriesTest, TheSameProfileOverrideAgainChangesNoCount)
{
    ResourceRef<GenericFunction> function(new SolidProfile(0.5f));
    const int held = function->GetRefCount();
    manager.SetStampProfileOverride(function.get());
    EXPECT_EQ(function->GetRefCount(), held + 1);
    // A second reference taken here would be left over, since clearing the override gives back
    // just one.
    manager.SetStampProfileOverride(function.get());
    EXPECT_EQ(function->GetRefCount(), held + 1);
    manager.SetStampProfileOverride(nullptr);
    EXPECT_EQ(function->GetRefCount(), held);
}

TEST_F(RemainingEntriesTest, OverlayColoursFallBackWithoutAStack)
{
    kyColorRGBA color;
    manager.GetSelectionOverlayColor(&color, 9);
    kyColorRGBA expected(0.0f, 0.0f, 0.5f, 0.5f);
    expected.snap();
    EXPECT_EQ(color.b, expected.b);
    EXPECT_EQ(manager.GetMaskOverlayOpacity(9), 0.5f);
    EXPECT_EQ(manager.GetLayerOverlayOpacity(1, 9), 0.5f);
    EXPECT_EQ(manager.SetLayerOverlayColor(expected, 1, 9), nullptr);

    Add(0);
    const kyColorRGBA tint(0.25f, 0.5f, 0.75f, 1.0f);
    // The tint and opacity are set before the mask layer exists; the new mask, layer 2, must
    // report them.
    manager.SetMaskOverlayColor(tint, 0);
    manager.SetMaskOverlayOpacity(0.3f, 0);
    const int mask = manager.AddLayer(nullptr, nullptr, 1, 0, 0, -2, 0, 0, 0, -2, 1, 0, 1);
    ASSERT_NE(mask, -1);
    manager.GetLayerOverlayColor(&color, 2, 0);
    EXPECT_EQ(color.g, 0.5f);
    EXPECT_EQ(manager.GetLayerOverlayOpacity(2, 0), 0.3f);
}

TEST_F(RemainingEntriesTest, SelectionBoxesChangeTheMaskWithoutRecords)
{
    Add(0);
    manager.SelectRect(ilTile(0, 0, 0, 1, 1, 1), -2);
    // The fill covers x 5 to 8 and y 5 to 7, and the clear takes column 5 out again. In the mask's
    // image a selected pixel reads 0 and a cleared one 255.
    manager.FillSelectionBox(-2, ilTile(5, 5, 0, 4, 3, 1));
    manager.ClearSelectionBox(-2, ilTile(5, 5, 0, 1, 3, 1));
    // The one record comes from SelectRect; the two box calls add none.
    EXPECT_EQ(RecordCount(), 1);
    uint8_t empty = 1;
    ilTile box;
    manager.GetSelectionBounds(-2, &empty, &box);
    EXPECT_FALSE(empty);
    EXPECT_EQ(PixelAt(Stack().GetSelectionLayer()->GetColorImage(), 6, 6), 0u);
    EXPECT_EQ(PixelAt(Stack().GetSelectionLayer()->GetColorImage(), 5, 6), 255u);
    // The flag was left false by the call before, so the true must be written by this one, for a
    // stack that does not exist.
    manager.GetSelectionBounds(9, &empty, &box);
    EXPECT_TRUE(empty);
}

}  // namespace
}  // namespace paintcore
