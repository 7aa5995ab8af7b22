// A 500-sample pen stroke on a 4096 x 4096 canvas, each sample followed by
// the frame that shows it, on both canvases of the canvas window.
//
// Ours: the sample enters the view controller's pen routing, the tools'
// signal paints it with the plain pen (StrokeTo), and the stack view's
// refresh paints the window at once: on the OpenGL canvas (llvmpipe, EGL)
// the stack's damage is composed, uploaded into the 512 x 512 tiles and
// every tile is drawn, then the frame is swapped; on the bitmap canvas the
// paint core composes the damage into the window's DIB, which is copied to
// the window.
//
// Reference: the same samples through PaintManager::StrokeTo alone, then for
// the OpenGL canvas the stroke's damaged box read from the layer, sent with
// one plain glTexSubImage2D into one 4096 x 4096 texture and drawn as one
// quad over white, the frame swapped; for the bitmap canvas the damaged box
// read from the layer, composed by pixman OVER white into a DIB of the
// window's size and copied to the window.
//
// Clock: wall time. Counters: frames per second (one frame a sample) and the
// mean sample-to-present latency. Goal: ours at least 0.8 of the reference
// on both canvases.
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/view/layer_stack_view.h"
#include "canvas/window/win_sketch_view_controller.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_values.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "platform/w32/w32.h"
#include "platform/wgl/wgl.h"
#include "ratio_reporter.h"
#include "services/shell/win_dib.h"
#include "windows/paint_windows/pad_pen_stroke.h"
#include "windows/records/pen_event.h"
#include "windows/window/win32_window.h"

#include <GL/gl.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using paintcore::PaintManager;

namespace {

constexpr int kCanvas = 4096;
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 768;
constexpr int kSamples = 500;

// A wave across the visible part of the canvas, in view coordinates (the
// view shows the canvas at zoom 1 from its corner, so they are image
// coordinates too).
std::vector<ZnPenEvent> strokeSamples()
{
    std::vector<ZnPenEvent> samples;
    for (int i = 0; i < kSamples; ++i) {
        const float t = float(i) / float(kSamples - 1);
        const float x = 40.0f + t * float(kClientWidth - 80);
        const float y = float(kClientHeight) / 2.0f + 250.0f * std::sin(t * 12.0f);
        samples.emplace_back(x, y, 0.6f, 0, ZnPenEvent::kMouse, 1.0f);
    }
    return samples;
}

struct Frame : ZnWin32Window {
    bool make()
    {
        registerClass(u"CanvasViewBenchFrame", nullptr, nullptr, nullptr, 0);
        return createAt(u"CanvasViewBenchFrame", u"", nullptr, w32::WS_POPUP | w32::WS_VISIBLE, 0, nullptr, 0, 0,
                        kClientWidth, kClientHeight);
    }
    ~Frame() override
    {
        if (handle())
            w32::DestroyWindow(handle());
    }
};

bool g_rotation = true;
bool rotationQuery() { return g_rotation; }

// The canvas window over a 4096 x 4096 stack with the plain pen on the tool
// signals, as the program paints before tools exist.
struct OurCanvas {
    explicit OurCanvas(bool openGL)
    {
        g_rotation = openGL;
        ZnWin32SketchView::setCanvasRotationQuery(rotationQuery);
        ready = frame.make() && controller.attachToWindow(frame.handle());
        if (!ready)
            return;
        // The first stack has the window's size; the stroke goes on a large one.
        const int first = controller.stackId();
        const int large = controller.createStack(kCanvas, kCanvas);
        controller.switchToStack(large);
        PaintManager::Instance().DeleteLayerStack(first);
        controller.requestTextureAllocation();
        ZnToolManagerPort& tools = controller.tools();
        tools.penPressed.connect([this](const ZnPenEvent& e) { pen.begin(e); });
        tools.penDragged.connect([this](const ZnPenEvent& e) { pen.moveTo(e); });
        tools.penReleased.connect([this](const ZnPenEvent& e) { pen.end(e); });
        controller.redraw();
        ready = controller.window().usesOpenGL() == openGL;
    }
    ~OurCanvas() { ZnWin32SketchView::setCanvasRotationQuery(nullptr); }

    void stroke(const std::vector<ZnPenEvent>& samples)
    {
        ZnPenRouter& router = controller.router();
        ZnLayerStackView* view = controller.window().stackView();
        router.onPenDown(samples.front());
        view->refresh();
        for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
            router.onPenDrag(samples[i]);
            view->refresh();
        }
        router.onPenUp(samples.back());
        view->refresh();
    }

    Frame frame;
    ZnWinSketchViewController controller;
    ZnPadPenStroke pen;
    bool ready = false;
};

