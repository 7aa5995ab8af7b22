/*
 * Edits, turns, reduces and exports 8-bit pictures by working directly on their bytes. The picture
 * operations get their pointer from pictureBytes, which refreshes the image and yields null for a
 * type, channel count or size they cannot handle, so one null test guards them. Rows lie one after
 * another without padding, and pixel (x, y) starts at byte (y * width + x) * channels.
 * packZeroRuns stands apart: it compresses a plain array of words in place.
 */
#include "paintcore/memory/image/il_picture_ops.h"

#include "foundation/containers/container_allocation.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_pixel_memory.h"
#include "paintcore/memory/image/premultiplied_repair.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The picture's buffer when it is an 8-bit picture of `channels` (0: one or
// four) channels with a non-empty size; null otherwise.
uint8_t* pictureBytes(ilMBMemoryImg* image, int channels = 0)
{
    if (!image)
        return nullptr;
    // The status may be a refused read's; what matters here is the buffer.
    image->refresh();
    const int c = image->getCsize();
    if (image->getDataType() != ilUInt8 || (channels ? c != channels : (c != 4 && c != 1)))
        return nullptr;
    if (image->getXsize() <= 0 || image->getYsize() <= 0)
        return nullptr;
    return static_cast<uint8_t*>(image->getBuffer());
}

size_t pixelCount(ilMBMemoryImg* image)
{
    // Widened before multiplying, so that the product is not limited to the range of int.
    return static_cast<size_t>(image->getXsize()) * static_cast<size_t>(image->getYsize());
}

template <typename Change>
void changeWords(ilMBMemoryImg* image, Change change)
{
    uint8_t* data = pictureBytes(image, 4);
    if (!data)
        return;
    const size_t n = pixelCount(image);
    for (size_t i = 0; i < n; ++i) {
        uint32_t w;
        // Copied through memcpy so that the byte buffer needs no word alignment. The change sees
        // the word in the machine's byte order.
        std::memcpy(&w, data + 4 * i, 4);
        w = change(w);
        std::memcpy(data + 4 * i, &w, 4);
    }
}

// The picture's box, cut down to `box` when one is given.
ilTile workBox(ilMBMemoryImg* image, const ilTile* box)
{
    const ilTile bounds = image->getBounds();
    return box ? ilTile::intersect(bounds, *box) : bounds;
}

// Moves every pixel to its place in a picture h wide and w high, reading from a copy because
// source and target positions overlap. Returns 0 also when there is no suitable picture to turn.
int rotateQuarter(ilMBMemoryImg* image, bool left)
{
    uint8_t* data = pictureBytes(image);
    if (!data)
        return 0;
    const int w = image->getXsize(), h = image->getYsize(), c = image->getCsize();
    const size_t pixels = pixelCount(image);
    // Beyond this size the copy's byte count no longer fits the allocator's
    // arithmetic: the turn is refused instead of writing through null.
    if (pixels >= 0x40000000u)
        return ilNoMemory;
    const size_t bytes = pixels * static_cast<size_t>(c);
    auto* copy = static_cast<uint8_t*>(ilAllocatePixels(bytes));
    if (!copy)
        return ilNoMemory;
    std::memcpy(copy, data, bytes);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The new row length is h. In a 3 x 2 picture the left turn sends pixel (2, 0) to 2 *
            // 2 + 1 = 5, the last place, and the right turn sends it to 0, the first.
            const size_t to = left ? static_cast<size_t>(x) * h + (h - 1 - y) : static_cast<size_t>(w - 1 - x) * h + y;
            std::memcpy(data + to * c, copy + (static_cast<size_t>(y) * w + x) * c, static_cast<size_t>(c));
        }
    }
    ilFreePixels(copy);
    // Comes after the pixels are in place. The byte count is the same, so an owned buffer survives
    // the next reset.
    swapWidthHeight(image);
    return 0;
}

}  // namespace

