/*
 * Looks an encoder up in three steps: ask for the list's byte size, fetch the list into a buffer
 * of that size, then compare format identifiers in list order. A failure at any step gives false.
 */
#include "fileformats/bridge/find_gdiplus_encoder.h"

#include "platform/gdiplus/gdiplus.h"

#include <new>
#include <vector>

bool FindGdiPlusEncoder(const Gdiplus::GUID& format, Gdiplus::CLSID* encoder)
{
    Gdiplus::UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return false;
    std::vector<std::uint8_t> buffer;
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok)
        return false;
    for (Gdiplus::UINT i = 0; i < count; ++i)
        if (encoders[i].FormatID == format) {
            // A null encoder makes the call a plain test for presence.
            if (encoder)
                *encoder = encoders[i].Clsid;
            return true;
        }
    return false;
}
