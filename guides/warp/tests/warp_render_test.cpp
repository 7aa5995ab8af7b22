#include "guides/warp/tests/homography_reference.h"
#include "guides/warp/warp_engine.h"
#include "guides/warp/warp_layer.h"
#include "guides/warp/warp_triangles.h"

#include "foundation/files/system_info.h"
#include "foundation/threads/threaded_task.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/manager/tests/facade_fixture.h"
#include "paintcore/memory/resample/polygon_shader.h"
#include "paintcore/memory/resample/resample_filter.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

using kyLinear::Vec3f;
using paintcore::FacadeTest;
using paintcore::Layer;

namespace {

struct Corners {
    Vec3f leftTop, leftBottom, rightBottom, rightTop;
};

// Opaque grid lines on an opaque background, premultiplied words.
uint32_t gridPixel(int x, int y)
{
    const bool line = (x % 20) < 2 || (y % 20) < 2;
    const uint32_t r = line ? 40 : 180 + uint32_t(x / 20), g = line ? 60 : 180, b = line ? 90 : 140 + uint32_t(y / 10);
    return r | g << 8 | b << 16 | 0xffu << 24;
}

// Premultiplied words of random colour and coverage for every pixel of
// `box`.
std::vector<uint32_t> premultipliedNoise(const ilTile& box, std::mt19937& random)
{
    std::vector<uint32_t> noise(size_t(box.nx) * size_t(box.ny));
    for (uint32_t& word : noise) {
        const uint32_t alpha = random() % 256;
        word = alpha << 24;
        for (int channel = 0; channel < 3; ++channel)
            word |= (random() % (alpha + 1)) << (8 * channel);
    }
    return noise;
}

// A tiled picture over `box` of one grey value, with `noise` written over
// `noiseBox`: tiles of one value, tiles of noise and tiles of both.
ilImageRef greyWithNoise(const ilTile& box, const ilTile& noiseBox, const std::vector<uint32_t>& noise)
{
    const uint8_t grey[4] = {90, 120, 150, 200};
    ilImageRef source(new ilKYTiledImage(box, ilPixel(ilUInt8, 4, grey)));
    if (!noise.empty())
        paintcore::WritePixels(source.get(), noiseBox, noise);
    return source;
}

// Runs each task at once, as the synchronous queue does, and counts its
// triangles; from task `dropsFrom` on it drops them, as a cancel does.
class CountingQueue : public kyUtil::ThreadedTaskQueue {
public:
    std::vector<size_t> tasks;
    size_t dropsFrom = SIZE_MAX;
    void open() override {}
    bool run(kyUtil::ThreadedTask* root) override
    {
        tasks.push_back(static_cast<DrawCoordTrianglesTask*>(root)->Grid().triangleCount());
        const bool runs = tasks.size() <= dropsFrom;
        if (runs)
            root->execute(0);
        delete root;
        return runs;
    }
    void waitAll() override {}
    void reset() override {}
    int threadCount() override { return 1; }
    void setProgress(kyUtil::Progress*) override {}
    bool isCancelled() override { return false; }
};

class WarpRender : public FacadeTest {
protected:
    // The layer's content: 400 x 300 pixels at (50, 40).
    const ilTile content{50, 40, 0, 400, 300, 1};

    void SetUp() override
    {
        ASSERT_EQ(manager.CreateLayerStack(nullptr), 0);
        paintContent();
    }

    // A new current layer holding the content.
    void paintContent()
    {
        AddLayer();
        layer = warpCurrentLayer();
        ASSERT_NE(layer, nullptr);
        std::vector<uint32_t> words(size_t(content.nx) * size_t(content.ny));
        for (int y = 0; y < content.ny; ++y)
            for (int x = 0; x < content.nx; ++x)
                words[size_t(y) * size_t(content.nx) + size_t(x)] = gridPixel(x, y);
        paintcore::WritePixels(layer->GetColorImage(), content, words);
    }

