/*
 * Answers reads for an image that holds one fill value and no pixel storage. A read first
 * refreshes the attributes, then either writes the value straight into the buffer, for 8-bit data
 * in the image's own layout, or passes it to ilCopyBuffer as a single-value source. A copy into
 * another image becomes a fillTile call on that image. Channel count and data type are taken from
 * the fill value and have to stay in step with it.
 */
#include "paintcore/memory/image/il_const_img.h"

#include "paintcore/memory/image/il_copy_buffer.h"
#include "paintcore/memory/image/il_data_type.h"

#include <algorithm>
#include <cstring>

const ilClassInfo ilConstImg::classInfo = {"ilConstImg", &ilImage::classInfo};

ilConstImg::ilConstImg()
{
    const uint8_t zero = 0;
    init(ilPixel(ilUInt8, 1, &zero));
}

ilConstImg::ilConstImg(const ilPixel& value) { init(value); }

void ilConstImg::init(const ilPixel& value)
{
    ilImage::setFillValue(value);
    xsize = ysize = zsize = 1;
    csize = value.getCount();
    dataType = value.getType();
    order = ilInterleaved;
    coordSpace = 4;
    colorModel = ilABGR;
    settableMask |= 0x7e0;
}

void ilConstImg::resetAttributes()
{
    status = 0;
    // Count and type are taken over before the default steps below run, and only when a fill value
    // change is pending.
    if (pendingChanges & ilFillValueBit) {
        csize = fillValue.getCount();
        dataType = fillValue.getType();
    }
    setDefaultColorModel(false);
    setDefaultMinMax(false);
    setDefaultPageSize(128, 128, 1, 0);
    fixColorModel();
    ilImage::resetAttributes();
}

int ilConstImg::readTileBoxes(const ilTile& box, void* buffer, const ilTile& bufferBox, const ilTileConfig* config)
{
    if (refresh() != 0)
        return status;
    // No config means the image's own layout. A channel list or an offset rules the shortcut out,
    // since it writes all channels of a pixel in storage order.
    const bool sameLayout = !config || (config->channelCount == csize && config->dataType == dataType &&
                                        config->order == order && !config->channelList && config->channelOffset == 0);
    const int bnx = bufferBox.nx, bny = bufferBox.ny;
    if (sameLayout && dataType == ilUInt8 && (csize == 1 || csize == 4) && bufferBox.nz == 1) {
        int nx = box.nx, ny = box.ny;
        int x0 = box.x - bufferBox.x, y0 = box.y - bufferBox.y;
        // Clips the box to the buffer. With box.x -2, nx 10 and a 5 wide buffer at 0, x0 is -2, so
        // nx drops to 8 and x0 to 0, and the min below leaves 5. The extent must shrink before x0
        // is zeroed.
        if (x0 < 0)
            nx += x0, x0 = 0;
        if (y0 < 0)
            ny += y0, y0 = 0;
        nx = std::min(nx, bnx - x0);
        ny = std::min(ny, bny - y0);
        if (nx > 0 && ny > 0) {
            auto* base = static_cast<uint8_t*>(buffer);
            for (int row = y0; row < y0 + ny; ++row) {
                // The row is widened to size_t first, so the offset into a large buffer is not
                // computed in int.
                uint8_t* start = base + (static_cast<size_t>(row) * bnx + x0) * csize;
                if (csize == 4) {
                    uint32_t word;
                    // Copying the four channel bytes as one word keeps their memory order on any
                    // byte order.
                    std::memcpy(&word, fillValue.getData(), 4);
                    fillWords(start, word, static_cast<size_t>(nx));
                } else {
                    std::memset(start, fillValue.getData()[0], static_cast<size_t>(nx));
                }
            }
        }
        return 0;
    }
    // A request without extent fills nothing, as the shortcut does.
    if (box.empty())
        return 0;
    const int n = config ? config->channelCount : csize;
    // Declared at this level because the source descriptor points at the pixel's data, which must
    // live until ilCopyBuffer returns.
    ilPixel converted;
    const ilPixel* value = &fillValue;
    if (config && config->dataType != fillValue.getType()) {
        converted.convertFrom(fillValue, config->dataType, n);
        value = &converted;
    }
    ilBufferDesc destination(buffer, config ? config->dataType : dataType, config ? config->order : order, n,
                             config ? config->channelList : nullptr, bnx, bny, bufferBox.nz, bufferBox.x, bufferBox.y,
                             bufferBox.z, config ? config->channelOffset : 0);
    // The box limits the fill; buffer elements outside it keep their contents.
    destination.setClipBox(box);
    ilBufferDesc source(*value, nullptr, config ? config->channelList : nullptr, 0);
    ilCopyBuffer(destination, source);
    return 0;
}

int ilConstImg::copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                              int intoThis)
{
    if (refresh() != 0)
        return status;
    if (intoThis != 0)
        return ilNotSettable;
    if (!other)
        return ilNoSource;
    ilTileConfig own(dataType, order, csize, nullptr, 0, 0, colorModel);
    // The caller's channel choice is kept, but type and order are forced to this image's, because
    // the data handed to fillTile is the raw fill value.
    if (config) {
        own = *config;
        own.dataType = dataType;
        own.order = order;
        own.coordSpace = 0;
    }
    // The target takes its origin from otherBox and its extent from box; the extent of otherBox is
    // not used.
    return other->fillTile(ilTile(otherBox.x, otherBox.y, otherBox.z, box.nx, box.ny, box.nz), fillValue.getData(),
                           &own, nullptr);
}

void fillWords(void* buffer, uint32_t value, size_t count)
{
    auto* words = static_cast<uint32_t*>(buffer);
    if (value == 0 && count > 7) {
        std::memset(words, 0, count * 4);
        return;
    }
    // For 20 words starting 4 bytes past an 8-byte boundary, one word is stored singly, two rounds
    // store 8 each, and the last loop stores the remaining 3.
    if (count > 16) {
        if (reinterpret_cast<uintptr_t>(words) % 8 != 0) {
            *words++ = value;
            --count;
        }
        // Both halves are equal, so the stored words do not depend on byte order.
        const uint64_t pair = (static_cast<uint64_t>(value) << 32) | value;
        while (count > 7) {
            auto* wide = reinterpret_cast<uint64_t*>(words);
            wide[0] = wide[1] = wide[2] = wide[3] = pair;
            words += 8;
            count -= 8;
        }
    }
    while (count-- > 0)
        *words++ = value;
}
