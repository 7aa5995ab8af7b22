#include "app/shell/clipboard.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "platform/w32/backend.h"
#include "services/clipboard_image_blocks.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The back end keeps its own copy of the bytes, so the block is freed here
// whether or not the format could be set.
bool setClipboardBlock(unsigned format, w32::HGLOBAL block)
{
    if (!block)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(w32::GlobalLock(block));
    bool set = false;
    if (bytes) {
        w32::activeBackend().setClipboard(format, std::vector<unsigned char>(bytes, bytes + w32::GlobalSize(block)));
        w32::GlobalUnlock(block);
        set = true;
    }
    w32::GlobalFree(block);
    return set;
}

ilImageRef imageFromClipboard(unsigned format)
{
    std::vector<unsigned char> bytes;
    if (!w32::activeBackend().clipboard(format, &bytes) || bytes.empty())
        return ilImageRef();
    w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, bytes.size());
    if (!block)
        return ilImageRef();
    if (void* memory = w32::GlobalLock(block)) {
        std::memcpy(memory, bytes.data(), bytes.size());
        w32::GlobalUnlock(block);
    }
    ilImageRef image(ilImageFromClipboardData(format, block));
    w32::GlobalFree(block);
    return image;
}

}  // namespace

ZnWinClipboard& ZnWinClipboard::instance()
{
    static ZnWinClipboard clipboard;
    return clipboard;
}

ilImageRef compositeOnWhite(ilImage* image)
{
    const int width = image->getXsize(), height = image->getYsize();
    ilImageRef white(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    const std::uint32_t opaqueWhite = 0xFFFFFFFFu;
    white->fillTile(0, 0, 0, width, height, 1, &opaqueWhite);
    paintcore::ImageBlender blender(white.get());
    blender.SetBlendType(paintcore::ImageBlender::Over);
    blender.Blend(0, 0, width, height, image, 0, 0, nullptr);
    return white;
}

bool ZnWinClipboard::copyImage(ilImage* image)
{
    if (!image)
        return false;
    w32::activeBackend().clearClipboard();
    bool tiff = setClipboardBlock(kClipboardFormatTiff, clipboardDataFromImage(kClipboardFormatTiff, image));
    ilImageRef white = compositeOnWhite(image);
    bool dib = setClipboardBlock(kClipboardFormatDib, clipboardDataFromImage(kClipboardFormatDib, white.get()));
    return tiff || dib;
}

ilImageRef ZnWinClipboard::pasteImage()
{
    for (unsigned format : {kClipboardFormatTiff, kClipboardFormatDib}) {
        ilImageRef image = imageFromClipboard(format);
        if (image && image->getCsize() == 4)
            return image;
    }
    return ilImageRef();
}

bool ZnWinClipboard::hasImage()
{
    w32::Backend& backend = w32::activeBackend();
    return backend.clipboard(kClipboardFormatTiff, nullptr) || backend.clipboard(kClipboardFormatDib, nullptr);
}
