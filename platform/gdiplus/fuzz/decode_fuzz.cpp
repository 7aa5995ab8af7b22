// Fuzz target: a mutated input decoded by every library-backed codec (PNG,
// JPEG, GIF, TIFF), each reading only from the input's bytes, whole and
// header only; TIFF also from a file read as it goes, a PNG header from the
// file alone.
#include "platform/gdiplus/picture.h"
#include "same_from_file.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> input(data, data + size);
    for (auto decode : {Gdiplus::decodePng, Gdiplus::decodeJpeg, Gdiplus::decodeGif, Gdiplus::decodeTiff}) {
        // A caller's limit, as the bridge's: within the codecs' own bounds a
        // compression with no ratio bound may still ask for a GiB, which is
        // legitimate but beyond what a fuzzing process may hold.
        Gdiplus::DecodeLimits limits;
        limits.maxPixels = std::int64_t(1) << 24;
        Gdiplus::Picture picture;
        const Gdiplus::Status status = decode(input.data(), input.size(), picture, limits);
        Gdiplus::DecodeLimits headerOnly;
        headerOnly.headerOnly = true;
        Gdiplus::Picture header;
        const Gdiplus::Status headerStatus = decode(input.data(), input.size(), header, headerOnly);
        if (decode == Gdiplus::decodeTiff) {
            fuzz_support::expectSameFromFile(data, size, status, picture, Gdiplus::decodeTiffFile, limits);
            fuzz_support::expectSameFromFile(data, size, headerStatus, header, Gdiplus::decodeTiffFile, headerOnly);
        }
        if (decode == Gdiplus::decodePng)
            fuzz_support::expectSameFromFile(
                data, size, headerStatus, header,
                [](const Gdiplus::FileSource& file, Gdiplus::Picture& out, const Gdiplus::DecodeLimits&) {
                    return Gdiplus::readPngHeader(file, out);
                },
                headerOnly);
    }
    return 0;
}
