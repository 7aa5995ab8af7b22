// The OpenGL canvas against the bitmap canvas and against pixman: the same
// stack drawn through the texture tiles, read back from the framebuffer, and
// through the DIB; a half-transparent layer over each road's checkerboard is
// also composed by pixman (PIXMAN_OP_OVER) as an independent reference.
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/testing/gl_window_fixture.h"
#include "canvas/textures/canvas_textures.h"
#include "canvas/view/layer_stack_view.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/shell/win_dib.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using paintcore::LayerStack;
using paintcore::PaintManager;

namespace {

using Picture = std::vector<std::uint32_t>;

int channelDistance(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// Both pictures rows from the bottom; alpha is not compared (the window
// shows opaque pixels).
int largestDistance(const Picture& a, const Picture& b)
{
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        most = std::max(most, channelDistance(a[i], b[i]));
    return most;
}

// The source word OVER a checkerboard of `cell`-pixel squares, as pixman
// composes it. `whiteWhenEven` tells which squares are white.
Picture pixmanOverChecker(int w, int h, std::uint32_t source, int cell, std::uint32_t grey, bool whiteWhenEven)
{
    Picture out(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool even = (x / cell + y / cell) % 2 == 0;
            out[std::size_t(y) * w + x] = even == whiteWhenEven ? 0xFFFFFFFFu : grey;
        }
    Picture src(out.size(), source);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, w, h, out.data(), w * 4);
    pixman_image_t* top = pixman_image_create_bits(PIXMAN_a8b8g8r8, w, h, src.data(), w * 4);
    pixman_image_composite32(PIXMAN_OP_OVER, top, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_unref(top);
    pixman_image_unref(dst);
    return out;
}

// A bilinear read of a picture (rows from the bottom) at (u, v), texel
// centres at half-integers, as a texture's linear filter reads it.
std::uint32_t bilinearAt(const Picture& picture, int w, int h, double u, double v)
{
    const double fx = u - 0.5, fy = v - 0.5;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const double ax = fx - x0, ay = fy - y0;
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return picture[std::size_t(y) * w + x];
    };
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [&](int x, int y) { return double((texel(x, y) >> shift) & 0xFF); };
        const double value = (c(x0, y0) * (1 - ax) + c(x0 + 1, y0) * ax) * (1 - ay) +
                             (c(x0, y0 + 1) * (1 - ax) + c(x0 + 1, y0 + 1) * ax) * ay;
        out |= std::uint32_t(std::lround(value)) << shift;
    }
    return out;
}

class GLCanvasPixels : public GLWindowTest {
protected:
    void SetUp() override
    {
        GLWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        installPaintCoreHostCallbacks();
        PaintManager& manager = PaintManager::Instance();
        manager.Startup();
        void* bits = nullptr;
        dib = std::make_unique<kyWinDIB>(32, width, height, &bits);
        dib->setUseGdi(true);
        parms.window = window;
        parms.dib = dib.get();
        parms.height = height;
        parms.viewImage = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
        parms.viewImage->ref();
        stack = manager.CreateLayerStack(&parms);
        ASSERT_GE(stack, 0);
        manager.GetLayerStack(stack)->AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false,
                                               0, 0, false);
        manager.SetStackRenderTarget(bits, width, height, stack);
        manager.SetCurrentLayerStack(stack);
        view = static_cast<ZnLayerStackView*>(manager.GetStackView(stack));
        ASSERT_NE(view, nullptr);
        view->viewerParms().deviceContext = dc;
        unsigned texture = 0;
        int tw = 0, th = 0;
        initGLView(width, height, &texture, &tw, &th);
        ZnCanvasTextures::instance().allocate(width, height, 1);
    }
    void TearDown() override
    {
        if (stack >= 0)
            PaintManager::Instance().DeleteLayerStack(stack);
        parms.releaseImage();
        ZnCanvasTextures::instance().deleteTextures();
        GLWindowTest::TearDown();
    }

    void fillLayer(const kyColorRGBA& colour, const kyColorRGBA& background)
    {
        PaintManager& manager = PaintManager::Instance();
        LayerStack* layers = manager.GetLayerStack(stack);
        layers->SetBackgroundColor(background, true);
        layers->SetFillColor(colour);
        manager.FillCurrentLayer(stack);
    }
    // The layer's own word, as the paint core stored it.
    std::uint32_t layerWord()
    {
        std::uint32_t word = 0;
        PaintManager::Instance().GetLayerStack(stack)->GetCurrentLayer()->GetColorImage()->readTileBox(1, 1, 0, 1, 1, 1,
                                                                                                       &word);
        return word;
    }
    // Everything the GL road drew, rows from the bottom, alpha forced.
    Picture drawnWithGL()
    {
        PaintManager::Instance().GetLayerStack(stack)->AddDirtyBox(ilTile(0, 0, 0, width, height, 1));
        view->drawGL();
        glFinish();
        Picture out(std::size_t(width) * height);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, ZnCanvasTextures::kPixelFormat, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
    Picture drawnRaster()
    {
        view->drawRaster(ilTile(0, 0, 0, width, height, 1));
        const auto* words = static_cast<const std::uint32_t*>(dib->bits());
        return Picture(words, words + std::size_t(width) * height);
    }

    std::unique_ptr<kyWinDIB> dib;
    ViewerParms parms;
    int stack = -1;
    ZnLayerStackView* view = nullptr;
};

