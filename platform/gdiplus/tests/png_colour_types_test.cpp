// Every colour type and bit depth a PNG can hold decodes to the B, G, R, A
// words its samples name: 16-bit samples keep their high byte, grey of 1, 2
// and 4 bits scales to 0-255, a tRNS chunk makes its colour (or its palette
// entries' alphas) transparent, and an interlaced file gives the same words
// as a plain one. The files are made here sample by sample, so the words
// expected follow from the samples without any decoder.
#include "platform/gdiplus/picture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace Gdiplus;

namespace {

enum ColourType { grey = 0, rgb = 2, palette = 3, greyAlpha = 4, rgba = 6 };

struct Case {
    ColourType type;
    int depth;
    bool transparency;  // a tRNS chunk
    bool interlaced;
    int width, height;
};

int channelsOf(ColourType type) { return type == rgb ? 3 : type == rgba ? 4 : type == greyAlpha ? 2 : 1; }

// A sample of `depth` bits for channel c of pixel (x, y), varied enough that
// neighbouring pixels and channels differ.
std::uint32_t sampleAt(int x, int y, int c, int depth)
{
    const std::uint32_t mixed = std::uint32_t(x * 7919 + y * 104729 + c * 15485863) * 2654435761u;
    return (mixed >> 7) & ((1u << depth) - 1);
}

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body)
{
    putBig32(out, std::uint32_t(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBig32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

struct Area {
    int x0, y0, dx, dy;
};

// The whole picture when plain; the seven passes when interlaced.
std::vector<Area> passesOf(bool interlaced)
{
    if (!interlaced)
        return {{0, 0, 1, 1}};
    return {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
}

// The rows of each pass packed as the format packs them, each after a
// filter byte: none, sub and up in turn, so that the rows the library keeps
// to undo a filter are exercised as well.
std::vector<std::uint8_t> imageData(const Case& c)
{
    const int channels = channelsOf(c.type);
    const int bitsPerPixel = channels * c.depth;
    const int filterStep = std::max(1, bitsPerPixel / 8);
    std::vector<std::uint8_t> raw;
    int rowNumber = 0;
    for (const Area& pass : passesOf(c.interlaced)) {
        const int columns = c.width > pass.x0 ? (c.width - pass.x0 + pass.dx - 1) / pass.dx : 0;
        if (columns == 0)
            continue;
        std::vector<std::uint8_t> previous;
        for (int y = pass.y0; y < c.height; y += pass.dy, ++rowNumber) {
            std::vector<std::uint8_t> row(std::size_t((columns * bitsPerPixel + 7) / 8), 0);
            int bit = 0;
            for (int x = pass.x0; x < c.width; x += pass.dx)
                for (int ch = 0; ch < channels; ++ch, bit += c.depth) {
                    const std::uint32_t sample = sampleAt(x, y, ch, c.depth);
                    if (c.depth == 16) {
                        row[std::size_t(bit / 8)] = std::uint8_t(sample >> 8);
                        row[std::size_t(bit / 8) + 1] = std::uint8_t(sample);
                    } else {
                        row[std::size_t(bit / 8)] |= std::uint8_t(sample << (8 - c.depth - bit % 8));
                    }
                }
            const int filter = previous.empty() ? rowNumber % 2 : rowNumber % 3;
            raw.push_back(std::uint8_t(filter));
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int left = i >= std::size_t(filterStep) ? row[i - std::size_t(filterStep)] : 0;
                const int up = previous.empty() ? 0 : previous[i];
                raw.push_back(std::uint8_t(row[i] - (filter == 1 ? left : filter == 2 ? up : 0)));
            }
            previous = row;
        }
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 6);
    packed.resize(size);
    return packed;
}

// The palette's colours and the tRNS chunk's alphas (fewer than the
// entries, so that the rest stay opaque).
std::uint32_t paletteWord(int index, int entries)
{
    const std::uint32_t colour = (std::uint32_t(index) * 2654435761u) & 0xffffffu;
    const std::uint32_t alpha = index < entries - 1 ? std::uint32_t(index * 37 % 256) : 255u;
    return (alpha << 24) | colour;
}

// The transparent colour of a tRNS chunk for grey or RGB: the sample pixel
// (1, 0) has, so that the picture holds it.
std::uint32_t keyed(int c, const Case& k) { return sampleAt(1, 0, c, k.depth); }

std::vector<std::uint8_t> pngFile(const Case& c)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    putBig32(header, std::uint32_t(c.width));
    putBig32(header, std::uint32_t(c.height));
    header.insert(header.end(), {std::uint8_t(c.depth), std::uint8_t(c.type), 0, 0, std::uint8_t(c.interlaced)});
    putChunk(out, "IHDR", header);
    const int entries = 1 << c.depth;
    if (c.type == palette) {
        std::vector<std::uint8_t> colours, alphas;
        for (int i = 0; i < entries; ++i) {
            const std::uint32_t w = paletteWord(i, entries);
            colours.insert(colours.end(), {std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w)});
            alphas.push_back(std::uint8_t(w >> 24));
        }
        alphas.pop_back();
        putChunk(out, "PLTE", colours);
        if (c.transparency)
            putChunk(out, "tRNS", alphas);
    } else if (c.transparency) {
        std::vector<std::uint8_t> key;
        for (int ch = 0; ch < channelsOf(c.type); ++ch)
            key.insert(key.end(), {std::uint8_t(keyed(ch, c) >> 8), std::uint8_t(keyed(ch, c))});
        putChunk(out, "tRNS", key);
    }
    putChunk(out, "IDAT", imageData(c));
    putChunk(out, "IEND", {});
    return out;
}

// The word pixel (x, y) must decode to, B, G, R, A in memory.
std::uint32_t expectedWord(const Case& c, int x, int y)
{
    const auto eight = [&c](std::uint32_t sample) {
        return c.depth == 16 ? sample >> 8 : sample * (255u / ((1u << c.depth) - 1));
    };
    std::uint32_t r, g, b, a = 255;
    if (c.type == palette) {
        const std::uint32_t w = paletteWord(int(sampleAt(x, y, 0, c.depth)), 1 << c.depth);
        return c.transparency ? w : w | 0xff000000u;
    }
    if (c.type == grey || c.type == greyAlpha) {
        r = g = b = eight(sampleAt(x, y, 0, c.depth));
        if (c.type == greyAlpha)
            a = eight(sampleAt(x, y, 1, c.depth));
        else if (c.transparency && sampleAt(x, y, 0, c.depth) == keyed(0, c))
            a = 0;
    } else {
        r = eight(sampleAt(x, y, 0, c.depth));
        g = eight(sampleAt(x, y, 1, c.depth));
        b = eight(sampleAt(x, y, 2, c.depth));
        if (c.type == rgba)
            a = eight(sampleAt(x, y, 3, c.depth));
        else if (c.transparency && sampleAt(x, y, 0, c.depth) == keyed(0, c) &&
                 sampleAt(x, y, 1, c.depth) == keyed(1, c) && sampleAt(x, y, 2, c.depth) == keyed(2, c))
            a = 0;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

std::vector<Case> allCases()
{
    const struct {
        ColourType type;
        std::vector<int> depths;
        bool keyed;
    } kinds[] = {{grey, {1, 2, 4, 8, 16}, true},
                 {rgb, {8, 16}, true},
                 {palette, {1, 2, 4, 8}, true},
                 {greyAlpha, {8, 16}, false},
                 {rgba, {8, 16}, false}};
    std::vector<Case> cases;
    for (const auto& kind : kinds)
        for (int depth : kind.depths)
            for (bool interlaced : {false, true})
                for (bool transparency : {false, true}) {
                    if (transparency && !kind.keyed)
                        continue;
                    // Wide enough for every pass, and no whole number of
                    // four-pixel groups; then a picture smaller than the
                    // first pass's step, which leaves passes empty.
                    cases.push_back({kind.type, depth, transparency, interlaced, 37, 11});
                    cases.push_back({kind.type, depth, transparency, interlaced, 3, 2});
                }
    return cases;
}

std::string nameOf(const Case& c)
{
    return "type " + std::to_string(c.type) + ", " + std::to_string(c.depth) + " bits" +
           (c.transparency ? ", tRNS" : "") + (c.interlaced ? ", interlaced" : "") + ", " + std::to_string(c.width) +
           " x " + std::to_string(c.height);
}

TEST(PngColourTypes, EveryTypeAndDepthDecodesToTheWordsItsSamplesName)
{
    for (const Case& c : allCases()) {
        SCOPED_TRACE(nameOf(c));
        const std::vector<std::uint8_t> file = pngFile(c);
        Picture picture;
        ASSERT_EQ(Ok, decodePng(file.data(), file.size(), picture)) << picture.error;
        ASSERT_EQ(c.width, picture.width);
        ASSERT_EQ(c.height, picture.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (picture.row(y)[x] != expectedWord(c, x, y) && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << picture.row(y)[x]
                                  << " != " << expectedWord(c, x, y);
        EXPECT_EQ(0, wrong);
    }
}

// A file cut inside its image data fails with the library's reason, plain
// or interlaced, instead of giving the rows it did read.
TEST(PngColourTypes, AFileCutInItsImageDataIsRefused)
{
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        const std::vector<std::uint8_t> file = pngFile({rgba, 8, false, interlaced, 37, 11});
        // The IDAT chunk's body starts after the signature, IHDR (25 bytes)
        // and its own length and type; half of it is kept.
        const std::size_t idatBody = 8 + 25 + 8;
        const std::size_t idatLength =
            (std::size_t(file[33]) << 24) | (std::size_t(file[34]) << 16) | (std::size_t(file[35]) << 8) | file[36];
        Picture picture;
        EXPECT_EQ(UnknownImageFormat, decodePng(file.data(), idatBody + idatLength / 2, picture));
        EXPECT_EQ(0u, picture.error.find("The PNG file cannot be read: ")) << picture.error;
    }
}

}  // namespace
