/*
 * Keeps an image's pixels in a flat grid of tiles that hold one or four bytes per pixel.
 * Constructors create the tile storage, give it an extent and publish the size and page
 * attributes, in that order, and copy pixels in last. Reads and writes clip the box against the
 * caller's buffer, then go straight to the tiles if the layouts match, or through a temporary
 * block converted by ilCopyBuffer. Tile reads, writes, fills and page locks begin with
 * readiness(), so an image without storage answers an error before its tile pointer is used.
 */
#include "paintcore/memory/tiled/il_ky_tiled_image.h"

#include "paintcore/memory/image/il_copy_buffer.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/tiled/tiled_iterator.h"
#include "paintcore/memory/tiled/tiled_region.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using kyTiledImage::Rect;

const ilClassInfo ilKYTiledImage::classInfo = {"ilKYTiledImage", &ilImage::classInfo};

namespace {

// Longest side, in pixels, of the blocks copyInBlocks moves. At four bytes per pixel the temporary
// stays within 512 * 512 * 4 bytes, or 1 MiB, however large the copy is.
constexpr int kCopyBlock = 512;

// A channel value as a stored byte: truncated toward zero, low 8 bits kept.
uint8_t channelByte(double value)
{
    const double whole = std::trunc(value);
    // Written as a negated range test so that NaN, which fails every comparison, also gives 0.
    // Values outside the range must not reach the integer cast, where an unrepresentable value is
    // undefined behaviour.
    if (!(whole > -2147483648.0 && whole < 2147483648.0))
        return 0;
    // The value wraps and is not clamped: 300.7 becomes 300 and then 44, and -1.5 becomes -1 and
    // then 255.
    return static_cast<uint8_t>(static_cast<int64_t>(whole) & 0xff);
}

const uint8_t fourZeros[4] = {0, 0, 0, 0};

}  // namespace

ilKYTiledImage::ilKYTiledImage() : fillPixel(ilUInt8, 4, fourZeros)
{
    makeTiledImage(4);
    initAttributes();
}

ilKYTiledImage::ilKYTiledImage(int width_, int height_, int depth_, int channels_, const ilPixel& fill)
    : fillPixel(fill), width(width_), height(height_), depth(depth_), channels(channels_)
{
    // Storage has to exist before initAttributes, which passes the fill value to the tiles and
    // sets ilBadLayout if there are none.
    makeTiledImage(channels);
    if (tiledImage)
        tiledImage->setSize(width, height);
    initAttributes();
}

ilKYTiledImage::ilKYTiledImage(int width_, int height_, int depth_, int channels_, const void* pixels)
    : fillPixel(ilUInt8, 4, fourZeros), width(width_), height(height_), depth(depth_), channels(channels_)
{
    makeTiledImage(channels);
    if (tiledImage)
        tiledImage->setSize(width, height);
    initAttributes();
    if (tiledImage && pixels) {
        const Rect all{0, 0, width, height};
        if (!kyTiledImage::setRegionKind(*tiledImage, all, kyTiledImage::Filled, false) ||
            !kyTiledImage::writeRegion(*tiledImage, pixels, all))
            status = ilNoMemory;
    }
}

// Width and height are the far edges of the box, not its size: x = 100 with nx = 50 gives a width
// of 150, while the tiles are bounded to the box alone. A box ending left of or above the origin
// gives 0. The channel count comes from the fill pixel, so that pixel also decides whether there
// is storage.
ilKYTiledImage::ilKYTiledImage(const ilTile& box, const ilPixel& fill)
    : fillPixel(fill),
      width(std::max(0, box.x + box.nx)),
      height(std::max(0, box.y + box.ny)),
      depth(1),
      channels(fill.getCount())
{
    makeTiledImage(channels);
    if (tiledImage)
        tiledImage->setBounds(Rect::fromBox(box.x, box.y, box.z, box.nx, box.ny, box.nz));
    initAttributes();
}

