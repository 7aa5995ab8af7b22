// The palette picture: the row of buttons with its separator lines, the hot
// rectangles, and the hover, press and enable looks.
#include "tools/palette/tools_image.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/resources/tests/program_resources.h"
#include "tools/layout/tool_layout.h"
#include "tools/palette/tool_palette_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The numbers that state() is compared with; kDisabled is the look that setButtonEnabled(icon,
// false) leaves, which the icon itself calls checked.
constexpr int kNormal = 0, kOver = 1, kPressed = 2, kDisabled = 3;

// A palette without a window that keeps the tooltips it is given.
class TipRecorder : public ZnToolPaletteController {
public:
    bool isVisible() override { return false; }
    void destroyWindow() override {}
    void setButtonState(int, bool) override {}
    void setButtonEnabled(int, bool) override {}
    // Tips are kept in the order they arrive, which is the order the buttons are laid out, so
    // tips[2] belongs to the third button in the row.
    void addToolTip(int x, int y, int width, int height, const kyString::IString& text) override
    {
        tips.push_back({x, y, width, height, text.asUTF8()});
    }
    void removeToolTips() override { tips.clear(); }

    struct Tip {
        int x, y, width, height;
        std::string text;
    };
    std::vector<Tip> tips;
};

// Each test starts with a built row at single resolution and no target image, so there is nothing
// to draw into until a test sets one.
class ToolsImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // buildButtons loads the icon pictures and leaves out a button whose pictures fail to
        // load, so the resources must be in place first.
        useProgramResources();
        image.buildButtons();
    }
    ZnStateIcon& button(int id)
    {
        ZnStateIcon* icon = image.buttonById(id);
        EXPECT_NE(icon, nullptr) << id;
        return *icon;
    }

    // Declared before image because image takes its address: members are built in this order and
    // destroyed in reverse, so the palette outlives the picture.
    TipRecorder palette;
    ZnToolsImage image{&palette, false};
};

TEST_F(ToolsImageTest, ButtonsLieInOneRowWithAOnePixelGapBeforeEachGroup)
{
    EXPECT_EQ(image.buttonCount(), 23);
    // A slot is the row index of the button after a separator, counted in buttons alone, so
    // earlier separators do not shift the numbers.
    EXPECT_EQ(image.separatorSlots(), std::vector<int>({2, 8, 13, 19}));
    EXPECT_EQ(button(0).x(), 0);
    EXPECT_EQ(button(1).x(), 40);
    EXPECT_EQ(button(2).x(), 81);  // select, after the first separator
    // Ids are not row indexes: id 20 is the last of the 23 buttons, at index 22, with all four
    // separators before it.
    EXPECT_EQ(button(20).x(), 22 * 40 + 4);
    // Each button's tooltip covers its hot rectangle (the picture's height).
    ASSERT_EQ(palette.tips.size(), 23u);
    EXPECT_EQ(palette.tips[2].x, 81);
    EXPECT_EQ(palette.tips[2].width, 40);
    EXPECT_EQ(palette.tips[2].height, 44);
    EXPECT_EQ(palette.tips[2].text, "Select (M)");
}

TEST_F(ToolsImageTest, AtDoubleResolutionTheRowIsDrawnTwiceAsLargeButKeptInSingleUnits)
{
    ZnToolsImage large(nullptr, true);
    large.buildButtons();
    ASSERT_EQ(large.buttonCount(), 23);
    int x = 0, y = 0;
    // Drawing units: 2 * 40 * 2 for two buttons plus 1 * 2 for one separator gives 162; halved, it
    // is the 81 that the icon keeps.
    large.buttonPosition(2, x, y);
    EXPECT_EQ(x, 162);
    ZnStateIcon* select = large.buttonById(2);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->x(), 81);
    EXPECT_EQ(select->image(ZnStateIcon::Normal)->getWidth(), 80) << "the @2x picture";
    EXPECT_EQ(large.buttonAt(100, 20), select);
}