    // Opens a warp on the layer as the warp tool does.
    void open()
    {
        ilTile box;
        ASSERT_TRUE(warpCurrentLayerBox(box));
        ASSERT_EQ(box, content);
        engine->setSourceBox(box);
        place(boxCorners());
        engine->setInteractive(true);
        engine->setFilter(0, 4, 4);
        engine->prepare();
    }
    Corners boxCorners() const
    {
        const float x = float(content.x), y = float(content.y), w = float(content.nx), h = float(content.ny);
        return {Vec3f(x, y + h, 0), Vec3f(x, y, 0), Vec3f(x + w, y, 0), Vec3f(x + w, y + h, 0)};
    }
    void place(const Corners& c) { engine->setCorners(c.leftTop, c.leftBottom, c.rightBottom, c.rightTop); }
    // The final render and commit of the warp tool.
    bool commit()
    {
        engine->setInteractive(false);
        engine->setFilter(3, 4, 4);
        engine->prepare();
        ilTile out;
        engine->render(out);
        engine->updateView();
        return engine->finish(true);
    }
    std::vector<uint32_t> pixels(const ilTile& box)
    {
        return paintcore::PixelsOf(warpCurrentLayer()->GetColorImage(), box);
    }
    const ilTile around{0, 0, 0, 600, 450, 1};

    Layer* layer = nullptr;
    std::unique_ptr<WarpEngine> engine{new WarpEngine};
};

}  // namespace

TEST_F(WarpRender, TheWholeGridIsDrawnAsOneTask)
{
    open();
    engine->setInteractive(false);
    engine->regenerate();
    ASSERT_EQ(engine->getRows(), 76);
    ASSERT_EQ(engine->getColumns(), 101);
    ilTile mesh;
    engine->meshBounds(mesh);
    ilImageRef destination(new ilKYTiledImage(mesh, ilPixel()));
    paintcore::PolygonShader shader;
    ASSERT_TRUE(shader.SetImages(engine->sourceImage(), content, destination.get(), mesh));
    shader.Begin(0, 0, true, engine->obtainFilter());
    // 75 rows of 100 cells.
    CountingQueue queue;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(engine->drawCoordTriangles(shader, queue));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(queue.tasks, (std::vector<size_t>{15000}));
    EXPECT_EQ(out.rfind("totally drawCoordTriangles <76, 101> time_cost: ", 0), 0u) << out;

    // 300 rows of 500 cells are still one task. A dropped task says the
    // drawing is not whole.
    WarpEngine large;
    large.setCorners(Vec3f(0, 1200, 0), Vec3f(0, 0, 0), Vec3f(2000, 0, 0), Vec3f(2000, 1200, 0));
    large.regenerate();
    ASSERT_EQ(large.getRows(), 301);
    ASSERT_EQ(large.getColumns(), 501);
    CountingQueue all;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(large.drawCoordTriangles(shader, all));
    EXPECT_EQ(all.tasks, (std::vector<size_t>{300000}));
    CountingQueue cancelling;
    cancelling.dropsFrom = 0;
    EXPECT_FALSE(large.drawCoordTriangles(shader, cancelling));
    testing::internal::GetCapturedStdout();
    shader.End();
    EXPECT_EQ(cancelling.tasks, (std::vector<size_t>{300000}));

    // A 2 x 2 grid is one task of two triangles.
    WarpEngine tiny;
    tiny.setCorners(Vec3f(0, 3, 0), Vec3f(0, 0, 0), Vec3f(3, 0, 0), Vec3f(3, 3, 0));
    tiny.regenerate();
    CountingQueue one;
    tiny.drawCoordTriangles(shader, one);
    EXPECT_EQ(one.tasks, (std::vector<size_t>{2}));
}

