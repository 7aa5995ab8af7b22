/*
 * Exercises the warp from point pairs to pixels: a shape built on a three-point path is asked for
 * its correspondences, a grid and a spline are made from them, and Render's result is compared
 * with a gradient picture. The fixture's host decides how far the starting path lies from the
 * current one and whether pairs are given at all, while the installed services supply the canvas
 * box and the overlay. One last test needs no shape and checks that refining a spline leaves its
 * field unchanged.
 */
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/stamps/shapes/shape.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"
#include "paintcore/stamps/shapes/shape_warp_renderer.h"
#include "paintcore/stamps/shapes/tests/kernel_shape_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace paintcore {
namespace {

using paintcore_shapes_testing::KernelShapeHost;
using paintcore_shapes_testing::Polyline;

// The facade's canvas and warp overlay as the renderer sees them.
class CanvasServices : public PaintManagerServices {
public:
    // Installs itself for as long as it lives. The destructor installs null and does not bring
    // back an earlier instance, so two of these must not overlap.
    explicit CanvasServices(const ilTile& canvas) : canvas(canvas) { install(this); }
    ~CanvasServices() override { install(nullptr); }
    const kyColorRGBA* GetBackgroundColor(int) override { return nullptr; }
    ilTile GetShapeCanvasBox() override { return canvas; }
    void GetShapeWarpOverlay(kyColorRGBA* colour, float* opacity) override
    {
        *colour = kyColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        *opacity = 1.0f;
    }

