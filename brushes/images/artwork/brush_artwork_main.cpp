// qm-brush-artwork OUTPUT RESOURCE_SOURCE: draws the brush artwork that no
// file gives us, the same every time. Into OUTPUT go the icons of the
// built-in icon folder ("BrushPresetIcons") and the one-channel textures of
// the built-in texture folder ("BrushPresetTextures"); the palette icons are
// written as a source file that compiles them into the program's resources.
// Every icon has its normal, "_over" and "_press" images, each 40 pixels
// square and 80 pixels square ("@2x").

#include "brushes/images/artwork_names.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Icon measures in drawIcon are given for this side and scaled up from it, so a changed value
// would alter the proportions of each icon.
constexpr int kIconSide = 40;
constexpr int kTextureSide = 128;

// FNV-1a of the name: the seed of everything drawn for it.
uint32_t nameHash(const std::string& name)
{
    // Unsigned arithmetic wraps modulo 2^32, which the hash relies on. An empty name keeps the
    // starting value.
    uint32_t hash = 2166136261u;
    // Read as unsigned char, since a signed char would sign-extend UTF-8 bytes above 127 and give
    // another hash on platforms where char is signed.
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

// The classic C generator's sequence, so the artwork never depends on the
// platform's rand.
class ClassicRandom {
public:
    explicit ClassicRandom(uint32_t seed) : m_state(seed) {}
    int next()
    {
        // The state wraps modulo 2^32 and only bits 16 to 30 are handed out, so results run from 0
        // to 32767. Seed 1 gives state 2745024 and therefore 41 first.
        m_state = m_state * 214013u + 2531011u;
        return int((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state;
};

// Channels run from 0 to 1 and are turned into bytes only when a pixel is stored.
struct Rgba {
    double r, g, b, a;
};

double clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

// Distance from (x, y) to the segment from a to b.
double segmentDistance(double x, double y, double ax, double ay, double bx, double by)
{
    // Projects the point onto the line and clamps t to the segment, so beyond an end the distance
    // is to that end point. A segment of zero length would divide by zero; t = 0 then measures to
    // a.
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? clamp01(((x - ax) * dx + (y - ay) * dy) / length2) : 0.0;
    const double px = ax + t * dx - x, py = ay + t * dy - y;
    return std::sqrt(px * px + py * py);
}

// An icon: a rounded tile in the name's colour with a brush stroke (a ring
// for marking-menu icons) across it; lighter when the pointer is over it,
// darker and pressed in when pressed. Straight RGBA rows, top row first.
std::vector<uint8_t> drawIcon(const std::string& name, const std::string& state, int side)
{
    const uint32_t hash = nameHash(name);
    // Multiplying the measures by this makes the 80 pixel image the same picture as the 40 pixel
    // one, drawn with finer edges instead of being enlarged.
    const double scale = side / double(kIconSide);
    // Needs at least one character before "_MM", so a name of just "_MM" gets the stroke.
    const bool ring = name.size() > 3 && name.compare(name.size() - 3, 3, "_MM") == 0;
    // The three low hash bytes give red, green and blue between 0.25 and 0.75. That leaves room
    // for the shade of 0.2 either way: the extremes become 0.05 and 0.95, so the states stay
    // distinguishable for each name.
    Rgba tile{0.25 + 0.5 * ((hash >> 0) & 0xFF) / 255.0, 0.25 + 0.5 * ((hash >> 8) & 0xFF) / 255.0,
              0.25 + 0.5 * ((hash >> 16) & 0xFF) / 255.0, 1.0};
    double shade = 0.0, inset = 1.0;
    if (state == "_over")
        shade = 0.2;
    else if (state == "_press")
        shade = -0.2, inset = 2.0;
    tile.r = clamp01(tile.r + shade), tile.g = clamp01(tile.g + shade), tile.b = clamp01(tile.b + shade);
    // Half the thickness of the stroke or ring, because it is compared with the distance from the
    // centre line: 1.5 to 5.5 pixels at side 40, chosen by the top hash byte.
    const double width = (1.5 + (hash >> 24) % 5) * scale;
    const double bend = ((hash >> 4) % 17 - 8) * scale;

    std::vector<uint8_t> pixels(size_t(side) * side * 4);
    const double radius = 6.0 * scale, edge = inset * scale;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distances are measured from the pixel's centre. The + 0.5 in the cover formulas then
            // makes an edge fade over one pixel instead of showing steps.
            const double cx = x + 0.5, cy = y + 0.5;
            // Rounded tile: distance outside the inner rectangle.
            const double ix = std::max(std::max(edge + radius - cx, cx - (side - edge - radius)), 0.0);
            const double iy = std::max(std::max(edge + radius - cy, cy - (side - edge - radius)), 0.0);
            // At side 40 in the normal state, edge is 1 and radius 6. In the middle row, pixel 0
            // has ix = 6.5 and cover 0, while pixel 1 has ix = 5.5 and cover 1. In the corner,
            // pixel (1, 1) is about 7.8 away and stays clear.
            const double tileCover = clamp01(radius - std::sqrt(ix * ix + iy * iy) + 0.5);
            double strokeCover = 0.0;
            if (ring) {
                const double d = std::hypot(cx - side / 2.0, cy - side / 2.0);
                strokeCover = clamp01(width - std::fabs(d - side * 0.28) + 0.5);
            } else {
                double best = 1e9, px = side * 0.2, py = side * 0.8;
                for (int i = 1; i <= 12; ++i) {
                    const double t = i / 12.0;
                    const double qx = side * (0.2 + 0.6 * t) + bend * std::sin(t * 3.14159265358979);
                    const double qy = side * (0.8 - 0.6 * t) + bend * std::sin(t * 3.14159265358979);
                    best = std::min(best, segmentDistance(cx, cy, px, py, qx, qy));
                    px = qx, py = qy;
                }
                strokeCover = clamp01(width - best + 0.5);
            }
            // The product keeps the stroke inside the tile. Alpha comes from the tile alone, and
            // the colour is not multiplied by it, as PNG_FORMAT_RGBA expects.
            const double ink = strokeCover * tileCover;
            uint8_t* p = &pixels[(size_t(y) * side + x) * 4];
            p[0] = uint8_t(std::lround(255 * (tile.r * (1 - ink) + 0.1 * ink)));
            p[1] = uint8_t(std::lround(255 * (tile.g * (1 - ink) + 0.1 * ink)));
            p[2] = uint8_t(std::lround(255 * (tile.b * (1 - ink) + 0.12 * ink)));
            p[3] = uint8_t(std::lround(255 * tileCover));
        }
    }
    return pixels;
}

// Procedural grain: value noise on two scales from the name's seed.
std::vector<uint8_t> drawTexture(const std::string& name)
{
    // The seed is the name as passed in, which main gives with its extension, so the same base
    // name with another extension gets another grain.
    ClassicRandom random(nameHash(name));
    // Each call takes cells * cells numbers from the shared generator and maps them to 0 to 1,
    // both ends included.
    auto lattice = [&](int cells) {
        std::vector<double> values(size_t(cells) * cells);
        for (double& v : values)
            v = random.next() / 32767.0;
        return values;
    };
    const int coarse = 8, fine = 32;
    // The order matters: low takes the first 64 numbers of the sequence and high the next 1024.
    // Swapping them would change every texture.
    const std::vector<double> low = lattice(coarse), high = lattice(fine);
    // Blends the four lattice values around the point linearly, first across and then down.
    auto sample = [](const std::vector<double>& grid, int cells, double u, double v) {
        const double x = u * cells, y = v * cells;
        const int x0 = int(x) % cells, y0 = int(y) % cells;
        // The neighbour of the last cell is the first one, so the texture repeats without a seam.
        // On the coarse grid, pixel 127 lies at x = 7.9375 and blends cell 7 with cell 0 at weight
        // 0.9375.
        const int x1 = (x0 + 1) % cells, y1 = (y0 + 1) % cells;
        const double fx = x - std::floor(x), fy = y - std::floor(y);
        const double top = grid[size_t(y0) * cells + x0] * (1 - fx) + grid[size_t(y0) * cells + x1] * fx;
        const double bottom = grid[size_t(y1) * cells + x0] * (1 - fx) + grid[size_t(y1) * cells + x1] * fx;
        return top * (1 - fy) + bottom * fy;
    };
    std::vector<uint8_t> pixels(size_t(kTextureSide) * kTextureSide);
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x) {
            const double u = x / double(kTextureSide), v = y / double(kTextureSide);
            // A coarse cell spans 16 pixels and a fine one 4. The weights add up to 1, so the sum
            // keeps to the range 0 to 1 apart from rounding.
            const double value = 0.6 * sample(low, coarse, u, v) + 0.4 * sample(high, fine, u, v);
            pixels[size_t(y) * kTextureSide + x] = uint8_t(std::lround(255 * clamp01(value)));
        }
    return pixels;
}

// Expects side * side * 4 bytes, as drawIcon returns them. The stride of 0 tells libpng that the
// rows follow each other without padding.
bool writePng(const std::string& path, const std::vector<uint8_t>& pixels, int side)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(side);
    image.height = png_uint_32(side);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// Expects side * side bytes with 0 as black. Rows go out from top to bottom because LZW strips
// have to be written in sequence. The first failing row ends the loop, and the file is closed
// either way.
bool writeGrayTiff(const std::string& path, const std::vector<uint8_t>& pixels, int side)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(side));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(side));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
    bool written = true;
    for (int row = 0; row < side && written; ++row)
        written = TIFFWriteScanline(tiff, const_cast<uint8_t*>(&pixels[size_t(row) * side]), uint32_t(row), 0) >= 0;
    TIFFClose(tiff);
    return written;
}

