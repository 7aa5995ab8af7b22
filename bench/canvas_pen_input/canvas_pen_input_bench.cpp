// Pen pointer messages, and XInput 2 events, to the pen events a stroke
// gets.
//
// PointerMessages/ours: a pen frame with seven older frames coalesced into
// it is queued, its WM_POINTERUPDATE retrieved and dispatched to a window
// whose pen pointer handler reads the history, calibrates the positions,
// maps the pressure and delivers the eight ZnPenEvents. Reference: the same
// frame queued and retrieved, and its history read raw with
// GetPointerFramePenInfoHistory (and its frame's messages skipped), with
// nothing made of it. Clock: wall time; counter: messages per second. Goal:
// ours at least 0.5 of the reference.
//
// XInputToSample: on a private Xvfb, an XInput 2 pen motion handed to the
// X11 back end's decoder until the window's stroke receives its sample
// (decoding into a pointer frame, the queue, the handler). Own timing of
// that span, as the mean latency per event.
#include "canvas/pen_input/pen_input_factory.h"
#include "canvas/pen_input/pen_input_services.h"
#include "canvas/pen_input/pen_pointer_handler.h"
#include "foundation/core/program_clock.h"
#include "platform/w32/w32.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/xinput_pointers.h"
#include "platform/x11/xvfb/xvfb_server.h"
#include "ratio_reporter.h"
#include "windows/window/win32_window.h"

#include <X11/extensions/XInput2.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace w32;

namespace {

class StrokeWindow : public ZnWin32Window {
public:
    StrokeWindow()
    {
        registerClass(u"PenInputBench", nullptr, nullptr, nullptr, 0);
        createAt(u"PenInputBench", u"", nullptr, WS_POPUP | WS_VISIBLE, 0, nullptr, 0, 0, 800, 600);
    }
    ~StrokeWindow() override { DestroyWindow(m_hwnd); }
    void onPenDrag(const ZnPenEvent&) override { ++samples; }
    long samples = 0;
};

struct PenInput {
    PenInput()
    {
        ZnInputHandlerFactory::install(&factory);
        ZnPenInputServices services;
        services.getPointerType = GetPointerType;
        services.getPointerPenInfo = GetPointerPenInfo;
        services.getPointerFramePenInfoHistory = GetPointerFramePenInfoHistory;
        services.skipPointerFrameMessages = SkipPointerFrameMessages;
        installPenInputServices(services);
    }
    ~PenInput() { ZnInputHandlerFactory::install(nullptr); }
    ZnPenInputHandlerFactory factory;
};

POINTER_PEN_INFO frameAt(int x, int y, UINT32 pressure)
{
    POINTER_PEN_INFO pen{};
    POINTER_INFO& info = pen.pointerInfo;
    info.pointerType = PT_PEN;
    info.pointerId = 7;
    info.sourceDevice = reinterpret_cast<HANDLE>(1);
    info.pointerFlags = POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON | POINTER_FLAG_UPDATE;
    info.ptPixelLocation = info.ptPixelLocationRaw = POINT{x, y};
    info.ptHimetricLocation = info.ptHimetricLocationRaw = POINT{x * 26 + 7, y * 26 + 3};
    pen.penMask = PEN_MASK_PRESSURE;
    pen.pressure = pressure;
    return pen;
}

constexpr int kCoalesced = 8;

void queueFrame(int i)
{
    std::vector<POINTER_PEN_INFO> history;
    for (int h = 1; h < kCoalesced; ++h)
        history.push_back(frameAt(100 + (i + h) % 500, 300, 600));
    injectPenFrame(frameAt(100 + i % 500, 300, 600), history);
}

void PointerMessages(benchmark::State& state, bool ours)
{
    PenInput input;
    StrokeWindow window;
    auto* handler = dynamic_cast<ZnPenPointerHandler*>(window.penPointerHandler());
    handler->enablePointerPen();
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&m);
    std::vector<POINTER_PEN_INFO> raw(kCoalesced);
    long messages = 0;
    int i = 0;
    for (auto _ : state) {
        queueFrame(i++);
        if (!PeekMessageW(&m, nullptr, WM_POINTERUPDATE, WM_POINTERUPDATE, PM_REMOVE))
            state.SkipWithError("no pointer message");
        if (ours) {
            DispatchMessageW(&m);
        } else {
            UINT32 entries = kCoalesced, pointers = 1;
            GetPointerFramePenInfoHistory(LOWORD(m.wParam), &entries, &pointers, raw.data());
            SkipPointerFrameMessages(LOWORD(m.wParam));
            benchmark::DoNotOptimize(raw.data());
        }
        ++messages;
    }
    if (ours && window.samples != messages * kCoalesced)
        state.SkipWithError("the handler delivered another number of samples");
    state.counters["messages/s"] = benchmark::Counter(double(messages), benchmark::Counter::kIsRate);
}

void XInputToSample(benchmark::State& state)
{
    x11test::XvfbServer server(800, 600);
    if (!server.running()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    std::unique_ptr<X11Backend> backend = X11Backend::open();
    installBackend(backend.get());
    {
        PenInput input;
        StrokeWindow window;
        dynamic_cast<ZnPenPointerHandler*>(window.penPointerHandler())->enablePointerPen();
        for (int i = 0; i < 20; ++i) {
            backend->sync();
            backend->pumpNativeEvents();
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&m);
        }
        x11::PointerDevice pen;
        pen.kind = x11::PointerDevice::Kind::Pen;
        pen.pressure = x11::ValuatorRange{2, 0, 65535};
        XIDeviceEvent event{};
        unsigned char mask[1] = {};
        double values[1] = {40000};
        XISetMask(mask, 2);
        event.valuators.mask_len = sizeof mask;
        event.valuators.mask = mask;
        event.valuators.values = values;
        event.event = backend->nativeWindow(window.handle());
        event.sourceid = event.deviceid = 20;
        event.root_y = 300;
        auto deliver = [&](int type, int detail, double x) {
            event.evtype = type;
            event.detail = detail;
            event.root_x = x;
            backend->takeDeviceEvent(type, &event, pen);
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&m);
        };
        deliver(XI_ButtonPress, 1, 100);
        int i = 0;
        for (auto _ : state) {
            const long before = window.samples;
            const auto start = std::chrono::steady_clock::now();
            deliver(XI_Motion, 0, 100 + (i++ % 500) + 0.5);
            const auto end = std::chrono::steady_clock::now();
            if (window.samples != before + 1)
                state.SkipWithError("the sample did not arrive");
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        }
        deliver(XI_ButtonRelease, 1, 100);
    }
    installBackend(nullptr);
}

}  // namespace

BENCHMARK_CAPTURE(PointerMessages, ours, true)->UseRealTime();
BENCHMARK_CAPTURE(PointerMessages, reference, false)->UseRealTime();
BENCHMARK(XInputToSample)->UseManualTime();

QM_BENCHMARK_MAIN();