// The grid is drawn into the shader's tiles without locks: an installed
// queue (which may run tasks on worker threads) is never used for it.
TEST_F(WarpRender, TheGridIsDrawnOnTheSynchronousQueueEvenWithAnotherInstalled)
{
    CountingQueue installed;
    kyUtil::ThreadedTaskQueue::setCurrent(&installed);
    open();
    ilTile out;
    place(Corners{Vec3f(80, 340, 0), Vec3f(50, 40, 0), Vec3f(450, 40, 0), Vec3f(420, 340, 0)});
    EXPECT_TRUE(engine->render(out));
    kyUtil::ThreadedTaskQueue::setCurrent(nullptr);
    EXPECT_TRUE(installed.tasks.empty());
}

TEST_F(WarpRender, ARenderWithoutAChangeDrawsNothingAndAFilterChangeDrawsAgain)
{
    open();
    ilTile out;
    place(Corners{Vec3f(80, 340, 0), Vec3f(50, 40, 0), Vec3f(450, 40, 0), Vec3f(420, 340, 0)});
    ASSERT_TRUE(engine->render(out));
    const std::vector<uint32_t> shown = pixels(around);
    EXPECT_FALSE(engine->render(out));
    EXPECT_EQ(pixels(around), shown);
    engine->setFilter(3, 4, 4);
    EXPECT_TRUE(engine->render(out));
}

// The layer shows the rendered picture word for word over the mesh box and
// nothing of its old content elsewhere: whole pages, pages cut by the box's
// edges and pages the picture leaves clear (a corner pulled well in).
TEST_F(WarpRender, TheLayerShowsTheRenderedPictureAndNothingElse)
{
    open();
    engine->setInteractive(false);
    engine->setFilter(3, 4, 4);
    place(Corners{Vec3f(63, 347, 0), Vec3f(41, 29, 0), Vec3f(459, 37, 0), Vec3f(190, 150, 0)});
    ilTile out;
    ASSERT_TRUE(engine->render(out));
    ASSERT_TRUE(around.contains(out));
    const std::vector<uint32_t> picture = paintcore::PixelsOf(engine->resultImage(), out);
    std::vector<uint32_t> expected(size_t(around.nx) * size_t(around.ny), 0);
    for (int y = 0; y < out.ny; ++y)
        for (int x = 0; x < out.nx; ++x)
            expected[size_t(out.y - around.y + y) * size_t(around.nx) + size_t(out.x - around.x + x)] =
                picture[size_t(y) * size_t(out.nx) + size_t(x)];
    EXPECT_EQ(pixels(around), expected);
}

TEST_F(WarpRender, CancelPutsBackEveryPixelAndKeepsTheColourImage)
{
    const std::vector<uint32_t> before = pixels(around);
    ilImage* colour = layer->GetColorImage();
    open();
    ilTile out;
    place(Corners{Vec3f(150, 300, 0), Vec3f(20, 10, 0), Vec3f(500, 60, 0), Vec3f(420, 400, 0)});
    ASSERT_TRUE(engine->render(out));
    EXPECT_NE(pixels(around), before);
    place(Corners{Vec3f(60, 330, 0), Vec3f(60, 60, 0), Vec3f(300, 60, 0), Vec3f(300, 330, 0)});
    ASSERT_TRUE(engine->render(out));
    ASSERT_TRUE(engine->finish(false));
    EXPECT_EQ(layer->GetColorImage(), colour);
    EXPECT_EQ(pixels(around), before);
    EXPECT_EQ(engine->sourceImage(), nullptr);
    EXPECT_EQ(engine->resultImage(), nullptr);
}

TEST_F(WarpRender, AnIdentityWarpCommitsTheSamePixelsInANewImageAtTheSameOffset)
{
    const std::vector<uint32_t> before = pixels(around);
    ilImage* colour = layer->GetColorImage();
    float x0 = -1, y0 = -1;
    open();
    layer->GetOffsetF(&x0, &y0);
    ilTile out;
    ASSERT_TRUE(engine->render(out));
    ASSERT_TRUE(commit());
    EXPECT_NE(layer->GetColorImage(), colour);
    float x1 = -1, y1 = -1;
    layer->GetOffsetF(&x1, &y1);
    EXPECT_EQ(x1, x0);
    EXPECT_EQ(y1, y0);
    EXPECT_EQ(pixels(around), before);
}