void repairPremultipliedAlpha(ilMBMemoryImg* image)
{
    if (uint8_t* data = pictureBytes(image, 4))
        repairPremultiplied(reinterpret_cast<uint32_t*>(data), pixelCount(image));
}

void swapBytes02(ilMBMemoryImg* image)
{
    // 0x11223344 becomes 0x11443322: red and blue of an ABGR word change places while alpha and
    // green stay.
    changeWords(image, [](uint32_t w) { return (w & 0xFF00FF00u) | (w & 0xFF) << 16 | ((w >> 16) & 0xFF); });
}

void swapBytes13(ilMBMemoryImg* image)
{
    // 0x11223344 becomes 0x33221144: the second and fourth bytes from the low end change places.
    changeWords(image, [](uint32_t w) { return (w & 0x00FF00FFu) | (w & 0xFF00) << 16 | ((w >> 16) & 0xFF00); });
}

void reverseBytes(ilMBMemoryImg* image)
{
    // 0x11223344 becomes 0x44332211.
    changeWords(image, [](uint32_t w) { return (w >> 24) | ((w >> 8) & 0xFF00) | ((w << 8) & 0xFF0000) | (w << 24); });
}

void flipVertical(ilMBMemoryImg* image)
{
    uint8_t* data = pictureBytes(image);
    if (!data)
        return;
    const int h = image->getYsize();
    const size_t rowBytes = static_cast<size_t>(image->getXsize()) * image->getCsize();
    // One row is enough, as rows are exchanged in pairs from the outside in; the middle row of an
    // odd height stays put. If the allocation fails the picture is unchanged.
    auto* temp = static_cast<uint8_t*>(kyContainer::allocate(rowBytes));
    if (!temp)
        return;
    for (int k = 0; k < h / 2; ++k) {
        uint8_t* a = data + k * rowBytes;
        uint8_t* b = data + (h - 1 - k) * rowBytes;
        std::memcpy(temp, a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, temp, rowBytes);
    }
    kyContainer::deallocate(temp);
}

void mirrorHorizontal(ilMBMemoryImg* image)
{
    uint8_t* data = pictureBytes(image);
    if (!data)
        return;
    const int w = image->getXsize(), h = image->getYsize(), c = image->getCsize();
    for (int y = 0; y < h; ++y) {
        uint8_t* row = data + static_cast<size_t>(y) * w * c;
        // Whole pixels of c bytes are exchanged, so the channel order inside a pixel is kept.
        // Since i stays below j, the two ranges never overlap.
        for (int i = 0, j = w - 1; i < j; ++i, --j)
            std::swap_ranges(row + i * c, row + (i + 1) * c, row + j * c);
    }
}

int rotate90Left(ilMBMemoryImg* image) { return rotateQuarter(image, true); }

int rotate90Right(ilMBMemoryImg* image) { return rotateQuarter(image, false); }

// Changes just the dimensions and moves no pixels; rotateQuarter rearranges them beforehand.
void swapWidthHeight(ilMBMemoryImg* image)
{
    if (image)
        image->setXYsize(image->getYsize(), image->getXsize());
}

