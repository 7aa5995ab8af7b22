// GIF through giflib: the first frame, read row by row onto the logical
// screen (the rest transparent); writing keeps up to 256 colours exactly and
// quantises richer pictures to a fixed colour cube. Pixels with alpha below
// 128 become the transparent entry.
#include "platform/gdiplus/picture.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>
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
    if (n)  // an empty input has no data pointer at all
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

// The transparent index a graphic control extension names, or -1.
int transparentIndexOf(GifFileType* gif, int code, GifByteType* block, int current)
{
    int transparent = current;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
        transparent = (block[1] & 1) ? block[4] : -1;
    while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK)
            return -2;
    return transparent;
}

Status unreadable(Picture& out, GifFileType* gif)
{
    const char* why = GifErrorString(gif->Error);
    return refuseDecode(out, UnknownImageFormat,
                        std::string("The GIF file cannot be read: ") + (why ? why : "it is damaged") + ".");
}

// Reads the first frame row by row (one row buffer, whatever the frame
// claims) onto the picture of the logical screen. The frame's coded data
// must be able to hold its pixels, and the screen around it, which no data
// describes, is bounded by the file's size.
Status readFirstFrame(GifFileType* gif, const MemoryReader& reader, Picture& out, const DecodeLimits& limits)
{
    int transparent = -1;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif, &type) != GIF_OK)
            return unreadable(out, gif);
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                return unreadable(out, gif);
            transparent = transparentIndexOf(gif, code, block, transparent);
            if (transparent == -2)
                return unreadable(out, gif);
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) != GIF_OK)
                return unreadable(out, gif);
            const GifImageDesc& desc = gif->Image;
            const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
            if (!colours)
                return refuseDecode(out, UnknownImageFormat, "The GIF file has no colour table for its picture.");
            if (desc.Width < 1 || desc.Height < 1 || desc.Width > kMaxPictureSide)
                return refuseDecode(out, UnknownImageFormat, "The GIF file's first frame has an impossible size.");
            const std::int64_t screenWidth = gif->SWidth > 0 ? gif->SWidth : std::int64_t(desc.Left) + desc.Width;
            const std::int64_t screenHeight = gif->SHeight > 0 ? gif->SHeight : std::int64_t(desc.Top) + desc.Height;
            const bool fileCanHold =
                codedDataCanHold(double(desc.Width) * double(desc.Height), double(reader.size - reader.offset),
                                 kLzwLargestRatio) &&
                double(screenWidth) * double(screenHeight) <= double(reader.size) * kSparsePixelsPerByte;
            // A frame that covers the screen writes every pixel of it;
            // around a smaller one the screen stays transparent.
            const bool framePaintsAll =
                desc.Left == 0 && desc.Top == 0 && desc.Width == screenWidth && desc.Height == screenHeight;
            const Status status = beginPicture(out, screenWidth, screenHeight, limits, fileCanHold,
                                               framePaintsAll ? Fill::everyPixelWritten : Fill::zeros);
            if (status != Ok || limits.headerOnly)
                return status;
            std::vector<GifPixelType> line(std::size_t(desc.Width));
            // The word each index paints. The transparent index and those
            // past the table paint transparent black, as the screen around
            // the frame is.
            std::uint32_t wordOf[256];
            for (int index = 0; index < 256; ++index) {
                wordOf[index] = 0;
                if (index != transparent && index < colours->ColorCount) {
                    const GifColorType& c = colours->Colors[index];
                    wordOf[index] = 0xff000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
                }
            }
            // The frame's columns that fall on the screen.
            const int firstColumn = std::max(0, -desc.Left);
            const int endColumn = int(std::min<std::int64_t>(desc.Width, std::int64_t(out.width) - desc.Left));
            // Interlaced frames store every 8th row from 0, every 8th from
            // 4, every 4th from 2, then every 2nd from 1.
            const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
            const int left = desc.Left;
            const int passes = desc.Interlace ? 4 : 1;
            for (int pass = 0; pass < passes; ++pass)
                for (int y = desc.Interlace ? starts[pass] : 0; y < desc.Height;
                     y += desc.Interlace ? steps[pass] : 1) {
                    if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) {
                        Words().swap(out.words);
                        return unreadable(out, gif);
                    }
                    const int ty = desc.Top + y;
                    if (ty < 0 || ty >= out.height)
                        continue;
                    // The frame's place is taken once: the library's
                    // record could otherwise be rewritten by each store.
                    std::uint32_t* __restrict target = out.row(ty) + left;
                    const GifPixelType* __restrict indices = line.data();
                    // One plain load and store a pixel: the optimiser
                    // makes wide stores of it, which hand-packed words
                    // kept it from.
                    for (int x = firstColumn; x < endColumn; ++x)
                        target[x] = wordOf[indices[x]];
                }
            return Ok;
        }
    } while (type != TERMINATE_RECORD_TYPE);
    return refuseDecode(out, UnknownImageFormat, "The GIF file holds no picture.");
}

constexpr int kCubeRed = 6, kCubeGreen = 7, kCubeBlue = 6;

}  // namespace

Status decodeGif(const std::uint8_t* data, std::size_t size, Picture& out, const DecodeLimits& limits)
{
    MemoryReader reader{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readFromMemory, &error);
    if (!gif) {
        const char* why = GifErrorString(error);
        return refuseDecode(out, UnknownImageFormat,
                            std::string("The GIF file cannot be read: ") + (why ? why : "it is damaged") + ".");
    }
    const Status status = readFirstFrame(gif, reader, out, limits);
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
