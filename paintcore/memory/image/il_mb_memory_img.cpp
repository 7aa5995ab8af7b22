#include "paintcore/memory/image/il_mb_memory_img.h"

#include "paintcore/memory/image/il_data_type.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <initializer_list>

const ilClassInfo ilMBMemoryImg::classInfo = {"ilMBMemoryImg", &ilMemoryImg::classInfo};

namespace {

// Counted from every thread that makes pictures.
std::atomic<int> gInstanceCount{0};

// ABGR: alpha in the top byte.
constexpr int kColorModelABGR = 10;
constexpr int kLowerLeft = 4;

float clampUnit(float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); }

uint32_t unitToByte(float v) { return static_cast<uint32_t>(clampUnit(v) * 255.0f); }

}  // namespace

ilMBMemoryImg::ilMBMemoryImg()
{
    order = ilInterleaved;
    initPicture(false);
}

ilMBMemoryImg::ilMBMemoryImg(const ilSize& size, int type, int ord) : ilMemoryImg(size, type, ord)
{
    initPicture(true);
}

ilMBMemoryImg::ilMBMemoryImg(void* data, const ilSize& size, int type, int ord) : ilMemoryImg(data, size, type, ord)
{
    initPicture(true);
}

ilMBMemoryImg::ilMBMemoryImg(ilImage* source) : ilMemoryImg(source, false) { initPicture(false); }

void ilMBMemoryImg::initPicture(bool sized)
{
    if (sized) {
        setCoordSpace(kLowerLeft);
        // ABGR describes four channels only: a one-channel picture keeps the
        // default model, which fits it.
        if (csize == 4)
            setColorModel(kColorModelABGR);
        setFillValue(ilPixel(dataType, csize, nullptr));
    }
    ++gInstanceCount;
}

ilMBMemoryImg::~ilMBMemoryImg()
{
    yScale.reset();
    xScale.reset();
    --gInstanceCount;
}

int ilMBMemoryImg::getInstanceCount() { return gInstanceCount; }

int ilMBMemoryImg::refreshForRead()
{
    if (readStatusStored && status == ilNoSource)
        status = 0;
    readStatusStored = false;
    return refresh();
}

void ilMBMemoryImg::recordReadStatus(int result)
{
    status = result;
    readStatusStored = result != 0;
}

int ilMBMemoryImg::writeTileBoxes(const ilTile& box, const void* in, const ilTile& bufferBox,
                                  const ilTileConfig* config)
{
    refreshForRead();
    return ilMemoryImg::writeTileBoxes(box, in, bufferBox, config);
}

bool ilMBMemoryImg::isOwnLayout(const ilTileConfig* config) const
{
    return config && config->dataType == dataType && config->order == order && config->coordSpace == coordSpace &&
           config->channelCount == csize && config->colorModel == colorModel && config->channelOffset == 0 &&
           !config->channelList;
}