// Averages n x n blocks, with n the largest of 2, 4, 8 and 16 that does not shrink the picture
// below the requested factor: 0.3 gives n = 2 and a picture of half size, leaving the rest to the
// caller. Factors above 0.5 give null, as there is no block to average. The caller owns the
// result.
ilMBMemoryImg* reduceByBoxFilter(ilMBMemoryImg* image, float factor)
{
    // Written as a negation so that a NaN factor is refused too.
    if (!(factor > 0.00001f && factor < 1))
        return nullptr;
    int n, shift;
    if (factor <= 0.0625f)
        n = 16, shift = 8;
    else if (factor <= 0.125f)
        n = 8, shift = 6;
    else if (factor <= 0.25f)
        n = 4, shift = 4;
    else if (factor <= 0.5f)
        n = 2, shift = 2;
    else
        return nullptr;
    const uint8_t* data = pictureBytes(image, 4);
    if (!data)
        return nullptr;
    const int w = image->getXsize(), h = image->getYsize();
    const float s = 1.0f / static_cast<float>(n);
    // Rounds down, so an incomplete block at the right or bottom is dropped: width 10 with n = 4
    // gives 2 columns, and source columns 8 and 9 are not used.
    const int ow = static_cast<int>(s * static_cast<float>(w)), oh = static_cast<int>(s * static_cast<float>(h));
    auto* out = new ilMBMemoryImg(ilSize(ow, oh, 1, 4), ilUInt8, ilInterleaved);
    // A source smaller than one block yields an empty picture and not null.
    if (ow <= 0 || oh <= 0)
        return out;
    auto* dest = static_cast<uint8_t*>(out->getBuffer());
    if (!dest) {
        delete out;
        return nullptr;
    }
    if (n == 16)
        std::printf("Using ASM BoxFilter16 %d, %d, %d\n", w, h, ow);
    for (int r = 0; r < oh; ++r) {
        for (int c = 0; c < ow; ++c) {
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int y = r * n; y < r * n + n; ++y)
                for (int x = c * n; x < c * n + n; ++x)
                    for (int k = 0; k < 4; ++k)
                        sum[k] += data[(static_cast<size_t>(y) * w + x) * 4 + k];
            // The shift divides by n * n, for example 256 = 1 << 8 for n = 16. The largest sum
            // there is 255 * 256 = 65280, which gives 255 again.
            for (int k = 0; k < 4; ++k)
                dest[(static_cast<size_t>(r) * ow + c) * 4 + k] = static_cast<uint8_t>(std::min(sum[k] >> shift, 255u));
        }
    }
    return out;
}

// Halves repeatedly before the final draw, so that the last step shrinks by less than half on at
// least one axis. From 1000 x 800 to 100 x 100 it goes through 500 x 400 and 250 x 200, then draws
// with 0.4 to cover 100 x 80. The source's draw scale and filters are overwritten and not
// restored.
void buildReducedCopy(ilMBMemoryImg* source, ilMBMemoryImg* target)
{
    if (!source || !target)
        return;
    ilMBMemoryImg* s = source;
    s->minifyFilter = s->magnifyFilter = ilFilterBilinear;
    ilMBMemoryImg* halved = nullptr;  // the intermediate owned here
    const int tw = target->getXsize(), th = target->getYsize();
    while (tw < s->getXsize() / 2 && th < s->getYsize() / 2) {
        const int nw = s->getXsize() / 2, nh = s->getYsize() / 2;
        auto* next = new ilMBMemoryImg(ilSize(nw, nh, 1, s->getCsize()), ilUInt8, ilInterleaved);
        // An intermediate without a usable buffer ends the halving, and the final draw works from
        // the last good picture.
        if (next->refresh() != 0) {
            delete next;
            break;
        }
        s->setDrawScale(0.5f, 0.5f);
        s->resampleTransformed(0, 0, static_cast<float>(s->getXsize()), static_cast<float>(s->getYsize()),
                               next->getBuffer(), nw, nh);
        // Released only now because the draw above may have read from it. `halved` is null while s
        // is still the caller's source, so that one is never deleted.
        delete halved;
        halved = next;
        s = next;
        s->minifyFilter = s->magnifyFilter = ilFilterCubic;
    }
    // The smaller ratio keeps the proportions and fits the picture into the target on both axes.
    const float f = std::min(static_cast<float>(tw) / static_cast<float>(s->getXsize()),
                             static_cast<float>(th) / static_cast<float>(s->getYsize()));
    s->setDrawScale(f, f);
    s->minifyFilter = s->magnifyFilter = ilFilterBilinear;
    s->resampleTransformed(0, 0, static_cast<float>(s->getXsize()), static_cast<float>(s->getYsize()),
                           target->getBuffer(), tw, th);
    delete halved;
}

