/*
 * Turns a MIME type into an encoder's index and class identifier, and an image's raw format into a
 * short name. Failure shows in the return value alone, as -1 or an empty string, and null pointers
 * are accepted.
 */
#include "fileformats/bridge_images/gdiplus_codec_names.h"

#include <new>
#include <vector>

int gdiplusEncoderClsid(const char16_t* mimeType, Gdiplus::CLSID* clsid)
{
    Gdiplus::UINT count = 0, size = 0;
    if (!mimeType || Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return -1;
    std::vector<std::uint8_t> buffer;
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // The entries point to texts such as MimeType that lie behind them in the same block, so the
    // buffer needs the reported size, not just room for count entries.
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok)
        return -1;
    // Wrapping one side in a u16string compares characters; two bare pointers would compare
    // addresses.
    for (Gdiplus::UINT i = 0; i < count; ++i)
        if (std::u16string(encoders[i].MimeType) == mimeType) {
            if (clsid)
                *clsid = encoders[i].Clsid;
            return int(i);
        }
    return -1;
}

std::string gdiplusImageFormatName(Gdiplus::Image* image)
{
    Gdiplus::GUID format;
    if (!image || image->GetRawFormat(&format) != Gdiplus::Ok)
        return std::string();
    const struct {
        const Gdiplus::GUID& id;
        const char* name;
    } names[] = {{Gdiplus::ImageFormatBMP, "BMP"},
                 {Gdiplus::ImageFormatJPEG, "JPEG"},
                 {Gdiplus::ImageFormatPNG, "PNG"},
                 {Gdiplus::ImageFormatGIF, "GIF"},
                 {Gdiplus::ImageFormatTIFF, "TIFF"}};
    for (const auto& entry : names)
        if (entry.id == format)
            return entry.name;
    return std::string();
}