// A plain window with an OpenGL context, one texture the canvas's size and
// the damaged box sent to it after every sample.
struct PlainGLCanvas {
    PlainGLCanvas()
    {
        ready = frame.make();
        if (!ready)
            return;
        dc = w32::GetDC(frame.handle());
        w32::PIXELFORMATDESCRIPTOR wanted{};
        wanted.nSize = sizeof wanted;
        wanted.nVersion = 1;
        wanted.dwFlags = w32::PFD_DRAW_TO_WINDOW | w32::PFD_SUPPORT_OPENGL | w32::PFD_DOUBLEBUFFER;
        wanted.iPixelType = w32::PFD_TYPE_RGBA;
        wanted.cColorBits = 32;
        ready = w32::SetPixelFormat(dc, w32::ChoosePixelFormat(dc, &wanted), &wanted) &&
                (context = w32::wglCreateContext(dc)) != nullptr && w32::wglMakeCurrent(dc, context);
        if (!ready)
            return;
        glViewport(0, 0, kClientWidth, kClientHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kClientWidth, 0, kClientHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        std::vector<std::uint32_t> clear(std::size_t(kCanvas) * kCanvas, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kCanvas, kCanvas, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
        ready = glGetError() == GL_NO_ERROR;
    }
    ~PlainGLCanvas()
    {
        if (context) {
            glDeleteTextures(1, &texture);
            w32::wglMakeCurrent(nullptr, nullptr);
            w32::wglDeleteContext(context);
        }
        if (dc)
            w32::ReleaseDC(frame.handle(), dc);
    }

    void show(const ilTile& box, const std::uint32_t* pixels)
    {
        w32::wglMakeCurrent(dc, context);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, box.x, box.y, box.nx, box.ny, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(kCanvas, 0);
        glTexCoord2f(1, 1);
        glVertex2f(kCanvas, kCanvas);
        glTexCoord2f(0, 1);
        glVertex2f(0, kCanvas);
        glEnd();
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        w32::SwapBuffers(dc);
    }

    Frame frame;
    w32::HDC dc = nullptr;
    w32::HGLRC context = nullptr;
    GLuint texture = 0;
    bool ready = false;
};

// A plain window with a DIB of its size: the damaged box composed by pixman
// over white into the DIB, then painted to the window at once, as a window
// procedure copies a back buffer.
struct DibFrame : Frame {
    void onPaint() override
    {
        w32::PAINTSTRUCT paint{};
        const w32::HDC dc = w32::BeginPaint(handle(), &paint);
        const w32::RECT& r = paint.rcPaint;
        if (dib && r.right > r.left && r.bottom > r.top)
            dib->draw(dc, r.left, r.top, r.left, r.top, r.right - r.left, r.bottom - r.top);
        w32::EndPaint(handle(), &paint);
    }
    kyWinDIB* dib = nullptr;
};

struct PlainBitmapCanvas {
    PlainBitmapCanvas()
    {
        ready = frame.make();
        if (!ready)
            return;
        void* bits = nullptr;
        dib = std::make_unique<kyWinDIB>(32, kClientWidth, kClientHeight, &bits);
        dib->setUseGdi(true);
        frame.dib = dib.get();
        target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kClientWidth, kClientHeight,
                                          static_cast<std::uint32_t*>(bits), kClientWidth * 4);
        std::uint32_t* words = static_cast<std::uint32_t*>(bits);
        for (int i = 0; i < kClientWidth * kClientHeight; ++i)
            words[i] = 0xFFFFFFFFu;
        ready = bits != nullptr;
    }
    ~PlainBitmapCanvas()
    {
        if (target)
            pixman_image_unref(target);
    }

    // The DIB's rows run from the bottom, as the layer's do.
    void show(const ilTile& box, std::uint32_t* pixels)
    {
        const ilTile shown = intersect(box);
        if (shown.empty())
            return;
        pixman_image_t* white = pixman_image_create_solid_fill(&kWhite);
        pixman_image_composite32(PIXMAN_OP_SRC, white, nullptr, target, 0, 0, 0, 0, shown.x, shown.y, shown.nx,
                                 shown.ny);
        pixman_image_unref(white);
        pixman_image_t* layer = pixman_image_create_bits(PIXMAN_a8b8g8r8, box.nx, box.ny, pixels, box.nx * 4);
        pixman_image_composite32(PIXMAN_OP_OVER, layer, nullptr, target, shown.x - box.x, shown.y - box.y, 0, 0,
                                 shown.x, shown.y, shown.nx, shown.ny);
        pixman_image_unref(layer);
        const int top = kClientHeight - (shown.y + shown.ny);
        const w32::RECT rect{shown.x, top, shown.x + shown.nx, top + shown.ny};
        w32::InvalidateRect(frame.handle(), &rect, w32::FALSE);
        w32::UpdateWindow(frame.handle());
    }
    static ilTile intersect(const ilTile& box)
    {
        const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
        const int x1 = std::min(box.x + box.nx, kClientWidth), y1 = std::min(box.y + box.ny, kClientHeight);
        return x1 > x0 && y1 > y0 ? ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1) : ilTile(0, 0, 0, 0, 0, 0);
    }

