// The brush pane with its library panel open over a library of 18 sets of
// 36 brushes, on the headless window layer: "Reload" reloads the panel's
// sets from the library (every set's cells refilled, the view kept), and
// "FullUpdate" draws the whole pane window at once at scale factors 1 and 2
// (every cell's icon, the set backgrounds and the live preview). No
// well-known library builds this pane, so no peer runs beside it. One
// thread. Clock: wall time.
#include "pane_bench_frame.h"
#include "ratio_reporter.h"

#include "brushes/built_in_presets.h"
#include "brushes/library/brush_library.h"
#include "canvas/host/paint_core_host.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "panes/brush_pane/brush_pane.h"
#include "panes/brush_pane/brush_pane_controller.h"
#include "panes/framework/pane_manager.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "ui/win32/win_factory.h"
#include "ui/win32/win_fake_window.h"
#include "windows/modeless/modeless_dialog_manager.h"
#include "windows/records/viewer_parms.h"

#include <string>

namespace {

constexpr int kSets = 18, kBrushesPerSet = 36;

void pumpMessages()
{
    w32::MSG message{};
    while (w32::PeekMessageW(&message, nullptr, 0, 0, w32::PM_REMOVE)) {
        w32::TranslateMessage(&message);
        w32::DispatchMessageW(&message);
    }
}

// The toolkit over a main frame, the paint core with a document stack, the
// library filled up to 18 full sets, and the pane shown with its library.
struct Program {
    Program()
    {
        factory = qmbench::toolkitOverMainFrame(u"QuillmarchBrushPaneBenchMain", 1400, 1000);

        PCoreMemStartup();
        installPaintCoreHostCallbacks();
        paint.Startup();
        ViewerParms parms;
        parms.height = 192;
        parms.viewImage = new ilMBMemoryImg(ilSize(256, 192, 1, 4), ilUInt8, ilInterleaved);
        parms.viewImage->ref();
        paint.SetCurrentLayerStack(paint.CreateLayerStack(&parms));
        parms.releaseImage();

        fillLibrary();
        ZnModelessDialogManager::instance().setBrushPalettePosition(60, 60);
        ZnModelessDialogManager::instance().setBrushPaletteSize(83, 900);
        ZnBrushPaneController& controller = ZnBrushPaneController::instance();
        controller.showPane();
        pumpMessages();
        pane = dynamic_cast<ZnBrushPane*>(controller.pane());
        if (pane && !pane->isLibraryShown())
            pane->showLibrary();
        pumpMessages();
    }
    // The built-in sets, then sets of pencils and airbrushes until there
    // are 18, every set filled to 36.
    static void fillLibrary()
    {
        ZnBrushLibrary& library = ZnBrushLibrary::instance();
        library.buildDefaultGroups();
        library.buildDefaultQuickGroup();
        for (int n = library.groupCount(); n < kSets; ++n) {
            int group = -1;
            library.findOrAddGroup(kyString::IString((std::u16string(u"Bench ") + char16_t(u'A' + n)).c_str()), group,
                                   false);
        }
        for (int group = 0; group < library.groupCount(); ++group)
            for (int i = library.groupSize(group); i < kBrushesPerSet; ++i) {
                kyBrushPresetParameters record = *typeBaseBrushParameters(i % 2 ? AirbrushMedia : PencilMedia);
                record.paint.maxRadius = float(2 + i);
                int id = 0;
                library.addCustomBrush(group, record, record, id, false, false, kyString::IString());
            }
    }
    void fullUpdate(float scale)
    {
        if (pane->scaleFactor() != scale)
            pane->setScaleFactor(scale);
        pane->invalidate(false, nullptr);
        pane->updateNow();
    }

    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    ky::RefPtr<kyUI::WinFactory> factory;
    ZnBrushPane* pane = nullptr;
};

Program& program()
{
    static Program made;
    return made;
}

void BM_Reload(benchmark::State& state)
{
    Program& p = program();
    if (!p.pane) {
        state.SkipWithError("no brush pane");
        return;
    }
    for (auto _ : state)
        p.pane->reloadLibrary();
    state.counters["sets"] = double(ZnBrushLibrary::instance().groupCount());
}

void BM_FullUpdate(benchmark::State& state)
{
    Program& p = program();
    if (!p.pane) {
        state.SkipWithError("no brush pane");
        return;
    }
    const float scale = float(state.range(0));
    p.fullUpdate(scale);  // pictures of this scale load once
    for (auto _ : state)
        p.fullUpdate(scale);
    p.fullUpdate(1.0f);
}

}  // namespace

BENCHMARK(BM_Reload)->Name("BrushLibrary/Reload/ours")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FullUpdate)
    ->Arg(1)
    ->Name("BrushPane/FullUpdate/ours/scale1")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_FullUpdate)
    ->Arg(2)
    ->Name("BrushPane/FullUpdate/ours/scale2")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

QM_BENCHMARK_MAIN()
