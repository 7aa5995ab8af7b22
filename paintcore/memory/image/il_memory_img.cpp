/*
 * Keeps a picture's pixels in one contiguous buffer and serves box reads, writes, fills and copies
 * from it. resetAttributes settles the layout, taking from the input what is not set on the image
 * itself, and provides a buffer of fitting size. The box operations call refresh first and return
 * the status if it is not 0. They then describe the picture's buffer and the caller's, map the
 * boxes into the picture's coordinate space and leave the pixel work to ilCopyBuffer. The image
 * owns the buffer exactly while ownedBytes is not 0.
 */
#include "paintcore/memory/image/il_memory_img.h"

#include "paintcore/memory/image/il_coord_space.h"
#include "paintcore/memory/image/il_copy_buffer.h"
#include "paintcore/memory/image/il_data_type.h"

#include <cstdint>
#include <cstdlib>

const ilClassInfo ilMemoryImg::classInfo = {"ilMemoryImg", &ilImage::classInfo};

// With no type, order or extent, this picture gets ilBadLayout from resetAttributes until a layout
// is set.
ilMemoryImg::ilMemoryImg() { initMemory(ilSize(0, 0, 1, 0), ilAnyType, ilUnspecifiedOrder); }

ilMemoryImg::ilMemoryImg(void* data, const ilSize& size, int type, int ord)
{
    initMemory(size, type, ord);
    // Set after initMemory, which clears the pointer. ownedBytes stays 0, so the caller's memory
    // is never freed here and must outlive its use by the image.
    buffer = data;
}

ilMemoryImg::ilMemoryImg(const ilSize& size, int type, int ord) { initMemory(size, type, ord); }

ilMemoryImg::ilMemoryImg(ilImage* source, bool follow)
{
    if (!source) {
        initMemory(ilSize(0, 0, 0, 0), ilAnyType, ilUnspecifiedOrder);
        status = ilNoSource;
        return;
    }
    ilSize size;
    source->getSize(size);
    initMemory(size, source->getDataType(), source->getOrder());
    setInputAt(source, 0);
    setSeedImage(source);
    input = source;
    // followInput is still false while this read runs, so the reset does not fetch the pixels as
    // well. With follow set nothing is read here; resetAttributes reads the input instead.
    if (!follow)
        readFromInput();
    followInput = follow;
}

void ilMemoryImg::initMemory(const ilSize& size, int type, int ord)
{
    maxInputs = 1;
    ownedBytes = 0;
    followInput = false;
    input = nullptr;
    buffer = nullptr;
    bufferPage = nullptr;
    imageKind = 1;
    xsize = size.x, ysize = size.y, zsize = size.z, csize = size.c;
    dataType = type;
    order = ord;
    coordSpace = 4;
    colorModel = ilRGBA;
    setDefaultColorModel(false);
    setDefaultMinMax(false);
    // The page is as large as the picture, which is what lets lockPages answer a request with one
    // wrapper of the whole buffer.
    setDefaultPageSize(xsize, ysize, zsize, csize);
    settableMask |= 0x7ec;
}

ilMemoryImg::~ilMemoryImg()
{
    deleteDisposableOutputs(true);
    delete bufferPage;
    bufferPage = nullptr;
    freeOwnedBuffer();
}

void ilMemoryImg::freeOwnedBuffer()
{
    // ownedBytes doubles as the ownership mark: not 0 means the memory came from malloc in
    // resetAttributes. A caller's buffer is just forgotten.
    if (ownedBytes != 0)
        std::free(buffer);
    buffer = nullptr;
    ownedBytes = 0;
}

int ilMemoryImg::readFromInput()
{
    if (refresh() != 0 || !input)
        return status;
    // Asks for the pixels in this image's own type, order and space, so that any conversion
    // happens on the input's side and the result can land directly in the buffer.
    ilTileConfig config(dataType, order, csize, nullptr, 0, coordSpace);
    return input->readTile(0, 0, 0, xsize, ysize, zsize, buffer, 0, 0, 0, xsize, ysize, zsize, &config);
}

// The new buffer is borrowed, since freeOwnedBuffer leaves ownedBytes at 0. Passing null gives the
// picture a buffer of its own again at the next resetAttributes.
int ilMemoryImg::setBuffer(void* data)
{
    freeOwnedBuffer();
    buffer = data;
    return markDirty(1);
}

