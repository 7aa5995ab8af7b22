// Fuzz target: a mutated picture read from a memory stream, as programs
// hand pictures over (clipboard and resource blocks). The first byte sets
// where in the block reading starts (the decoder reads the rest of the
// stream); the rest of the input is the block. The decoder finds the
// format from the bytes.
// A decoded picture is locked whole in both pixel formats and read.
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/hglobal_stream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // Every picture is refused until the library is started, as programs do
    // once before they decode anything.
    static const bool started = [] {
        Gdiplus::ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    if (!started)
        std::abort();
    w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, size - 1);
    if (!block)
        return 0;
    std::memcpy(w32::GlobalLock(block), data + 1, size - 1);
    w32::GlobalUnlock(block);
    Gdiplus::IStream* stream = nullptr;
    if (Gdiplus::CreateStreamOnHGlobal(block, 1, &stream) != Gdiplus::S_OK || !stream) {
        w32::GlobalFree(block);
        return 0;
    }
    stream->Seek(data[0] % 4, Gdiplus::STREAM_SEEK_SET, nullptr);
    std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream));
    stream->Release();
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok)
        return 0;
    const Gdiplus::UINT width = bitmap->GetWidth(), height = bitmap->GetHeight();
    if (width == 0 || height == 0 || std::uint64_t(width) * height > 4096u * 4096u)
        return 0;
    Gdiplus::GUID format;
    bitmap->GetRawFormat(&format);
    bitmap->GetHorizontalResolution();
    for (Gdiplus::PixelFormat pixels : {Gdiplus::PixelFormat32bppARGB, Gdiplus::PixelFormat32bppPARGB}) {
        const Gdiplus::Rect whole(0, 0, Gdiplus::INT(width), Gdiplus::INT(height));
        Gdiplus::BitmapData locked;
        if (bitmap->LockBits(&whole, Gdiplus::ImageLockModeRead, pixels, &locked) != Gdiplus::Ok)
            continue;
        volatile std::uint32_t sum = 0;
        for (Gdiplus::UINT y = 0; y < locked.Height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(locked.Scan0) +
                                                                     std::ptrdiff_t(y) * locked.Stride);
            for (Gdiplus::UINT x = 0; x < locked.Width; ++x)
                sum = sum + row[x];
        }
        bitmap->UnlockBits(&locked);
    }
    return 0;
}