    static constexpr pixman_color_t kWhite{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    DibFrame frame;
    std::unique_ptr<kyWinDIB> dib;
    pixman_image_t* target = nullptr;
    bool ready = false;
};

// The same samples through the facade, each followed by `show` of the
// stroke's damaged box as the layer holds it.
template <class Canvas>
void referenceStroke(int stack, const std::vector<ZnPenEvent>& samples, Canvas& canvas,
                     std::vector<std::uint32_t>& scratch)
{
    PaintManager& manager = PaintManager::Instance();
    manager.SetCurrentLayerStack(stack);
    const paintcore::PaintParms& parms = *manager.GetPaintParms();
    auto sampleTo = [&](const ZnPenEvent& e) {
        manager.StrokeTo(e.scaledX(), e.scaledY(), paintcore::PressureRadius(parms, e.pressure()),
                         paintcore::PressureOpacity(parms, e.pressure()), 1.0f, 0.0f);
        ilTile box(0, 0, 0, 0, 0, 0);
        manager.GetStackDirtyBox(&box, stack);
        manager.ClearStackDamage(stack);
        if (box.empty())
            return;
        scratch.resize(std::size_t(box.nx) * std::size_t(box.ny));
        manager.GetLayerStack(stack)->GetCurrentLayer()->GetColorImage()->readTileBox(box.x, box.y, 0, box.nx, box.ny,
                                                                                      1, scratch.data());
        canvas.show(box, scratch.data());
    };
    manager.MarkStrokePending();
    manager.BeginStroke();
    for (const ZnPenEvent& e : samples)
        sampleTo(e);
    manager.EndStroke();
    manager.ClearStrokePending();
}

// One paint core for the run, undo off: the undo records of hundreds of
// strokes are not what is measured.
void startPaintCore()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The memory pools first, as the program starts them.
    PCoreMemStartup();
    installPaintCoreHostCallbacks();
    PaintManager::Instance().Startup();
    PaintManager::Instance().SetUndoSuspended(true);
    w32::installOpenGLPixelFormats();
}

void countFrames(benchmark::State& state)
{
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()) * kSamples, benchmark::Counter::kIsRate);
    // Seconds a sample, from the sample to its frame presented.
    state.counters["latency"] = benchmark::Counter(double(state.iterations()) * kSamples,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ours(benchmark::State& state, bool openGL)
{
    startPaintCore();
    OurCanvas canvas(openGL);
    if (!canvas.ready) {
        state.SkipWithError(openGL ? "no OpenGL canvas here" : "no canvas window");
        return;
    }
    const std::vector<ZnPenEvent> samples = strokeSamples();
    usePadPenBrush();
    for (auto _ : state)
        canvas.stroke(samples);
    countFrames(state);
}

template <class Canvas>
void reference(benchmark::State& state)
{
    startPaintCore();
    Canvas canvas;
    if (!canvas.ready) {
        state.SkipWithError("no plain canvas here");
        return;
    }
    // A stack like the canvas's: one layer of 4096 x 4096 over white.
    PaintManager& manager = PaintManager::Instance();
    ViewerParms parms;
    parms.height = kCanvas;
    // The view image gives the stack its canvas size.
    parms.viewImage = new ilMBMemoryImg(ilSize(kCanvas, kCanvas, 1, 4), ilUInt8, ilInterleaved);
    parms.viewImage->ref();
    const int stack = manager.CreateLayerStack(&parms);
    parms.releaseImage();
    paintcore::LayerStack* layers = manager.GetLayerStack(stack);
    if (!layers) {
        state.SkipWithError("no stack");
        return;
    }
    layers->AddLayer(nullptr, nullptr, false, false, 0, false, 0, paintcore::LayerStack::kCurrent, false, 0, 0, false);
    static std::uint32_t dummy = 0;
    manager.SetStackRenderTarget(&dummy, 1, 1, stack);
    layers->ClearLayer();
    manager.SetCurrentLayerStack(stack);
    manager.SetStackDisplayFlags(stack, 1, 1);
    usePadPenBrush();
    const std::vector<ZnPenEvent> samples = strokeSamples();
    std::vector<std::uint32_t> scratch;
    for (auto _ : state)
        referenceStroke(stack, samples, canvas, scratch);
    countFrames(state);
    manager.DeleteLayerStack(stack);
}

}  // namespace

BENCHMARK_CAPTURE(ours, gl, true)->Name("canvas_stroke/gl/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(reference, PlainGLCanvas)
    ->Name("canvas_stroke/gl/reference")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, bitmap, false)->Name("canvas_stroke/bitmap/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(reference, PlainBitmapCanvas)
    ->Name("canvas_stroke/bitmap/reference")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

QM_BENCHMARK_MAIN();
