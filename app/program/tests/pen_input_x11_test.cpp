// Pen and touch input of the main frame on a private Xvfb, from XInput 2
// device events handed to the X11 back end's decoder (Xvfb has no pen or
// touch device): a pen drag with rising pressure paints darker along its
// path, the eraser end drag erases, two fingers spreading zoom the view
// where the free-transform solver says, and the Stylus Responsiveness slider
// dragged with the mouse (xdotool) changes the next stroke. The screenshots are read back from
// the X server and judged by PIL. Skipped without Xvfb.
#include <gtest/gtest.h>

#include "app/application/touch_device_list.h"
#include "app/program/pen_input_wiring.h"
#include "app/program/sketch_window.h"
#include "app/startup/pointer_api.h"
#include "brushes/library/brush_library.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/touch/free_transform_solver.h"
#include "dialogs/small/pen_pressure_dialog.h"
#include "foundation/files/tests/file_test_support.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_image.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/controls/trackbar.h"
#include "platform/w32/w32.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/xinput_pointers.h"
#include "platform/x11/xvfb/xvfb_server.h"
#include "services/resources/resource_manager.h"
#include "tools/brush/brush_action.h"
#include "tools/core/sketch_tool_manager.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace w32;

namespace {

constexpr int kPen = 20, kEraser = 21, kTouch = 22;

// A device event at a screen point with its pressure valuator (0..65535).
struct DeviceEvent {
    XIDeviceEvent event{};
    unsigned char mask[1] = {};
    double values[1] = {};