// Takes size, channels and fill value from the source, but bounds the tiles to the box and copies
// just that area, at the same x and y in both images.
ilKYTiledImage::ilKYTiledImage(ilImage* source, const ilTile& box)
{
    if (!source) {
        fillPixel = ilPixel(ilUInt8, 4, fourZeros);
        makeTiledImage(channels);
        initAttributes();
        // Set after initAttributes, which may write status itself, so that the missing source is
        // what gets reported.
        status = ilNoSource;
        return;
    }
    fillPixel = source->getFillValue();
    width = source->getXsize();
    height = source->getYsize();
    depth = source->getZsize();
    channels = source->getCsize();
    makeTiledImage(channels);
    if (tiledImage)
        tiledImage->setBounds(Rect::fromBox(box.x, box.y, box.z, box.nx, box.ny, box.nz));
    initAttributes();
    if (tiledImage) {
        const int copied = copyRegion(box.x, box.y, 0, box.nx, box.ny, 1, source, box.x, box.y, 0, nullptr, 1);
        if (copied != 0)
            status = copied;
    }
}

ilKYTiledImage::~ilKYTiledImage() = default;

// Tiles hold one or four bytes per pixel; any other channel count has no
// storage that fits it, and the image refuses every operation.
void ilKYTiledImage::makeTiledImage(int channelCount)
{
    if (channelCount == 1)
        tiledImage = new kyTiledImage::TypedImage<unsigned char>();
    else if (channelCount == 4)
        tiledImage = new kyTiledImage::TypedImage<kyImage::Byte4>();
}

void ilKYTiledImage::initAttributes()
{
    // Goes through the method rather than relying on the member, because this call is what
    // converts the fill pixel to bytes and hands it to the tiles.
    setFillValue(fillPixel);
    xsize = width;
    ysize = height;
    zsize = depth;
    csize = channels;
    // The tiles store bytes, whatever type the fill pixel was given in.
    dataType = ilUInt8;
    order = ilInterleaved;
    coordSpace = 4;
    colorModel = ilRGBA;
    setDefaultColorModel(false);
    setDefaultMinMax(false);
    setDefaultPageSize(xsize, ysize, zsize, csize);
    allChanges |= 0x7e0;
    pageXsize = kyTiledImage::kTileSize;
    pageYsize = kyTiledImage::kTileSize;
    pageZsize = 1;
    pageCsize = csize;
    pageBytes = typeBytes(dataType, csize * kyTiledImage::kTilePixels);
    if (!tiledImage)
        status = ilBadLayout;
}

int ilKYTiledImage::readiness()
{
    if (refresh() != 0)
        return status;
    return tiledImage ? 0 : ilBadLayout;
}

int ilKYTiledImage::setFillValue(const ilPixel& pixel)
{
    // The fill is kept in two forms: fillPixel retains the caller's type, while the tiles get one
    // byte per channel. Channels are not scaled, so a float 1.0 is stored as 1, not 255.
    ilImage::setFillValue(pixel);
    if (tiledImage) {
        uint8_t bytes[4];
        const int count = tiledImage->bytesPerPixel();
        for (int i = 0; i < count; ++i)
            bytes[i] = channelByte(pixel.getChannel(i));
        tiledImage->setFillValue(bytes);
    }
    fillPixel = pixel;
    return 0;
}

bool ilKYTiledImage::isOwnLayout(const ilTileConfig* config) const
{
    // A null config means the image's own layout, as does a zero in the type, order or channel
    // count. Order is irrelevant with one channel, since interleaved and separate planes then
    // coincide. A channel list forces conversion even if it names the channels in their natural
    // order.
    if (!config)
        return true;
    return (config->dataType == 0 || config->dataType == ilUInt8) &&
           (config->order == 0 || config->order == ilInterleaved || csize == 1) &&
           (config->channelCount == 0 || config->channelCount == csize) && !config->channelList &&
           config->channelOffset == 0 && isUsableSpace(config);
}

