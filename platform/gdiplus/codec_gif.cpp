// GIF through giflib: the first frame, placed on the logical screen (the
// rest transparent); writing keeps up to 256 colours exactly and quantises
// richer pictures to a fixed colour cube. Pixels with alpha below 128 become
// the transparent entry.
#include "platform/gdiplus/picture.h"

#include <gif_lib.h>

#include <cstring>
#include <unordered_map>

namespace Gdiplus {

namespace {

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

int readFromMemory(GifFileType* gif, GifByteType* target, int count)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    std::size_t n = std::size_t(count);
    if (n > reader->size - reader->offset)
        n = reader->size - reader->offset;
    std::memcpy(target, reader->data + reader->offset, n);
    reader->offset += n;
    return int(n);
}

int writeToBytes(GifFileType* gif, const GifByteType* data, int count)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

int transparentIndexOf(const SavedImage& frame)
{
    for (int i = 0; i < frame.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = frame.ExtensionBlocks[i];
        if (block.Function == GRAPHICS_EXT_FUNC_CODE && block.ByteCount >= 4 && (block.Bytes[0] & 1))
            return block.Bytes[3];
    }
    return -1;
}

constexpr std::uint32_t kTransparent = 0;
constexpr int kCubeRed = 6, kCubeGreen = 7, kCubeBlue = 6;

}  // namespace

Status decodeGif(const std::uint8_t* data, std::size_t size, Picture& out)
{
    MemoryReader reader{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readFromMemory, &error);
    if (!gif)
        return UnknownImageFormat;
    Status status = Ok;
    if (gif->SWidth > kMaxPictureSide || gif->SHeight > kMaxPictureSide)
        status = OutOfMemory;
    else if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1)
        status = UnknownImageFormat;
    if (status == Ok) {
        const SavedImage& frame = gif->SavedImages[0];
        const GifImageDesc& desc = frame.ImageDesc;
        const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        const int screenWidth = gif->SWidth > 0 ? gif->SWidth : desc.Left + desc.Width;
        const int screenHeight = gif->SHeight > 0 ? gif->SHeight : desc.Top + desc.Height;
        status = colours ? allocatePicture(out, screenWidth, screenHeight) : UnknownImageFormat;
        if (status == Ok) {
            const int transparent = transparentIndexOf(frame);
            for (int y = 0; y < desc.Height; ++y) {
                const int ty = desc.Top + y;
                if (ty < 0 || ty >= out.height)
                    continue;
                const GifByteType* src = frame.RasterBits + std::size_t(y) * std::size_t(desc.Width);
                for (int x = 0; x < desc.Width; ++x) {
                    const int tx = desc.Left + x;
                    const int index = src[x];
                    if (tx < 0 || tx >= out.width || index == transparent)
                        continue;
                    if (index >= colours->ColorCount)
                        continue;
                    const GifColorType& c = colours->Colors[index];
                    out.row(ty)[tx] = 0xff000000u | (std::uint32_t(c.Red) << 16) | (c.Green << 8) | c.Blue;
                }
            }
        }
    }
    DGifCloseFile(gif, &error);
    return status;
}

Status encodeGif(const Picture& picture, const EncodeOptions&, Bytes& out)
{
    // Gather the opaque colours; more than 256 in all switch to the cube.
    std::unordered_map<std::uint32_t, int> indexOf;
    bool hasTransparent = false;
    bool exact = true;
    for (std::uint32_t w : picture.words) {
        if ((w >> 24) < 128) {
            hasTransparent = true;
            continue;
        }
        if (exact && indexOf.emplace(w | 0xff000000u, int(indexOf.size())).second && indexOf.size() > 256)
            exact = false;
    }
    if (exact && hasTransparent && indexOf.size() == 256)
        exact = false;

    std::vector<GifColorType> palette;
    if (exact) {
        palette.resize(indexOf.size() + (hasTransparent ? 1 : 0));
        for (const auto& entry : indexOf)
            palette[std::size_t(entry.second)] = {GifByteType(entry.first >> 16), GifByteType(entry.first >> 8),
                                                  GifByteType(entry.first)};
    } else {
        for (int r = 0; r < kCubeRed; ++r)
            for (int g = 0; g < kCubeGreen; ++g)
                for (int b = 0; b < kCubeBlue; ++b)
                    palette.push_back({GifByteType(r * 255 / (kCubeRed - 1)), GifByteType(g * 255 / (kCubeGreen - 1)),
                                       GifByteType(b * 255 / (kCubeBlue - 1))});
        palette.push_back({0, 0, 0});
    }
    const int transparentIndex = hasTransparent ? int(palette.size()) - 1 : -1;
    int mapSize = 2;
    while (mapSize < int(palette.size()))
        mapSize *= 2;
    palette.resize(std::size_t(mapSize), GifColorType{0, 0, 0});

    std::vector<GifByteType> indices(picture.words.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint32_t w = picture.words[i];
        if ((w >> 24) < 128)
            indices[i] = GifByteType(transparentIndex);
        else if (exact)
            indices[i] = GifByteType(indexOf[w | 0xff000000u]);
        else {
            const int r = (((w >> 16) & 0xff) * (kCubeRed - 1) + 127) / 255;
            const int g = (((w >> 8) & 0xff) * (kCubeGreen - 1) + 127) / 255;
            const int b = ((w & 0xff) * (kCubeBlue - 1) + 127) / 255;
            indices[i] = GifByteType((r * kCubeGreen + g) * kCubeBlue + b);
        }
    }

    out.clear();
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeToBytes, &error);
    if (!gif)
        return OutOfMemory;
    ColorMapObject* map = GifMakeMapObject(mapSize, palette.data());
    bool ok = map != nullptr;
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map) == GIF_OK;
    if (ok && transparentIndex >= 0) {
        const GifByteType control[4] = {1, 0, 0, GifByteType(transparentIndex)};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < picture.height; ++y)
        ok = EGifPutLine(gif, indices.data() + std::size_t(y) * std::size_t(picture.width), picture.width) == GIF_OK;
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    GifFreeMapObject(map);
    return ok ? Ok : GenericError;
}

}  // namespace Gdiplus