    DeviceEvent(unsigned long window, int source, int detail, POINT screen, double pressure = -1)
    {
        event.event = window;
        event.sourceid = source;
        event.deviceid = source;
        event.detail = detail;
        event.root_x = screen.x;
        event.root_y = screen.y;
        if (pressure >= 0) {
            XISetMask(mask, 2);
            values[0] = pressure;
        }
        event.valuators.mask_len = sizeof mask;
        event.valuators.mask = mask;
        event.valuators.values = values;
    }
};

x11::PointerDevice penDevice(x11::PointerDevice::Kind kind)
{
    x11::PointerDevice device;
    device.kind = kind;
    device.pressure = x11::ValuatorRange{2, 0, 65535};
    return device;
}

class PenInputX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_server = std::make_unique<x11test::XvfbServer>(800, 600);
        if (!m_server->running())
            GTEST_SKIP() << "no Xvfb";
        m_backend = X11Backend::open();
        ASSERT_TRUE(m_backend);
        installBackend(m_backend.get());
        if (!kyResourceManager::instance())
            kyResourceManager::createInstance();
        loadPointerApi();
        installPenInput();
        installPaintCoreHostCallbacks();
        paintcore::PaintManager::Instance().Startup();
        // The built-in brushes, as the preference loader makes them: the
        // eraser end flips to the library's eraser.
        ZnBrushLibrary& library = ZnBrushLibrary::instance();
        if (library.commandMap().empty())
            library.buildDefaultGroups();
        registerBrushTool();
        frame = std::make_unique<ZnSketchMainWindow>();
        ASSERT_TRUE(frame->createFrame(500, 400));
        setGestureMainWindow(frame->handle());
        ZnTouchDeviceList::instance().startDevices();
        ASSERT_TRUE(waitUntil([&] { return shownRed(60, 60) == 255; }));
        m_window = m_backend->nativeWindow(frame->handle());
        ASSERT_NE(m_window, 0u);
    }
    void TearDown() override
    {
        ZnTouchDeviceList::instance().stopDevices();
        if (ZnSketchToolManager::exists())
            ZnSketchToolManager::instance()->deleteAllTools();
        frame.reset();
        uninstallPenInput();
        unloadPointerApi();
        installBackend(nullptr);
        m_backend.reset();
        m_server.reset();
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            m_backend->sync();
            m_backend->pumpNativeEvents();
            w32test::runUntilIdle();
        }
    }
    bool waitUntil(const std::function<bool()>& condition)
    {
        for (int quiet = 0; quiet < 40;) {
            settle();
            if (condition())
                return true;
            if (!m_backend->waitForEvents(100))
                ++quiet;
        }
        return false;
    }
    POINT onScreen(int x, int y) const
    {
        POINT p{x, y};
        ClientToScreen(frame->canvas()->window().handle(), &p);
        return p;
    }
    int shownRed(int x, int y)
    {
        const POINT p = onScreen(x, y);
        const PixelImage shown = m_backend->grabScreen(RECT{p.x, p.y, p.x + 1, p.y + 1});
        return shown.pixels.empty() ? -1 : int((shown.pixels[0] >> 16) & 0xFF);
    }
    void device(int type, int source, const x11::PointerDevice& d, int detail, int x, int y, double pressure = -1)
    {
        DeviceEvent e(m_window, source, detail, onScreen(x, y), pressure);
        m_backend->takeDeviceEvent(type, &e.event, d);
        settle();
    }
    // A pen drag along y from x0 to x1, the pressure rising from p0 to p1.
    void penDrag(int source, x11::PointerDevice::Kind kind, int x0, int x1, int y, double p0, double p1)
    {
        const x11::PointerDevice d = penDevice(kind);
        device(XI_Motion, source, d, 0, x0, y, 0);
        device(XI_ButtonPress, source, d, 1, x0, y, p0);
        for (int x = x0 + 4; x <= x1; x += 4)
            device(XI_Motion, source, d, 0, x, y, p0 + (p1 - p0) * (x - x0) / (x1 - x0));
        device(XI_ButtonRelease, source, d, 1, x1, y, 0);
        device(XI_Motion, source, d, 0, x1 + 40, y + 40, 0);
    }
    // The alpha of the current layer's pixel under a canvas point (y down).
    unsigned layerAlpha(int x, int y)
    {
        ZnWinSketchViewController& canvas = *frame->canvas();
        float ix = float(x) + 0.5f, iy = float(canvas.clientHeight() - y) - 0.5f;
        canvas.viewToImage(&ix, &iy);
        paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
        ilImage* image = paint.GetCurrentLayerImage(canvas.stackId());
        std::uint32_t pixel = 0;
        const ilTile one(int(std::floor(ix)), int(std::floor(iy)), 0, 1, 1, 1);
        image->readTile(one, &pixel, one);
        return pixel >> 24;
    }
    // How the stroke along row y looks at column x: the rows above and
    // below it that it covers, and the summed alpha of that column.
    std::pair<int, unsigned> strokeAt(int x, int y)
    {
        int rows = 0;
        unsigned sum = 0;
        for (int row = y - 30; row <= y + 30; ++row) {
            const unsigned alpha = layerAlpha(x, row);
            rows += alpha > 0;
            sum += alpha;
        }
        return {rows, sum};
    }
    // A mouse drag with xdotool on the X server, pressed on the slider's
    // thumb and let go at the slider's left (toLess) or right end; what the
    // server sends back is handled before it returns.
    void dragSliderThumb(HWND slider, bool toLess)
    {
        RECT client{};
        ASSERT_TRUE(GetClientRect(slider, &client));
        POINT origin{0, 0};
        ClientToScreen(slider, &origin);
        const int low = int(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0));
        const int high = int(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0));
        const int position = int(SendMessageW(slider, TBM_GETPOS, 0, 0));
        const int width = client.right - 1;
        const int y = origin.y + client.bottom / 2;
        const int from = origin.x + width * (position - low) / std::max(1, high - low);
        const int to = toLess ? origin.x : origin.x + width;
        std::string command = "env DISPLAY=" + m_server->name() + " xdotool mousemove " + std::to_string(from) + " " +
                              std::to_string(y) + " mousedown 1";
        for (int step = 1; step <= 4; ++step)
            command += " mousemove " + std::to_string(from + (to - from) * step / 4) + " " + std::to_string(y);
        command += " mouseup 1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_TRUE(waitUntil([&] { return int(SendMessageW(slider, TBM_GETPOS, 0, 0)) == (toLess ? low : high); }))
            << SendMessageW(slider, TBM_GETPOS, 0, 0);
    }
    // The darkest red near each canvas point of a screenshot, read by PIL.
    std::vector<int> darkness(const std::vector<std::pair<int, int>>& points)
    {
        const PixelImage screen = m_backend->grabScreen(RECT{0, 0, 800, 600});
        const std::string png = m_scratch / "screen.png";
        EXPECT_TRUE(w32test::savePng(screen, png.c_str()));
        std::string command = "/usr/bin/python3 " QM_SCREENSHOT_DARKNESS " " + png;
        for (const auto& [x, y] : points) {
            const POINT p = onScreen(x, y);
            command += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        }
        std::vector<int> values;
        if (FILE* out = popen(command.c_str(), "r")) {
            int v = 0;
            while (std::fscanf(out, "%d", &v) == 1)
                values.push_back(v);
            pclose(out);
        }
        return values;
    }

    ScratchDir m_scratch;
    std::unique_ptr<x11test::XvfbServer> m_server;
    std::unique_ptr<X11Backend> m_backend;
    std::unique_ptr<ZnSketchMainWindow> frame;
    unsigned long m_window = 0;
};

