// Fuzz target: the input is read as a layered document the way a reader
// would deliver one, with every field a file can set: the layer count (0
// included), each layer's size, offset, fill, opacity, blend code, flags,
// colour tag, name and text runs, the current layer and the canvas origin.
// The document goes into a paint-core stack, comes out and goes in again.
#include "fileformats/document/layered_document.h"
#include "fileformats/paintcore_binding/paint_core_binding.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The shared reader, plus texts of up to 31 bytes.
class Input : public FuzzInput {
public:
    using FuzzInput::FuzzInput;
    std::string text()
    {
        std::string s;
        for (std::uint8_t n = byte() % 32; n > 0; --n)
            s += char(byte());
        return s;
    }
};

kyLayerRecord layerOf(Input& in)
{
    kyLayerRecord layer;
    const int width = in.byte() % 65, height = in.byte() % 65;
    if (width > 0 && height > 0) {
        auto* image = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
        layer.image = image;
        if (auto* words = static_cast<std::uint32_t*>(image->getBuffer()))
            for (int i = 0; i < width * height; ++i)
                words[i] = std::uint32_t(in.byte()) * 0x01010101u;
    }
    layer.x = pinnedLayerPosition(in.word());
    layer.y = pinnedLayerPosition(in.word());
    layer.fillValue = std::uint32_t(in.word());
    layer.opacity = float(in.byte()) / 100.0f;
    const std::uint8_t bits = in.byte();
    layer.visible = bits & 1;
    layer.locked = bits & 2;
    layer.flags = in.word();
    layer.blendMode = in.word();
    layer.colorTag = in.word();
    layer.name = in.text();
    if (bits & 4) {
        layer.hasXml = true;
        layer.xml = in.text();
    }
    if (bits & 8) {
        layer.hasTextObject = true;
        for (std::uint8_t runs = in.byte() % 4; runs > 0; --runs) {
            kyTextRunRecord run;
            run.text = in.text();
            run.fontName = in.text();
            run.fontSize = in.number();
            run.color = std::uint32_t(in.word());
            run.styleValue = in.word();
            layer.textObject.runs.push_back(run);
        }
        layer.textObject.scaleX = in.number();
        layer.textObject.scaleY = in.number();
        layer.textObject.angle = in.number();
    }
    return layer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static paintcore_testing::FakePaintCoreHost* host = new paintcore_testing::FakePaintCoreHost;
    static int stack = -1;
    paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
    if (stack < 0) {
        PaintManagerServices::install(&manager);
        stack = manager.CreateLayerStack(nullptr);
    }
    (void)host;
    Input in(data, size);
    kyLayeredDocument document;
    for (int layers = in.byte() % 9; layers > 0; --layers)
        document.layers.push_back(layerOf(in));
    document.currentLayer = in.word();
    document.canvasOriginX = pinnedLayerPosition(in.word());
    document.canvasOriginY = pinnedLayerPosition(in.word());

    kyPaintCoreBinding binding;
    if (!binding.importDocument(stack, document))
        return 0;
    kyLayeredDocument out;
    if (binding.exportDocument(stack, out))
        binding.importDocument(stack, out);
    return 0;
}