// The committed picture of a convex quad beside OpenCV's perspective warp of
// the same pixels onto the same corners. The final filter is the paint
// core's widened cubic, which over its 4 x 4 window is the bicubic kernel,
// so OpenCV's bicubic interpolation is the like-for-like reference.
TEST_F(WarpRender, AConvexQuadAgreesWithOpenCVsPerspectiveWarp)
{
    const Corners quads[] = {
        {Vec3f(90, 330, 0), Vec3f(50, 40, 0), Vec3f(450, 40, 0), Vec3f(300, 340, 0)},      // top-right pulled in
        {Vec3f(30, 420, 0), Vec3f(70, 60, 0), Vec3f(520, 20, 0), Vec3f(430, 380, 0)},      // general, grown
        {Vec3f(200, 250, 0), Vec3f(150, 120, 0), Vec3f(330, 100, 0), Vec3f(310, 260, 0)},  // shrunk
    };
    std::vector<uint32_t> source(size_t(around.nx) * size_t(around.ny), 0);
    for (int y = 0; y < content.ny; ++y)
        for (int x = 0; x < content.nx; ++x)
            source[size_t(content.y + y) * size_t(around.nx) + size_t(content.x + x)] = gridPixel(x, y);
    for (const Corners& c : quads) {
        paintContent();
        engine.reset(new WarpEngine);
        open();
        place(c);
        ASSERT_TRUE(commit());

        const Vec3f quad[4] = {c.leftBottom, c.rightBottom, c.rightTop, c.leftTop};
        const warp_test::Agreement agreement =
            warp_test::agreementWithOpenCV(source, pixels(around), around.nx, around.ny, content, quad);
        ASSERT_GT(agreement.samples, 4000u);
        EXPECT_LE(agreement.mean, 1.0) << c.rightTop.x;
        EXPECT_LE(agreement.percentile99, 8) << c.rightTop.x;
    }
}
// A concave quad is warped bilinearly. The bilinear patch of such a quad
// folds over beside its inner corner, so the reference is the patch itself:
// OpenCV's polygon fill of the bilinear images of a fine grid of cells,
// computed here in double. The committed picture covers it to within a
// pixel, and covers the quad with no holes.
TEST_F(WarpRender, AConcaveQuadCoversItsBilinearPatch)
{
    const Corners c{Vec3f(300, 160, 0), Vec3f(50, 40, 0), Vec3f(450, 40, 0), Vec3f(450, 340, 0)};
    open();
    place(c);
    ASSERT_FALSE(engine->isConvex());
    ASSERT_TRUE(commit());
    const std::vector<uint32_t> ours = pixels(around);
    cv::Mat covered(around.ny, around.nx, CV_8U, cv::Scalar(0));
    for (int py = 0; py < around.ny; ++py)
        for (int px = 0; px < around.nx; ++px)
            covered.at<uint8_t>(py, px) = (ours[size_t(py) * size_t(around.nx) + size_t(px)] >> 24) ? 255 : 0;

    const int shift = 8;
    const auto fixed = [&](double x, double y) {
        return cv::Point(int(std::lround((x - 0.5) * (1 << shift))), int(std::lround((y - 0.5) * (1 << shift))));
    };
    const auto patch = [&](double u, double v) {
        const double x = (1 - u) * (1 - v) * c.leftBottom.x + u * (1 - v) * c.rightBottom.x + u * v * c.rightTop.x +
                         (1 - u) * v * c.leftTop.x;
        const double y = (1 - u) * (1 - v) * c.leftBottom.y + u * (1 - v) * c.rightBottom.y + u * v * c.rightTop.y +
                         (1 - u) * v * c.leftTop.y;
        return fixed(x, y);
    };
    cv::Mat reference(around.ny, around.nx, CV_8U, cv::Scalar(0));
    const int cells = 200;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const double u0 = double(j) / cells, u1 = double(j + 1) / cells;
            const double v0 = double(i) / cells, v1 = double(i + 1) / cells;
            const std::vector<cv::Point> cell{patch(u0, v0), patch(u1, v0), patch(u1, v1), patch(u0, v1)};
            cv::fillPoly(reference, std::vector<std::vector<cv::Point>>{cell}, cv::Scalar(255), cv::LINE_8, shift);
        }
    cv::Mat polygon(around.ny, around.nx, CV_8U, cv::Scalar(0));
    const std::vector<cv::Point> outline{fixed(c.leftBottom.x, c.leftBottom.y), fixed(c.rightBottom.x, c.rightBottom.y),
                                         fixed(c.rightTop.x, c.rightTop.y), fixed(c.leftTop.x, c.leftTop.y)};
    cv::fillPoly(polygon, std::vector<std::vector<cv::Point>>{outline}, cv::Scalar(255), cv::LINE_8, shift);

    cv::Mat grown, shrunk, inner;
    cv::dilate(reference, grown, cv::Mat());
    cv::erode(reference, shrunk, cv::Mat());
    cv::erode(polygon, inner, cv::Mat());
    EXPECT_EQ(cv::countNonZero(covered & ~grown), 0) << "covered outside the patch";
    EXPECT_EQ(cv::countNonZero(shrunk & ~covered), 0) << "holes inside the patch";
    EXPECT_EQ(cv::countNonZero(inner & ~covered), 0) << "holes inside the quad";
    EXPECT_GT(cv::countNonZero(covered & ~polygon), 100) << "the fold beside the inner corner";
}

