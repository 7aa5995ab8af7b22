// A stroke painted while a lasso selection is active changes only what the
// selection holds: selected pixels exactly as the same stroke without a
// selection, unselected ones not at all, and pixels on the lasso's soft edge
// moved toward the layer's fill by the mask's share (mask byte m keeps
// (256 - m) / 256 of the paint).

#include "paintcore/manager/tests/stroke_fixture.h"
#include "paintcore/ops/dither.h"

#include <cstdlib>

namespace paintcore {
namespace {

class StrokeThroughSelectionTest : public StrokeTest {
protected:
    void Step(bool (PntUndoQueue::*step)(uint8_t*))
    {
        uint8_t redraw = 0;
        ASSERT_TRUE((static_cast<PntUndoQueue*>(manager.GetUndoDatabase())->*step)(&redraw));
    }
    std::vector<uint32_t> Selection()
    {
        ilImage* mask = manager.GetSelectionMaskImage(0);
        std::vector<uint32_t> values;
        std::vector<uint8_t> bytes(64 * 48);
        mask->readTileBox(0, 0, 0, 64, 48, 1, bytes.data());
        values.assign(bytes.begin(), bytes.end());
        return values;
    }
};

TEST_F(StrokeThroughSelectionTest, OnlySelectedPixelsTakeThePaintAndSoftEdgesTakeTheirShare)
{
    ASSERT_TRUE(manager.CreateUndoQueue());
    const std::vector<std::pair<float, float>> path = {{6, 10}, {18, 16}, {30, 24}, {42, 30}, {56, 38}};
    const std::vector<uint32_t> before = Pixels();
    // The compositing dither runs on across strokes: both start it afresh.
    threadDither() = DitherState();
    Paint(path, 5.0f);
    const std::vector<uint32_t> unmasked = Pixels();
    Step(&PntUndoQueue::Undo);
    ASSERT_EQ(Pixels(), before);

    // Nothing selected, then a slanted lasso over the middle of the stroke.
    manager.SelectRect(ilTile(0, 0, 0, 0, 0, 1), 0);
    const float lasso[] = {14.3f, 4.6f, 40.7f, 9.2f, 35.4f, 44.1f, 11.8f, 37.5f};
    manager.FillSelectionStroke(lasso, 4, 0);
    const std::vector<uint32_t> selection = Selection();
    threadDither() = DitherState();
    Paint(path, 5.0f);
    const std::vector<uint32_t> masked = Pixels();

    int selected = 0, unselected = 0, soft = 0;
    for (size_t i = 0; i < masked.size(); ++i) {
        const uint32_t m = selection[i];
        if ((unmasked[i] >> 24) == 0) {
            ASSERT_EQ(masked[i], before[i]) << i;
            continue;
        }
        if (m == 0) {
            ++selected;
            ASSERT_EQ(masked[i], unmasked[i]) << i;
        } else if (m == 255) {
            ++unselected;
            ASSERT_EQ(masked[i], 0u) << i;
        } else {
            ++soft;
            for (int c = 0; c < 32; c += 8) {
                const int paint = int((unmasked[i] >> c) & 0xFF);
                const int expected = paint * int(256 - m) / 256;
                ASSERT_LE(std::abs(int((masked[i] >> c) & 0xFF) - expected), 1) << i << " channel " << c;
            }
        }
    }
    EXPECT_GT(selected, 50);
    EXPECT_GT(unselected, 50);
    EXPECT_GT(soft, 10);
}

}  // namespace
}  // namespace paintcore
