/*
 * Checks the works layouts from the outside: how many rows and cells a list of paths produces, how
 * the filler makes up the minimum height, and where thumbnails and texts end up. The row tests
 * need nothing but made-up paths, since they look at counts, visibility and child order. The cell
 * and info bar tests use the gallery fixture, because those layouts read their pictures and
 * numbers from the current provider's cache entry. Expected sizes follow from the constants in
 * galleryWorks at scale 1.
 */
#include "gallery/browser/works_layouts.h"

#include "gallery/browser/gallery_icon_generator.h"
#include "gallery/browser/tests/gallery_controller_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace gallery_test;

std::vector<IString> names(int count)
{
    std::vector<IString> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(wide("/works/" + std::to_string(i) + ".png"));
    return paths;
}

int visibleCells(const ZnWorksLineLayout* line)
{
    int count = 0;
    for (const ZnWorksItemLayout* cell : line->items())
        count += cell->isVisible() ? 1 : 0;
    return count;
}

int placeholderHeight(const ZnWorksLineGroupLayout& group)
{
    int w = 0, h = 0;
    return group.placeholder() && group.placeholder()->getSize(w, h) ? h : 0;
}

TEST(WorksLineGroup, RowsOfFiveAreFilledUpToTheMinimumHeight)
{
    // For 7 paths, two rows of 154 give 308, the second row shows 7 - 5 = 2 cells, and the filler
    // takes 429 - 308 = 121. For 12 paths, three rows give 462, which exceeds 429, so there is no
    // filler and the height is the content's.
    const struct {
        int paths, lines, lastVisible, content, placeholder, height;
    } cases[] = {{0, 0, 0, 0, 429, 429}, {5, 1, 5, 154, 275, 429}, {7, 2, 2, 308, 121, 429}, {12, 3, 2, 462, 0, 462}};
    for (const auto& c : cases) {
        ky::RefPtr<ZnWorksLineGroupLayout> group(new ZnWorksLineGroupLayout("WorksLineGroup", names(c.paths), 429));
        ASSERT_EQ(std::size_t(c.lines), group->lines().size()) << c.paths;
        if (c.lines) {
            EXPECT_EQ(c.lastVisible, visibleCells(group->lines().back())) << c.paths;
        }
        EXPECT_EQ(c.content, group->contentHeight()) << c.paths;
        EXPECT_EQ(c.placeholder, placeholderHeight(*group)) << c.paths;
        EXPECT_EQ(c.height, group->height()) << c.paths;
        if (c.placeholder) {
            EXPECT_EQ(group->placeholder(), group->children().front()) << "the filler lies under the rows";
        }
    }
    EXPECT_EQ(770, ZnWorksLineGroupLayout::lineWidth());
}

TEST(WorksLineGroup, CellsAreRecycledAndHiddenCellsAreEmpty)
{
    ky::RefPtr<ZnWorksLineGroupLayout> group(new ZnWorksLineGroupLayout("WorksLineGroup", names(7), 429));
    const ZnWorksLineLayout* second = group->lines()[1];
    // Seven paths use only the first two cells of the second row; the other three exist but are
    // hidden and hold the placeholder path.
    EXPECT_EQ(IString(u"Placeholder"), second->items()[4]->path());
    EXPECT_EQ(group->lines()[0], group->children().back()) << "the first row is on top";

    group->clear();
    EXPECT_EQ(0, group->visibleLineCount());
    // Three paths fit the first row, so the second stays hidden after clear() and the filler is
    // 429 - 154 = 275.
    group->setItems(names(3));
    ASSERT_EQ(2u, group->lines().size()) << "lines are never removed";
    EXPECT_TRUE(group->lines()[0]->isVisible());
    EXPECT_EQ(3, visibleCells(group->lines()[0]));
    EXPECT_FALSE(group->lines()[1]->isVisible());
    EXPECT_EQ(275, placeholderHeight(*group));
    EXPECT_EQ(group->lines()[0]->items()[2], group->findItem(names(3)[2]));
    EXPECT_EQ(nullptr, group->findItem(u"/elsewhere.png"));

    const ZnWorksItemLayout* cell = group->lines()[0]->items()[0];
    EXPECT_TRUE(cell->isHitTestable());
    EXPECT_FALSE(cell->thumbnailItem()->isHitTestable());
    EXPECT_TRUE(isWorksItem(const_cast<ZnWorksItemLayout*>(cell)));
    EXPECT_FALSE(isWorksItem(group.get()));
}

