// A pen path painted through the facade on the fake host, checked from
// outside: the view picture is written as a PNG with libpng and read back by
// Python's PIL, which compares it with the path. Undo and redo then restore
// the layer and the view bit for bit.

#include "foundation/files/tests/file_test_support.h"
#include "paintcore/layers/tests/png_test_file.h"
#include "paintcore/manager/tests/stroke_fixture.h"

#include <cstdio>
#include <string>

namespace paintcore {
namespace {

constexpr float kRadius = 4.0f;

class StrokeEndToEndTest : public StrokeTest {
protected:
    std::vector<uint32_t> View()
    {
        ilImage* view = Stack().GetViewImage();
        return view ? PixelsOf(view, ilTile(0, 0, 0, view->getWidth(), view->getHeight(), 1)) : std::vector<uint32_t>();
    }

    // What the application does with an undo step's redraw request.
    void Step(bool (PntUndoQueue::*step)(uint8_t*))
    {
        uint8_t redraw = 0;
        ASSERT_TRUE((static_cast<PntUndoQueue*>(manager.GetUndoDatabase())->*step)(&redraw));
        Stack().Invalidate(true, true);
        Stack().AddDirtyBox(Stack().GetCanvasBox());
        manager.UpdateCurrentView();
    }
};

TEST_F(StrokeEndToEndTest, ThePaintedPathReachesTheViewAndUndoTakesItBack)
{
    ASSERT_TRUE(manager.CreateUndoQueue());
    ilImage* view = Stack().GetViewImage();
    ASSERT_NE(view, nullptr);
    const int width = view->getWidth(), height = view->getHeight();
    Stack().AddDirtyBox(Stack().GetCanvasBox());
    manager.UpdateCurrentView();
    const std::vector<uint32_t> layerBefore = Pixels(), viewBefore = View();

    // A recorded pen drag: a swing down and up across the view.
    const std::vector<std::pair<float, float>> path = {{8, 30},  {14, 24}, {20, 18}, {26, 14}, {32, 13},
                                                       {38, 15}, {44, 20}, {50, 27}, {56, 34}};
    manager.MarkStrokePending();
    Paint(path, kRadius);
    manager.ClearStrokePending();
    const std::vector<uint32_t> layerAfter = Pixels(), viewAfter = View();

    const std::string png = TempPath("stroke-view");
    WritePng(png, viewAfter, width, height);
    uint32_t background = 0;
    Stack().GetBackgroundColor().toPackedRGBA(&background);
    std::string command = "/usr/bin/python3 " + std::string(QM_MANAGER_TEST_DIR) + "/stroke_view_check.py " + png +
                          " " + std::to_string(width) + " " + std::to_string(height) + " " + std::to_string(kRadius) +
                          " " + std::to_string(background);
    for (const auto& point : path)
        command += " " + std::to_string(point.first) + "," + std::to_string(point.second);
    EXPECT_EQ(commandOutput(command + " 2>&1"), "ok\n");
    std::remove(png.c_str());

    Step(&PntUndoQueue::Undo);
    EXPECT_EQ(Pixels(), layerBefore);
    EXPECT_EQ(View(), viewBefore);
    Step(&PntUndoQueue::Redo);
    EXPECT_EQ(Pixels(), layerAfter);
    EXPECT_EQ(View(), viewAfter);
}

}  // namespace
}  // namespace paintcore