TEST_F(ToolsImageTest, PointsPickTheButtonUnderThemAndUnknownIdsNone)
{
    EXPECT_EQ(image.buttonAt(100, 20), &button(2));
    EXPECT_EQ(image.buttonAt(10, 5), &button(0));
    EXPECT_EQ(image.buttonAt(80, 20), nullptr) << "the separator's column";
    EXPECT_EQ(image.buttonAt(930, 20), nullptr);
    EXPECT_EQ(image.buttonById(-2), nullptr);
    EXPECT_EQ(image.buttonById(22), nullptr);
}

TEST_F(ToolsImageTest, TheSeparatorLineIsDrawnInTheGapBetweenTheFirstAndLastRow)
{
    ilImageRef target(new ilMBMemoryImg(ilSize(924, 40, 1, 4), ilUInt8, ilInterleaved));
    image.setTargetImage(target.get());
    auto* work = dynamic_cast<ilMemoryImg*>(image.image());
    ASSERT_NE(work, nullptr);
    EXPECT_FALSE(image.isDirty());
    const auto* pixels = static_cast<const uint32_t*>(work->getBuffer());
    // The work image draws into the target's own pixels.
    EXPECT_EQ(pixels, static_cast<ilMemoryImg*>(target.get())->getBuffer());
    // The line fills column 80, just left of the button at 81, from y + 1 over 40 - 2 rows, which
    // leaves rows 0 and 39 out.
    for (int row = 1; row <= 38; ++row)
        EXPECT_EQ(pixels[row * 924 + 80], 0xFF000000u) << row;
    EXPECT_NE(pixels[0 * 924 + 80], 0xFF000000u);
    EXPECT_NE(pixels[39 * 924 + 80], 0xFF000000u);
    EXPECT_NE(pixels[20 * 924 + 79], 0xFF000000u);
    // A state change asks for the picture again.
    image.setHovered(&button(3));
    EXPECT_TRUE(image.isDirty());
}

TEST_F(ToolsImageTest, HoverLightsAButtonAndLeavingRestoresItButADisabledButtonKeepsItsLook)
{
    ZnStateIcon& undo = button(0);
    EXPECT_TRUE(image.setHovered(&undo));
    EXPECT_EQ(undo.state(), kOver);
    EXPECT_FALSE(image.setHovered(&undo));
    EXPECT_TRUE(image.setHovered(nullptr));
    EXPECT_EQ(undo.state(), kNormal);

    EXPECT_TRUE(image.setButtonEnabled(&undo, false));
    EXPECT_FALSE(image.setButtonEnabled(&undo, false));
    EXPECT_EQ(undo.state(), kDisabled);
    image.setHovered(&undo);
    EXPECT_EQ(undo.state(), kDisabled);
    EXPECT_EQ(image.hovered(), nullptr);
    // Leaving button 1 must release that button alone; undo is not tracked as hovered, so its
    // disabled look stays.
    image.setHovered(&button(1));
    image.setHovered(nullptr);
    EXPECT_EQ(undo.state(), kDisabled);
    EXPECT_TRUE(image.setButtonEnabled(&undo, true));
    EXPECT_EQ(undo.state(), kNormal);
}

TEST_F(ToolsImageTest, PressesFollowTheButtonsFlags)
{
    struct Case {
        int id;
        int before;
        int after;
    } cases[] = {
        {12, kPressed, kPressed},                          // Free stays down
        {8, kPressed, kNormal},                            // the ruler is released
        {8, kNormal, kPressed},   {17, kNormal, kNormal},  // Layers is momentary
        {13, kOver, kPressed},                             // Line, hovered
    };
    for (const Case& c : cases) {
        ZnStateIcon& icon = button(c.id);
        icon.setState(c.before);
        // A true result means a button was pressed, not that its look changed: 12 and 17 keep
        // theirs and still give true.
        EXPECT_TRUE(image.press(&icon)) << c.id;
        EXPECT_EQ(icon.state(), c.after) << c.id;
    }
    EXPECT_FALSE(image.press(nullptr));
    EXPECT_FALSE(image.setButtonPressed(nullptr, true));
}

}  // namespace