TEST(WarpRenderFailures, ARenderThatCannotReachALayerReportsFailure)
{
    paintcore_testing::FakePaintCoreHost host;
    PaintManagerServices::install(&paintcore::PaintManager::Instance());
    WarpEngine engine;
    ilTile out;
    EXPECT_FALSE(engine.render(out)) << "no source";
    const uint8_t grey[4] = {90, 90, 90, 255};
    engine.setSourceImage(new ilKYTiledImage(ilTile(0, 0, 0, 16, 16, 1), ilPixel(ilUInt8, 4, grey)));
    engine.setSourceBox(ilTile(0, 0, 0, 16, 16, 1));
    engine.setCorners(Vec3f(0, 20, 0), Vec3f(0, 0, 0), Vec3f(20, 0, 0), Vec3f(20, 20, 0));
    EXPECT_FALSE(engine.render(out)) << "no current layer: nothing was shown";
}

TEST_F(WarpRender, AMeshTooLargeForAnImageIsNotDrawn)
{
    const std::vector<uint32_t> before = pixels(around);
    open();
    manager.SetImageSizeLimits(420, 420 * 420);
    ilTile out;
    place(Corners{Vec3f(50, 340, 0), Vec3f(50, 40, 0), Vec3f(500, 40, 0), Vec3f(500, 340, 0)});
    EXPECT_FALSE(engine->render(out));
    EXPECT_EQ(pixels(around), before);
    place(Corners{Vec3f(50, 340, 0), Vec3f(50, 40, 0), Vec3f(400, 40, 0), Vec3f(400, 340, 0)});
    EXPECT_TRUE(engine->render(out));
}

// Page memory is refused while the layer's pages are held, so that none can
// be given up to make room.
class WarpWithoutMemory : public WarpRender {
protected:
    void refuse()
    {
        pinned = PinResidentPages(*ilSmartImage::isSmartImage(warpCurrentLayer()->GetColorImage()));
        host.clearCalls();
        SmartPageMemoryFailAfter(0, 1 << 30);
    }
    void giveBack()
    {
        SmartPageMemoryFailAfter(0, 0);
        for (SmartPage* page : pinned)
            page->Unpin();
        pinned.clear();
    }
    std::vector<std::string> told() const { return Calls({"reportMessage"}); }
    const std::vector<std::string> once{"reportMessage(-1, -1, 16, There is not enough memory to warp the layer.\n)"};
    const Corners pulled{Vec3f(150, 300, 0), Vec3f(20, 10, 0), Vec3f(500, 60, 0), Vec3f(420, 400, 0)};
    std::vector<SmartPage*> pinned;
};

