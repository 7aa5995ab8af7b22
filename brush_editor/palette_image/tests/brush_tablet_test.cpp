// Brush tablets: heights by capacity, arrow ids and clicks, cell places and
// hit tests, the icon capacity, title fitting, pictures by scale, and a
// render checked at known pixels.
#include "brush_editor/palette_image/tests/pictures_fixture.h"

#include "brushes/images/brush_preset_icon_manager.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "foundation/files/tests/file_test_support.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "platform/w32/w32.h"
#include "services/resources/data_resources.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using kyString::IString;

namespace {}  // namespace

// Checks that the height comes from the capacity, so adding a brush does not shift the tablets
// stacked below.
TEST(BrushTablet, HeightsFollowTheCapacityNotTheIcons)
{
    ZnBrushTablet set(0, 0, 500, 20, 20, 36, 3, 3, 2);
    // 36 places in 3 columns make 12 rows of 20, with 11 gaps of 3 between them (33) and 23 for
    // the rest.
    EXPECT_EQ(set.height(), 12 * 20 + 33 + 23);
    set.addIcon(1, IString(u"a.png"), IString(), IString());
    EXPECT_EQ(set.height(), 12 * 20 + 33 + 23) << "one icon or none";
    set.setExpanded(false);
    // Collapsed, only the title's 17 units remain, while fullHeight() still answers for the open
    // tablet.
    EXPECT_EQ(set.height(), 17);
    EXPECT_EQ(set.fullHeight(), 12 * 20 + 33 + 23);
    EXPECT_EQ(set.width(), 3 * 23);
    set.setScale(2);
    EXPECT_EQ(set.scaledWidth(), 138);
    EXPECT_EQ(set.scaledRowUnit(), 22);

    EXPECT_EQ(ZnBrushTablet(0, 20, 20, 1, 3, 0, 2).height(), 20) << "no title bar, one cell";
    // Four places in 3 columns need two rows; the 9 is one gap of 3 plus 6 more, which the single
    // cell above does not get.
    EXPECT_EQ(ZnBrushTablet(0, 20, 20, 4, 3, 0, 2).height(), 2 * 20 + 9);
}

// Each tablet has two ids of its own, counted from 0xFFFFD0 (16777168): expand at twice its index
// and collapse one higher. The tablet with index 2 thus starts 4 further on.
TEST(BrushTablet, ArrowIdsAndClicks)
{
    ZnBrushTablet first(0, 0, 100, 20, 20, 6, 3, 3, 2);
    ZnBrushTablet third(2, 0, 100, 20, 20, 6, 3, 3, 2);
    EXPECT_TRUE(first.isExpandArrowId(0xFFFFD0));
    EXPECT_TRUE(first.isCollapseArrowId(16777169));
    EXPECT_TRUE(third.isExpandArrowId(0xFFFFD0 + 4));
    EXPECT_FALSE(third.isArrowId(0xFFFFD0));
    EXPECT_TRUE(first.onArrowClicked(16777169));
    EXPECT_FALSE(first.isExpanded());
    EXPECT_EQ(first.iconById(16777169), first.iconById(16777168)) << "either id gives the arrow shown";
    EXPECT_EQ(first.iconById(16777168)->id(), 16777168) << "collapsed: the expand arrow";
    EXPECT_TRUE(first.onArrowClicked(5));
    EXPECT_FALSE(first.isExpanded()) << "another id changes nothing but still answers true";
    EXPECT_TRUE(first.onArrowClicked(16777168));
    EXPECT_TRUE(first.isExpanded());
}

// Fills a tablet of four places with five icons, then checks where the cells fall and which
// heights belong to the tablet.
TEST(BrushTablet, CellsCapacityAndVerticalExtent)
{
    ZnBrushTablet set(0, 10, 300, 20, 20, 4, 3, 3, 2);
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ(set.addIcon(id, IString(u"palette_cell.png"), IString(), IString()), id <= 4) << id;
    EXPECT_EQ(set.iconCount(), 4);
    int x = 0, y = 0;
    // Indexes count from 0, so 4 is the second column of the second row: one step of 20 + 3 to the
    // right, and down past the title (20), a row with its gap (23) and the cell itself (20).
    set.cellPosition(10, 300, 4, x, y);
    EXPECT_EQ(x, 10 + 23);
    EXPECT_EQ(y, 300 - 20 - 23 - 20);
    // Moves the icons already added as well, which the fourth one shows next.
    set.setPosition(50, 200);
    const ZnStateIcon* fourth = set.iconById(4);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->x(), 50);
    EXPECT_EQ(fourth->y(), 200 - 20 - 23 - 20) << "the second row";
    EXPECT_TRUE(set.containsY(0, 200));
    // Two rows, one gap and the title make 60, so y from 140 to 200 is inside, both ends included,
    // and 139 is not.
    EXPECT_TRUE(set.containsY(0, 200 - (2 * 20 + 3 + 17)));
    EXPECT_FALSE(set.containsY(0, 200 - (2 * 20 + 3 + 17) - 1));
    set.setExpanded(false);
    EXPECT_FALSE(set.containsY(0, 200 - 18));
}

