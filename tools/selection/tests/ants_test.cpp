// The marching ants' timer follows the selection, and the redraws after an
// outline change cover the whole view once, then only the union of the old
// and new outline boxes.
#include "tools/selection/tests/select_fixture.h"

#include "canvas/view/lsv_base.h"
#include "canvas/views/view_surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace select_test;

namespace {

class RecordingView : public ZnLSVBase {
public:
    void invalidateBox(const ilTile& box, bool) override { boxes.push_back(box); }
    ilTile viewImageBounds() const override { return ilTile(0, 0, 0, 200, 200, 1); }
    std::vector<ilTile> boxes;
};

RecordingView* recording = nullptr;
ZnLSVBase* recordingView() { return recording; }

class Ants : public SelectFixture {
protected:
    Ants()
    {
        recording = &view_;
        setLayerStackViewSource(&recordingView);
    }
    ~Ants() override
    {
        setLayerStackViewSource(nullptr);
        recording = nullptr;
    }
    RecordingView view_;
};

TEST_F(Ants, TheTimerRunsWhileASelectionExists)
{
    EXPECT_FALSE(tool()->antsRunning());
    select(20, 20, 60, 60);
    EXPECT_TRUE(tool()->antsRunning());
    // A click drops the selection and with it the ants.
    select(100, 100, 100, 100);
    EXPECT_FALSE(tool()->antsRunning());
    select(20, 20, 60, 60);
    tools->setCurrentTool(kBrushToolId);
    EXPECT_FALSE(tool()->antsRunning());
}

TEST_F(Ants, LaterRefreshesRedrawTheUnionOfOldAndNewOutline)
{
    // The first refresh of the process redraws the whole view; afterwards
    // each drawing step redraws around both boxes.
    press(20, 20);
    drag(40, 40);
    view_.boxes.clear();
    drag(60, 50);
    ASSERT_FALSE(view_.boxes.empty());
    const ilTile& area = view_.boxes.back();
    float x0 = 20, y0 = 20, x1 = 60, y1 = 50;
    viewToImage(x0, y0);
    viewToImage(x1, y1);
    ilTile outline(int(std::min(x0, x1)), int(std::min(y0, y1)), 0, int(std::fabs(x1 - x0)) + 1,
                   int(std::fabs(y1 - y0)) + 1, 1);
    imageBoxToViewBox(outline);
    // Covers the new outline with a margin, and is not the whole view.
    EXPECT_LE(area.x, outline.x - 3);
    EXPECT_LE(area.y, outline.y - 3);
    EXPECT_GE(area.x + area.nx, outline.x + outline.nx + 3);
    EXPECT_GE(area.y + area.ny, outline.y + outline.ny + 3);
    EXPECT_LT(area.nx, kSide);
    release(60, 50);
}

}  // namespace