// A step whose picture cannot be written into the layer says so; the
// picture stays the result and the next render writes it whole.
TEST_F(WarpWithoutMemory, AStepIsToldAndDrawnAgainWithMemoryBack)
{
    open();
    ilTile out;
    place(pulled);
    refuse();
    const bool rendered = engine->render(out);
    giveBack();
    EXPECT_FALSE(rendered);
    EXPECT_EQ(engine->renderStatus(), ilNoMemory);
    EXPECT_TRUE(engine->isOutputStale());
    EXPECT_EQ(told(), once);
    ASSERT_TRUE(engine->render(out));
    EXPECT_EQ(engine->renderStatus(), 0);
    const std::vector<uint32_t> drawn = pixels(around);

    // The same step on an unrefused engine leaves the same pixels.
    ASSERT_TRUE(engine->finish(false));
    engine.reset(new WarpEngine);
    open();
    place(pulled);
    ASSERT_TRUE(engine->render(out));
    EXPECT_EQ(pixels(around), drawn);
}

// A commit without the memory for its new image leaves the open warp as it
// was, tells the user once, and commits the same picture with memory back.
TEST_F(WarpWithoutMemory, ACommitLeavesTheWarpOpenAsItWas)
{
    open();
    ilTile out;
    place(pulled);
    ASSERT_TRUE(engine->render(out));
    engine->setInteractive(false);
    engine->setFilter(3, 4, 4);
    ASSERT_TRUE(engine->render(out));
    ilImage* colour = layer->GetColorImage();
    const std::vector<uint32_t> shown = pixels(around);
    refuse();
    const bool finished = engine->finish(true);
    giveBack();
    EXPECT_FALSE(finished);
    EXPECT_EQ(told(), once);
    EXPECT_EQ(layer->GetColorImage(), colour);
    EXPECT_EQ(pixels(around), shown);
    EXPECT_NE(engine->resultImage(), nullptr);
    EXPECT_NE(engine->sourceImage(), nullptr);
    ASSERT_TRUE(engine->finish(true));
    EXPECT_NE(layer->GetColorImage(), colour);
    EXPECT_EQ(pixels(around), shown);
}

// A layer whose offset cannot be baked is neither measured nor captured.
TEST_F(WarpWithoutMemory, AnOffsetThatCannotBeBakedStopsTheWarpAtItsStart)
{
    layer->SetOffset(7.0f, 5.0f);
    const std::vector<uint32_t> before = pixels(around);
    ilTile box;
    refuse();
    const bool measured = warpCurrentLayerBox(box);
    const bool prepared = engine->prepare();
    giveBack();
    EXPECT_FALSE(measured);
    EXPECT_FALSE(prepared);
    EXPECT_EQ(told(), std::vector<std::string>(2, once[0]));
    EXPECT_EQ(engine->sourceImage(), nullptr);
    EXPECT_EQ(layer->GetOffsetX(), 7);
    EXPECT_EQ(pixels(around), before);
}

TEST_F(WarpRender, ACommitWithoutALayerFailsAndKeepsTheWarpOpen)
{
    open();
    ilTile out;
    place(Corners{Vec3f(90, 330, 0), Vec3f(50, 40, 0), Vec3f(450, 40, 0), Vec3f(300, 340, 0)});
    ASSERT_TRUE(engine->render(out));
    manager.DeleteLayerStack(0);
    ASSERT_EQ(warpCurrentLayer(), nullptr);
    EXPECT_FALSE(engine->finish(true));
    EXPECT_NE(engine->resultImage(), nullptr);
    EXPECT_NE(engine->sourceImage(), nullptr);
}

