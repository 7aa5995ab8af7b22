#pragma once
// The paint core started over the fake host with one stack whose single layer
// is `side` pixels square, undo off and every dab reported to `dabHook`: the
// set-up the stroke benchmarks share. The manager is the process-wide one, so
// a benchmark program makes one of these for its whole run.

#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"

namespace qmbench {

struct SingleLayerPaintCore {
    paintcore_testing::FakePaintCoreHost host;
    paintcore::PaintManager& manager = paintcore::PaintManager::Instance();

    SingleLayerPaintCore(int side, void (*dabHook)(int, paintcore::DabRecord*))
    {
        host.viewWidth = host.viewHeight = side;
        PaintManagerServices::install(&manager);
        manager.Startup();
        manager.SetUndoSuspended(true);
        manager.CreateLayerStack(nullptr);
        manager.GetCurrentLayerStack()->AddLayer(nullptr, nullptr, false, false, 0, false, 0,
                                                 paintcore::LayerStack::kCurrent, false, 0, 0, false);
        manager.SetStrokeHooks(true, nullptr, nullptr, dabHook);
    }
};

}  // namespace qmbench
