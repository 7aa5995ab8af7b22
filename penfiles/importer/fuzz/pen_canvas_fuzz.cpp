// Fuzz target: a mutated pen file (the first byte chooses ".wac" or ".wpi",
// the rest is the file) opened by the importer into a paint-core stack: its
// strokes are mapped to the canvas and painted, one layer per pen layer.
#include "foundation/files/filename.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "penfiles/importer/marten_importer.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string& folder()
{
    static const std::string made = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pen-canvas-fuzz-XXXXXX";
        if (!::mkdtemp(&pattern[0]))
            std::abort();
        return pattern;
    }();
    return made;
}

// The stack the program paints pen files into: one layer and a round brush.
int paintStack()
{
    static paintcore_testing::FakePaintCoreHost* host = new paintcore_testing::FakePaintCoreHost;
    (void)host;
    paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
    PaintManagerServices::install(&manager);
    manager.Startup();
    const int stack = manager.CreateLayerStack(nullptr);
    manager.GetCurrentLayerStack()->AddLayer(nullptr, nullptr, false, false, 0, false, 0,
                                             paintcore::LayerStack::kCurrent, false, 0, 0, false);
    paintcore::StrokeParms stroke;
    stroke.interpolator = paintcore::StrokeParms::kStraight;
    stroke.maxRadius = 2.0f;
    paintcore::PaintParms paint;
    paint.color = kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f);
    paint.minRadius = paint.maxRadius = 2.0f;
    paint.minOpacity = paint.maxOpacity = 1.0f;
    if (manager.ApplyBrushParms(stroke, paint) != 0)
        std::abort();
    return stack;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const int stack = paintStack();
    const bool wpi = data[0] & 1;
    const std::string path = folder() + (wpi ? "/pen.wpi" : "/pen.wac");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
    // Squeezed and turned as the open dialog's template options may ask.
    const float squish = data[0] & 2 ? 0.5f : 1.0f, angle = data[0] & 4 ? 30.0f : 0.0f;
    kyMartenImporter importer;
    kyDocumentSize documentSize;
    importer.loadDocument(documentSize, kyOS::Filename(path.c_str()), stack, wpi ? "WPI" : "WAC", squish, angle);
    std::remove(path.c_str());
    return 0;
}
