// The crop tool on the headless canvas, with the program's pictures: a
// drawn rectangle stays a plain selection with its handle beside it, the
// handle's place follows the rectangle and keeps inside the view, and a
// press on it (or the tool manager's end of open shapes) crops the canvas.
#include "tools/selection/tests/select_fixture.h"

#include "canvas/view/layer_stack_view.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "platform/w32/core/process.h"
#include "services/resources/resource_manager.h"
#include "tools/core/current_stack_view.h"
#include "tools/selection/rect_crop.h"

using namespace select_test;

namespace {

class CropTool : public SelectFixture {
protected:
    CropTool()
    {
        if (!kyResourceManager::instance()) {
            auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
            resources->setProgramModule(w32::GetModuleHandleW(nullptr));
        }
        gdiplusAcquire();
        tools->setCurrentTool(kCropToolId);
    }
    ~CropTool() override
    {
        tools->setCurrentTool(kBrushToolId);
        gdiplusRelease();
    }
    ZnRectCrop* crop() const { return dynamic_cast<ZnRectCrop*>(tools->toolById(kCropToolId)); }
    // A drag between two image points.
    void selectImage(float x0, float y0, float x1, float y1)
    {
        imageToView(x0, y0);
        imageToView(x1, y1);
        select(x0, y0, x1, y1);
    }
    void canvasSize(int* w, int* h) const
    {
        int x = 0, y = 0;
        paint.GetCanvasSize(&x, &y, w, h, stack);
    }
    // The handle's centre in view coordinates.
    std::pair<float, float> handleCentre() const
    {
        ilImage* picture = crop()->handlePicture();
        return {float(crop()->handleLeft()) + float(picture->getWidth()) / 2,
                float(crop()->handleBottom()) + float(picture->getHeight()) / 2};
    }
};

TEST_F(CropTool, ARectangleStaysPlainWithTheHandleBesideItsCorner)
{
    ASSERT_NE(crop(), nullptr);
    ASSERT_NE(crop()->handlePicture(), nullptr) << "the handle pictures are in the program's resources";
    EXPECT_FALSE(crop()->isCropSelection());
    selectImage(60, 90, 110, 150);
    EXPECT_EQ(crop()->selectionState(), 2) << "no floating pixels";
    EXPECT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_EQ(shownPixel(40, 70), kWhite) << "the rectangle puts no mask in play: no tint under its shade";
    ASSERT_TRUE(crop()->isCropSelection());
    const int h = crop()->handlePicture()->getHeight();
    int x = 110 + ZnRectCrop::kHandleMargin, y = 90 - h - ZnRectCrop::kHandleMargin;
    imageToViewInt(x, y);
    EXPECT_EQ(crop()->handleLeft(), x);
    EXPECT_EQ(crop()->handleBottom(), std::max(y, h));
    if (ZnLayerStackView* view = currentStackView()) {
        EXPECT_TRUE(view->hasOverlayImage(crop()->handlePicture()));
    }

    // Near the view's right edge the handle stays inside it; near the
    // bottom it stays the handle's height up.
    selectImage(150, 5, 195, 40);
    ASSERT_TRUE(crop()->isCropSelection());
    const int w = crop()->handlePicture()->getWidth();
    EXPECT_EQ(crop()->handleLeft(), kSide - w - ZnRectCrop::kHandleMargin);
    EXPECT_GE(crop()->handleBottom(), h);
}

TEST_F(CropTool, APressOnTheHandleCropsTheCanvasToTheRectangleInOneStep)
{
    selectImage(80, 90, 140, 150);
    ASSERT_TRUE(crop()->isCropSelection());
    const auto [hx, hy] = handleCentre();
    ASSERT_TRUE(crop()->hitsHandle(hx, hy));
    const int groups = kyUndo::Manager::global()->groupCount(false);
    press(hx, hy);
    release(hx, hy);
    int w = 0, h = 0;
    canvasSize(&w, &h);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 60);
    EXPECT_EQ(crop()->selectionState(), 0);
    EXPECT_FALSE(crop()->isCropSelection());
    EXPECT_EQ(kyUndo::Manager::global()->groupCount(false), groups + 1);
    EXPECT_STREQ(kyUndo::Manager::global()->groupAt(-1)->name(), "Crop");
}

TEST_F(CropTool, TheManagerAppliesAPendingCropAndCommittingOnlyEndsIt)
{
    selectImage(80, 90, 110, 120);
    ASSERT_TRUE(crop()->isCropSelection());
    tools->finishPendingOperations(1);
    EXPECT_FALSE(crop()->isCropSelection());
    int w = 0, h = 0;
    canvasSize(&w, &h);
    EXPECT_EQ(w, kSide) << "ending the rectangle crops nothing";

    selectImage(80, 90, 140, 150);
    tools->cancelShapeAndCrop();
    canvasSize(&w, &h);
    EXPECT_EQ(w, 60) << "the crop was applied";
    EXPECT_FALSE(crop()->isCropSelection());
}

}  // namespace