// The final render's cubic lines have an AVX form beside the plain vector
// one, and the processor chooses. Both leave the same words: over noise,
// over tiles of one value and the seams between the two, at the source's
// edges, for quads that grow, shrink, turn and fold, and for sources from a
// sliver to several tiles.
TEST_F(WarpRender, BothFormsOfTheCubicLinesRenderTheSameWords)
{
    using paintcore::ResampleFilter;
    const bool chosen = ResampleFilter::UsesAvxCubicLines();
    if (!ResampleFilter::SetAvxCubicLines(true))
        GTEST_SKIP() << "the processor has no AVX";
    struct Case {
        const char* name;
        ilTile source, noise;
        Corners corners;
    } const cases[] = {
        {"top right pulled in, noise over half",
         ilTile(0, 0, 0, 300, 260, 1),
         ilTile(0, 0, 0, 300, 130, 1),
         {Vec3f(0, 260, 0), Vec3f(0, 0, 0), Vec3f(300, 0, 0), Vec3f(210, 247, 0)}},
        {"turned and grown, off the tile grid",
         ilTile(41, 33, 0, 200, 150, 1),
         ilTile(41, 33, 0, 200, 150, 1),
         {Vec3f(-20, 190, 0), Vec3f(60, -10, 0), Vec3f(330, 90, 0), Vec3f(250, 300, 0)}},
        {"shrunk, an island of noise",
         ilTile(0, 0, 0, 400, 300, 1),
         ilTile(100, 50, 0, 150, 150, 1),
         {Vec3f(120, 230, 0), Vec3f(110, 90, 0), Vec3f(300, 100, 0), Vec3f(280, 240, 0)}},
        {"a sliver stretched",
         ilTile(5, 7, 0, 3, 40, 1),
         ilTile(5, 7, 0, 3, 40, 1),
         {Vec3f(0, 80, 0), Vec3f(0, 0, 0), Vec3f(60, 0, 0), Vec3f(70, 90, 0)}},
        {"folded at an inner corner",
         ilTile(0, 0, 0, 256, 256, 1),
         ilTile(0, 0, 0, 256, 128, 1),
         {Vec3f(0, 256, 0), Vec3f(0, 0, 0), Vec3f(256, 0, 0), Vec3f(90, 80, 0)}},
        {"all one value",
         ilTile(0, 0, 0, 300, 200, 1),
         ilTile(0, 0, 0, 0, 0, 1),
         {Vec3f(20, 210, 0), Vec3f(0, 0, 0), Vec3f(290, 10, 0), Vec3f(250, 180, 0)}},
    };
    std::mt19937 random(23);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> noise = premultipliedNoise(c.noise, random);
        std::vector<uint32_t> rendered[2];
        for (const bool avx : {false, true}) {
            ASSERT_TRUE(ResampleFilter::SetAvxCubicLines(avx));
            const ilImageRef source = greyWithNoise(c.source, c.noise, noise);
            WarpEngine warp;
            warp.setSourceImage(source.get());
            warp.setSourceBox(c.source);
            warp.setCorners(c.corners.leftTop, c.corners.leftBottom, c.corners.rightBottom, c.corners.rightTop);
            warp.setInteractive(false);
            warp.setFilter(WarpEngine::kLanczosFilter, 4, 4);
            ilTile out;
            ASSERT_TRUE(warp.render(out));
            rendered[avx] = paintcore::PixelsOf(warp.resultImage(), out);
            EXPECT_TRUE(warp.finish(false));
        }
        ASSERT_FALSE(rendered[0].empty());
        EXPECT_EQ(rendered[0], rendered[1]);
    }
    EXPECT_TRUE(ResampleFilter::SetAvxCubicLines(chosen));
}