// Paints diagonal stripes where the mask is set and clears the other pixels of the area to 0. The
// mask holds one byte per pixel with the picture's row length. Raising the phase by one shifts the
// stripes by one pixel.
void fillSelectionOutline(ilMBMemoryImg* image, const uint8_t* mask, int phase, const ilTile* box)
{
    uint8_t* data = pictureBytes(image, 4);
    if (!data || !mask)
        return;
    const int w = image->getXsize();
    const ilTile area = workBox(image, box);
    if (area.empty())
        return;
    // Grows by one per row, which slants the stripes. Wrapping at 256 does no harm because the
    // pattern repeats every 8.
    uint8_t q = static_cast<uint8_t>(phase);
    for (int y = area.y; y < area.y + area.ny; ++y, ++q) {
        for (int x = area.x; x < area.x + area.nx; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            uint32_t v = 0;
            if (mask[i] != 0)
                v = ((x + q + 1) & 7) < 4 ? 0xFF000000u : 0xFFFFFFFFu;
            std::memcpy(data + 4 * i, &v, 4);
        }
    }
}

// Replaces the mask inside the area with its edges: 255 where the value crosses the threshold
// against the left or upper neighbour, 0 elsewhere. With threshold 128 the row 0 0 200 200 0
// becomes 0 0 255 0 255. The area's first column and row have no neighbour on that side, so
// nothing outside the area is compared.
void markMaskEdges(ilMBMemoryImg* mask, int threshold, const ilTile* box, ilTile* marked)
{
    // Emptied first, so that an early return or a mask without edges reports an empty box.
    if (marked)
        *marked = ilTile();
    uint8_t* data = pictureBytes(mask, 1);
    if (!data)
        return;
    const int w = mask->getXsize();
    const ilTile area = workBox(mask, box);
    if (area.empty())
        return;
    auto at = [&](int x, int y) -> uint8_t& { return data[static_cast<size_t>(y) * w + x]; };
    const int x0 = area.x, x1 = area.x + area.nx, y0 = area.y, y1 = area.y + area.ny;
    // 255 is reserved as the edge mark, so existing values of 255 are lowered to 254 before
    // marking starts.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (at(x, y) == 255)
                at(x, y) = 254;
    // Each pass compares with the neighbour's value from before the pass.
    for (int y = y0; y < y1; ++y) {
        bool before = at(x0, y) < threshold;
        for (int x = x0 + 1; x < x1; ++x) {
            const bool now = at(x, y) < threshold;
            if (now != before)
                at(x, y) = 255;
            before = now;
        }
    }
    for (int x = x0; x < x1; ++x) {
        bool before = at(x, y0) < threshold;
        for (int y = y0 + 1; y < y1; ++y) {
            const bool now = at(x, y) < threshold;
            if (now != before)
                at(x, y) = 255;
            before = now;
        }
    }
    // Starts inverted so that the first mark sets all four limits; maxX still at -1 means that
    // none was found.
    int minX = x1, minY = y1, maxX = -1, maxY = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (at(x, y) != 255) {
                at(x, y) = 0;
                continue;
            }
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    if (marked && maxX >= 0)
        *marked = ilTile(minX, minY, 0, maxX - minX + 1, maxY - minY + 1, 1);
}

// Writes the mean of each 4 x 4 block, rounded down. `out` must hold (w / 4) * (h / 4) bytes; up
// to three columns and rows left over at the far edges are ignored.
void averageQuarter(ilMBMemoryImg* image, uint8_t* out)
{
    const uint8_t* data = pictureBytes(image, 1);
    if (!data || !out)
        return;
    const int w = image->getXsize(), h = image->getYsize();
    const int ow = w / 4, oh = h / 4;
    for (int r = 0; r < oh; ++r) {
        for (int c = 0; c < ow; ++c) {
            uint32_t sum = 0;
            for (int y = 4 * r; y < 4 * r + 4; ++y)
                for (int x = 4 * c; x < 4 * c + 4; ++x)
                    sum += data[static_cast<size_t>(y) * w + x];
            out[static_cast<size_t>(r) * ow + c] = static_cast<uint8_t>(sum >> 4);
        }
    }
}