TEST_F(GLCanvasPixels, AHalfTransparentLayerLiesOverEachRoadsCheckerboardAsPixmanComposesIt)
{
    fillLayer(kyColorRGBA(1.0f, 0.0f, 0.0f, 0.5f), kyColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    const std::uint32_t source = layerWord();
    ASSERT_NE(source >> 24, 0u);
    // GL: a window-space stipple of 8-pixel squares, white and grey 0.75.
    EXPECT_LE(largestDistance(drawnWithGL(), pixmanOverChecker(width, height, source, 8, 0xFFBFBFBFu, true)), 1);
    // Bitmap: the 20-pixel tile of 10-pixel squares, grey 204 when even.
    EXPECT_LE(largestDistance(drawnRaster(), pixmanOverChecker(width, height, source, 10, 0xFFCCCCCCu, false)), 1);
}

TEST_F(GLCanvasPixels, BothRoadsShowTheSamePictureOverlaysAndFeedbackAtZoomOne)
{
    fillLayer(kyColorRGBA(0.2f, 0.6f, 1.0f, 0.6f), kyColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    ilImageRef overlay(new ilMBMemoryImg(ilSize(10, 6, 1, 4), ilUInt8, ilInterleaved));
    ilImageRef feedback(new ilMBMemoryImg(ilSize(7, 9, 1, 4), ilUInt8, ilInterleaved));
    auto fill = [](ilImage* image, std::uint32_t word) {
        auto* words = static_cast<std::uint32_t*>(static_cast<ilMBMemoryImg*>(image)->getBuffer());
        for (int i = 0; i < image->getXsize() * image->getYsize(); ++i)
            words[i] = word;
    };
    fill(overlay.get(), 0xFF00FF00u);
    fill(feedback.get(), 0x80400000u);
    view->addOverlayImage(overlay.get(), 3, 4, false, 0.5f, false);
    view->setFeedbackImage(feedback.get(), 30, 20);
    const Picture gl = drawnWithGL();
    const Picture raster = drawnRaster();
    EXPECT_LE(largestDistance(gl, raster), 1);
    EXPECT_NE(gl[std::size_t(5) * width + 5], gl[std::size_t(40) * width + 60]) << "the overlay shows";
}

// A turned view: the textures' linear filter against the picture turned and
// read bilinearly here, over the pixels whose source lies a pixel or more
// inside the canvas. Sampling positions of the two may differ by a fraction
// of a pixel, which the gradient's slope (4 or 5 levels a pixel) turns into a
// few levels: the stated tolerance is 6.
TEST_F(GLCanvasPixels, ATurnedViewShowsThePictureTurnedWithinSixLevels)
{
    Picture picture(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture[std::size_t(y) * width + x] =
                0xFF000000u | std::uint32_t(128) << 16 | std::uint32_t(y * 5) << 8 | std::uint32_t(x * 4);
    PaintManager& manager = PaintManager::Instance();
    LayerStack* layers = manager.GetLayerStack(stack);
    layers->GetCurrentLayer()->GetColorImage()->writeTileBox(0, 0, 0, width, height, 1, picture.data());
    paintcore::ViewTransform t = *manager.GetViewTransform(stack);
    t.centerX = width / 2.0f;
    t.centerY = height / 2.0f;
    t.rotation = 30.0f;
    t.Update();
    manager.SetViewTransform(&t, stack);

    const Picture gl = drawnWithGL();
    const double radians = 30.0 * M_PI / 180.0, c = std::cos(radians), s = std::sin(radians);
    int compared = 0, most = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The window pixel's centre turned back into the picture.
            const double dx = x + 0.5 - t.centerX, dy = y + 0.5 - t.centerY;
            const double u = c * dx + s * dy + t.centerX, v = -s * dx + c * dy + t.centerY;
            if (u < 1 || v < 1 || u > width - 1 || v > height - 1)
                continue;
            ++compared;
            most = std::max(most,
                            channelDistance(gl[std::size_t(y) * width + x], bilinearAt(picture, width, height, u, v)));
        }
    EXPECT_GT(compared, width * height / 3);
    EXPECT_LE(most, 6);
    // Unturned, the same pixel would be another colour: the view did turn.
    EXPECT_GT(channelDistance(gl[std::size_t(8) * width + 8], picture[std::size_t(8) * width + 8]), 6);
}

// A canvas of 4 x 3 tiles (the last column and row cut short) seen through
// the 64 x 48 window under many placements: the frame drawn from the tiles
// in view only is, byte for byte, the frame of every tile of the canvas
// drawn as before, over an opaque background and over the checkerboard.
TEST_F(GLCanvasPixels, TheFrameOfTheTilesInViewIsTheFrameOfEveryTile)
{
    constexpr int kWide = 1600, kHigh = 1200;
    PaintManager& manager = PaintManager::Instance();
    // The stack's own damage goes up first, so that only the pattern shows.
    view->drawGL();
    ZnCanvasTextures& textures = ZnCanvasTextures::instance();
    textures.allocate(kWide, kHigh, 1);
    ASSERT_EQ(textures.columns(), 4);
    ASSERT_EQ(textures.rows(), 3);
    // Every canvas pixel its own word, premultiplied at half cover.
    ilImageRef pattern(new ilMBMemoryImg(ilSize(kWide, kHigh, 1, 4), ilUInt8, ilInterleaved));
    auto* words = static_cast<std::uint32_t*>(static_cast<ilMBMemoryImg*>(pattern.get())->getBuffer());
    for (int y = 0; y < kHigh; ++y)
        for (int x = 0; x < kWide; ++x)
            words[std::size_t(y) * kWide + x] = 0x80000000u | std::uint32_t((x + y) & 0x7F) << 16 |
                                                std::uint32_t((y * 3) & 0x7F) << 8 | std::uint32_t((x * 7) & 0x7F);
    textures.upload(0, 0, kWide, kHigh, pattern.get(), 0, 0);

    auto readBack = [&] {
        glFinish();
        Picture out(std::size_t(width) * height);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, ZnCanvasTextures::kPixelFormat, GL_UNSIGNED_BYTE, out.data());
        return out;
    };
    struct Placement {
        const char* what;
        float scale, rotation, panX, panY;
        bool showsCanvas;
    };
    const Placement placements[] = {
        {"the first tile's corner", 1.0f, 0.0f, 0.0f, 0.0f, true},
        {"four tiles' corners meeting", 1.0f, 0.0f, 490.0f, 495.0f, true},
        {"the window's edges on tile edges", 1.0f, 0.0f, 510.0f, 1020.0f, true},
        {"the short last column and row", 1.0f, 0.0f, float(kWide - 40), float(kHigh - 30), true},
        {"the canvas's corner inside the window", 1.0f, 0.0f, -30.0f, -20.0f, true},
        {"the whole canvas, zoomed out", 0.03f, 0.0f, -10.0f, -5.0f, true},
        {"zoomed in across a seam", 4.0f, 0.0f, 2000.0f, 1990.0f, true},
        {"turned and zoomed out", 0.5f, 30.0f, 230.0f, 240.0f, true},
        {"upside down", 1.0f, 180.0f, 1000.0f, 500.0f, true},
        {"far past the canvas", 1.0f, 0.0f, 5000.0f, 5000.0f, false},
    };
    for (const bool transparent : {false, true}) {
        fillLayer(kyColorRGBA(0.0f, 0.0f, 0.0f, 0.0f),
                  transparent ? kyColorRGBA(0.0f, 0.0f, 0.0f, 0.0f) : kyColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
        for (const Placement& place : placements) {
            SCOPED_TRACE(testing::Message() << place.what << (transparent ? ", checkerboard" : ", opaque"));
            paintcore::ViewTransform t;
            t.setIdentity();
            t.scaleX = t.scaleY = place.scale;
            t.rotation = place.rotation;
            t.centerX = width / 2.0f;
            t.centerY = height / 2.0f;
            t.panX = place.panX;
            t.panY = place.panY;
            t.Update();
            manager.SetViewTransform(&t, stack);
            view->drawGL();
            const Picture drawn = readBack();
            // Every tile under the same transform, as the frame was drawn.
            glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            ZnLayerStackView::applyViewTransform(t);
            textures.draw(0, 0, kWide, kHigh, transparent);
            ZnLayerStackView::resetViewTransform();
            glBlendFunc(GL_ONE, GL_ZERO);
            const Picture everyTile = readBack();
            EXPECT_TRUE(drawn == everyTile);
            const bool someCanvas =
                std::any_of(drawn.begin(), drawn.end(), [](std::uint32_t w) { return (w & 0xFFFFFFu) != 0x808080u; });
            EXPECT_EQ(someCanvas, place.showsCanvas);
        }
    }
}

}  // namespace
