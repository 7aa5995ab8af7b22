// The transform and selection pucks: how the middle ring is split into
// finer regions, and whose pointer-over-the-Rondel flag disables them.
#include "tools/pads/selection_puck.h"
#include "tools/pads/transform_puck.h"

#include "tools/brush/tests/brush_fixture.h"
#include "tools/core/tool_ids.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The region of a pointer at (dx, dy) from a puck shown at (300, 300).
template <class Puck>
int regionAt(int dx, int dy)
{
    Puck puck;
    puck.show(300, 300);
    puck.trackPointer(300 + dx, 300 + dy);
    EXPECT_EQ(puck.centreX(), 300) << "stays put inside its outer ring";
    return puck.region();
}

// A point at distance 35 (inside the middle ring) in the direction.
void onMiddleRing(double degrees, int* dx, int* dy)
{
    *dx = int(std::lround(35.0 * std::cos(degrees * M_PI / 180.0)));
    *dy = int(std::lround(35.0 * std::sin(degrees * M_PI / 180.0)));
}

TEST(TransformPuck, TheUpperSectorOfTheMiddleRingScalesOneAxis)
{
    struct Case {
        int dx, dy, region;
    } const cases[] = {
        {0, 0, ZnTransformPuck::kScale},           {22, 0, ZnTransformPuck::kScale}, {23, 0, ZnTransformPuck::kRotate},
        {0, 30, ZnTransformPuck::kScaleOneAxis},    // straight up
        {25, 25, ZnTransformPuck::kScaleOneAxis},   // 45 degrees
        {-25, 25, ZnTransformPuck::kScaleOneAxis},  // 135 degrees
        {30, 25, ZnTransformPuck::kRotate},         // about 39.8 degrees
        {-30, 25, ZnTransformPuck::kRotate},        // about 140.2 degrees
        {35, 0, ZnTransformPuck::kRotate},          // level with the centre
        {0, -35, ZnTransformPuck::kRotate},         // below it
        {50, 0, ZnTransformPuck::kMove},           {0, -61, ZnTransformPuck::kMove}, {45, 45, ZnTransformPuck::kClose},
    };
    for (const Case& c : cases)
        EXPECT_EQ(regionAt<ZnTransformPuck>(c.dx, c.dy), c.region) << c.dx << "," << c.dy;
}

TEST(SelectionPuck, TheMiddleRingIsSplitIntoFourSides)
{
    struct Case {
        double degrees;
        int region;
    } const cases[] = {
        {0, ZnSelectionPuck::kResizeRight},   {90, ZnSelectionPuck::kResizeTop},
        {180, ZnSelectionPuck::kResizeLeft},  {270, ZnSelectionPuck::kResizeBottom},
        {30, ZnSelectionPuck::kResizeRight},  {60, ZnSelectionPuck::kResizeTop},
        {150, ZnSelectionPuck::kResizeLeft},  {240, ZnSelectionPuck::kResizeBottom},
        {330, ZnSelectionPuck::kResizeRight},
    };
    for (const Case& c : cases) {
        int dx = 0, dy = 0;
        onMiddleRing(c.degrees, &dx, &dy);
        EXPECT_EQ(regionAt<ZnSelectionPuck>(dx, dy), c.region) << c.degrees;
    }
    // The diagonals belong to the sector they end: 45 right, 135 top,
    // 225 left, 315 bottom.
    EXPECT_EQ(regionAt<ZnSelectionPuck>(25, 25), ZnSelectionPuck::kResizeRight);
    EXPECT_EQ(regionAt<ZnSelectionPuck>(-25, 25), ZnSelectionPuck::kResizeTop);
    EXPECT_EQ(regionAt<ZnSelectionPuck>(-25, -25), ZnSelectionPuck::kResizeLeft);
    EXPECT_EQ(regionAt<ZnSelectionPuck>(25, -25), ZnSelectionPuck::kResizeBottom);
    EXPECT_EQ(regionAt<ZnSelectionPuck>(0, 0), ZnSelectionPuck::kScale);
    EXPECT_EQ(regionAt<ZnSelectionPuck>(55, 0), ZnSelectionPuck::kMove);
}

// A tool that only says whether the pen is over the Rondel.
class RondelTool : public ZnTool {
public:
    RondelTool(ZnSketchToolManager* manager, int toolId) : ZnTool(manager), m_id(toolId) {}
    int id() const override { return m_id; }
    kyString::CString typeName() const override { return kyString::CString("RondelTool"); }
    bool isOverRondel() const override { return over; }
    bool over = false;

private:
    int m_id;
};

class PuckDisablement : public brush_test::BrushFixture {
protected:
    PuckDisablement()
    {
        transformTool = new RondelTool(tools, kTransformLayerToolId);
        rectTool = new RondelTool(tools, kRectSelectToolId);
        cropTool = new RondelTool(tools, kCropToolId);
        tools->addTool(transformTool);
        tools->addTool(rectTool);
        tools->addTool(cropTool);
    }
    RondelTool* transformTool;
    RondelTool* rectTool;
    RondelTool* cropTool;
};

TEST_F(PuckDisablement, TheActiveToolsRondelFlagDisablesThePuck)
{
    ZnTransformPuck transform;
    ZnSelectionPuck selection;
    EXPECT_FALSE(transform.isDisabled()) << "the brush is active";
    rectTool->over = true;
    tools->setCurrentTool(kRectSelectToolId);
    EXPECT_TRUE(transform.isDisabled());
    EXPECT_TRUE(selection.isDisabled());

    // With the transform-layer tool active its flag decides, not the
    // selection tool's.
    tools->setCurrentTool(kTransformLayerToolId);
    EXPECT_FALSE(selection.isDisabled());
    transformTool->over = true;
    rectTool->over = false;
    EXPECT_TRUE(selection.isDisabled());
    EXPECT_TRUE(transform.isDisabled());

    // The crop tool owns only the selection puck.
    cropTool->over = true;
    tools->setCurrentTool(kCropToolId);
    EXPECT_TRUE(selection.isDisabled());
    EXPECT_FALSE(transform.isDisabled());

    selection.show(300, 300);
    EXPECT_EQ(selection.region(), ZnSelectionPuck::kDisabled);
}

}  // namespace