    // Left writable because the grid test swaps in a larger canvas after the fixture has been
    // built.
    ilTile canvas;
};

// A picture whose every pixel differs from its neighbours.
ilImageRef Gradient(int width, int height)
{
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef image(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // The low byte steps by 3 per column, the second by 5 per row and the third by 1 for either,
    // each wrapping at 256. Pixel (10, 20) becomes 0xff1e641e: 30, 100 and 30 under a full top
    // byte.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] =
                0xff000000u | uint32_t((x * 3) & 255) | uint32_t((y * 5) & 255) << 8 | uint32_t((x + y) & 255) << 16;
    image->writeTile(0, 0, 0, width, height, 1, pixels.data(), 0, 0, 0, width, height, 1);
    return image;
}

// The buffer is described by the same box as the tile read, so its first element is pixel (box.x,
// box.y) and rows follow without gaps.
std::vector<uint32_t> Read(ilImage* image, const ilTile& box)
{
    std::vector<uint32_t> pixels(size_t(box.nx) * size_t(box.ny));
    image->readTile(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1);
    return pixels;
}

class ShapeWarp : public ::testing::Test {
protected:
    ResourceRef<Shape> MakeWarp()
    {
        // The parms stay in the fixture, so a test can still change them after the shape has been
        // built.
        parms = new ShapeImageParms(kShapeWarp);
        parms->SetWarpGridDensity(4.0f);
        return ResourceRef<Shape>(
            new Shape(nullptr, nullptr, Polyline({60.5, 60.5, 140.5, 90.5, 120.5, 140.5}), parms.get()));
    }

    KernelShapeHost host;
    CanvasServices services{ilTile(0, 0, 0, 200, 200, 1)};
    ResourceRef<ShapeImageParms> parms;
};

TEST_F(ShapeWarp, CoincidingPathsFitInOneLevelAndLeaveThePictureAlone)
{
    ResourceRef<Shape> shape = MakeWarp();
    const auto pairs = ShapeWarpRenderer::GetCorrespondences(shape.get());
    ASSERT_FALSE(pairs.current.empty());
    const auto grid = ShapeWarpRenderer::MakeGrid(pairs.current, 4.0f, services.canvas);
    int levels = 0;
    float residual = -1;
    // With equal pairs every displacement is 0, the control grid stays 0 and each point maps
    // exactly onto itself. That is why the residual can be compared with 0 without a tolerance.
    ShapeWarpRenderer::FitWarp(pairs, grid, &levels, &residual);
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(residual, 0.0f);

    ilImageRef picture = Gradient(200, 200);
    // The snapshot has to precede Render, which draws into this same picture.
    const std::vector<uint32_t> before = Read(picture.get(), grid.outputBox);
    PaintOps ops(picture.get(), true);
    EXPECT_EQ(shape->Render(&ops, true, false), 0);
    EXPECT_EQ(Read(picture.get(), grid.outputBox), before);
}

TEST_F(ShapeWarp, MovedCorrespondencesShiftThePicture)
{
    // The path now lies (7, -3) from where it started.
    host.initialShiftX = -7.0f;
    // The shift leads from the current path back to the initial one, hence the signs opposite to
    // the movement.
    host.initialShiftY = 3.0f;
    ResourceRef<Shape> shape = MakeWarp();
    const auto pairs = ShapeWarpRenderer::GetCorrespondences(shape.get());
    const auto grid = ShapeWarpRenderer::MakeGrid(pairs.current, 4.0f, services.canvas);
    int levels = 0;
    float residual = 0;
    std::unique_ptr<WarpSpline> warp = ShapeWarpRenderer::FitWarp(pairs, grid, &levels, &residual);
    EXPECT_LE(residual, ShapeWarpRenderer::kResidualLimit);
    // Every point lands within the fit's limit of where it should.
    for (const WarpPoint& p : pairs.current) {
        const WarpPoint source = warp->Eval(p.x, p.y);
        // The field maps an output point to the place its colour comes from: (100, 100) should
        // give about (93, 103). The squared distance is compared, so kResidualLimit is a limit on
        // squared pixels.
        const float ex = source.x - (p.x - 7.0f), ey = source.y - (p.y + 3.0f);
        EXPECT_LE(ex * ex + ey * ey, ShapeWarpRenderer::kResidualLimit);
    }

    ilImageRef picture = Gradient(200, 200);
    // Render overwrites the first picture, so a second, untouched gradient supplies the expected
    // colours.
    ilImageRef original = Gradient(200, 200);
    PaintOps ops(picture.get(), true);
    EXPECT_EQ(shape->Render(&ops, true, false), 0);
    // On the path the picture now shows what lay (7, -3) away before.
    const WarpPoint at = pairs.current[pairs.current.size() / 2];
    uint32_t now = 0, was = 0;
    picture->readTile(int(at.x), int(at.y), 0, 1, 1, 1, &now, int(at.x), int(at.y), 0, 1, 1, 1);
    original->readTile(int(at.x) - 7, int(at.y) + 3, 0, 1, 1, 1, &was, int(at.x) - 7, int(at.y) + 3, 0, 1, 1, 1);
    // The three lower bytes are compared and the constant top one is left out. One pixel of error
    // changes them by at most 3 across and 5 down, so a tolerance of 8 absorbs resampling and the
    // truncation of the coordinates, but not a missing shift.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(int((now >> (8 * c)) & 255), int((was >> (8 * c)) & 255), 8) << c;
}

TEST_F(ShapeWarp, WithoutCorrespondencesNothingIsDrawn)
{
    host.answersCorrespondences = false;
    ResourceRef<Shape> shape = MakeWarp();
    ilImageRef picture = Gradient(200, 200);
    const std::vector<uint32_t> before = Read(picture.get(), ilTile(0, 0, 0, 200, 200, 1));
    PaintOps ops(picture.get(), true);
    // Missing pairs count as nothing to draw, not as an error: the result is still 0 and the whole
    // canvas keeps its pixels.
    EXPECT_EQ(shape->Render(&ops, true, false), 0);
    EXPECT_EQ(Read(picture.get(), ilTile(0, 0, 0, 200, 200, 1)), before);
}

TEST_F(ShapeWarp, GridLinesFallEvery16And80PixelsOnA1000By800Canvas)
{
    const ilTile canvas(0, 0, 0, 1000, 800, 1);
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef image(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
    PaintOps ops(image.get(), true);
    ShapeWarpRenderer::DrawWarpGrid(&ops, canvas);
    // Row 7 lies on no horizontal line, since 7 is not a multiple of 16, so the row shows the
    // vertical lines alone.
    const std::vector<uint32_t> row = Read(image.get(), ilTile(0, 7, 0, 1000, 1, 1));
    for (int x = 0; x < 1000; ++x) {
        // The test for 80 must come first because its multiples are multiples of 16 too: x = 160
        // is full white, 176 half strength, 177 empty.
        const uint32_t expected = x % 80 == 0 ? 0xffffffffu : x % 16 == 0 ? 0x7f7f7f7fu : 0u;
        ASSERT_EQ(row[size_t(x)], expected) << x;
    }
    // With the grid shown the warp covers the whole canvas.
    services.canvas = canvas;
    ResourceRef<Shape> shape = MakeWarp();
    parms->SetShowWarpGrid(true);
    ilTile bounds;
    EXPECT_TRUE(shape->GetBounds(&bounds));
    EXPECT_EQ(bounds, canvas);
}

TEST(WarpSpline, RefiningKeepsTheField)
{
    const WarpPoint positions[3] = {{30, 30}, {50, 40}, {45, 60}};
    const WarpPoint targets[3] = {{33, 28}, {52, 45}, {41, 61}};
    // Twelve columns of 10 from -10 give inner cells covering 0 to 90, so the three positions and
    // the points sampled below lie well inside.
    WarpSpline coarse(10.0f, 12, 12, -10.0f, -10.0f, targets, positions, 3);
    WarpSpline fine(10.0f, 12, 12, -10.0f, -10.0f, targets, positions, 3);
    fine.Refine();
    // 2 * 12 - 3 = 21 columns: refining drops the outermost half cells, yet the inner cells still
    // cover 0 to 90.
    EXPECT_EQ(fine.GetCols(), 21);
    EXPECT_EQ(fine.GetCell(), 5.0f);
    // The uneven steps make the samples fall at varying places within the cells of both grids.
    for (float y = 20; y < 70; y += 3.5f)
        for (float x = 20; x < 70; x += 4.25f) {
            const WarpPoint a = coarse.Eval(x, y);
            const WarpPoint b = fine.Eval(x, y);
            EXPECT_NEAR(a.x, b.x, 1e-3f) << x << "," << y;
            EXPECT_NEAR(a.y, b.y, 1e-3f) << x << "," << y;
        }
}

}  // namespace
}  // namespace paintcore