ilTileConfig ilKYTiledImage::ownConfig() const { return ilTileConfig(ilUInt8, ilInterleaved, csize); }

ilBufferDesc ilKYTiledImage::callerBuffer(void* buffer, const ilTileConfig* config, const ilTile& box) const
{
    // The config must not be null. Both callers get here after isOwnLayout has said no, which it
    // never does for null. Zero fields take the same defaults as in that test.
    return ilBufferDesc(buffer, config->dataType != 0 ? config->dataType : ilUInt8,
                        config->order != 0 ? config->order : ilInterleaved,
                        config->channelCount != 0 ? config->channelCount : csize, config->channelList, box.nx, box.ny,
                        box.nz, box.x, box.y, box.z, config->channelOffset);
}

ilBufferDesc ilKYTiledImage::blockBuffer(void* block, const Rect& part, int z) const
{
    // The block is described at its image coordinates, so that it and the caller's buffer share
    // one coordinate system when ilCopyBuffer runs.
    return ilBufferDesc(block, ilUInt8, ilInterleaved, csize, nullptr, part.width, part.height, 1, part.x, part.y, z,
                        0);
}

int ilKYTiledImage::writeRect(const Rect& rect, const void* pixels, int rowBytes)
{
    if (!kyTiledImage::setRegionKind(*tiledImage, rect, kyTiledImage::Filled, true) ||
        !kyTiledImage::writeRegion(*tiledImage, pixels, rect, rowBytes))
        return ilNoMemory;
    return 0;
}

// Pixels outside the grid read as the fill value, like those of Empty tiles.
void ilKYTiledImage::readRect(const Rect& rect, void* pixels, int rowBytes) const
{
    const int bpp = tiledImage->bytesPerPixel();
    if (rowBytes == 0)
        rowBytes = rect.width * bpp;
    const Rect grid = kyTiledImage::tileRectToPixels(tiledImage->container().tileRect());
    // The fill must come before the read, which then overwrites the part on the grid. If the grid
    // ended at x = 256, a rect covering 0 to 299 would keep the fill value in columns 256 to 299.
    if (kyTiledImage::intersect(rect, grid) != rect)
        kyTiledImage::replicatePixel(pixels, rowBytes, rect.width, rect.height, tiledImage->fillValue(), bpp);
    kyTiledImage::readRegion(*tiledImage, pixels, rect, rowBytes);
}

// A buffer whose extent is the box's own is taken to hold exactly the box,
// wherever its box says it lies; any other buffer is placed by its box.
int ilKYTiledImage::readTileBoxes(const ilTile& box, void* buffer, const ilTile& requestedBuffer,
                                  const ilTileConfig* config)
{
    if (const int state = readiness())
        return state;
    if (!isUsableSpace(config))
        return ilBadLayout;
    if (box.empty() || !buffer)
        return 0;
    ilTile bufferBox = requestedBuffer;
    // For a 64 by 64 box at (100, 40) and a buffer box of that size at (0, 0), the intersection
    // below would be empty without this move. Only x and y change; z must still fall inside the
    // buffer.
    if (bufferBox.nx == box.nx && bufferBox.ny == box.ny)
        bufferBox.x = box.x, bufferBox.y = box.y;
    const int z = box.z, bx = bufferBox.x, by = bufferBox.y, bz = bufferBox.z;
    const int bnx = bufferBox.nx, bny = bufferBox.ny, bnz = bufferBox.nz;
    const Rect part = kyTiledImage::intersect(Rect{box.x, box.y, box.nx, box.ny}, Rect{bx, by, bnx, bny});
    // No overlap counts as success and leaves the buffer untouched. The tiles have no depth, so z
    // serves only to choose the plane within the buffer.
    if (part.empty() || z < bz || z >= bz + bnz)
        return 0;
    const int bpp = bytesPerPixel();
    if (isOwnLayout(config)) {
        // Skips whole planes, then rows, then pixels. With a buffer box at (10, 20) that is 100
        // wide, a part at (12, 21) in the first plane starts (1 * 100 + 2) * 4 = 408 bytes in at
        // four bytes per pixel.
        auto* start =
            static_cast<uint8_t*>(buffer) +
            (static_cast<size_t>(z - bz) * bny * bnx + static_cast<size_t>(part.y - by) * bnx + (part.x - bx)) * bpp;
        readRect(part, start, bnx * bpp);
        return 0;
    }
    std::vector<uint8_t> block(static_cast<size_t>(part.width) * part.height * bpp);
    readRect(part, block.data(), 0);
    ilBufferDesc destination = callerBuffer(buffer, config, bufferBox);
    // Limits the conversion to the overlap, the only area the block has pixels for.
    destination.setClipBox(part.x, part.y, z, part.width, part.height, 1);
    ilCopyBuffer(destination, blockBuffer(block.data(), part, z));
    return 0;
}

