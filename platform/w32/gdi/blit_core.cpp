#include "platform/w32/gdi/blit_core.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace w32::detail {

namespace {

constexpr std::uint32_t kColorBits = 0x00FFFFFF;

std::uint32_t applyRop(DWORD rop, std::uint32_t s, std::uint32_t d, std::uint32_t pattern)
{
    switch (rop) {
    case SRCCOPY:
        return s;
    case SRCPAINT:
        return (s | d) & kColorBits;
    case SRCAND:
        return (s & d) & kColorBits;
    case SRCINVERT:
        return (s ^ d) & kColorBits;
    case NOTSRCCOPY:
        return ~s & kColorBits;
    case DSTINVERT:
        return ~d & kColorBits;
    case BLACKNESS:
        return 0;
    case WHITENESS:
        return kColorBits;
    case PATCOPY:
        return pattern & kColorBits;
    default:
        return d;
    }
}

bool usesSource(DWORD rop) { return rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS && rop != PATCOPY; }

int mul255(int a, int b) { return (a * b + 127) / 255; }

// Premultiplied source over destination, every channel alike.
std::uint32_t blendOver(std::uint32_t s, std::uint32_t d, const BLENDFUNCTION& blend)
{
    const int constant = blend.SourceConstantAlpha;
    if (!(blend.AlphaFormat & AC_SRC_ALPHA))
        s = (s & kColorBits) | 0xFF000000u;
    int scaled[4];
    for (int c = 0; c < 4; ++c)
        scaled[c] = mul255(static_cast<int>((s >> (8 * c)) & 0xFF), constant);
    const int keep = 255 - scaled[3];
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const int v = std::min(255, scaled[c] + mul255(static_cast<int>((d >> (8 * c)) & 0xFF), keep));
        out |= static_cast<std::uint32_t>(v) << (8 * c);
    }
    return out;
}

// Source index of destination step i of n over a source span of m, nearest.
int nearest(int i, int n, int m) { return static_cast<int>((2LL * i + 1) * m / (2LL * n)); }

// count pixels of a destination row, each from the source column the map
// gives it (every one inside the source). The count and the map are
// arguments: a byte store could alias anything the loop would otherwise
// reload.
void copyNearestColumns(const unsigned char* from, unsigned char* to, const int* columns, int count)
{
    for (int i = 0; i < count; ++i)
        std::memcpy(to + 4 * i, from + 4 * columns[i], 4);
}

// How a source's words become pixels in the usual layout, worked out once
// for a blit rather than once a row: moved as they are, by half-word moves,
// or each as its masks say.
struct WordRun {
    explicit WordRun(const PixelSurface& source)
        : plain(source.plainWords()),
          shifts{source.shifts[0], source.shifts[1], source.shifts[2], source.shifts[3]},
          halves(!plain && halfWordMovesOf(shifts, &moves))
    {}
    bool plain;
    int shifts[4];
    HalfWordMoves moves;
    bool halves;
};

