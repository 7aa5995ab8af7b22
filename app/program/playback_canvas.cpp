#include "app/program/playback_canvas.h"

#include "canvas/controller/sketch_view_controller.h"
#include "fileformats/manager/image_file_manager.h"
#include "foundation/files/filename.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstdint>
#include <vector>

using paintcore::PaintManager;

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

}  // namespace

void ZnMainCanvasPlayback::setCanvasSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const int stack = m_canvas.createStack(width, height);
    if (stack < 0)
        return;
    PaintManager& manager = PaintManager::Instance();
    if (ilImage* layer = manager.GetCurrentLayerImage(stack)) {
        const std::vector<std::uint32_t> white(std::size_t(width) * std::size_t(height), kOpaqueWhite);
        const ilTile whole(0, 0, 0, width, height, 1);
        layer->writeTile(whole, white.data(), whole);
    }
    m_canvas.switchToStack(stack);
    m_canvas.fitToWindow();
}

bool ZnMainCanvasPlayback::saveDocumentAs(const kyString::IString& path)
{
    const int stack = m_canvas.stackId();
    PaintManager& manager = PaintManager::Instance();
    ilImage* layer = manager.GetCurrentLayerImage(stack);
    if (!layer)
        return false;
    // The canvas's part of the layer, whose image may reach beyond it.
    int x = 0, y = 0, width = 0, height = 0;
    manager.GetCanvasSize(&x, &y, &width, &height, stack);
    if (width <= 0 || height <= 0)
        return false;
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    const ilTile box(x, y, 0, width, height, 1), whole(0, 0, 0, width, height, 1);
    layer->readTile(box, pixels.data(), whole);
    ilImageRef canvas(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    canvas->writeTile(whole, pixels.data(), whole);
    const kyOS::Filename file(path);
    kyWinImageFileManager& files = kyImageFileManager::get();
    const std::string format = files.getFileType(file);
    if (format.empty() || !files.canWrite(format))
        return false;
    return files.writeImage(canvas.get(), stack, nullptr, file, format, 0, nullptr);
}
