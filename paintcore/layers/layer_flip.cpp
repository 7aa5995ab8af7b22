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

// Moves tile `from` of the working copy to tile `to` of the colour image,
// transformed. Returns true when it took the slow path.
bool TransferTile(ilSmartImage* work, const ilTile& from, ilImage* color, const ilTile& to, SquareTransform how)
{
    if (HoldsOnlyFill(work, from)) {
        color->copyTile(to, work, from, nullptr, 1);
        return false;
    }
    int px = 0, py = 0, pz = 0, pc = 0;
    work->getPageSize(px, py, pz, pc);
    if (!slowPathForced && px == kTile && py == kTile) {
        int status = 0;
        ilPage* page = work->lockPage(from.x, from.y, 0, 0, status, ilSmartImage::kWriteLock);
        if (page && page->x == from.x && page->y == from.y && page->getData()) {
            TransformSquare(page->getData(), work->getCsize() == 1 ? 1 : 4, how);
            work->unlockPage(page);
            color->copyTile(to, work, from, nullptr, 1);
            return false;
        }
        work->unlockPage(page);
    }
    const int channels = work->getCsize();
    std::vector<uint8_t> pixels(size_t(kTile * kTile * (channels == 1 ? 1 : 4)));
    ilImageRef scratch(new ilMBMemoryImg(pixels.data(), ilSize(kTile, kTile, 1, channels), ilUInt8, ilInterleaved));
    scratch->copyTile(TileAt(0, 0), work, from, nullptr, 1);
    const uint8_t zero[4] = {0, 0, 0, 0};
    work->fillTile(from, zero);
    TransformSquare(pixels.data(), channels == 1 ? 1 : 4, how);
    color->copyTile(to, scratch.get(), TileAt(0, 0), nullptr, 1);
    return true;
}

// A working copy of `box` of the colour image, whose box is then cleared.
ilSmartImage* TakeContent(ilImage* color, const ilTile& box)
{
    ilSmartImage* work = new ilSmartImage(color->getFillValue());
    CopyBox(work, color, box);
    FillWithFillValue(color, box);
    return work;
}

}  // namespace

void SetLayerFlipSlowPathForced(bool on) { slowPathForced = on; }

void Layer::FlipPass(ilImage* color, const ilTile& grid, bool vertical, bool& slow)
{
    ilImageRef work(TakeContent(color, grid));
    auto* smart = static_cast<ilSmartImage*>(work.get());
    const int tw = grid.nx / kTile, th = grid.ny / kTile;
    for (int i = 0; i < th; ++i) {
        for (int j = 0; j < tw; ++j) {
            const ilTile to = TileAt(grid.x + kTile * j, grid.y + kTile * i);
            const ilTile from = vertical ? TileAt(grid.x + kTile * j, grid.y + grid.ny - kTile - kTile * i)
                                         : TileAt(grid.x + grid.nx - kTile - kTile * j, grid.y + kTile * i);
            if (TransferTile(smart, from, color, to,
                             vertical ? SquareTransform::MirrorVertical : SquareTransform::MirrorHorizontal))
                slow = true;
        }
    }
}

void Layer::Flip(bool horizontal, bool vertical)
{
    if (!horizontal && !vertical) {
        thumbnailStale = 1;
        return;
    }
    ApplyStencil();
    BakeOffset();
    ShrinkWrap(false, false);
    ilImage* color = colorImage.get();
    const ilTile reference = ImageBox(color);
    if (!color || reference.empty())
        return;
    const ilTile grid = AlignBoxTo128(reference);
    bool slow = false;
    if (vertical)
        FlipPass(color, grid, true, slow);
    if (horizontal)
        FlipPass(color, grid, false, slow);
    ShrinkWrap(false, false);
    ilTile now = ImageBox(color);
    const int dx = now.x - reference.x, dy = now.y - reference.y;
    if (dx != 0 || dy != 0) {
        SetOffset(offsetX - float(dx), offsetY - float(dy));
        BakeOffset();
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
}

void Layer::Rotate(bool clockwise)
{
    ApplyStencil();
    ShrinkWrap(false, false);
    ilImage* color = colorImage.get();
    const ilTile box = ImageBox(color);
    if (!color || box.empty())
        return;
    const ilTile grid = AlignBoxTo128(box);
    const int tw = grid.nx / kTile, th = grid.ny / kTile;
    ilImageRef work(TakeContent(color, grid));
    auto* smart = static_cast<ilSmartImage*>(work.get());
    bool slow = false;
    for (int i = 0; i < tw; ++i) {
        for (int j = 0; j < th; ++j) {
            const ilTile to = TileAt(grid.x + kTile * j, grid.y + kTile * i);
            const ilTile from = clockwise ? TileAt(grid.x + grid.nx - kTile - kTile * i, grid.y + kTile * j)
                                          : TileAt(grid.x + kTile * i, grid.y + grid.ny - kTile - kTile * j);
            if (TransferTile(smart, from, color, to,
                             clockwise ? SquareTransform::TurnClockwise : SquareTransform::TurnCounterClockwise))
                slow = true;
        }
    }
    work = nullptr;
    ShrinkWrap(false, false);
    thumbnailStale = 1;
    if (slow)
        std::printf("PaintCore: Rotate Layer fell into the slow path!\n");
}

void Layer::BakeOffset()
{
    if (offsetX == 0.0f && offsetY == 0.0f)
        return;
    ShrinkWrap(true, false);
    for (ilImage* image : {colorImage.get(), stencilImage.get()}) {
        if (!image)
            continue;
        ilImageRef copy(CopyToSmartImage(image));
        const ilTile box = ImageBox(image);
        FillWithFillValue(image, box);
        const ilTile to(int(float(box.x) + offsetX), int(float(box.y) + offsetY), box.z, box.nx, box.ny, box.nz);
        CopyBoxMoved(image, copy.get(), box, to.x - box.x, to.y - box.y);
    }
    ShrinkWrap(true, false);
    offsetX = offsetY = 0.0f;
}

Layer* Layer::RebaseOrigin()
{
    ShrinkWrap(false, false);
    const ilTile box = ImageBox(colorImage.get());
    if (box.x == 0 && box.y == 0)
        return this;
    // The offset is shared by colour and stencil, so both move together.
    for (ilImage* image : {colorImage.get(), stencilImage.get()}) {
        if (!image)
            continue;
        const ilTile from(box.x, box.y, 0, box.nx, box.ny, 1);
        const ilTile moved(0, 0, 0, box.nx, box.ny, 1);
        ilImageRef copy(new ilSmartImage(image->getFillValue()));
        CopyBox(copy.get(), image, from);
        ilTileDifference outside(ilTile::unite(from, moved), moved);
        while (outside.next())
            FillWithFillValue(image, outside.result);
        CopyBoxMoved(image, copy.get(), from, -box.x, -box.y);
    }
    ShrinkWrap(false, false);
    offsetX += float(box.x);
    offsetY += float(box.y);
    return this;
}

}  // namespace paintcore
