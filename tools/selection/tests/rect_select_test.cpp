// The rectangle selection on the headless canvas: the drawn rectangle and
// its box, the click and too-small rules, the canvas clamp, a new press
// replacing the selection, pen input on a locked layer, and the "Drag"
// undo step.
#include "tools/selection/tests/select_fixture.h"

using namespace select_test;

namespace {

using RectSelect = SelectFixture;

TEST_F(RectSelect, IsTheCurrentToolWithItsNames)
{
    ASSERT_NE(tool(), nullptr);
    EXPECT_EQ(tools->currentTool(), tool());
    EXPECT_STREQ(tool()->typeName().c_str(), "SelectTool");
    EXPECT_EQ(tool()->modeIndicatorImage().asUTF8(), std::string("modeIndicator_select.png"));
}

TEST_F(RectSelect, DraggingUpLeftGivesFourCornersAndANormalBox)
{
    press(100, 100);
    drag(40, 160);
    // Still drawing: no selection yet.
    EXPECT_EQ(tool()->selectionState(), 1);
    EXPECT_FALSE(tool()->hasSelection());
    release(40, 160);

    const auto a = image(100, 100), b = image(40, 160);
    int n = 0;
    const tools::SelectionPoint* p = tool()->points(&n);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(p[0].x, a.first);
    EXPECT_EQ(p[0].y, a.second);
    EXPECT_EQ(p[1].x, b.first);
    EXPECT_EQ(p[1].y, a.second);
    EXPECT_EQ(p[2].x, b.first);
    EXPECT_EQ(p[2].y, b.second);
    EXPECT_EQ(p[3].x, a.first);
    EXPECT_EQ(p[3].y, b.second);

    ilTile box;
    EXPECT_TRUE(tool()->selectionBox(&box));
    EXPECT_EQ(box.x, int(std::min(a.first, b.first)));
    EXPECT_EQ(box.y, int(std::min(a.second, b.second)));
    EXPECT_EQ(box.nx, 60);
    EXPECT_EQ(box.ny, 60);
    EXPECT_EQ(box.nz, 1);
}

// The box counts both end pixels: a 7-pixel drag spans 8 view pixels.
TEST_F(RectSelect, ClicksAndTinyRectanglesAreDropped)
{
    struct Case {
        float w, h;
        bool kept;
    } const cases[] = {{0, 0, false}, {7, 7, false}, {7, 8, true}, {8, 7, true}};
    for (const Case& c : cases) {
        select(50, 50, 50 + c.w, 50 + c.h);
        EXPECT_EQ(tool()->hasSelection(), c.kept) << c.w << " x " << c.h;
        EXPECT_EQ(tool()->selectionState(), c.kept ? 4 : 0) << c.w << " x " << c.h;
    }
}

TEST_F(RectSelect, TheRectangleStopsAtTheCanvasEdge)
{
    select(150, 150, 400, 400);
    ilTile box;
    ASSERT_TRUE(tool()->selectionBox(&box));
    EXPECT_LE(box.x + box.nx, kSide);
    EXPECT_LE(box.y + box.ny, kSide);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    int n = 0;
    const tools::SelectionPoint* p = tool()->points(&n);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(p[i].x, 0.0f);
        EXPECT_LE(p[i].x, float(kSide));
        EXPECT_GE(p[i].y, 0.0f);
        EXPECT_LE(p[i].y, float(kSide));
    }
}

TEST_F(RectSelect, APressElsewhereStartsANewSelectionInOneStep)
{
    select(20, 20, 60, 60);
    kyUndo::Manager* undo = kyUndo::Manager::global();
    const int groups = undo->groupCount(false);
    select(100, 100, 150, 130);
    EXPECT_EQ(undo->groupCount(false), groups + 1);
    ilTile box;
    ASSERT_TRUE(tool()->selectionBox(&box));
    EXPECT_EQ(box.nx, 50);
    EXPECT_EQ(box.ny, 30);

    // Undo brings the first selection back, redo the second.
    ASSERT_TRUE(undo->undoIt(nullptr));
    ASSERT_TRUE(tool()->selectionBox(&box));
    EXPECT_EQ(box.nx, 40);
    ASSERT_TRUE(undo->doIt(nullptr));
    ASSERT_TRUE(tool()->selectionBox(&box));
    EXPECT_EQ(box.nx, 50);
}

TEST_F(RectSelect, UndoOfTheFirstSelectionLeavesNone)
{
    select(20, 20, 60, 60);
    ASSERT_TRUE(tool()->hasSelection());
    ASSERT_TRUE(kyUndo::Manager::global()->undoIt(nullptr));
    EXPECT_FALSE(tool()->hasSelection());
    EXPECT_EQ(tool()->selectionState(), 0);
}

TEST_F(RectSelect, ALockedLayerTakesNoPenInput)
{
    paint.SetLayerLocked(1, -2, stack);
    const int groups = kyUndo::Manager::global()->groupCount(false);
    select(20, 20, 60, 60);
    EXPECT_EQ(tool()->selectionState(), 0);
    EXPECT_EQ(kyUndo::Manager::global()->groupCount(false), groups);
}

// A plain selection is an outline only: the paint core's mask stays out of
// play. Lifting it fills the mask from the rectangle, and the tool keeps a
// copy for its hit tests.
TEST_F(RectSelect, TheMaskIsFilledFromTheRectangleWhenItIsLifted)
{
    tool()->toggleTransformMode(0, 0);
    select(20, 20, 60, 60);
    ilTile box;
    ASSERT_TRUE(tool()->selectionBox(&box));
    EXPECT_EQ(tool()->maskImageNow(), nullptr);
    EXPECT_EQ(shownPixel(box.x - 10, box.y - 10), kWhite) << "no tint outside";

    tool()->toggleTransformMode(0, 0);
    ASSERT_EQ(tool()->selectionState(), 4);
    ilImage* mask = tool()->maskImageNow();
    ASSERT_NE(mask, nullptr);
    const int channels = std::max(1, mask->getCsize());
    auto at = [&](int x, int y) {
        std::vector<uint8_t> px(std::size_t(channels), 0);
        const ilTile one(x, y, 0, 1, 1, 1);
        mask->readTile(one, px.data(), one);
        return px[std::size_t(channels - 1)];
    };
    // 0 is selected, 255 not.
    EXPECT_LT(at(box.x + box.nx / 2, box.y + box.ny / 2), 128);
    EXPECT_EQ(at(box.x + box.nx + 20, box.y + box.ny / 2), 255);
    EXPECT_EQ(at(box.x - 10, box.y - 10), 255);
}

}  // namespace

namespace {

// The mask of a new selection holds nothing of the one before.
TEST_F(RectSelect, ANewSelectionsMaskForgetsTheOldOne)
{
    select(20, 20, 60, 60);
    const auto a = image(40, 40);
    select(120, 120, 170, 170);
    const auto b = image(145, 145);
    ASSERT_NE(tool()->maskImageNow(), nullptr);
    EXPECT_TRUE(tool()->containsPoint(b.first, b.second));
    EXPECT_FALSE(tool()->containsPoint(a.first, a.second));
}

}  // namespace
