// A GIF's first frame lands on the logical screen as giflib's own whole-file
// reader sees it: each index's opaque colour, the transparent index and the
// screen outside the frame left clear, columns and rows past the screen
// dropped; interlaced or not, with a global or a local colour table, alone
// or followed by another frame.
#include "platform/gdiplus/picture.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Gdiplus;

namespace {

struct Frame {
    int screenWidth, screenHeight, left, top, width, height;
    bool interlaced, localTable;
    int tableBits;
    int transparent;  // -1 for none
    bool secondFrame;  // another frame after it, which the picture ignores
};

int appendBytes(GifFileType* gif, const GifByteType* data, int count)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

int readBytes(GifFileType* gif, GifByteType* target, int count)
{
    auto* in = static_cast<std::pair<const Bytes*, std::size_t>*>(gif->UserData);
    const std::size_t n = std::min(std::size_t(count), in->first->size() - in->second);
    std::copy_n(in->first->data() + in->second, n, target);
    in->second += n;
    return int(n);
}

Bytes gifFile(const Frame& f, std::mt19937& random)
{
    std::vector<GifColorType> colours(std::size_t(1) << f.tableBits);
    for (GifColorType& c : colours)
        c = {GifByteType(random()), GifByteType(random()), GifByteType(random())};
    ColorMapObject* table = GifMakeMapObject(int(colours.size()), colours.data());
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, f.screenWidth, f.screenHeight, 8, 0, f.localTable ? nullptr : table);
    if (f.transparent >= 0) {
        const GifByteType control[4] = {1, 0, 0, GifByteType(f.transparent)};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    }
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, f.localTable ? table : nullptr);
    std::vector<std::vector<GifPixelType>> rows(std::size_t(f.height), std::vector<GifPixelType>(f.width));
    for (auto& row : rows)
        for (GifPixelType& index : row)
            index = GifPixelType(random() % colours.size());
    // An interlaced frame's rows are stored pass by pass.
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < (f.interlaced ? 4 : 1); ++pass)
        for (int y = f.interlaced ? starts[pass] : 0; y < f.height; y += f.interlaced ? steps[pass] : 1)
            EGifPutLine(gif, rows[std::size_t(y)].data(), f.width);
    if (f.secondFrame) {
        // The whole screen, every index the table has, so that a picture
        // taking its rows would differ from the first frame's.
        EGifPutImageDesc(gif, 0, 0, f.screenWidth, f.screenHeight, false, f.localTable ? table : nullptr);
        std::vector<GifPixelType> row(std::size_t(f.screenWidth));
        for (int y = 0; y < f.screenHeight; ++y) {
            for (GifPixelType& index : row)
                index = GifPixelType(random() % colours.size());
            EGifPutLine(gif, row.data(), f.screenWidth);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(table);
    return out;
}

// The screen as giflib's whole-file reader gives the first frame.
std::vector<std::uint32_t> screenOf(const Bytes& file)
{
    std::pair<const Bytes*, std::size_t> input(&file, 0);
    int error = 0;
    GifFileType* gif = DGifOpen(&input, readBytes, &error);
    std::vector<std::uint32_t> screen;
    if (!gif || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        ADD_FAILURE() << "giflib cannot read the test's file";
        return screen;
    }
    const SavedImage& image = gif->SavedImages[0];
    const GifImageDesc& desc = image.ImageDesc;
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    GraphicsControlBlock control;
    const int transparent = DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK ? control.TransparentColor : -1;
    screen.assign(std::size_t(gif->SWidth) * std::size_t(gif->SHeight), 0u);
    for (int y = 0; y < desc.Height; ++y)
        for (int x = 0; x < desc.Width; ++x) {
            const int index = image.RasterBits[std::size_t(y) * std::size_t(desc.Width) + std::size_t(x)];
            const int sx = desc.Left + x, sy = desc.Top + y;
            if (sx >= gif->SWidth || sy >= gif->SHeight || index == transparent || index >= colours->ColorCount)
                continue;
            const GifColorType& c = colours->Colors[index];
            screen[std::size_t(sy) * std::size_t(gif->SWidth) + std::size_t(sx)] =
                0xff000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
        }
    DGifCloseFile(gif, &error);
    return screen;
}

}  // namespace

TEST(GifFirstFrame, LandsOnTheScreenAsGiflibsWholeFileReaderSeesIt)
{
    std::mt19937 random(2031);
    for (int trial = 0; trial < 400; ++trial) {
        Frame f;
        f.screenWidth = 1 + int(random() % 40);
        f.screenHeight = 1 + int(random() % 40);
        // Frames inside the screen, across its edges, and wholly past them.
        f.left = int(random() % 48);
        f.top = int(random() % 48);
        f.width = 1 + int(random() % 40);
        f.height = 1 + int(random() % 40);
        f.interlaced = random() % 2 == 0;
        f.localTable = random() % 3 == 0;
        f.tableBits = 1 + int(random() % 8);
        f.transparent = random() % 3 == 0 ? -1 : int(random() % (1u << f.tableBits));
        f.secondFrame = random() % 4 == 0;
        SCOPED_TRACE(trial);
        const Bytes file = gifFile(f, random);
        Picture picture;
        ASSERT_EQ(Ok, decodeGif(file.data(), file.size(), picture));
        ASSERT_EQ(f.screenWidth, picture.width);
        ASSERT_EQ(f.screenHeight, picture.height);
        EXPECT_EQ(screenOf(file), std::vector<std::uint32_t>(picture.words.begin(), picture.words.end()));
    }
}