int ilMBMemoryImg::readTileBoxes(const ilTile& requested, void* out, const ilTile& bufferBox,
                                 const ilTileConfig* config)
{
    refreshForRead();
    if (isOwnLayout(config))
        config = nullptr;
    if (requested.empty())
        return 0;
    if (config || requested.z != 0 || requested.nz != 1 || bufferBox.z != 0 || bufferBox.nz != 1)
        return ilMemoryImg::readTileBoxes(requested, out, bufferBox, config);
    // One plane in the image's own layout: clipped to the buffer here, and
    // copied row by row when its pixels are bytes.
    int x = requested.x, y = requested.y, nx = requested.nx, ny = requested.ny;
    const int bx = bufferBox.x, by = bufferBox.y, bnx = bufferBox.nx, bny = bufferBox.ny;
    if (x < bx) {
        nx -= bx - x;
        x = bx;
    }
    if (y < by) {
        ny -= by - y;
        y = by;
    }
    const ilTile inBuffer = ilTile::intersect(ilTile(x - bx, y - by, 0, nx, ny, 1), ilTile(0, 0, 0, bnx, bny, 1));
    if (inBuffer.empty())
        return 0;
    const ilTile box(inBuffer.x + bx, inBuffer.y + by, 0, inBuffer.nx, inBuffer.ny, 1);
    if (refresh() != 0)
        return status;
    const uint8_t* data = static_cast<const uint8_t*>(getBuffer());
    if (data && dataType == ilUInt8 && (csize == 4 || csize == 1) && getBounds().contains(box)) {
        const size_t bytes = static_cast<size_t>(box.nx) * csize;
        for (int row = 0; row < box.ny; ++row) {
            const uint8_t* from = data + (static_cast<size_t>(box.y + row) * xsize + box.x) * csize;
            uint8_t* to =
                static_cast<uint8_t*>(out) + (static_cast<size_t>(inBuffer.y + row) * bnx + inBuffer.x) * csize;
            std::memcpy(to, from, bytes);
        }
        return 0;
    }
    return ilMemoryImg::readTileBoxes(box, out, bufferBox, nullptr);
}

int ilMBMemoryImg::copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                                 int intoThis)
{
    refreshForRead();
    if (static_cast<int64_t>(box.nx) * box.ny * box.nz < 1)
        return 0;
    if (isOwnLayout(config))
        config = nullptr;
    if (!config && intoThis && other) {
        other->refresh();
        // The source writes its own layout into this buffer: only the same
        // layout may take this shortcut.
        if (other->getCsize() == csize && other->getDataType() == getDataType() && other->getOrder() == order &&
            box.z == 0 && box.nz == 1 && otherBox.z == 0)
            return other->readTile(ilTile(otherBox.x, otherBox.y, 0, box.nx, box.ny, 1), getBuffer(),
                                   ilTile(otherBox.x - box.x, otherBox.y - box.y, 0, xsize, ysize, 1));
    }
    return ilMemoryImg::copyTileBoxes(box, other, otherBox, config, intoThis);
}

int ilMBMemoryImg::fillTileBoxes(const ilTile& requested, const void* value, const ilTileConfig* config,
                                 const ilTile* keepBox)
{
    refreshForRead();
    if (isOwnLayout(config))
        config = nullptr;
    if (requested.empty())
        return 0;
    if (config || requested.z != 0 || requested.nz != 1)
        return ilMemoryImg::fillTileBoxes(requested, value, config, keepBox);
    if (refresh() != 0)
        return status;
    const ilTile box = ilTile::intersect(requested, getBounds());
    if (box.empty())
        return 0;
    uint8_t* data = static_cast<uint8_t*>(getBuffer());
    if ((csize != 4 && csize != 1) || dataType != ilUInt8 || !data)
        return ilMemoryImg::fillTileBoxes(box, value, nullptr, keepBox);
    uint32_t word = 0;
    std::memcpy(&word, value, csize == 4 ? 4 : 1);
    auto fill = [&](const ilTile& part) {
        // Locals, so that the stores do not seem to reach the captured values
        // and the word loop is vectorised.
        const uint32_t pixel = word;
        const int width = part.nx;
        for (int row = part.y; row < part.y + part.ny; ++row) {
            uint8_t* line = data + (static_cast<size_t>(row) * xsize + part.x) * csize;
            if (csize == 1) {
                std::memset(line, static_cast<int>(pixel & 0xFF), static_cast<size_t>(width));
            } else {
                for (int i = 0; i < width; ++i)
                    std::memcpy(line + 4 * static_cast<size_t>(i), &pixel, 4);
            }
        }
    };
    if (keepBox && keepBox->nx > 0 && keepBox->ny > 0 && keepBox->nz > 0) {
        ilTileDifference parts(box, *keepBox);
        while (parts.next())
            fill(parts.result);
    } else {
        fill(box);
    }
    markDirty(kQuiet);
    return 0;
}

