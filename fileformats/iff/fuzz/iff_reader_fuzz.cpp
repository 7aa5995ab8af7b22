// Fuzz target: opens a mutated IFF file, asks for its header and reads every
// row of colour and depth, in one of the layouts the flags choose.
#include "fileformats/iff/iff_chunk_library.h"

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One path serves the whole process and is overwritten by each input; the process id keeps
    // parallel runs from sharing a file.
    static std::string path;
    if (path.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        path = std::string(tmp && *tmp ? tmp : "/tmp") + "/iff-fuzz-" + std::to_string(::getpid()) + ".iff";
        // Registered after path was constructed, so at exit it runs before path is destroyed.
        std::atexit([] { std::remove(path.c_str()); });
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    IffImage* image = iffOpenImage(path.c_str());
    if (!image)
        return 0;
    uint32_t width = 0, height = 0;
    const void* field = nullptr;
    uint32_t fieldSize = 0;
    // The width cap bounds the row buffers below; the height needs none, because only one row is
    // held at a time.
    if (iffGetImageSize(image, &width, &height) == 0 && width <= 4096) {
        iffGetField(image, 0x04000000u, &field, &fieldSize);
        const unsigned variant = size ? data[size - 1] : 0;
        if (variant & 1)
            iffSetImageFlags(image, IFF_FLAG_LAST_ROW_FIRST, 1);
        if (variant & 2)
            iffSetImageFlags(image, IFF_FLAG_FILE_CHANNELS, 1);
        if (variant & 4)
            iffSetImageBytes(image, 2);
        // Sized for the widest layout: four channels of two bytes, and one 32-bit depth value per
        // pixel.
        std::vector<unsigned char> colour(static_cast<size_t>(width) * 8), depth(static_cast<size_t>(width) * 4);
        // Runs one call past the last row, so the answer after the end (107) is exercised too.
        for (uint32_t y = 0; y <= height; ++y)
            if (iffReadImageRow(image, colour.data(), (variant & 8) ? depth.data() : nullptr) != 0)
                break;
    }
    iffCloseImage(image);
    return 0;
}
