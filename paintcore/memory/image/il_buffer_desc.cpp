#include "paintcore/memory/image/il_buffer_desc.h"

#include "paintcore/memory/image/il_buffer_copier.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_pixel.h"

ilBufferDesc::ilBufferDesc(void* data_, int type, int order_, int count, const int32_t* list, int nx_,
                           int ny_, int nz_, int x_, int y_, int z_, int first)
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

void ilBufferDesc::setSkipBox(const ilTile* box)
{
    skipBox = box ? *box : ilTile();
}

void ilBufferDesc::computeStrides()
{
    if (singleValue) {
        xStride = yStride = zStride = 0;
        channelStride = 1;
        return;
    }
    const int32_t c = channelCount;
    const bool t = transposed;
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
    if (mirrorX)
        xStride = -xStride;
    if (mirrorY)
        yStride = -yStride;
}

int ilBufferDesc::classifySkip(const ilTile& region) const
{
    if (skipBox.empty())
        return 0;
    if (skipBox.contains(region))
        return 2;
    if (!ilTile::intersect(region, skipBox).empty())
        return 1;
    return 0;
}

void ilCopyBuffer(ilBufferDesc& destination, const ilBufferDesc& source)
{
    const ilBufferDesc& D = destination;
    ilTile region = D.box();
    if (D.clipping)
        region = ilTile::intersect(region, D.clipBox);

    ilBufferDesc S = source;
    ilPixel widened;
    if (S.singleValue) {
        if (S.channelCount < D.channelCount) {
            // Channels beyond the value's count repeat its last channel.
            ilPixel original(S.dataType, S.channelCount, S.data);
            widened.convertFrom(original, D.dataType, D.channelCount);
            S.data = widened.getData();
            S.dataType = widened.getType();
            // A channel list names only the value's own slots.
            if (!S.channelList)
                S.channelCount = widened.getCount();
        }
        // A pixel stores at most 32 bytes of channel data: slots beyond them
        // are not carried (their destination elements are left as they were).
        const int shift = ilElementShift(S.dataType);
        const int storable = S.dataType == ilBit ? ilPixel::kDataBytes * 8
                             : shift < 0         ? 0
                                                 : ilPixel::kDataBytes >> shift;
        if (S.channelCount > storable)
            S.channelCount = storable;
        if (S.clipping)
            region = ilTile::intersect(region, S.clipBox);
    } else {
        ilTile sourceBox = S.box();
        if (S.clipping)
            sourceBox = ilTile::intersect(sourceBox, S.clipBox);
        region = ilTile::intersect(region, sourceBox);
    }
    if (region.empty())
        return;

    ilBufferCopier copier(D, S);
    switch (S.classifySkip(region)) {
    case 0: copier.copyBox(region); break;
    case 2: break;
    default: {
        const ilTile& R = region;
        const ilTile I = ilTile::intersect(region, S.skipBox);
        const ilTile frame[6] = {
            ilTile(R.x, R.y, R.z, R.nx, R.ny, I.z - R.z),
            ilTile(R.x, R.y, I.z, R.nx, I.y - R.y, I.nz),
            ilTile(R.x, I.y, I.z, I.x - R.x, I.ny, I.nz),
            ilTile(I.x + I.nx, I.y, I.z, R.x + R.nx - I.x - I.nx, I.ny, I.nz),
            ilTile(R.x, I.y + I.ny, I.z, R.nx, R.y + R.ny - I.y - I.ny, I.nz),
            ilTile(R.x, R.y, I.z + I.nz, R.nx, R.ny, R.z + R.nz - I.z - I.nz),
        };
        for (const ilTile& part : frame)
            if (!part.empty())
                copier.copyBox(part);
        break;
    }
    }
}
