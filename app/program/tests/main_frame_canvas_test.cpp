// The main frame's canvas area as a person uses it: a drag with the left
// button paints along its path and nowhere else.
#include "app/program/sketch_window.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/w32.h"
#include "platform/w32/testing/w32test.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace w32;

namespace {

class MainFrameCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kyResourceManager::instance())
            kyResourceManager::createInstance();
        paintcore::PaintManager::Instance().Startup();
        ASSERT_TRUE(frame.createFrame(400, 300));
        ASSERT_NE(frame.canvasArea(), nullptr);
        w32test::runUntilIdle();
    }

    POINT onScreen(int x, int y) const
    {
        POINT point{x, y};
        ClientToScreen(frame.canvasArea()->handle(), &point);
        return point;
    }
    std::uint32_t shown(const PixelImage& screen, int x, int y) const
    {
        const POINT point = onScreen(x, y);
        return screen.pixels[static_cast<std::size_t>(point.y) * screen.width + point.x] & 0xFFFFFFu;
    }

    ZnWin32SketchWindow frame;
};

TEST_F(MainFrameCanvas, ALeftButtonDragPaintsUnderItsPathOnly)
{
    const PixelImage before = w32test::screenImage();
    injectMouseInput(InjectedMouse::Move, 0, onScreen(40, 100), 0);
    injectMouseInput(InjectedMouse::Down, 0, onScreen(40, 100), 0);
    for (int x = 42; x <= 200; x += 3)
        injectMouseInput(InjectedMouse::Move, 0, onScreen(x, 100), 0);
    injectMouseInput(InjectedMouse::Up, 0, onScreen(200, 100), 0);
    w32test::runUntilIdle();
    EXPECT_FALSE(paintcore::PaintManager::Instance().IsStrokeActive());
    const PixelImage after = w32test::screenImage();

    for (int x = 50; x <= 190; x += 10)
        EXPECT_NE(shown(after, x, 100), shown(before, x, 100)) << x;
    EXPECT_EQ(shown(after, 100, 80), shown(before, 100, 80));
    EXPECT_EQ(shown(after, 100, 120), shown(before, 100, 120));
    EXPECT_EQ(shown(after, 250, 100), shown(before, 250, 100));
    EXPECT_EQ(shown(after, 20, 100), shown(before, 20, 100));
}

}  // namespace