int ilMBMemoryImg::lockPages(ilPageRequest* requests, int flags, int count)
{
    refreshForRead();
    const int result = ilMemoryImg::lockPages(requests, flags, count);
    if (result != 0)
        return result;
    for (int i = 0; i < count; ++i) {
        ilPage* page = requests[i].page;
        if (requests[i].status == 0 && page)
            page->x = page->y = page->z = page->c = 0;
    }
    return 0;
}

void ilMBMemoryImg::setDrawScale(float sx, float sy)
{
    xScale.setFactor(sx);
    yScale.setFactor(sy);
}

void ilMBMemoryImg::setDrawOffset(float x, float y)
{
    drawOffsetX = x;
    drawOffsetY = y;
}

void ilMBMemoryImg::getDrawScale(float& sx, float& sy) const
{
    sx = xScale.factor;
    sy = yScale.factor;
}

void ilMBMemoryImg::setDrawTransform(float sx, float sy, float degrees, float px, float py)
{
    while (degrees > 360)
        degrees -= 360;
    while (degrees < 0)
        degrees += 360;
    setDrawScale(sx, sy);
    angle = degrees < 0.001f ? 0.0f : degrees;
    pivotX = px;
    pivotY = py;
}

void ilMBMemoryImg::setColorTransform(float m0, float m1, float m2, float m3, float a0, float a1, float a2, float a3)
{
    colorMultiplier = unitToByte(m0) | unitToByte(m1) << 8 | unitToByte(m2) << 16 | unitToByte(m3) << 24;
    colorAddend = unitToByte(a0) | unitToByte(a1) << 8 | unitToByte(a2) << 16 | unitToByte(a3) << 24;
}

Quad ilMBMemoryImg::placedQuad(float x, float y, float w, float h) const
{
    Quad quad;
    quad.SetRect(x, y, w, h)
        .Translate(-pivotX, -pivotY)
        .Scale(xScale.factor, yScale.factor)
        .Rotate(angle)
        .Translate(pivotX * xScale.factor, pivotY * yScale.factor);
    return quad;
}

void ilMBMemoryImg::getTransformedBounds(float x, float y, float w, float h, int& outWidth, int& outHeight, int& outX,
                                         int& outY)
{
    Quad bounds;
    placedQuad(x, y, w, h).BoundingQuad(bounds);
    outX = static_cast<int>(std::floor(bounds.x(0)));
    outY = static_cast<int>(std::floor(bounds.y(0)));
    outWidth = static_cast<int>(std::ceil(bounds.x(2))) - outX;
    outHeight = static_cast<int>(std::ceil(bounds.y(2))) - outY;
}

void ilMBMemoryImg::syncAxisFilters()
{
    for (ilAxisScale* axis : {&xScale, &yScale}) {
        if (axis->minifyFilter != minifyFilter || axis->magnifyFilter != magnifyFilter) {
            axis->reset();
            axis->minifyFilter = minifyFilter;
            axis->magnifyFilter = magnifyFilter;
        }
    }
}

ilMBMemoryImg* duplicate(ilImage* source)
{
    if (!source)
        return nullptr;
    source->refresh();
    const ilPixel fill = source->getFillValue();
    ilSize size;
    source->getSize(size);
    auto* copy = new ilMBMemoryImg(size, fill.getType(), ilInterleaved);
    copy->setFillValue(fill);
    if (copy->refresh() != 0) {
        delete copy;
        return nullptr;
    }
    auto* seeded = dynamic_cast<ilSIDImage*>(source);
    const ilTile bounds = seeded ? seeded->getBounds() : ilTile(0, 0, 0, size.x, size.y, size.z);
    // A copy short of some of the source's pixels is no copy.
    if (copy->copyRegion(0, 0, 0, bounds.nx, bounds.ny, 1, source, bounds.x, bounds.y, 0, nullptr, 1) != ilOK) {
        delete copy;
        return nullptr;
    }
    return copy;
}
