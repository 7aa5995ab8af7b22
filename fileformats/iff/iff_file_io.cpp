#include "fileformats/iff/iff_file_io.h"

#include "fileformats/iff/iff_chunk_library.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_picture_ops.h"
#include "platform/gdiplus/pixel_words.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

struct IffCloser {
    void operator()(IffImage* image) const { iffCloseImage(image); }
};
using IffHandle = std::unique_ptr<IffImage, IffCloser>;

// The library also reads pipes and devices; a FIFO or device that happens to
// carry the extension in a browsed folder must never block the caller, so
// only regular files are opened here.
IffHandle openRegularFile(const kyOS::Filename& path)
{
    struct stat status;
    const char* utf8 = path.path().asUTF8();
    if (::stat(utf8, &status) != 0 || !S_ISREG(status.st_mode))
        return IffHandle();
    iffSetError(0);
    IffHandle image(iffOpenImageW(path.path().asWChar()));
    if (!image || iffGetError() != 0)
        return IffHandle();
    return image;
}

}  // namespace

kyIffFileIO::kyIffFileIO() { addFormat(u"IFF Files (*.iff)|*.iff|", {u".iff"}, false); }

ilImageRef kyIffFileIO::readDocument(const kyOS::Filename&, int, bool&, kyDocumentSize& size, kyImageFileInfo*,
                                     kyUtil::TaskStatus*)
{
    size = kyDocumentSize{0, 0, 1, 4};
    return ilImageRef();
}

bool kyIffFileIO::readSize(const kyOS::Filename& path, int& width, int& height)
{
    IffHandle image = openRegularFile(path);
    if (!image)
        return false;
    std::uint32_t w = 0, h = 0;
    if (iffGetImageSize(image.get(), &w, &h) != 0)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

ilImageRef kyIffFileIO::readFlatImage(const kyOS::Filename& path, std::string&, kyImageFileInfo*)
{
    return readImage(path);
}

ilImageRef kyIffFileIO::readImage(const kyOS::Filename& path)
{
    IffHandle file = openRegularFile(path);
    if (!file)
        return ilImageRef();
    std::uint32_t width = 0, height = 0;
    if (iffGetImageSize(file.get(), &width, &height) != 0)
        return ilImageRef();
    // Four bytes per pixel, 8 bits each, whatever the file holds.
    iffSetImageFlags(file.get(), IFF_FLAG_FILE_CHANNELS | IFF_FLAG_16BIT_OUTPUT, 0);
    iffSetImageBytes(file.get(), 1);
    if (iffGetError() != 0)
        return ilImageRef();

    auto* image = new ilMBMemoryImg(ilSize(int(width), int(height), 1, 4), ilUInt8, ilInterleaved);
    ilImageRef result(image);
    auto* words = static_cast<std::uint32_t*>(image->getBuffer());
    if (!words)
        return ilImageRef();
    // The file's row 0 is the bottom row. The library delivers the codec
    // layout (bytes B, G, R, A); the paint core holds red lowest, so the
    // words are turned once here, before the alpha repair looks at them.
    for (std::uint32_t y = 0; y < height; ++y)
        if (iffReadImageRow(file.get(), words + std::size_t(y) * width, nullptr) != 0)
            return ilImageRef();
    Gdiplus::swapRedBlue(words, std::size_t(width) * std::size_t(height));
    repairPremultipliedAlpha(image);
    return result;
}
