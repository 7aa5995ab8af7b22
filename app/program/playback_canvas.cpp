#include "app/program/playback_canvas.h"

#include "fileformats/manager/image_file_manager.h"
#include "foundation/files/filename.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstdint>
#include <vector>

using paintcore::LayerStack;
using paintcore::PaintManager;

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

}  // namespace

ZnPaintCorePlaybackCanvas::~ZnPaintCorePlaybackCanvas() { release(); }

void ZnPaintCorePlaybackCanvas::release()
{
    if (m_stack >= 0)
        PaintManager::Instance().DeleteLayerStack(m_stack);
    m_stack = -1;
    m_image = ilImageRef();
}

void ZnPaintCorePlaybackCanvas::setCanvasSize(int width, int height)
{
    release();
    if (width <= 0 || height <= 0)
        return;
    m_image = ilImageRef(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    const std::vector<std::uint32_t> white(std::size_t(width) * std::size_t(height), kOpaqueWhite);
    const ilTile whole(0, 0, 0, width, height, 1);
    m_image->writeTile(whole, white.data(), whole);
    PaintManager& manager = PaintManager::Instance();
    m_stack = manager.CreateLayerStack(nullptr);
    if (LayerStack* stack = manager.GetLayerStack(m_stack))
        stack->AddLayer(m_image.get(), nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
}

bool ZnPaintCorePlaybackCanvas::saveDocumentAs(const kyString::IString& path)
{
    if (!m_image)
        return false;
    const kyOS::Filename file(path);
    kyWinImageFileManager& files = kyImageFileManager::get();
    const std::string format = files.getFileType(file);
    if (format.empty() || !files.canWrite(format))
        return false;
    return files.writeImage(m_image.get(), m_stack, nullptr, file, format, 0, nullptr);
}
