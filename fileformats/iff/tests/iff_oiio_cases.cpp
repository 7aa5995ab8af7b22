// Writes IFF pictures with OpenImageIO and, beside each, OpenImageIO's own
// decoding of it, for the reader's colour checks.
//
// Usage: iff_oiio_cases FOLDER [WIDTH HEIGHT]
//
// For NAME in rgb8, rgba8, rgb16, rgba16: NAME.iff (RLE tiles, as OpenImageIO
// writes them) and NAME.rgba: the file read back by OpenImageIO as 8-bit
// values, four per pixel (alpha 255 where the file has none), top row
// first. The colour never exceeds alpha, as in a premultiplied picture.
#include <OpenImageIO/imageio.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Channel c of pixel (x, y), 0 .. 65535: red and blue differ everywhere, so
// that an exchange of the two shows. With alpha (c == 3), the colour is
// scaled by it, as in a premultiplied picture. Alpha is a multiple of 257,
// its two bytes equal: OpenImageIO 2.4 puts the bytes of a 16-bit alpha into
// RLE tiles in the opposite order to the one it reads them back in, and
// equal bytes keep that from mattering.
unsigned sample(int x, int y, int c, int channels, int w, int h)
{
    const unsigned spread[3] = {unsigned(x) * 65535u / unsigned(w), unsigned(y) * 50000u / unsigned(h) + 7777u,
                                unsigned((x * 7 + y * 13) % 23) * 1111u};
    if (channels == 3)
        return spread[c];
    const unsigned alpha = (255u - unsigned(x) * 156u / unsigned(w) - unsigned(y) * 35u / unsigned(h)) * 257u;
    return c == 3 ? alpha : unsigned(std::uint64_t(spread[c]) * alpha / 65535u);
}

bool writeCase(const std::string& folder, const char* name, int channels, bool deep, int w, int h)
{
    const std::string path = folder + "/" + name + ".iff";
    const std::size_t values = std::size_t(w) * std::size_t(h) * std::size_t(channels);
    std::vector<std::uint16_t> wide(values);
    std::vector<std::uint8_t> narrow(values);
    std::size_t at = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c, ++at) {
                wide[at] = std::uint16_t(sample(x, y, c, channels, w, h));
                narrow[at] = std::uint8_t(wide[at] >> 8);
            }
    {
        auto out = OIIO::ImageOutput::create(path);
        const OIIO::TypeDesc type = deep ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8;
        OIIO::ImageSpec layout(w, h, channels, type);
        layout.attribute("compression", "rle");
        const void* data = deep ? static_cast<const void*>(wide.data()) : static_cast<const void*>(narrow.data());
        if (!out || !out->open(path, layout) || !out->write_image(type, data) || !out->close()) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), out ? out->geterror().c_str() : "no IFF writer");
            return false;
        }
    }
    auto in = OIIO::ImageInput::open(path);
    if (!in || in->spec_dimensions(0).nchannels != channels) {
        std::fprintf(stderr, "%s: cannot be read back\n", path.c_str());
        return false;
    }
    std::vector<std::uint8_t> decoded(values);
    if (!in->read_image(0, 0, 0, channels, OIIO::TypeDesc::UINT8, decoded.data()) || !in->close()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), in->geterror().c_str());
        return false;
    }
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t p = 0; p < std::size_t(w) * std::size_t(h); ++p)
        for (int c = 0; c < 4; ++c)
            rgba.push_back(c < channels ? decoded[p * std::size_t(channels) + std::size_t(c)] : 255);
    std::ofstream(folder + "/" + name + ".rgba", std::ios::binary)
        .write(reinterpret_cast<const char*>(rgba.data()), std::streamsize(rgba.size()));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Wider and taller than one 64 x 64 tile, with partial tiles at the edges.
    const int w = argc == 4 ? std::atoi(argv[2]) : 70, h = argc == 4 ? std::atoi(argv[3]) : 67;
    bool ok = true;
    ok &= writeCase(folder, "rgb8", 3, false, w, h);
    ok &= writeCase(folder, "rgba8", 4, false, w, h);
    ok &= writeCase(folder, "rgb16", 3, true, w, h);
    ok &= writeCase(folder, "rgba16", 4, true, w, h);
    return ok ? 0 : 1;
}
