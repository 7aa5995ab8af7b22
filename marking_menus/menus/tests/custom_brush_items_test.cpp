// Custom brushes as the brush library enters them: one record per entry
// however often it is looked up, a fresh one when the brush changes, and
// menus that keep their copies when the brush goes away.
#include "brushes/brush_preset_parameters.h"
#include "brushes/library/brush_library.h"
#include "brushes/library/marking_menu_catalogue.h"
#include "marking_menus/menus/item_catalogue.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/tests/menu_test_support.h"
#include "marking_menus/menus/win_mark_menu.h"

#include <gtest/gtest.h>

namespace {

using kyString::IString;

class CustomBrushItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        installMarkingMenuCatalogue();
        int group = -1;
        library.findOrAddGroup(IString(u"Mine"), group, false);
        ASSERT_TRUE(library.newCustomBrushOfType(group, PencilMedia, id));
        library.renameBrush(id, IString(u"Sketching pencil of mine"));
    }
    void TearDown() override { ZnMarkingMenuCatalogue::install(nullptr); }

    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    int id = 0;
};

TEST_F(CustomBrushItems, RepeatedLookupsShareOneRecord)
{
    const ZnMMItemInfo* first = markingMenuItemFor(id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label, IString(u"Sketching pencil of mine"));
    EXPECT_EQ(markingMenuItemFor(id), first);
    EXPECT_EQ(markingMenuItemFor(532), markingMenuItemFor(532));
    EXPECT_EQ(markingMenuItemFor(id), first) << "other lookups do not rewrite the entry";
    EXPECT_TRUE(isAssignableCommand(id));
}

TEST_F(CustomBrushItems, RenamedBrushGetsAFreshRecord)
{
    markingMenuItemFor(id);
    library.renameBrush(id, IString(u"Renamed"));
    EXPECT_EQ(markingMenuItemFor(id)->label, IString(u"Renamed"));
}

TEST_F(CustomBrushItems, MenuKeepsItsRecordWhenTheBrushIsRemoved)
{
    SizedImages images;
    ZnMarkingMenu menu(nullptr, 0, id, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(menu.itemRecord(4), nullptr);
    ASSERT_TRUE(library.removeBrush(id));
    EXPECT_FALSE(hasCatalogueEntry(id));
    EXPECT_FALSE(isAssignableCommand(id));
    // Under AddressSanitizer a record that shared the entry's strings would
    // be read after it was freed here.
    EXPECT_EQ(menu.itemRecord(4)->label, IString(u"Sketching pencil of mine"));
    EXPECT_EQ(menu.markMenu()->itemAtPosition(4)->tooltip, IString(u"Sketching pencil of mine"));
}

}  // namespace
