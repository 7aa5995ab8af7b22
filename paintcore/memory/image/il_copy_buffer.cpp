/*
 * Works out which region both sides share, then has the box copier convert it. The region starts
 * as the destination box and is cut by the destination's clip box and by the source's box and clip
 * box. A skip box in the source splits what remains into as many as six boxes around the hole.
 */
#include "paintcore/memory/image/il_copy_buffer.h"

#include "paintcore/memory/image/il_buffer_copier.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_pixel.h"

void ilCopyBuffer(ilBufferDesc& destination, const ilBufferDesc& source)
{
    const ilBufferDesc& D = destination;
    ilTile region = D.box();
    if (D.clipping)
        region = ilTile::intersect(region, D.clipBox);

    // The source is adjusted on a local copy, leaving the caller's descriptor unchanged. S.data
    // may point into widened, so both live until the copying ends.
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
        // Eight-byte floats have shift 3, so 32 >> 3 leaves 4 channels. Bits are packed eight to a
        // byte, and an unknown type stores none.
        const int storable = S.dataType == ilBit ? ilPixel::kDataBytes * 8
                             : shift < 0         ? 0
                                                 : ilPixel::kDataBytes >> shift;
        if (S.channelCount > storable)
            S.channelCount = storable;
        // A single value has no box of its own, so only its clip box can narrow the region.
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

    // The copier holds references to both descriptors, so S must be final by now.
    ilBufferCopier copier(D, S);
    switch (S.classifySkip(region)) {
    case 0:
        copier.copyBox(region);
        break;
    case 2:
        break;
    default: {
        const ilTile& R = region;
        const ilTile I = ilTile::intersect(region, S.skipBox);
        // The parts do not overlap, so no element is copied twice. For a 10x10x1 region at the
        // origin with a 4x4 hole at (3, 3), they are 10x3, 3x4, 3x4 and 10x3, or 84 pixels; the
        // two z slabs are empty.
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
