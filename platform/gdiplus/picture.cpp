#include "platform/gdiplus/picture.h"

#include <cstring>
#include <new>

namespace Gdiplus {

Status allocatePicture(Picture& picture, std::int64_t width, std::int64_t height)
{
    if (width < 1 || height < 1)
        return InvalidParameter;
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        return OutOfMemory;
    try {
        picture.words.assign(std::size_t(width * height), 0u);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    picture.width = int(width);
    picture.height = int(height);
    return Ok;
}

std::uint32_t resolutionField(double value, std::uint32_t limit)
{
    const double rounded = value + 0.5;
    if (!(rounded >= 0))
        return 0;
    return rounded >= double(limit) ? limit : std::uint32_t(rounded);
}

GUID sniffFormat(const std::uint8_t* d, std::size_t n)
{
    if (n >= 2 && d[0] == 'B' && d[1] == 'M')
        return ImageFormatBMP;
    if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0)
        return ImageFormatPNG;
    if (n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff)
        return ImageFormatJPEG;
    if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0))
        return ImageFormatGIF;
    if (n >= 4 && (std::memcmp(d, "II*\0", 4) == 0 || std::memcmp(d, "MM\0*", 4) == 0))
        return ImageFormatTIFF;
    return ImageFormatUndefined;
}

}  // namespace Gdiplus