namespace {

// Walks the runs of words[0..n): calls run(zeros, start, nonZeros) for each
// header, start being the index of the run's first non-zero word.
template <typename Run>
void forEachRun(const uint32_t* words, uint64_t n, Run run)
{
    // The words 0 0 5 7 0 3 give run(2, 2, 2) and run(1, 5, 1). Both counts stop at 65535 because
    // they share one 32-bit header; a longer non-zero run continues under a header with no zeros.
    uint64_t i = 0;
    while (i < n) {
        uint32_t zeros = 0;
        while (i < n && words[i] == 0 && zeros < 65535)
            ++i, ++zeros;
        const uint64_t start = i;
        uint32_t nonZeros = 0;
        // A zero run cut at its limit goes on in the next header.
        if (zeros < 65535 || i >= n || words[i] != 0)
            while (i < n && words[i] != 0 && nonZeros < 65535)
                ++i, ++nonZeros;
        run(zeros, start, nonZeros);
    }
}

}  // namespace

// Packs in place into headers, zero count in the high half and non-zero count in the low half,
// each followed by its non-zero words. 0 0 5 7 0 3 becomes 0x00020002 5 7 0x00010001 3, five words
// for six. Returns the number of words now in use; `packed` tells whether they are in packed form.
uint32_t packZeroRuns(uint32_t* words, uint32_t count, uint32_t multiplier, bool* packed)
{
    const uint64_t n = static_cast<uint64_t>(count) * multiplier;
    const uint32_t whole = static_cast<uint32_t>(n);
    if (packed)
        *packed = false;
    // A non-zero first word leaves no room in front of it for the first header, so the array stays
    // as it is.
    if (n == 0 || !words || words[0] != 0)
        return whole;
    // First a dry run: the packed words must never overtake the words still
    // to be read, and the result must be shorter than the input.
    uint64_t written = 0;
    bool fits = true;
    forEachRun(words, n, [&](uint32_t, uint64_t start, uint32_t nonZeros) {
        // The header takes one word and its data follows, so the data's new place must not lie
        // beyond its old one.
        if (written + 1 > start)
            fits = false;
        written += 1 + nonZeros;
    });
    if (!fits || written >= n)
        return whole;
    uint64_t to = 0;
    forEachRun(words, n, [&](uint32_t zeros, uint64_t start, uint32_t nonZeros) {
        words[to++] = zeros << 16 | nonZeros;
        // Source and target can overlap, as a run often moves by just a few words.
        std::memmove(words + to, words + start, sizeof(uint32_t) * nonZeros);
        to += nonZeros;
    });
    if (packed)
        *packed = true;
    return static_cast<uint32_t>(to);
}

// Writes an uncompressed 32-bit BMP with the bytes of each pixel in their stored order. False
// means that the picture was unsuitable or that opening, writing or closing the file failed.
bool writeBmp(ilMBMemoryImg* image, const kyString::IString& fileName)
{
    const uint8_t* data = pictureBytes(image, 4);
    if (!data)
        return false;
    const int w = image->getWidth(), h = image->getHeight();
    FILE* file = std::fopen(fileName.asUTF8(), "wb");
    if (!file)
        return false;
    uint8_t header[54] = {};
    // BMP fields are little-endian, so the bytes are placed one by one, whatever the machine's own
    // order.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    header[0] = 'B', header[1] = 'M';
    put32(2, static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 4 + 54);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    header[26] = 1;
    header[28] = 32;
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // A positive height in the header means that the bottom row comes first. Rows of 4-byte pixels
    // already meet the format's 4-byte row alignment.
    for (int row = h - 1; ok && row >= 0; --row)
        ok = std::fwrite(data + row * rowBytes, 1, rowBytes, file) == rowBytes;
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // because buffered data may not reach the file until then.
    return std::fclose(file) == 0 && ok;
}
