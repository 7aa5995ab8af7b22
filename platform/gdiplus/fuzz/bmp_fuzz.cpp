// Fuzz target: a mutated input read as a BMP file and as a packed DIB, as the
// clipboard hands one over, and read from a file as it goes. Every read must
// stay inside the input.
#include "platform/gdiplus/bmp_dib.h"
#include "same_from_file.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Copies of exactly the input's size let the sanitizer catch any read
    // past the end.
    const std::vector<std::uint8_t> file(data, data + size);
    Gdiplus::Picture picture;
    const Gdiplus::Status status = Gdiplus::decodeBmp(file.data(), file.size(), picture);
    fuzz_support::expectSameFromFile(data, size, status, picture, Gdiplus::decodeBmpFile, {});

    if (size > 14) {
        const std::vector<std::uint8_t> packed(data + 14, data + size);
        const std::size_t offset = Gdiplus::packedDibBitsOffset(packed.data(), packed.size());
        if (offset > 0 && offset <= packed.size()) {
            const std::vector<std::uint8_t> info(packed.begin(), packed.begin() + long(offset));
            const std::vector<std::uint8_t> bits(packed.begin() + long(offset), packed.end());
            Gdiplus::Picture dib;
            Gdiplus::decodeDib(info.data(), info.size(), bits.data(), bits.size(), dib);
        }
    }
    return 0;
}