// A grid whose loops and drawing are shared with worker threads is the one
// built on the calling thread alone, each loop whole: node for node, and so
// is its picture:
// fine grids of several chunks of rows (one just over a chunk), a coarse
// pen grid of one chunk, grids under the perspective remap and outside it
// (a concave quad), with a bias and without.
TEST_F(WarpRender, AGridSharedWithWorkersIsTheGridBuiltOnOneThread)
{
    if (kyOS::SystemInfo::instance().logicalCPUs() < 2)
        GTEST_SKIP() << "one processor: nothing is shared";
    struct Case {
        const char* name;
        ilTile source;
        Corners corners;
        bool interactive;
        kyLinear::Point2f bias;
        // The grid's rows and columns where the case depends on them.
        int rows, columns;
    } const cases[] = {
        {"fine, top right pulled in",
         ilTile(0, 0, 0, 1200, 900, 1),
         {Vec3f(0, 900, 0), Vec3f(0, 0, 0), Vec3f(1200, 0, 0), Vec3f(840, 855, 0)},
         false,
         {0.5f, 0.5f},
         232,
         301},
        {"fine, one row over a chunk, biased",
         ilTile(7, 3, 0, 1020, 131, 1),
         {Vec3f(0, 131, 0), Vec3f(0, 0, 0), Vec3f(1026, 0, 0), Vec3f(1000, 125, 0)},
         false,
         {0.3f, 0.7f},
         33,
         257},
        {"fine, concave, biased",
         ilTile(0, 0, 0, 800, 800, 1),
         {Vec3f(0, 800, 0), Vec3f(0, 0, 0), Vec3f(800, 0, 0), Vec3f(300, 260, 0)},
         false,
         {0.6f, 0.35f},
         0,
         0},
        {"coarse, for the pen",
         ilTile(0, 0, 0, 2000, 1500, 1),
         {Vec3f(0, 1500, 0), Vec3f(0, 0, 0), Vec3f(2000, 0, 0), Vec3f(1500, 1400, 0)},
         true,
         {0.5f, 0.5f},
         0,
         0},
    };
    std::mt19937 random(31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ilTile noiseBox(c.source.x, c.source.y, 0, c.source.nx / 2, c.source.ny, 1);
        const ilImageRef source = greyWithNoise(c.source, noiseBox, premultipliedNoise(noiseBox, random));
        WarpEngine alone, shared;
        alone.setThreaded(false);
        std::vector<uint32_t> rendered[2];
        WarpEngine* const engines[2] = {&alone, &shared};
        for (int k = 0; k < 2; ++k) {
            WarpEngine& warp = *engines[k];
            warp.setSourceImage(source.get());
            warp.setSourceBox(c.source);
            warp.setCorners(c.corners.leftTop, c.corners.leftBottom, c.corners.rightBottom, c.corners.rightTop);
            warp.setInteractive(c.interactive);
            warp.setBias(c.bias, false);
            warp.setFilter(c.interactive ? WarpEngine::kNearestFilter : WarpEngine::kLanczosFilter, 4, 4);
            ilTile out;
            ASSERT_TRUE(warp.render(out));
            rendered[k] = paintcore::PixelsOf(warp.resultImage(), out);
        }
        ASSERT_GT(alone.getRows(), 2);
        if (c.rows != 0) {
            EXPECT_EQ(alone.getRows(), c.rows);
            EXPECT_EQ(alone.getColumns(), c.columns);
        }
        EXPECT_EQ(alone.getRows(), shared.getRows());
        EXPECT_EQ(alone.getColumns(), shared.getColumns());
        const auto same = [](const std::vector<kyLinear::Point2f>& a, const std::vector<kyLinear::Point2f>& b) {
            if (a.size() != b.size())
                return false;
            for (size_t n = 0; n < a.size(); ++n)
                if (std::memcmp(&a[n], &b[n], sizeof a[n]) != 0)
                    return false;
            return true;
        };
        EXPECT_TRUE(same(alone.getPositions(), shared.getPositions()));
        EXPECT_TRUE(same(alone.getParams(), shared.getParams()));
        EXPECT_TRUE(same(alone.getBiasedParams(), shared.getBiasedParams()));
        ilTile boundsAlone, boundsShared;
        alone.meshBounds(boundsAlone);
        shared.meshBounds(boundsShared);
        EXPECT_EQ(boundsAlone, boundsShared);
        ASSERT_FALSE(rendered[0].empty());
        EXPECT_EQ(rendered[0], rendered[1]);
        EXPECT_TRUE(alone.finish(false));
        EXPECT_TRUE(shared.finish(false));
    }
}