TEST_F(PenInputX11, APenDragWithRisingPressurePaintsDarkerAlongItsPath)
{
    penDrag(kPen, x11::PointerDevice::Kind::Pen, 60, 300, 120, 12000, 65535);
    const std::vector<int> red = darkness({{80, 120}, {140, 120}, {200, 120}, {260, 120}, {290, 120}, {180, 60}});
    ASSERT_EQ(red.size(), 6u);
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(red[i], red[i - 1]) << "darker at point " << i;
    EXPECT_LT(red[4], 160);
    EXPECT_EQ(red[5], 255) << "nothing beside the path";
}

TEST_F(PenInputX11, MovingTheStylusSliderChangesTheNextStrokeWithoutARestart)
{
    // The same recorded stroke, at a light constant pressure, before and
    // after the slider moves from "More" to "Less" (multiplier 1 to 2).
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool moves the slider";
    const auto stroke = [&](int y) { penDrag(kPen, x11::PointerDevice::Kind::Pen, 60, 300, y, 16000, 16000); };
    stroke(100);
    const std::pair<int, unsigned> before = strokeAt(180, 100);
    ASSERT_GT(before.first, 0);
    // The dialog comes from the program's own resources.
    static_cast<kyWinResourceManager*>(kyResourceManager::instance())->setProgramModule(GetModuleHandleW(nullptr));
    SendMessageW(frame->handle(), WM_COMMAND, 33030, 0);
    settle();
    auto* controller = dynamic_cast<ZnWinPenPressureController*>(ZnPenPressureController::instance());
    ASSERT_NE(controller, nullptr);
    const HWND slider = GetDlgItem(controller->dialog().hwnd(), 1000);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(IsWindowEnabled(slider)) << "the brush in use reacts to pressure";
    // The window stays open beside the strokes while the pen paints, its
    // slider on the screen for the mouse.
    SetWindowPos(controller->dialog().hwnd(), nullptr, 440, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    settle();
    dragSliderThumb(slider, true);
    EXPECT_FLOAT_EQ(controller->pressureMultiplier(), 2.0f);
    stroke(220);
    const std::pair<int, unsigned> after = strokeAt(180, 220);
    EXPECT_GT(after.second, before.second) << "the same pressure counts for more";
    EXPECT_GE(after.first, before.first);
    // Back to "More": the stroke is as light as the first one again.
    dragSliderThumb(slider, false);
    EXPECT_FLOAT_EQ(controller->pressureMultiplier(), 1.0f);
    stroke(340);
    EXPECT_EQ(strokeAt(180, 340), before);
}

TEST_F(PenInputX11, TheEraserEndErasesWhatThePenPainted)
{
    penDrag(kPen, x11::PointerDevice::Kind::Pen, 60, 300, 120, 65535, 65535);
    const std::vector<int> painted = darkness({{170, 120}, {190, 120}, {270, 120}});
    ASSERT_EQ(painted.size(), 3u);
    ASSERT_LT(painted[0], 160);
    const unsigned strokeAlpha = layerAlpha(270, 120);
    ASSERT_GT(layerAlpha(170, 120), 0u);
    ASSERT_GT(strokeAlpha, 0u);
    penDrag(kEraser, x11::PointerDevice::Kind::Eraser, 140, 220, 120, 65535, 65535);
    // The layer is clear under the eraser's path (the screen shows what
    // lies beneath the layer there) and the stroke beyond it stays.
    EXPECT_EQ(layerAlpha(170, 120), 0u);
    EXPECT_EQ(layerAlpha(190, 120), 0u);
    EXPECT_EQ(layerAlpha(270, 120), strokeAlpha);
    const std::vector<int> red = darkness({{170, 120}, {190, 120}, {270, 120}});
    ASSERT_EQ(red.size(), 3u);
    EXPECT_GT(red[0], 240);
    EXPECT_GT(red[1], 240);
    EXPECT_EQ(red[2], painted[2]);
}

TEST_F(PenInputX11, TwoFingersSpreadingZoomTheViewWhereTheSolverSays)
{
    ZnWinSketchViewController& canvas = *frame->canvas();
    // A dot to follow: a pen tap at (150, 150).
    penDrag(kPen, x11::PointerDevice::Kind::Pen, 150, 152, 150, 65535, 65535);
    const paintcore::ViewTransform before = canvas.getViewTransform();
    x11::PointerDevice screen;
    screen.kind = x11::PointerDevice::Kind::Touch;
    const int y = 200;
    device(XI_TouchBegin, kTouch, screen, 1, 100, y);
    device(XI_TouchBegin, kTouch, screen, 2, 250, y);
    std::vector<int> xs;
    for (int x = 290; x <= 410; x += 40) {
        device(XI_TouchUpdate, kTouch, screen, 2, x, y);
        xs.push_back(x);
    }
    // The solver from the same start: the fingers in view pixels, y up.
    const float viewY = float(canvas.clientHeight() - y);
    ZnFreeTransformSolver solver;
    solver.begin(ZnGestureViewState{before.panX, before.panY, before.scaleX, before.rotation,
                                    float(canvas.viewWidth()) / 2, float(canvas.viewHeight()) / 2},
                 {100, viewY}, {float(xs.front()), viewY}, canvas.canRotate());
    ZnGestureViewState expected;
    for (int x : xs)
        if (solver.update({100, viewY}, {float(x), viewY}))
            expected = solver.current();
    ASSERT_TRUE(waitUntil([&] { return std::fabs(canvas.getViewTransform().scaleX - expected.scale) < 1e-4f; }))
        << canvas.getViewTransform().scaleX << " wanted " << expected.scale;
    device(XI_TouchEnd, kTouch, screen, 1, 100, y);
    device(XI_TouchEnd, kTouch, screen, 2, xs.back(), y);
    const paintcore::ViewTransform after = canvas.getViewTransform();
    EXPECT_GT(after.scaleX, 1.5f);
    // The view keeps its pan in whole pixels.
    EXPECT_NEAR(after.panX, expected.panX, 0.5f);
    EXPECT_NEAR(after.panY, expected.panY, 0.5f);
    // The dot is shown where the new transform puts it.
    float dx = 151, dy = float(canvas.clientHeight() - 150);
    before.ViewToImage(&dx, &dy, 0, false);
    after.ImageToView(&dx, &dy, 0, false);
    const std::vector<int> red =
        darkness({{int(std::lround(dx)), canvas.clientHeight() - int(std::lround(dy))}, {151, 150}});
    ASSERT_EQ(red.size(), 2u);
    EXPECT_LT(red[0], 160) << "the dot moved with the view";
    EXPECT_GT(red[1], 240) << "and is no longer where it was";
}

}  // namespace
