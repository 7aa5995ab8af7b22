// Pen samples recorded through a persistent action (ZnPersistentLayerStack-
// Action::recordMove: view to image, a stored event, image back to view, the
// hook) beside the same hook called with the sample directly. The hook does
// a pan step's work: it moves the current stack's view by the sample's
// offset from the one before, as the pan/zoom action does. The recorded
// events are let go every 4096 samples, as a recording part would be.
// The program's operator new and delete serve the events, as in the program.
// One thread. Clock: wall time.
#include "actions/core/persistent_layer_stack_action.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "ratio_reporter.h"

namespace {

using paintcore::PaintManager;

// What a pan/zoom move does with a sample: the view follows the pen.
struct PanStep {
    float lastX = 0.0f, lastY = 0.0f;
    void operator()(float x, float y)
    {
        PaintManager& paint = PaintManager::Instance();
        paintcore::ViewTransform t = *paint.GetViewTransform(-2);
        t.panX += (x - lastX) * 0.001f;
        t.panY += (y - lastY) * 0.001f;
        t.Update();
        paint.SetViewTransform(&t, -2);
        lastX = x;
        lastY = y;
    }
};

class PanAction : public ZnPersistentLayerStackAction {
public:
    PanAction() : ZnPersistentLayerStackAction(false) {}
    void onMove(const ZnSimpleFloatEvent& e) override { step(e.x, e.y); }
    kyPersistentAction* createEmpty() override { return new PanAction; }
    kyString::CString typeName() const override { return "PanBench"; }
    PanStep step;
};

// One stack under the paint core's default host, with the memory pools
// started as the program starts them.
struct Canvas {
    Canvas()
    {
        PCoreMemStartup();
        PaintManagerServices::install(&PaintManager::Instance());
        PaintManager::Instance().CreateLayerStack(nullptr);
    }
};

Canvas& canvas()
{
    static Canvas c;
    return c;
}

constexpr int kPart = 4096;

void BM_Samples_ours(benchmark::State& state)
{
    canvas();
    PanAction action;
    int i = 0;
    for (auto _ : state) {
        action.recordMove(float(i % 640), float((i * 7) % 480));
        if (++i % kPart == 0)
            delete action.extractRecordedAction();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Samples_ours)->Name("PenSamples/ours")->UseRealTime();

void BM_Samples_reference(benchmark::State& state)
{
    canvas();
    PanStep step;
    int i = 0;
    for (auto _ : state) {
        step(float(i % 640), float((i * 7) % 480));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Samples_reference)->Name("PenSamples/reference")->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN()