TEST_F(Pictures, HotRegionsAndToolTipsOfArrowAndIcons)
{
    ZnBrushTablet set(0, 0, 300, 20, 20, 3, 3, 3, 2);
    set.setToolTips(IString(u"Collapse"), IString(u"Expand"));
    set.addIcon(7, IString(u"palette_cell.png"), IString(), IString());
    RecordedTips tips;
    set.registerHotRegions(&tips);
    // Arrow at (69 - 18, 300 - 14), its image 15 x 9.
    EXPECT_EQ(tips.tips, (std::vector<std::string>{"48,286,21,15 Collapse",
                                                   "0,260,20,20 " + std::string(set.toolTipText(7).asUTF8())}));
    EXPECT_EQ(set.hitTest(55, 290), 16777169);
    EXPECT_EQ(set.hitTest(10, 270), 7);
    // Lies in the second cell, which has no icon and so no region.
    EXPECT_EQ(set.hitTest(30, 270), -1);
    set.setExpanded(false);
    // Registering again drops the icon's old region; a null controller is allowed and only leaves
    // out the tips.
    set.registerHotRegions(nullptr);
    EXPECT_EQ(set.hitTest(10, 270), -1) << "collapsed: only the arrow";
    EXPECT_EQ(set.hitTest(55, 290), 16777168);
}

TEST_F(Pictures, PicturesAtDoubleScaleFallBackToThePlainName)
{
    // The suffix goes before the last dot only, and a name without an extension stays as it is.
    EXPECT_EQ(doubleResolutionName(IString(u"palette_x.y.png")), IString(u"palette_x.y@2x.png"));
    EXPECT_EQ(doubleResolutionName(IString(u"plain")), IString(u"plain"));
    ilImageRef up = paletteImage(IString(u"palette_arrowUp.png"), 2);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->getXsize(), 30);
    ilImageRef down = paletteImage(IString(u"palette_arrowDown.png"), 2);
    ASSERT_TRUE(down);
    // A width of 15 rather than 30 shows that the plain picture was taken at its own size.
    EXPECT_EQ(down->getXsize(), 15);
}

// At 7 units a character, 69 units hold nine characters, the three dots included.
TEST(BrushTablet, LongTitlesEndInAnEllipsisWithinTheWidth)
{
    auto measure = [](const IString& t) { return int(t.length()) * 7; };
    EXPECT_EQ(fitTitleText(IString(u"Inks"), 69, measure), IString(u"Inks"));
    const IString fitted = fitTitleText(IString(u"A very long brush set name"), 69, measure);
    EXPECT_LE(measure(fitted), 69);
    EXPECT_EQ(fitted.substring(fitted.length() - 3), IString(u"..."));
    // A measure that grows faster than the length: the second cut applies.
    auto wide = [](const IString& t) { return int(t.length() * t.length()); };
    // Here the width is the square of the length, so at most ten characters fit in 100 and a cut
    // based on the average character width would be too long.
    const IString cut = fitTitleText(IString(u"abcdefghijklmnop"), 100, wide);
    EXPECT_LE(wide(cut), 100);
    EXPECT_EQ(cut.substring(cut.length() - 3), IString(u"..."));
}

TEST_F(Pictures, RenderShowsTheBandTheArrowTheIconsAndTheLine)
{
    ZnBrushTablet set(0, 0, 60, 20, 20, 3, 3, 3, 2);
    set.addIcon(7, IString(u"palette_cell.png"), IString(), IString());
    ilMBMemoryImg target(ilSize(69, 70, 1, 4), ilUInt8, ilInterleaved);
    // The target starts at zero, so a pixel the tablet does not paint can be told from a painted
    // one.
    std::fill_n(static_cast<std::uint32_t*>(target.getBuffer()), 69 * 70, 0u);
    paintcore::ImageBlender blender(&target);
    set.draw(0, 60, blender, &target, nullptr);
    const auto* pixels = static_cast<const std::uint32_t*>(target.getBuffer());
    auto at = [pixels](int x, int y) { return pixels[y * 69 + x]; };
    // Pixels are packed with red in the lowest byte and alpha in the highest, as in the other
    // expected values.
    const std::uint32_t band = 140u | 140u << 8 | 140u << 16 | 255u << 24;
    EXPECT_EQ(at(45, 50), band) << "the title band";
    EXPECT_EQ(at(55, 50), 200u << 8 | 255u << 24) << "the collapse arrow";
    EXPECT_EQ(at(10, 30), 200u | 255u << 24) << "the icon";
    EXPECT_EQ(at(40, 30), 0u) << "an empty cell";
    // One row gives a full height of 20 + 23 = 43, so the line is expected at y = 17.
    EXPECT_EQ(at(30, 60 - set.fullHeight()), 55u | 255u << 24) << "the line under the tablet";
}