void ilMemoryImg::setFollowInput(bool flag)
{
    // Turning the flag on marks the image dirty so that the next reset reads the input. Turning it
    // off keeps the pixels read last.
    if (flag && !followInput)
        markDirty(1);
    followInput = flag;
}

// For the attributes below, a set bit in settableMask keeps the image's own value and a clear bit
// takes the input's. Steps build on each other: the coordinate space must be known before the
// size, the size before the buffer, and the buffer before a followed read.
void ilMemoryImg::resetAttributes()
{
    status = 0;
    input = static_cast<ilImage*>(getInput(0));
    if (input) {
        if (isSettable(ilColorModelBit)) {
            if (input->getColorModel() != colorModel) {
                setInputAt(input, 0);
                // Fetched again after reconnecting, so that the rest of the method works with
                // whatever input slot 0 now holds.
                input = static_cast<ilImage*>(getInput(0));
            }
        } else {
            colorModel = input->getColorModel();
        }
        if (!isSettable(ilDataTypeBit))
            dataType = input->getDataType();
        if (!isSettable(ilOrderBit))
            order = input->getOrder();
        if (!isSettable(ilCoordSpaceBit))
            coordSpace = input->getCoordSpace();
        if (!isSettable(ilMinValueBit))
            input->getMinPixel(minValue);
        if (!isSettable(ilMaxValueBit))
            input->getMaxPixel(maxValue);
        if (!isSettable(ilFillValueBit))
            fillValue = input->getFillValue();
        ilSize size;
        // The size is asked for in this image's space, settled just above, because a transposing
        // space exchanges width and height.
        input->getSizeIn(size, coordSpace);
        const uint32_t sizeBits = ilXsizeBit | ilYsizeBit | ilZsizeBit | ilCsizeBit;
        const bool anySettable = (settableMask & sizeBits) != 0;
        if (!anySettable || !isSettable(ilXsizeBit))
            xsize = size.x;
        if (!anySettable || !isSettable(ilYsizeBit))
            ysize = size.y;
        if (!anySettable || !isSettable(ilZsizeBit))
            zsize = size.z;
        if (!anySettable || !isSettable(ilCsizeBit))
            csize = size.c;
        setDefaultPageSize(xsize, ysize, zsize, csize);
        if (input->refresh() != 0)
            status = ilNoSource;
    } else {
        setDefaultColorModel(false);
        setDefaultMinMax(false);
        setDefaultPageSize(xsize, ysize, zsize, csize);
    }
    fixColorModel();
    // The page wraps the buffer pointer and the old extent, both of which may change below. Pages
    // handed out by lockPages are therefore invalid after a reset.
    delete bufferPage;
    bufferPage = nullptr;
    // A caller's buffer is left alone, so the caller must keep it large enough for the layout. An
    // owned one is replaced only when its byte count changes: going from 640 x 480 to 480 x 640
    // keeps the memory and its pixels, which the quarter turns in il_picture_ops.cpp rely on. A
    // newly allocated buffer has undefined contents until something writes it.
    if (!buffer || ownedBytes != 0) {
        // A count past what 64 bits hold (-1) gets no buffer, and the
        // picture says it has no memory.
        const int64_t needed = typeBytes(dataType, 1) == 0 ? 0 : boxBytes(dataType, xsize, ysize, zsize, csize);
        if (needed != ownedBytes || !buffer) {
            freeOwnedBuffer();
            if (needed > 0 && uint64_t(needed) <= SIZE_MAX) {
                buffer = std::malloc(static_cast<size_t>(needed));
                ownedBytes = buffer ? needed : 0;
            }
        }
    }
    // A failed input keeps its own code. The layout is tested before the buffer because a bad
    // layout also ends up without memory and should not be reported as ilNoMemory.
    if (status == 0) {
        if (dataType == ilAnyType || order == ilUnspecifiedOrder || xsize <= 0 || ysize <= 0 || zsize <= 0 ||
            csize <= 0)
            status = ilBadLayout;
        else if (!buffer)
            status = ilNoMemory;
    }
    if (status != 0)
        return;
    ilImage::resetAttributes();
    // Comes last because the read writes into the buffer with the attributes settled above.
    if (followInput)
        readFromInput();
}

