/*
 * Turns a box of pixels and a storage layout into signed element strides for x, y, z and channel.
 * Extents, order, channel count and the transpose and mirror flags all feed computeStrides, so
 * setBox, setMirror and setTransposed each run it again. setSingleValue does not, which is why
 * both constructors call setBox after the type, count and order are in place. Clip and skip boxes
 * leave the strides alone.
 */
#include "paintcore/memory/image/il_buffer_desc.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_pixel.h"

ilBufferDesc::ilBufferDesc(void* data_, int type, int order_, int count, const int32_t* list, int nx_, int ny_, int nz_,
                           int x_, int y_, int z_, int first)
{
    reset();
    if (count > 1)
        order = order_;
    data = data_;
    dataType = type;
    channelCount = count;
    channelList = list;
    firstChannel = first;
    setBox(x_, y_, z_, nx_, ny_, nz_);
    setSkipBox(nullptr);
}

ilBufferDesc::ilBufferDesc(const ilPixel& pixel, const ilTile* skip, const int32_t* list, int first)
{
    reset();
    // singleValue must be set before setBox, which then gives zero x, y and z strides, so every
    // position reads the same pixel.
    setSingleValue(pixel, list, first);
    setSkipBox(skip);
    setBox(0, 0, 0, 0, 0, 0);
}

void ilBufferDesc::reset()
{
    singleValue = false;
    transposed = false;
    mirrorX = mirrorY = false;
    clipping = false;
    order = ilSeparate;
}

void ilBufferDesc::setSingleValue(const ilPixel& pixel, const int32_t* list, int first)
{
    singleValue = true;
    dataType = pixel.getType();
    channelCount = pixel.getCount();
    data = const_cast<uint8_t*>(pixel.getData());
    channelList = list;
    firstChannel = first;
}

void ilBufferDesc::setBox(int x_, int y_, int z_, int nx_, int ny_, int nz_)
{
    x = x_, y = y_, z = z_, nx = nx_, ny = ny_, nz = nz_;
    computeStrides();
}

void ilBufferDesc::setClipBox(int x_, int y_, int z_, int nx_, int ny_, int nz_)
{
    clipBox = ilTile(x_, y_, z_, nx_, ny_, nz_);
    // A clip box without extent switches clipping off; it does not mean "copy nothing". Callers
    // must handle an empty request themselves, as ilConstImg::readTileBoxes does.
    clipping = nx_ > 0 && ny_ > 0 && nz_ > 0;
}

void ilBufferDesc::setMirror(int bits)
{
    mirrorX = (bits & 1) != 0;
    mirrorY = (bits & 2) != 0;
    computeStrides();
}

void ilBufferDesc::setTransposed(bool flag)
{
    transposed = flag;
    computeStrides();
}

void ilBufferDesc::setSkipBox(const ilTile* box) { skipBox = box ? *box : ilTile(); }

void ilBufferDesc::computeStrides()
{
    if (singleValue) {
        xStride = yStride = zStride = 0;
        channelStride = 1;
        return;
    }
    const int32_t c = channelCount;
    const bool t = transposed;
    // With 3 channels, nx 4 and ny 2, interleaved gives x 3, y 12, channel 1, and transposed x 6,
    // y 3. Sequential gives x 1, y 12, channel 4, and transposed x 6, y 1, channel 2.
    switch (order) {
    case ilInterleaved:
        xStride = t ? c * ny : c;
        yStride = t ? c : c * nx;
        zStride = c * nx * ny;
        channelStride = 1;
        break;
    case ilSequential:
        xStride = t ? c * ny : 1;
        yStride = t ? 1 : c * nx;
        zStride = c * nx * ny;
        channelStride = t ? ny : nx;
        break;
    default:  // separate planes
        xStride = t ? ny : 1;
        yStride = t ? 1 : nx;
        zStride = nx * ny;
        channelStride = nx * ny * nz;
        break;
    }
    // Only the sign changes here; the starting element is not moved to the far edge.
    if (mirrorX)
        xStride = -xStride;
    if (mirrorY)
        yStride = -yStride;
}

int ilBufferDesc::classifySkip(const ilTile& region) const
{
    if (skipBox.empty())
        return 0;
    // Containment is tested before overlap, because a contained region overlaps as well.
    if (skipBox.contains(region))
        return 2;
    if (!ilTile::intersect(region, skipBox).empty())
        return 1;
    return 0;
}
