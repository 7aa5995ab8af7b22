// While a gesture drags, the preview draws only what the view shows, and
// the gesture's end draws the whole layer. Through the view the two must
// be the same picture, bit for bit: both the layer's pixels under the view
// and the composed canvas there.
#include "paintcore/memory/image/il_image.h"
#include "tools/transform/tests/transform_fixture.h"
#include "windows/records/viewer_parms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using transform_test::TransformTool;

struct ViewCase {
    const char* name;
    float zoom, panX, panY, rotation;  // the view's placement
    int gestureRegion;                 // 2 turns, 1 scales
    float amount;                      // degrees, or canvas pixels of the scale drag
    bool partOnly;                     // the view shows only part of the turned layer
};

class TransformPreview : public TransformTool, public ::testing::WithParamInterface<ViewCase> {
protected:
    TransformPreview()
    {
        // Content that differs from pixel to pixel, so a sample from the
        // wrong place or with the wrong weights shows.
        std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                pixels[std::size_t(y) * kSide + x] = 0xFF000000u | std::uint32_t((x * 7 + y * 3) & 255) << 16 |
                                                     std::uint32_t((x * y) & 255) << 8 |
                                                     std::uint32_t(((x ^ y) * 5) & 255);
        const ilTile whole(0, 0, 0, kSide, kSide, 1);
        paint.GetCurrentLayerImage(stack)->writeTile(whole, pixels.data(), whole);
    }

    void place(const ViewCase& c)
    {
        paintcore::ViewTransform t;
        t.scaleX = t.scaleY = c.zoom;
        t.panX = c.panX;
        t.panY = c.panY;
        t.centerX = t.centerY = kSide / 2.0f;
        t.rotation = c.rotation;
        t.Update();
        paint.SetViewTransform(&t, stack);
    }
    // The pen at a canvas point, through the view.
    ZnPenEvent onCanvas(float x, float y)
    {
        paint.ImageToView(&x, &y, stack);
        return at(x, y);
    }
    // The canvas the view's corners reach, within the canvas.
    ilTile viewedCanvas()
    {
        float xs[4] = {0, float(kSide), 0, float(kSide)}, ys[4] = {0, 0, float(kSide), float(kSide)};
        for (int i = 0; i < 4; ++i)
            paint.ViewToImage(&xs[i], &ys[i], stack);
        const int x0 = std::max(0, int(std::floor(*std::min_element(xs, xs + 4))));
        const int y0 = std::max(0, int(std::floor(*std::min_element(ys, ys + 4))));
        const int x1 = std::min(kSide, int(std::ceil(*std::max_element(xs, xs + 4))));
        const int y1 = std::min(kSide, int(std::ceil(*std::max_element(ys, ys + 4))));
        return ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1);
    }

    struct Picture {
        float offsetX = 0, offsetY = 0;
        std::vector<std::uint32_t> layer;     // the layer image under `box`
        std::vector<std::uint32_t> composed;  // the canvas composed there
        std::vector<std::uint32_t> whole;     // the layer image over its own box
    };
    Picture take(const ilTile& box)
    {
        Picture p;
        layerOffset(p.offsetX, p.offsetY);
        const ilTile under(box.x - int(std::floor(p.offsetX)), box.y - int(std::floor(p.offsetY)), 0, box.nx, box.ny,
                           1);
        ilImage* image = paint.GetCurrentLayerImage(stack);
        p.layer.assign(std::size_t(box.nx) * box.ny, 0u);
        image->readTile(under, p.layer.data(), under);
        const ilTile own = ilTile(-kSide, -kSide, 0, 3 * kSide, 3 * kSide, 1);
        p.whole.assign(std::size_t(own.nx) * own.ny, 0u);
        image->readTile(own, p.whole.data(), own);
        p.composed.assign(std::size_t(box.nx) * box.ny, 0u);
        paint.GetStackViewerParms(stack)->viewImage->readTile(box, p.composed.data(), box);
        return p;
    }

    // One gesture about the layer's centre, pictured while it drags and
    // after its end.
    void gestureAndTake(const ViewCase& c, Picture& dragging, Picture& ended)
    {
        place(c);
        const ilTile box = viewedCanvas();
        ASSERT_GT(box.nx, 0);
        ASSERT_GT(box.ny, 0);
        ZnTransformLayerTool* t = tool();
        t->puck->setRegion(c.gestureRegion);
        ZnPenEvent press = onCanvas(150, 100), drag = press;
        if (c.gestureRegion == 2) {
            const float a = (90.0f - c.amount) * 3.14159265f / 180.0f;
            drag = onCanvas(100 + 50 * std::sin(a), 100 + 50 * std::cos(a));
        } else {
            press = onCanvas(100, 100);
            drag = onCanvas(100 + c.amount, 100);
        }
        t->onPenPressed(press);
        t->onPenDragged(drag);
        ASSERT_TRUE(t->inProxy);
        dragging = take(box);
        t->onPenReleased(drag);
        ended = take(box);
    }
};

// Printed by name in test output.
void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

const ViewCase kCases[] = {
    {"Turn30CornerAt4x", 4, 40, 40, 0, 2, 30, true},
    {"Turn45MiddleAt4x", 4, 300, 300, 0, 2, 45, true},
    {"Turn200RightEdgeAt4x", 4, 600, 80, 0, 2, 200, true},
    {"Turn90TopHalfAt2x", 2, 0, 200, 0, 2, 90, true},
    {"Turn12TurnedViewAt4x", 4, 100, 250, 30, 2, 12, true},
    {"Turn7TurnedViewAt3x", 3, 250, 100, -65, 2, 7, true},
    {"ScaleUpTopRightAt4x", 4, 560, 560, 0, 1, 80, true},
    {"ScaleDownLowMiddleAt3x", 3, 180, 60, 0, 1, -60, true},
    {"Turn33At1x", 1, 0, 0, 0, 2, 33, true},
    {"Turn60ZoomedOutOverAll", 0.5f, 50, 50, 0, 2, 60, false},
};

TEST_P(TransformPreview, WhatTheViewShowsWhileDraggingIsTheWholeRenderBitForBit)
{
    const ViewCase& c = GetParam();
    Picture dragging, ended;
    gestureAndTake(c, dragging, ended);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(dragging.offsetX, ended.offsetX);
    EXPECT_EQ(dragging.offsetY, ended.offsetY);
    EXPECT_TRUE(dragging.layer == ended.layer) << "the layer's pixels under the view";
    EXPECT_TRUE(dragging.composed == ended.composed) << "the canvas composed under the view";
    // Where the view shows only part of the layer, the drag left the rest
    // undrawn: the end's render is what fills it.
    EXPECT_EQ(dragging.whole != ended.whole, c.partOnly) << "the layer beyond the view";
}

INSTANTIATE_TEST_SUITE_P(Views, TransformPreview, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

}  // namespace