// The buffer is placed by its box; a layout other than the tiles' own is
// converted, and channels the buffer does not carry keep their values.
int ilKYTiledImage::writeTileBoxes(const ilTile& box, const void* buffer, const ilTile& bufferBox,
                                   const ilTileConfig* config)
{
    if (const int state = readiness())
        return state;
    if (!isUsableSpace(config))
        return ilBadLayout;
    if (box.empty() || !buffer)
        return 0;
    const int z = box.z, bx = bufferBox.x, by = bufferBox.y, bz = bufferBox.z;
    const int bnx = bufferBox.nx, bny = bufferBox.ny, bnz = bufferBox.nz;
    const Rect part = kyTiledImage::intersect(Rect{box.x, box.y, box.nx, box.ny}, Rect{bx, by, bnx, bny});
    if (part.empty() || z < bz || z >= bz + bnz)
        return 0;
    const int bpp = bytesPerPixel();
    int result;
    if (isOwnLayout(config)) {
        const auto* start =
            static_cast<const uint8_t*>(buffer) +
            (static_cast<size_t>(z - bz) * bny * bnx + static_cast<size_t>(part.y - by) * bnx + (part.x - bx)) * bpp;
        result = writeRect(part, start, bnx * bpp);
    } else {
        std::vector<uint8_t> block(static_cast<size_t>(part.width) * part.height * bpp);
        // The current pixels are loaded first because the whole block is written back: channels
        // missing from the caller's buffer would otherwise be stored as the block's initial zeros.
        readRect(part, block.data(), 0);
        ilBufferDesc destination = blockBuffer(block.data(), part, z);
        ilBufferDesc source = callerBuffer(const_cast<void*>(buffer), config, bufferBox);
        source.setClipBox(part.x, part.y, z, part.width, part.height, 1);
        ilCopyBuffer(destination, source);
        result = writeRect(part, block.data(), 0);
    }
    // Done even after a failure, since some tiles may have changed by then.
    markDirty(kQuiet);
    return result;
}

