/*
 * Gives tests a folder that lives as long as its object, and images whose pixels follow from their
 * coordinates. makeImage writes packed 32-bit words through writeImageBox and imageWords reads
 * them back through readImageBox, so both sides agree on the word layout.
 */
#pragma once
// Scratch folders, small images and file comparisons for the TIFF tests.
#include "fileformats/tiff/image_rows.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tiff.XXXXXX";
        // mkdtemp replaces the X's in the string itself, so pattern holds the real folder name
        // afterwards.
        path = ::mkdtemp(&pattern[0]) ? pattern : std::string();
    }
    ~ScratchFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

inline std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A 4-channel image whose pixel (x, y) is pixel(x, y).
template <typename F>
ilImageRef makeImage(int width, int height, F pixel)
{
    ilImageRef image(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    std::vector<std::uint32_t> words(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            words[std::size_t(y) * std::size_t(width) + std::size_t(x)] = pixel(x, y);
    writeImageBox(image.get(), PixelBox{0, 0, width, height}, words.data());
    return image;
}

inline std::vector<std::uint32_t> imageWords(ilImage* image, const PixelBox& box)
{
    // One word per pixel, box.width words to a row, without padding.
    std::vector<std::uint32_t> words(std::size_t(box.width) * std::size_t(box.height));
    readImageBox(image, box, words.data());
    return words;
}

inline std::vector<std::uint32_t> imageWords(ilImage* image)
{
    return imageWords(image, PixelBox{0, 0, image->getXsize(), image->getYsize()});
}

// A premultiplied word with the given alpha.
inline std::uint32_t premultipliedPixel(int x, int y, int alpha)
{
    // The division truncates and no component exceeds alpha: with alpha 77, 255 becomes 77 and 40
    // becomes 12.
    const auto c = [&](int v) { return std::uint32_t((v & 0xFF) * alpha / 255); };
    // Pixel (1, 2) with alpha 255 has the components 9, 6 and 45, which gives 0xFF2D0609.
    return c(x * 7 + y) | c(y * 3) << 8 | c(x + 2 * y + 40) << 16 | std::uint32_t(alpha) << 24;
}
