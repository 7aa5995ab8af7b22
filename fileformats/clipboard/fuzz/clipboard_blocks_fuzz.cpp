// Fuzz target: a clipboard block from another program. The first byte
// chooses the format: even a CF_DIB block (header, masks, colour table and
// rows), odd a CF_TIFF block; the rest is the block. A decoded picture is
// read whole, then put back on the clipboard in both formats.
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/clipboard/clipboard_image_blocks.h"
#include "paintcore/memory/image/il_image.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The program starts the imaging library once before it reads any
    // picture; without it every picture it decodes is refused.
    static const bool started = gdiplusAcquire();
    if (!started)
        std::abort();
    const unsigned format = data[0] & 1 ? kClipboardFormatTiff : kClipboardFormatDib;
    w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, size - 1);
    if (!block)
        return 0;
    if (size > 1)
        std::memcpy(w32::GlobalLock(block), data + 1, size - 1);
    w32::GlobalUnlock(block);
    ilImageRef image(ilImageFromClipboardData(format, block));
    w32::GlobalFree(block);
    if (!image)
        return 0;
    const int width = image->getXsize(), height = image->getYsize(), channels = image->getCsize();
    if (width > 0 && height > 0 && channels == 4 && std::int64_t(width) * height <= 4096 * 4096) {
        std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y)
            image->readTile(0, y, 0, width, 1, 1, row.data(), 0, y, 0, width, 1, 1);
        for (unsigned back : {kClipboardFormatDib, kClipboardFormatTiff})
            if (w32::HGLOBAL copy = clipboardDataFromImage(back, image.get()))
                w32::GlobalFree(copy);
    }
    return 0;
}
