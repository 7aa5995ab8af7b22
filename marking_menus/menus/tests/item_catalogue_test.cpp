#include "marking_menus/menus/item_catalogue.h"
#include "brushes/library/marking_menu_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using kyString::IString;

const std::set<int> kBrushCommands = [] {
    std::set<int> ids;
    for (int id : {509, 510, 511, 512})
        ids.insert(id);
    for (int id = 514; id <= 523; ++id)
        ids.insert(id);
    for (int id = 623; id <= 628; ++id)
        ids.insert(id);
    for (int id = 655; id <= 681; ++id)
        ids.insert(id);
    return ids;
}();

bool endsWith(const IString& text, const std::u16string& tail)
{
    const std::u16string whole(text.c_str());
    return whole.size() >= tail.size() && whole.compare(whole.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ItemCatalogue, EveryStaticIdHasALabelAndImages)
{
    for (int id = 500; id <= 691; ++id) {
        if (id == 682)
            continue;
        if (kBrushCommands.count(id)) {
            IString normal, over;
            ASSERT_TRUE(brushItemImages(id, normal, over)) << id;
            EXPECT_TRUE(endsWith(over, u"_over.png")) << id;
            EXPECT_FALSE(hasCatalogueEntry(id)) << "built-in brushes come from the brush library: " << id;
            continue;
        }
        const ZnMMItemInfo* item = catalogueItemFor(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_FALSE(item->label.isEmpty()) << id;
        if (id >= 683) {
            EXPECT_EQ(item->commandId, 683);
            EXPECT_TRUE(item->normalImage.isEmpty()) << id;
            continue;
        }
        EXPECT_TRUE(endsWith(item->normalImage, u".png")) << id;
        EXPECT_TRUE(endsWith(item->highlightImage, u"_over.png")) << id;
    }
    EXPECT_EQ(catalogueItemFor(682), nullptr);
    EXPECT_EQ(catalogueItemFor(692), nullptr);
}

TEST(ItemCatalogue, RowsNameTheirFiles)
{
    const ZnMMItemInfo* undo = catalogueItemFor(532);
    EXPECT_EQ(undo->label, IString(u"Undo (Ctrl+Z)"));
    EXPECT_EQ(undo->normalImage, IString(u"undo.png"));
    EXPECT_EQ(undo->highlightImage, IString(u"undo_over.png"));
    EXPECT_EQ(undo->disabledImage, IString(u"undo_disabled.png"));
    EXPECT_TRUE(catalogueItemFor(541)->disabledImage.isEmpty());

    IString normal, over;
    ASSERT_TRUE(brushItemImages(660, normal, over));
    EXPECT_EQ(normal, IString(u"Smudge_Soft_round_brush_MM.png"));
    EXPECT_EQ(over, IString(u"Smudge_Soft_round_brush2_MM_over.png"));
    EXPECT_FALSE(brushItemImages(532, normal, over));
}

TEST(ItemCatalogue, DoubleEntriesShowTwoLooksOfOneCommand)
{
    for (int key = 617; key <= 620; ++key) {
        const ZnMMItemInfo* plain = catalogueItemFor(key);
        const ZnMMItemInfo* current = catalogueItemFor(key - 4);
        EXPECT_EQ(plain->commandId, key - 4);
        EXPECT_EQ(current->commandId, key - 4);
        EXPECT_NE(plain->normalImage, plain->highlightImage);
        EXPECT_EQ(current->normalImage, current->highlightImage);
        EXPECT_EQ(current->normalImage, plain->highlightImage);
    }
    for (int key = 647; key <= 654; ++key) {
        EXPECT_EQ(catalogueItemFor(key)->commandId, key - 8);
        EXPECT_EQ(catalogueItemFor(key - 8)->commandId, key - 8);
        EXPECT_EQ(catalogueItemFor(key - 8)->normalImage, catalogueItemFor(key)->highlightImage);
    }
}

TEST(ItemCatalogue, DisabledImagesGoToTheirRows)
{
    const struct {
        int id;
        const char16_t* image;
    } cases[] = {{538, u"cut_disabled.png"},
                 {587, u"prev.png"},
                 {585, u"next.png"},
                 {621, u"layer_text_rasterize_disabled.png"},
                 {531, u"MM_brush_set_save_disabled.png"}};
    for (const auto& c : cases)
        EXPECT_EQ(catalogueItemFor(c.id)->disabledImage, IString(c.image)) << c.id;
}

TEST(ItemCatalogue, BrushMapGoesBothWays)
{
    int command = 0, brush = -1;
    ASSERT_TRUE(findMarkingMenuItem(100, &command));
    EXPECT_EQ(command, 664);
    ASSERT_TRUE(brushIdForCommand(664, &brush));
    EXPECT_EQ(brush, 100);
    ASSERT_TRUE(findMarkingMenuItem(0, &command));
    EXPECT_EQ(command, 514);
    EXPECT_FALSE(findMarkingMenuItem(20, &command));
    EXPECT_FALSE(brushIdForCommand(532, &brush));
}

TEST(ItemCatalogue, RepeatedLookupsShareOneRecord)
{
    EXPECT_EQ(markingMenuItemFor(532), markingMenuItemFor(532));
    EXPECT_EQ(catalogueItemFor(532), markingMenuItemFor(532));
}

TEST(ItemCatalogue, UnknownIdsFallBackToPencilOnlyWhenPencilIsEntered)
{
    EXPECT_EQ(markingMenuItemFor(0), nullptr);
    setCatalogueEntry({514, IString(u"Pencil"), IString(u"pencil_MM.png"), IString(u"pencil_MM_over.png")});
    const ZnMMItemInfo* pencil = markingMenuItemFor(0);
    ASSERT_NE(pencil, nullptr);
    EXPECT_EQ(pencil->commandId, 514);
    EXPECT_EQ(markingMenuItemFor(4242), pencil);
    EXPECT_EQ(catalogueItemFor(4242), nullptr);
}

TEST(ItemCatalogue, AssignableCommands)
{
    EXPECT_TRUE(isAssignableCommand(500));
    EXPECT_TRUE(isAssignableCommand(682));
    EXPECT_FALSE(isAssignableCommand(683));
    EXPECT_FALSE(isAssignableCommand(499));
    EXPECT_FALSE(isAssignableCommand(-1));
    EXPECT_FALSE(isAssignableCommand(10005));
    setCatalogueEntry({10005, IString(u"Mine"), IString(u"a.png"), IString(u"a_over.png")});
    EXPECT_TRUE(isAssignableCommand(10005));
    removeCatalogueEntry(10005);
    EXPECT_FALSE(isAssignableCommand(10005));
}

TEST(ItemCatalogue, RewrittenEntryGivesAFreshRecordWithTheNewLabel)
{
    setCatalogueEntry({10007, IString(u"Old"), IString(u"a.png"), IString(u"a_over.png")});
    const ZnMMItemInfo* before = catalogueItemFor(10007);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(catalogueItemFor(10007), before);
    setCatalogueEntry({10007, IString(u"New"), IString(u"a.png"), IString(u"a_over.png")});
    EXPECT_EQ(catalogueItemFor(10007)->label, IString(u"New"));
}

TEST(ItemCatalogue, KeptRecordOutlivesItsEntry)
{
    setCatalogueEntry({10011, IString(u"Custom brush with a long name"), IString(u"c.png"), IString(u"c_over.png")});
    const ZnMMItemInfo kept(*catalogueItemFor(10011));
    removeCatalogueEntry(10011);
    setCatalogueEntry({10012, IString(u"Another one reusing memory"), IString(u"d.png"), IString(u"d_over.png")});
    EXPECT_EQ(kept.label, IString(u"Custom brush with a long name"));
    EXPECT_EQ(kept.normalImage, IString(u"c.png"));
}

TEST(ItemCatalogue, CopyLeavesTheTextBehind)
{
    ZnMMItemInfo record(IString(u"Label"), 7, IString(u"n"), IString(u"h"), IString(u"d"), false, 0, 0);
    record.hasText = true;
    record.text = IString(u"words");
    ZnMMItemInfo copy(record);
    EXPECT_FALSE(copy.hasText);
    EXPECT_TRUE(copy.text.isEmpty());
    EXPECT_EQ(copy.commandId, 7);
    EXPECT_EQ(copy.disabledImage, IString(u"d"));
}

TEST(ItemCatalogue, LabelsAreNumberedInKeyOrder)
{
    setCatalogueEntry({10003, IString(u"Mine"), IString(u"m.png"), IString(u"m_over.png")});
    std::map<int, ZnMMCatalogueLabel> labels;
    listCatalogueLabels(labels);
    int previous = -1;
    for (const auto& pair : labels) {
        EXPECT_EQ(pair.second.ordinal, previous + 1);
        previous = pair.second.ordinal;
    }
    EXPECT_EQ(labels[691].ordinal + 1, labels[10003].ordinal);
    EXPECT_EQ(labels[683].label, IString(u"File:"));
}

TEST(ItemCatalogue, BrushLibraryStoresThroughTheSeam)
{
    installMarkingMenuCatalogue();
    ZnMarkingMenuCatalogue& seam = ZnMarkingMenuCatalogue::instance();
    // Brush library id 100 is the command 664; a custom brush keeps its id.
    seam.store(
        {100, IString(u"Soft Round"), IString(u"Soft_round_brush_MM.png"), IString(u"Soft_round_brush_MM_over.png")});
    seam.store({10020, IString(u"Custom"), IString(u"x.png"), IString(u"x_over.png")});
    seam.store({20, IString(u"Unmapped"), IString(u"y.png"), IString(u"y_over.png")});
    ASSERT_NE(catalogueItemFor(664), nullptr);
    EXPECT_EQ(catalogueItemFor(664)->commandId, 664);
    EXPECT_EQ(catalogueItemFor(10020)->label, IString(u"Custom"));
    EXPECT_FALSE(hasCatalogueEntry(20));

    ZnMarkingMenuItem found;
    ASSERT_TRUE(seam.find(100, found));
    EXPECT_EQ(found.cmdId, 100);
    EXPECT_EQ(found.label, IString(u"Soft Round"));
    IString normal, over;
    ASSERT_TRUE(seam.imageOverride(100, normal, over));
    EXPECT_EQ(normal, IString(u"Soft_round_brush_MM.png"));

    seam.remove(10020);
    EXPECT_FALSE(hasCatalogueEntry(10020));
    ZnMarkingMenuCatalogue::install(nullptr);
}

}  // namespace