namespace {

// The layout of a caller's buffer: the configuration's, or the image's where
// the configuration leaves a field at 0.
int bufferType(const ilTileConfig* config, int imageType)
{
    return config && config->dataType != 0 ? config->dataType : imageType;
}

int bufferOrder(const ilTileConfig* config, int imageOrder)
{
    return config && config->order != 0 ? config->order : imageOrder;
}

// Maps the requested box and the buffer's box from the configuration's space
// into the image's and sets the buffer side's mirror and transpose flags.
void applyCoordSpace(const ilTileConfig* config, int imageSpace, int width, int height, ilTile& box, ilTile& bufferBox,
                     ilBufferDesc* side)
{
    // Space 0 means the boxes are already in the image's space. The mirror flags are 1 for x and 2
    // for y, so both together give 3. Fills pass no side, having no buffer to describe.
    if (!config || config->coordSpace == 0)
        return;
    box = mapBox(box, config->coordSpace, imageSpace, width, height);
    bufferBox = mapBox(bufferBox, config->coordSpace, imageSpace, width, height);
    ilSpaceRelation r = spaceRelation(config->coordSpace, imageSpace);
    if (side) {
        side->setBox(bufferBox.x, bufferBox.y, bufferBox.z, bufferBox.nx, bufferBox.ny, bufferBox.nz);
        side->setTransposed(r.transpose);
        side->setMirror((r.mirrorX ? 1 : 0) | (r.mirrorY ? 2 : 0));
    }
}

}  // namespace

int ilMemoryImg::readTileBoxes(const ilTile& requested, void* out, const ilTile& requestedBuffer,
                               const ilTileConfig* config)
{
    if (refresh() != 0)
        return status;
    const int count = (config && config->channelCount != 0) ? config->channelCount : csize;
    const int32_t* list = config ? config->channelList : nullptr;
    const int offset = config ? config->channelOffset : 0;
    ilBufferDesc source(buffer, dataType, order, csize, nullptr, xsize, ysize, zsize, 0, 0, 0, 0);
    ilBufferDesc destination(out, bufferType(config, dataType), bufferOrder(config, order), count, list,
                             requestedBuffer.nx, requestedBuffer.ny, requestedBuffer.nz, requestedBuffer.x,
                             requestedBuffer.y, requestedBuffer.z, offset);
    ilTile box = requested, bufferBox = requestedBuffer;
    applyCoordSpace(config, coordSpace, xsize, ysize, box, bufferBox, &destination);
    // Set from the mapped box, since from here on positions count in the image's space.
    destination.setClipBox(box);
    if (box.empty())
        return 0;
    // The first copy brings the pixels that the image has; the second puts the fill value
    // everywhere else in the box, leaving out the image's extent. Reading 20 pixels from x = 90 of
    // a picture 100 wide copies 90 to 99 and fills 100 to 109.
    ilCopyBuffer(destination, source);
    const ilTile extent(0, 0, 0, xsize, ysize, zsize);
    ilBufferDesc fill(fillValue, &extent, list, 0);
    ilCopyBuffer(destination, fill);
    return 0;
}

int ilMemoryImg::writeTileBoxes(const ilTile& requested, const void* in, const ilTile& requestedBuffer,
                                const ilTileConfig* config)
{
    if (refresh() != 0)
        return status;
    const int count = (config && config->channelCount != 0) ? config->channelCount : csize;
    ilBufferDesc destination(buffer, dataType, order, csize, nullptr, xsize, ysize, zsize, 0, 0, 0, 0);
    // The cast only satisfies the descriptor's type: the caller's buffer is the source of the copy
    // and is not written.
    ilBufferDesc source(const_cast<void*>(in), bufferType(config, dataType), bufferOrder(config, order), count,
                        config ? config->channelList : nullptr, requestedBuffer.nx, requestedBuffer.ny,
                        requestedBuffer.nz, requestedBuffer.x, requestedBuffer.y, requestedBuffer.z,
                        config ? config->channelOffset : 0);
    ilTile box = requested, bufferBox = requestedBuffer;
    applyCoordSpace(config, coordSpace, xsize, ysize, box, bufferBox, &source);
    source.setClipBox(box);
    if (!box.empty())
        ilCopyBuffer(destination, source);
    markDirty(kQuiet);
    return 0;
}