class WorksCells : public GalleryController {
protected:
    void SetUp() override
    {
        GalleryController::SetUp();
        ZnGalleryIconGenerator::instance().setScale(1.0f);
        makeProviders();
    }
};

TEST_F(WorksCells, ACellCentresItsFramedThumbnailAndFramesEachStateOnce)
{
    loadWorks({{"wide.png", {300, 200}}});
    ZnWorksItemLayout cell("WorksItem", wide(folder.file("wide.png")));
    EXPECT_FALSE(cell.setState(1)) << "no representation yet";
    cell.refresh();
    const kyUI::Rectangle frame = cell.thumbnailItem()->frame();
    // The 300 x 200 picture fits the 128 box as 128 x 85. Adding 12 on each side gives 152 x 109;
    // the y position is (152 - 85) / 2 - 12 = 33 - 12 = 21 in integer division.
    EXPECT_EQ(kyUI::Rectangle(0, 21, 152, 109), frame);
    auto* rep = dynamic_cast<ZnWorksItemBgRep*>(cell.thumbnailItem()->rep());
    ASSERT_TRUE(rep);
    EXPECT_EQ(128, rep->thumbnail()->getWidth());
    EXPECT_EQ(85, rep->thumbnail()->getHeight());

    kyUI::Image* normal = rep->stateImage();
    ASSERT_TRUE(normal);
    EXPECT_EQ(152, normal->pixelWidth());
    EXPECT_EQ(109, normal->pixelHeight());
    EXPECT_EQ(normal, rep->stateImage()) << "framed once per state";
    EXPECT_TRUE(cell.setState(2));
    EXPECT_FALSE(cell.setState(2));
    EXPECT_NE(normal, rep->stateImage());
    cell.setState(3);
    EXPECT_EQ(nullptr, rep->stateImage()) << "a disabled cell has no frame";
}

TEST_F(WorksCells, APathWithoutEntryChangesNothingAndAnUnloadedOneShowsThePlaceholder)
{
    ZnWorksItemLayout cell("WorksItem", u"/nowhere.png");
    cell.refresh();
    EXPECT_EQ(nullptr, cell.thumbnailItem()->rep());

    ZnGalleryItemInfo info;
    info.name = u"/pending.png";
    // This entry carries a name but no picture, so refresh() finds it and falls back to the
    // placeholder.
    ZnGalleryDataProvider::onServiceChange(u"/pending.png", info, 0, controller->currentProvider());
    ZnWorksItemLayout waiting("WorksItem", u"/pending.png");
    waiting.refresh();
    auto* rep = dynamic_cast<ZnWorksItemBgRep*>(waiting.thumbnailItem()->rep());
    ASSERT_TRUE(rep);
    // Comparing pointers works because the placeholder is cached and used unfitted.
    EXPECT_EQ(galleryPlaceholderImage(1.0f), rep->thumbnail());
    EXPECT_EQ(kyUI::Rectangle(0, 0, 152, 152), waiting.thumbnailItem()->frame());
}

TEST_F(WorksCells, TheInfoBarShowsNameSizeAndLayersOnceItHasASize)
{
    loadWorks({{"a.png", {40, 30}}, {"b.png", {7, 9}}});
    ZnWorksItemInfoLayout bar("WorksInfo");
    bar.showPath(wide(folder.file("a.png")));
    EXPECT_FALSE(bar.fileNameText()->isVisible()) << "no size yet";

    bar.setSize(790, 56);
    bar.showPath(wide(folder.file("b.png")));
    EXPECT_TRUE(bar.fileNameText()->isVisible());
    // With h = 56, each text is 56 / 4 = 14 high; the name sits at 7 * 56 / 12 = 32 and the
    // numbers at 14, which is lower because y grows upwards.
    EXPECT_EQ(kyUI::Rectangle(0, 32, 790, 14), bar.fileNameText()->frame());
    EXPECT_EQ(kyUI::Rectangle(0, 14, 790, 14), bar.sizeAndLayersText()->frame());
    EXPECT_EQ(IString(u"7 x 9, 1 layer(s)"), bar.sizeAndLayersText()->textRep()->text());
    EXPECT_EQ(wide(folder.file("b.png")), bar.fileNameText()->textRep()->text());

    bar.clear();
    EXPECT_EQ(IString(u" "), bar.sizeAndLayersText()->textRep()->text());
}

}  // namespace