// count words of a source row to a destination row, in one pass.
void copyWordRun(const WordRun& run, const unsigned char* from, unsigned char* to, int count)
{
    if (run.plain) {
        std::memcpy(to, from, 4 * static_cast<std::size_t>(count));
        return;
    }
    if (run.halves) {
        const HalfWordMoves moves = run.moves;
        for (int i = 0; i < count; ++i) {
            const std::uint32_t pixel = pixelByHalfWordMoves(wordAt(from + 4 * i), moves);
            std::memcpy(to + 4 * i, &pixel, 4);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const std::uint32_t pixel = pixelOfMaskedWord(wordAt(from + 4 * i), run.shifts);
        std::memcpy(to + 4 * i, &pixel, 4);
    }
}

std::uint32_t boxAverage(const PixelSurface& s, int x0, int x1, int y0, int y1)
{
    std::uint64_t sum[4] = {0, 0, 0, 0};
    std::uint64_t count = 0;
    for (int y = std::max(0, y0); y < std::min(s.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(s.width, x1); ++x) {
            const std::uint32_t p = s.read(x, y);
            for (int c = 0; c < 4; ++c)
                sum[c] += (p >> (8 * c)) & 0xFF;
            ++count;
        }
    std::uint32_t out = 0;
    for (int c = 0; c < 4 && count; ++c)
        out |= static_cast<std::uint32_t>((sum[c] + count / 2) / count) << (8 * c);
    return out;
}

// Normalised to positive extents, with the mirroring kept apart. A negative
// extent runs back from the origin pixel, which it includes.
struct Axis {
    int start, length;
    bool mirrored;
};
Axis axisOf(int origin, int extent)
{
    return extent < 0 ? Axis{origin + extent + 1, -extent, true} : Axis{origin, extent, false};
}

// Pixel for pixel from 32-bit words, whatever their masks.
bool sameSizeCopy(const BlitRequest& r)
{
    return r.source && r.rop == SRCCOPY && !r.alphaBlend && r.from.width == r.to.width &&
           r.from.height == r.to.height && r.to.width > 0 && r.to.height > 0 && r.source->bitsPerPixel == 32;
}

// A box spanning whole packed rows of both pictures, in the same row order,
// lies in one stretch of memory on each side: one copy moves it all. Answers
// false, copying nothing, when the box is not such a block.
bool copyWholeRows(const BlitRequest& r, PixelSurface& dst, const pixman_box32_t& box, int offsetX, int offsetY)
{
    const PixelSurface& src = *r.source;
    const int rows = box.y2 - box.y1;
    const int srcTop = box.y1 + offsetY;
    if (!src.plainWords() || offsetX != 0 || box.x1 != 0 || box.x2 != dst.width || src.width != dst.width ||
        rows <= 0 || r.from.height != r.to.height || src.topDown != dst.topDown || src.stride != dst.stride ||
        dst.stride != 4 * static_cast<std::ptrdiff_t>(dst.width) || srcTop < 0 || srcTop + rows > src.height)
        return false;
    // The lowest address is the box's first row top-down, its last bottom-up.
    const int dstFirst = dst.topDown ? box.y1 : box.y2 - 1;
    const int srcFirst = src.topDown ? srcTop : srcTop + rows - 1;
    std::memmove(dst.row(dstFirst), src.row(srcFirst), static_cast<std::size_t>(dst.stride) * rows);
    return true;
}

// A plain copy of a picture onto itself at the same place, with the same
// layout on both sides, leaves every pixel as it is.
bool copiesOntoItself(const BlitRequest& r, const PixelSurface& dst)
{
    const PixelSurface* src = r.source;
    return sameSizeCopy(r) && src->bits == dst.bits && src->plainWords() && dst.plainWords() &&
           src->width == dst.width && src->height == dst.height && src->stride == dst.stride &&
           src->topDown == dst.topDown && r.from.x == r.to.x && r.from.y == r.to.y;
}

}  // namespace

bool overwritesEverything(const BlitRequest& r, const DrawTarget& target)
{
    const PixelSurface& dst = *target.surface;
    if (!sameSizeCopy(r) || !dst.plainWords() || r.source->bits == dst.bits || dst.width <= 0 || dst.height <= 0)
        return false;
    // The copy's rectangle and its clip cover the surface, and the source
    // has a pixel for each of its pixels.
    const int dx = r.from.x - r.to.x, dy = r.from.y - r.to.y;
    const pixman_box32_t all{0, 0, dst.width, dst.height};
    return r.to.x <= 0 && r.to.y <= 0 && r.to.x + r.to.width >= dst.width && r.to.y + r.to.height >= dst.height &&
           dx >= 0 && dy >= 0 && dst.width + dx <= r.source->width && dst.height + dy <= r.source->height &&
           pixman_region32_contains_rectangle(target.clip.get(), &all) == PIXMAN_REGION_IN;
}

void blitLocked(const BlitRequest& request, DrawTarget& target)
{
    PixelSurface& dst = *target.surface;
    if (copiesOntoItself(request, dst))
        return;
    // A blit within one surface (scrolling) reads the picture as it was.
    BlitRequest r = request;
    PixelSurface before;
    std::vector<unsigned char> beforeBits;
    if (r.source && r.source->bits == dst.bits) {
        before = *r.source;
        beforeBits.assign(dst.bits, dst.bits + dst.stride * dst.height);
        before.bits = beforeBits.data();
        r.source = &before;
    }
    const Axis dx = axisOf(r.to.x, r.to.width), dy = axisOf(r.to.y, r.to.height);
    // Mirroring on one side only reverses; on both it cancels.
    const Axis sx = axisOf(r.from.x, r.from.width), sy = axisOf(r.from.y, r.from.height);
    const bool flipX = dx.mirrored != sx.mirrored, flipY = dy.mirrored != sy.mirrored;
    if (dx.length == 0 || dy.length == 0 || (r.source && (sx.length == 0 || sy.length == 0)))
        return;
    ClipArea area = target.clip;
    area.intersectRect(dx.start, dy.start, dx.start + dx.length, dy.start + dy.length);
    const bool fast = sameSizeCopy(r) && dst.plainWords();
    // A nearest-pixel copy of plain words reads each column through a map
    // made once.
    const bool nearestCopy = !fast && r.source && r.rop == SRCCOPY && !r.alphaBlend && r.stretchMode != HALFTONE &&
                             r.source->plainWords() && dst.plainWords();
    std::vector<int> columns;
    // The map runs one way, so the columns read from inside the source are
    // one run of the destination's: [insideFrom, insideTo).
    int insideFrom = dx.start + dx.length, insideTo = dx.start;
    if (nearestCopy) {
        columns.resize(static_cast<std::size_t>(dx.length));
        for (int i = 0; i < dx.length; ++i) {
            const int srcX = sx.start + nearest(flipX ? dx.length - 1 - i : i, dx.length, sx.length);
            const bool inside = srcX >= 0 && srcX < r.source->width;
            columns[static_cast<std::size_t>(i)] = srcX;
            if (inside) {
                insideFrom = std::min(insideFrom, dx.start + i);
                insideTo = dx.start + i + 1;
            }
        }
    }
    // Read by the same-size copy only.
    const WordRun run(r.source ? *r.source : dst);
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(area.get(), &count);
    for (int b = 0; b < count; ++b) {
        const pixman_box32_t& box = boxes[b];
        if (fast && !flipX && !flipY && copyWholeRows(r, dst, box, sx.start - dx.start, sy.start - dy.start))
            continue;
        int previousSourceRow = -1;
        for (int y = box.y1; y < box.y2; ++y) {
            int j = y - dy.start;
            if (flipY)
                j = dy.length - 1 - j;
            int srcY0 = 0, srcY1 = 0;
            if (r.source) {
                // Same height: row for row, without a division a row.
                srcY0 = sy.start + (sy.length == dy.length ? j : nearest(j, dy.length, sy.length));
                if (r.stretchMode == HALFTONE) {
                    srcY0 = sy.start + static_cast<int>(static_cast<std::int64_t>(j) * sy.length / dy.length);
                    srcY1 = sy.start + static_cast<int>((static_cast<std::int64_t>(j + 1) * sy.length + dy.length - 1) /
                                                        dy.length);
                }
            }
            if (fast && !flipX && srcY0 >= 0 && srcY0 < r.source->height) {
                // Whole runs at once where the source row covers them.
                const int offset = sx.start - dx.start;
                const int x0 = std::max<int>(box.x1, -offset), x1 = std::min<int>(box.x2, r.source->width - offset);
                if (x1 > x0)
                    copyWordRun(run, r.source->row(srcY0) + 4 * (x0 + offset), dst.row(y) + 4 * x0, x1 - x0);
                continue;
            }
            if (nearestCopy) {
                if (srcY0 < 0 || srcY0 >= r.source->height)
                    continue;
                const int x0 = std::max<int>(box.x1, insideFrom), x1 = std::min<int>(box.x2, insideTo);
                if (x1 <= x0)
                    continue;
                unsigned char* to = dst.row(y) + 4 * x0;
                // An enlarged row repeats the one above it where it read the
                // source; the pixels beside are left alone.
                if (y > box.y1 && srcY0 == previousSourceRow) {
                    std::memcpy(to, dst.row(y - 1) + 4 * x0, 4 * static_cast<std::size_t>(x1 - x0));
                    continue;
                }
                previousSourceRow = srcY0;
                copyNearestColumns(r.source->row(srcY0), to, columns.data() + (x0 - dx.start), x1 - x0);
                continue;
            }
            for (int x = box.x1; x < box.x2; ++x) {
                int i = x - dx.start;
                if (flipX)
                    i = dx.length - 1 - i;
                std::uint32_t s = 0;
                if (r.source && (usesSource(r.rop) || r.alphaBlend)) {
                    if (r.stretchMode == HALFTONE && !r.alphaBlend) {
                        const int x0 =
                            sx.start + static_cast<int>(static_cast<std::int64_t>(i) * sx.length / dx.length);
                        const int x1 =
                            sx.start + static_cast<int>((static_cast<std::int64_t>(i + 1) * sx.length + dx.length - 1) /
                                                        dx.length);
                        if (x0 < 0 || srcY0 < 0 || x1 > r.source->width || srcY1 > r.source->height)
                            continue;
                        s = boxAverage(*r.source, x0, x1, srcY0, srcY1);
                    } else {
                        const int srcX = sx.start + nearest(i, dx.length, sx.length);
                        if (!r.source->contains(srcX, srcY0))
                            continue;
                        s = r.source->read(srcX, srcY0);
                    }
                }
                const std::uint32_t d = dst.read(x, y);
                dst.write(x, y, r.alphaBlend ? blendOver(s, d, r.blend) : applyRop(r.rop, s, d, r.pattern));
            }
        }
    }
}

}  // namespace w32::detail