// The same suffixes that drawIcon compares with; a state added here needs a branch there, or it is
// drawn like the normal image.
const char* const kStates[] = {"", "_over", "_press"};

// The six files of an icon written into the folder; answers their names.
std::vector<std::string> writeIcon(const std::string& folder, const std::string& name)
{
    std::vector<std::string> files;
    for (const char* state : kStates)
        for (int factor : {1, 2}) {
            const std::string file = name + state + (factor == 2 ? "@2x" : "") + ".png";
            if (!writePng(folder + "/" + file, drawIcon(name, state, kIconSide * factor), kIconSide * factor))
                return {};
            files.push_back(file);
        }
    return files;
}

std::string readBytes(const std::string& path)
{
    // Binary mode keeps Windows from translating line ends inside the PNG data. A file that cannot
    // be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: qm-brush-artwork OUTPUT RESOURCE_SOURCE\n");
        return 2;
    }
    const std::string output = argv[1], source = argv[2];
    const std::string icons = output + "/BrushPresetIcons", textures = output + "/BrushPresetTextures";
    const std::string palette = source + ".pictures";
    // Folders that already exist are accepted, so a repeated run writes over the earlier images.
    for (const std::string& folder : {icons, textures, palette})
        std::filesystem::create_directories(folder);

    const ZnArtworkNames names = builtInArtworkNames();
    for (const kyString::IString& name : names.folderIcons)
        if (writeIcon(icons, name.asUTF8()).empty()) {
            std::fprintf(stderr, "qm-brush-artwork: cannot write the icon %s\n", name.asUTF8());
            return 1;
        }
    for (const kyString::IString& name : names.textures) {
        const std::string file = name.asUTF8();
        if (!writeGrayTiff(textures + "/" + file, drawTexture(file), kTextureSide)) {
            std::fprintf(stderr, "qm-brush-artwork: cannot write the texture %s\n", file.c_str());
            return 1;
        }
    }

    // Two streams grow side by side because the byte arrays must be defined before the table that
    // refers to them; index ties array and row together.
    std::ostringstream code;
    std::ostringstream table;
    code << "// Written by qm-brush-artwork: the palette icons as the program's resources.\n"
         << "#include \"services/resources/data_resources.h\"\n\nnamespace {\n";
    int index = 0;
    for (const kyString::IString& name : names.paletteIcons) {
        for (const std::string& file : writeIcon(palette, name.asUTF8())) {
            const std::string bytes = readBytes(palette + "/" + file);
            code << "const unsigned char bytes" << index << "[] = {";
            // The bytes are printed as numbers from 0 to 255, with a line break before every 24th.
            // Without the conversion to unsigned the stream would write characters.
            for (size_t i = 0; i < bytes.size(); ++i)
                code << (i % 24 ? "" : "\n") << unsigned(uint8_t(bytes[i])) << ",";
            code << "};\n";
            table << "    {u\"" << file << "\", u\"DATA\", bytes" << index << ", sizeof bytes" << index << "},\n";
            ++index;
        }
    }
    // An empty table would be an array of no elements, which C++ does not allow, so the run stops
    // before writing the source.
    if (index == 0) {
        std::fprintf(stderr, "qm-brush-artwork: no palette icons\n");
        return 1;
    }
    // The generated file registers its table while its static variables are initialised; the comma
    // expression only supplies a value for the bool.
    code << "const DataResource table[] = {\n"
         << table.str() << "};\n"
         << "const bool registered = (registerDataResources(table, sizeof table / sizeof table[0]), true);\n"
         << "}  // namespace\n";
    // The stream is a temporary object, so the file is flushed and closed at the end of its
    // statement, before the rename puts it in place of the source.
    const std::string temporary = source + ".new";
    std::ofstream(temporary) << code.str();
    std::filesystem::rename(temporary, source);
    return 0;
}
