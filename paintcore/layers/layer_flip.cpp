#include "paintcore/layers/layer.h"

#include "paintcore/layers/layer_flip.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/square_transform.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstdio>
#include <vector>

namespace paintcore {

namespace {

bool slowPathForced = false;

constexpr int kTile = kSquareSide;

// A box widened to whole 128-pixel tiles (rounding down also for negative
// coordinates).
ilTile AlignBoxTo128(const ilTile& box)
{
    ilTile out = box;
    out.x = box.x & ~127;
    out.y = box.y & ~127;
    out.nx = ((box.x & 127) + box.nx + 127) & ~127;
    out.ny = ((box.y & 127) + box.ny + 127) & ~127;
    return out;
}

ilTile TileAt(int x, int y) { return ilTile(x, y, 0, kTile, kTile, 1); }

bool HoldsOnlyFill(ilSmartImage* image, const ilTile& tile)
{
    SmartPageRef* entry = image->pageDirectory().PageAt(tile.x, tile.y, false);
    return !entry || entry == image->pageDirectory().fillPage;
}

// Whether the image's pages are the squares the page road transforms in
// place.
bool PagesAreTiles(ilSmartImage* image)
{
    int px = 0, py = 0, pz = 0, pc = 0;
    image->getPageSize(px, py, pz, pc);
    return px == kTile && py == kTile;
}

// Moves tile `from` of the working copy to tile `to` of `target`,
// transformed; sets `slow` when it took the slow path. Answers the copy's
// status.
int TransferTile(ilSmartImage* work, bool pagesAreTiles, const ilTile& from, ilImage* target, const ilTile& to,
                 SquareTransform how, bool& slow)
{
    if (HoldsOnlyFill(work, from))
        return target->copyTile(to, work, from, nullptr, 1);
    if (!slowPathForced && pagesAreTiles) {
        int status = 0;
        ilPage* page = work->lockPage(from.x, from.y, 0, 0, status, ilSmartImage::kWriteLock);
        if (page && page->x == from.x && page->y == from.y && page->getData()) {
            TransformSquare(page->getData(), work->getCsize() == 1 ? 1 : 4, how);
            work->unlockPage(page);
            return target->copyTile(to, work, from, nullptr, 1);
        }
        work->unlockPage(page);
    }
    slow = true;
    const int channels = work->getCsize();
    std::vector<uint8_t> pixels(size_t(kTile * kTile * (channels == 1 ? 1 : 4)));
    ilImageRef scratch(new ilMBMemoryImg(pixels.data(), ilSize(kTile, kTile, 1, channels), ilUInt8, ilInterleaved));
    if (const int status = scratch->copyTile(TileAt(0, 0), work, from, nullptr, 1))
        return status;
    TransformSquare(pixels.data(), channels == 1 ? 1 : 4, how);
    return target->copyTile(to, scratch.get(), TileAt(0, 0), nullptr, 1);
}

struct TileMove {
    ilTile from, to;
};

// A working copy of `box` of the image, or the copy's failure.
int TakeContent(ilImage* image, const ilTile& box, ilImageRef& work)
{
    ilImageRef copy(new ilSmartImage(image->getFillValue()));
    if (const int status = CopyBox(copy.get(), image, box))
        return status;
    work = copy;
    return 0;
}

// Takes the tiles of the working copy, each transformed, to their places in
// a new image of the same fill value, which then becomes the working copy.
// The layer's own images are not touched.
int MoveTiles(ilImageRef& work, const std::vector<TileMove>& moves, SquareTransform how, bool& slow)
{
    auto* smart = static_cast<ilSmartImage*>(work.get());
    // Asked once: asking brings the copy's bounds up to date, a walk over
    // all its pages, and each moved tile changes them.
    const bool pagesAreTiles = PagesAreTiles(smart);
    ilImageRef moved(new ilSmartImage(work->getFillValue()));
    // Each tile is read once, so its page in the copy is given up once it
    // went across and the copies hold the content about once between them.
    // Consecutive tiles that make one strip (a row or column of the grid)
    // are given up together: each fill has the copy walk all its pages to
    // find its bounds again.
    ilTile crossed(0, 0, 0, 0, 0, 0);
    int crossedTiles = 0;
    for (const TileMove& move : moves) {
        if (const int status = TransferTile(smart, pagesAreTiles, move.from, moved.get(), move.to, how, slow))
            return status;
        const ilTile strip = crossedTiles == 0 ? move.from : ilTile::unite(crossed, move.from);
        if (crossedTiles > 0 && strip.nx * strip.ny != (crossedTiles + 1) * kTile * kTile) {
            if (const int status = FillWithFillValue(smart, crossed))
                return status;
            crossed = move.from;
            crossedTiles = 1;
        } else {
            crossed = strip;
            ++crossedTiles;
        }
    }
    work = moved;
    return 0;
}

}  // namespace

void SetLayerFlipSlowPathForced(bool on) { slowPathForced = on; }

int Layer::FlipPass(ilImageRef& work, const ilTile& grid, bool vertical, bool& slow)
{
    const int tw = grid.nx / kTile, th = grid.ny / kTile;
    std::vector<TileMove> moves;
    for (int i = 0; i < th; ++i) {
        for (int j = 0; j < tw; ++j) {
            const ilTile to = TileAt(grid.x + kTile * j, grid.y + kTile * i);
            const ilTile from = vertical ? TileAt(grid.x + kTile * j, grid.y + grid.ny - kTile - kTile * i)
                                         : TileAt(grid.x + grid.nx - kTile - kTile * j, grid.y + kTile * i);
            moves.push_back({from, to});
        }
    }
    return MoveTiles(work, moves, vertical ? SquareTransform::MirrorVertical : SquareTransform::MirrorHorizontal, slow);
}

int Layer::Flip(bool horizontal, bool vertical)
{
    if (!horizontal && !vertical) {
        thumbnailStale = 1;
        return 0;
    }
    if (const int status = ApplyStencil())
        return status;
    if (const int status = BakeOffset())
        return status;
    ShrinkWrap(false, false);
    ilImage* color = colorImage.get();
    const ilTile reference = ImageBox(color);
    if (!color || reference.empty())
        return 0;
    const ilTile grid = AlignBoxTo128(reference);
    // Both passes run on working copies; the colour image changes only in
    // the one copy back, so a pass that fails leaves the layer as it was.
    ilImageRef work;
    bool slow = false;
    int status = TakeContent(color, grid, work);
    if (status == 0 && vertical)
        status = FlipPass(work, grid, true, slow);
    if (status == 0 && horizontal)
        status = FlipPass(work, grid, false, slow);
    if (status == 0)
        status = CopyBox(color, work.get(), grid);
    if (status != 0)
        return status;
    work = nullptr;
    ShrinkWrap(false, false);
    ilTile now = ImageBox(color);
    const int dx = now.x - reference.x, dy = now.y - reference.y;
    if (dx != 0 || dy != 0) {
        SetOffset(offsetX - float(dx), offsetY - float(dy));
        if (const int baked = BakeOffset())
            return baked;
        ShrinkWrap(false, false);
        now = ImageBox(color);
    }
    if (now != reference) {
        std::printf("\nError!\n");
        std::printf("LayerFlip -- Original bounds are %d, %d, %d, %d\n", reference.x, reference.y, reference.nx,
                    reference.ny);
        std::printf("LayerFlip -- New bounds are %d, %d, %d, %d\n", now.x, now.y, now.nx, now.ny);
    }
    if (slow)
        std::printf("PaintCore: Flip Layer fell into the slow path!\n");
    thumbnailStale = 1;
    return 0;
}

int Layer::Rotate(bool clockwise)
{
    if (const int status = ApplyStencil())
        return status;
    ShrinkWrap(false, false);
    ilImage* color = colorImage.get();
    const ilTile box = ImageBox(color);
    if (!color || box.empty())
        return 0;
    const ilTile grid = AlignBoxTo128(box);
    const int tw = grid.nx / kTile, th = grid.ny / kTile;
    std::vector<TileMove> moves;
    for (int i = 0; i < tw; ++i) {
        for (int j = 0; j < th; ++j) {
            const ilTile to = TileAt(grid.x + kTile * j, grid.y + kTile * i);
            const ilTile from = clockwise ? TileAt(grid.x + grid.nx - kTile - kTile * i, grid.y + kTile * j)
                                          : TileAt(grid.x + kTile * i, grid.y + grid.ny - kTile - kTile * j);
            moves.push_back({from, to});
        }
    }
    bool slow = false;
    ilImageRef work;
    int status = TakeContent(color, grid, work);
    if (status == 0)
        status = MoveTiles(work, moves,
                           clockwise ? SquareTransform::TurnClockwise : SquareTransform::TurnCounterClockwise, slow);
    if (status == 0)
        status = FillWithFillValue(color, grid);
    if (status == 0)
        status = CopyBox(color, work.get(), ilTile(grid.x, grid.y, 0, kTile * th, kTile * tw, 1));
    if (status != 0)
        return status;
    work = nullptr;
    ShrinkWrap(false, false);
    thumbnailStale = 1;
    if (slow)
        std::printf("PaintCore: Rotate Layer fell into the slow path!\n");
    return 0;
}

int Layer::BakeOffset()
{
    if (offsetX == 0.0f && offsetY == 0.0f)
        return 0;
    ShrinkWrap(true, false);
    // Both copies are made before either image changes, so a copy that
    // fails leaves the layer as it was.
    ilImage* images[2] = {colorImage.get(), stencilImage.get()};
    ilImageRef copies[2];
    for (int k = 0; k < 2; ++k) {
        if (!images[k])
            continue;
        if (const int status = TakeContent(images[k], ImageBox(images[k]), copies[k]))
            return status;
    }
    for (int k = 0; k < 2; ++k) {
        if (!images[k])
            continue;
        const ilTile box = ImageBox(images[k]);
        const ilTile to(int(float(box.x) + offsetX), int(float(box.y) + offsetY), box.z, box.nx, box.ny, box.nz);
        int status = FillWithFillValue(images[k], box);
        if (status == 0)
            status = CopyBoxMoved(images[k], copies[k].get(), box, to.x - box.x, to.y - box.y);
        if (status != 0)
            return status;
    }
    ShrinkWrap(true, false);
    offsetX = offsetY = 0.0f;
    return 0;
}

Layer* Layer::RebaseOrigin()
{
    ShrinkWrap(false, false);
    const ilTile box = ImageBox(colorImage.get());
    if (box.x == 0 && box.y == 0)
        return this;
    // The offset is shared by colour and stencil, so both move together.
    // Each first moves in an image of its own seeded by the old one: a copy
    // that fails there leaves the layer as it was.
    const ilTile from(box.x, box.y, 0, box.nx, box.ny, 1);
    const ilTile to(0, 0, 0, box.nx, box.ny, 1);
    ilImageRef* images[2] = {&colorImage, &stencilImage};
    ilImageRef moved[2];
    // Clears what the move leaves behind, then copies `source`'s box
    // `copied` to the origin.
    const auto move = [&](ilImage* target, ilImage* source, const ilTile& copied) {
        ilTileDifference outside(ilTile::unite(from, to), to);
        while (outside.next())
            if (const int status = FillWithFillValue(target, outside.result))
                return status;
        return CopyBoxMoved(target, source, copied, -copied.x, -copied.y);
    };
    for (int k = 0; k < 2; ++k) {
        ilImage* image = images[k]->get();
        if (!image)
            continue;
        moved[k] = new ilSmartImage(image);
        if (move(moved[k].get(), image, from) != 0)
            return nullptr;
    }
    // Then the layer's own images move in place, so that undo records that
    // hold them see the move too; one that cannot get a page for it takes
    // the whole moved image instead.
    for (int k = 0; k < 2; ++k)
        if (moved[k] && move(images[k]->get(), moved[k].get(), to) != 0)
            *images[k] = moved[k];
    ShrinkWrap(false, false);
    offsetX += float(box.x);
    offsetY += float(box.y);
    thumbnailStale = 1;
    return this;
}

}  // namespace paintcore