int ilKYTiledImage::fillTileBoxes(const ilTile& requested, const void* data, const ilTileConfig* config,
                                  const ilTile* keepBox)
{
    if (const int state = readiness())
        return state;
    if (requested.empty() || !data)
        return 0;
    uint8_t value[4] = {0, 0, 0, 0};
    const int bpp = bytesPerPixel();
    if (config && !isOwnLayout(config)) {
        // One pixel in the caller's type and channels, converted to bytes.
        const int count = config->channelCount != 0 ? config->channelCount : csize;
        ilPixel raw(config->dataType != 0 ? config->dataType : ilUInt8, count, data);
        for (int i = 0; i < bpp; ++i)
            value[i] = channelByte(raw.getChannel(i));
    } else {
        // Data in the tiles' own layout is one pixel, of which bpp bytes are read.
        std::memcpy(value, data, static_cast<size_t>(bpp));
    }
    // The keep box is spared: only the parts of the box outside it are filled.
    const ilTile box(requested.x, requested.y, 0, requested.nx, requested.ny, 1);
    ilTile keep;
    // Both boxes are flattened to plane 0, so the keep box spares its area whatever its z. One
    // without depth stays empty.
    if (keepBox)
        keep = ilTile(keepBox->x, keepBox->y, 0, keepBox->nx, keepBox->ny, keepBox->nz > 0 ? 1 : 0);
    int result = 0;
    // For a box covering x 0 to 99 and a keep box covering 20 to 59 over the full height, columns
    // 0 to 19 and 60 to 99 are filled.
    ilTileDifference parts(box, keep);
    while (parts.next()) {
        const Rect r{parts.result.x, parts.result.y, parts.result.nx, parts.result.ny};
        if (r.empty())
            continue;
        // A failed part does not end the loop: the remaining parts are still filled, and
        // ilNoMemory is returned at the end.
        if (!kyTiledImage::setRegionKind(*tiledImage, r, kyTiledImage::Solid, true) ||
            !kyTiledImage::fillRegion(*tiledImage, value, r))
            result = ilNoMemory;
    }
    markDirty(kQuiet);
    return result;
}

int ilKYTiledImage::copyInBlocks(const Rect& rect, ilImage* other, int ox, int oy, int oz)
{
    const int bpp = bytesPerPixel();
    // Converting the whole rect up front means a shortage of pages is reported before anything is
    // read from the other image.
    if (!kyTiledImage::setRegionKind(*tiledImage, rect, kyTiledImage::Filled, true))
        return ilNoMemory;
    const ilTileConfig layout = ownConfig();
    std::vector<uint8_t> block(static_cast<size_t>(std::min(rect.width, kCopyBlock)) *
                               std::min(rect.height, kCopyBlock) * bpp);
    int result = 0;
    // A width of 1300 is copied in steps of 512, 512 and 276. The first failure stops both loops
    // and leaves earlier blocks in place.
    for (int dy = 0; dy < rect.height && result == 0; dy += kCopyBlock) {
        const int h = std::min(kCopyBlock, rect.height - dy);
        for (int dx = 0; dx < rect.width && result == 0; dx += kCopyBlock) {
            const int w = std::min(kCopyBlock, rect.width - dx);
            const ilTile from(ox + dx, oy + dy, oz, w, h, 1);
            // The same box serves as area and buffer box, so rows are packed at w pixels, as the
            // write below expects with its row length of 0.
            result = other->readTile(from, block.data(), from, &layout);
            if (result == 0)
                result = writeRect(Rect{rect.x + dx, rect.y + dy, w, h}, block.data(), 0);
        }
    }
    return result;
}

int ilKYTiledImage::lockPages(ilPageRequest* requests, int, int count)
{
    if (const int state = readiness())
        return state;
    int result = 0;
    kyTiledImage::TileContainer& grid = tiledImage->container();
    for (int i = 0; i < count; ++i) {
        ilPageRequest& r = requests[i];
        // Cleared first, so a request that fails carries a null page. Each request has its own
        // status, and the return value is the last failure, which later successes do not reset.
        r.page = nullptr;
        r.status = 0;
        const kyTiledImage::Point tile = kyTiledImage::tileOf(kyTiledImage::Point{r.x, r.y});
        // A page outside the grid has no tile to stand on.
        if (!grid.tileRect().contains(tile)) {
            r.status = result = ilBoxClipped;
            continue;
        }
        kyTiledImage::TileNode* node = grid.nodeAt(tile);
        kyTiledImage::TileNodeWriter writer(node);
        if (!writer.ok() || !node->setKind(kyTiledImage::Filled, *tiledImage, true)) {
            r.status = result = ilNoMemory;
            continue;
        }
        // The page is given the address of the tile's own pixels, taken once the node is Filled.
        // Nothing here deletes the page; it leaves with the request.
        r.page = new ilPage(r.x, r.y, 1, bytesPerPixel(), node->tilePointer()->data());
    }
    return result;
}