int ilMemoryImg::fillTileBoxes(const ilTile& requested, const void* data, const ilTileConfig* config,
                               const ilTile* keepBox)
{
    if (refresh() != 0)
        return status;
    const int count = (config && config->channelCount != 0) ? config->channelCount : csize;
    ilPixel value;
    // The types can differ only when a configuration names one, so config is not null inside this
    // branch. The conversion also brings the value to csize channels; without it the value keeps
    // the caller's channel count.
    if (bufferType(config, dataType) != dataType) {
        ilPixel raw(config->dataType, count, data);
        value.convertFrom(raw, dataType, csize);
    } else {
        value.set(dataType, count, data);
    }
    ilTile box = requested, keep, unusedBuffer;
    // Copied because the mapping below changes the box in place and the caller's must stay as it
    // is.
    if (keepBox)
        keep = *keepBox;
    applyCoordSpace(config, coordSpace, xsize, ysize, box, unusedBuffer, nullptr);
    if (keepBox)
        applyCoordSpace(config, coordSpace, xsize, ysize, keep, unusedBuffer, nullptr);
    ilBufferDesc destination(buffer, dataType, order, csize, nullptr, xsize, ysize, zsize, 0, 0, 0, 0);
    destination.setClipBox(box);
    if (!box.empty()) {
        ilBufferDesc source(value, keepBox ? &keep : nullptr, config ? config->channelList : nullptr,
                            config ? config->channelOffset : 0);
        ilCopyBuffer(destination, source);
    }
    markDirty(kQuiet);
    return 0;
}

// Copies without a temporary buffer when the layouts allow it: the other image reads into or
// writes from this image's buffer as if it were a caller's. Only the part of the box inside this
// image takes part in that transfer.
int ilMemoryImg::copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                               int intoThis)
{
    if (refresh() != 0)
        return status;
    if (!other)
        return ilNoSource;
    if (needsConvertingCopy(other, config))
        return copyTileThroughBuffer(box, other, otherBox, config, intoThis);
    ilTileConfig own(dataType, order, csize, nullptr, 0, coordSpace);
    if (config) {
        // The caller's channel selection is kept, but type, order and space must be this image's,
        // because the other image works directly on this buffer.
        own = *config;
        own.dataType = dataType;
        own.order = order;
        own.coordSpace = coordSpace;
    }
    const int dx = otherBox.x - box.x, dy = otherBox.y - box.y, dz = otherBox.z - box.z;
    ilTile clipped = box;
    clipTile(clipped.x, clipped.y, clipped.z, clipped.nx, clipped.ny, clipped.nz, false);
    // This image's whole buffer, placed in the other image.
    const ilTile moved(dx, dy, dz, xsize, ysize, zsize);
    const ilTile there(clipped.x + dx, clipped.y + dy, clipped.z + dz, clipped.nx, clipped.ny, clipped.nz);
    int result = 0;
    if (intoThis) {
        if (!clipped.empty())
            result = other->readTile(there, buffer, moved, &own);
    } else {
        if (!clipped.empty())
            result = other->writeTile(there, buffer, moved, &own);
        if (result == 0) {
            ilPixel zeros(dataType, csize, nullptr);
            const ilPixel& value = fillValue.getCount() == csize ? fillValue : zeros;
            const ilTile otherWhole(otherBox.x, otherBox.y, otherBox.z, box.nx, box.ny, box.nz);
            // Covers the part of the box that lies outside this image with the fill value. The
            // keep box `moved` protects the pixels just written.
            int filled = other->fillTile(otherWhole, value.getData(), &own, &moved);
            // An image that cannot be filled still received the pixels.
            if (filled != ilFillNotSupported)
                result = filled;
        }
    }
    if (result == 0)
        markDirty(kQuiet);
    return result;
}

int ilMemoryImg::lockPages(ilPageRequest* requests, int, int count)
{
    if (refresh() != 0)
        return status;
    for (int i = 0; i < count; ++i) {
        ilPageRequest& r = requests[i];
        // A refused request is skipped and does not change the return value, so callers must look
        // at the individual requests.
        if (!startPageRequest(r))
            continue;
        // Made on first use and shared by all requests. The image keeps ownership, which is why
        // unlockPages has nothing to do.
        if (!bufferPage)
            bufferPage = new ilPage(xsize, ysize, zsize, csize, buffer);
        r.page = bufferPage;
    }
    return 0;
}

int ilMemoryImg::commitToSeed()
{
    ilImage* s = getSeedImage();
    if (!s)
        return 0;
    // Brings the extent up to date before it is passed on; the seed then pulls the whole picture
    // out of this image.
    refresh();
    return s->copyTile(0, 0, 0, xsize, ysize, zsize, this, 0, 0, 0, nullptr, 1);
}
