/*
 * Writes a layered document as a deflated GLD stream and reads back its layers or only its flat
 * image. The stream holds a header, one record per layer from the bottom up, each behind its
 * length, and then the composite. Offsets and lengths count bytes of the inflated stream: the
 * writer patches them in before it deflates, and the reader, which can only go forward, skips by
 * them. Layer pixels turn from premultiplied colour, bottom row first, into straight colour, top
 * row first, with red and blue swapped, and back again on reading.
 */
#include "fileformats/gld/gld_format.h"

#include "fileformats/document/layer_stack_binding.h"
#include "fileformats/gld/data_stream.h"
#include "fileformats/gld/gld_inflater.h"
#include "fileformats/tiff/image_rows.h"
#include "foundation/core/error.h"
#include "foundation/files/safe_save.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/layer_blend_modes.h"
#include "platform/gdiplus/pixel_words.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr std::int16_t kVersion = 3;
// The place of the header's last field: 2 + 2 + 4 + 4 + 2 bytes precede it.
constexpr std::size_t kFlatOffsetAt = 14;

// GLD's straight colour: each colour byte times 1 / (alpha / 255), cut
// toward zero, in single precision as the format's writer computes it.
std::uint32_t straightWord(std::uint32_t w)
{
    const std::uint32_t alpha = w >> 24;
    if (w == 0 || alpha == 255)
        return w;
    if (alpha == 0)
        return 0;
    const float k = 1.0f / 255.0f;
    // Alpha 128 gives f = 1.992, so a colour byte of 64 becomes 127.5, cut to 127. The limit of
    // 255 below is for a colour byte above its alpha, such as 200 at alpha 128.
    const float f = 1.0f / (float(alpha) * k);
    std::uint32_t out = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::min(255u, std::uint32_t(float((w >> shift) & 0xFF) * f)) << shift;
    return out;
}

// The way back: a colour byte times alpha / 255, with 128 added before the division to round. 127
// at alpha 128 is (16256 + 128) / 255 = 64, the value straightWord had turned into 127. Alpha 0
// gives 0.
std::uint32_t premultipliedWord(std::uint32_t w)
{
    const std::uint32_t alpha = w >> 24;
    if (alpha == 255)
        return w;
    std::uint32_t out = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((alpha * ((w >> shift) & 0xFF) + 128) / 255) << shift;
    return out;
}

// The layer's block: the box of pixels that differ from its fill, rows top
// first, straight colour in the file's byte layout.
struct LayerBlock {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint32_t> words;
};

bool extractLayerImage(const kyLayerRecord& layer, const kyLayeredDocument& document, int canvasHeight,
                       LayerBlock& block)
{
    PixelBox box;
    if (layer.image)
        box = differingBox(layer.image.get(), layer.fillValue);
    block.width = box.width;
    block.height = box.height;
    block.x = layer.x + box.x + document.canvasOriginX;
    const int bottom = layer.y + box.y + document.canvasOriginY;
    // From a bottom-left to a top-left origin: on a canvas 100 high, a box 20 high whose bottom
    // lies at 15 gets y = 100 - 15 - 20 = 65.
    block.y = canvasHeight - bottom - box.height;
    const std::size_t n = std::size_t(box.width) * std::size_t(box.height);
    block.words.resize(n);
    if (n == 0)
        return true;
    if (!readImageBox(layer.image.get(), box, block.words.data())) {
        std::printf("Error allocating memory kyGldFileIO::extractLayerImage\n");
        return false;
    }
    reverseRows(block.words.data(), box.width, box.height);
    for (std::uint32_t& w : block.words)
        w = straightWord(w);
    Gdiplus::swapRedBlue(block.words.data(), n);
    return true;
}

// readLayerRecord takes the same fields in the same order, so a change here needs its match there.
// An unnamed layer is named after position, which counts from 1 at the bottom: Layer 001.
void writeLayerRecord(kyDataStream& out, const kyLayerRecord& layer, int position, const LayerBlock& block)
{
    std::string name = layer.name.substr(0, 255);
    if (name.empty()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "Layer %03d", position);
        name = buffer;
    }
    out.writeUTF(name);
    out.writeByte(0);
    out.writeInt32(block.x);
    out.writeInt32(block.y);
    out.writeInt32(block.width);
    out.writeInt32(block.height);
    // In double precision, so that 0.29 is 28 percent as the format expects.
    out.writeByte(std::uint8_t(std::clamp(double(layer.opacity), 0.0, 1.0) * 100.0));
    out.writeBool(layer.visible);
    out.writeByte(std::uint8_t(paintcore::LayerBlendModeOrNormal(layer.blendMode).gldCode));
    out.writeBool(layer.locked);
    out.writeUInt32(std::uint32_t(block.words.size() * 4));
    out.writeColors(block.words.data(), block.words.size());
    // An empty block, a count of 0 blocks and a count of 0 attachments, which the reader steps
    // over.
    out.writeUInt32(0);
    out.writeByte(0);
    out.writeUShort(0);
}

bool writeFile(const std::string& path, const kyDataStream& stream)
{
    std::FILE* file = std::fopen(path.c_str(), "w+b");
    if (!file) {
        std::printf("Error opening PSD filename: %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(stream.data(), 1, stream.size(), file) == stream.size();
    // fclose comes first so that the file is closed even after a short write; its result matters
    // as well, since buffered bytes may fail only then.
    return std::fclose(file) == 0 && written;
}

struct GldHeader {
    std::int16_t version = 0;
    std::int16_t reserved = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int16_t layerCount = 0;
    std::uint32_t flatImageOffset = 0;
};

// Reads 18 bytes, or 14 below version 3, where there is no flat image offset and the field stays
// 0.
GldHeader readHeader(GldInflater& in)
{
    GldHeader h;
    h.version = in.readShort();
    h.reserved = in.readShort();
    h.width = in.readInt32();
    h.height = in.readInt32();
    h.layerCount = in.readShort();
    if (h.version >= 3)
        h.flatImageOffset = in.readUInt32();
    return h;
}

void skipBlock(GldInflater& in) { in.skip(in.readUInt32(), "kyDataStream::readBuffer, Out of range!"); }

// The record of one layer, its pixels inflated straight into the layer's
// image once the box they claim is known to be within the limits. A text
// layer's attachment is skipped: it is not used.
kyLayerRecord readLayerRecord(GldInflater& in, const GldHeader& h)
{
    kyLayerRecord layer;
    layer.name = in.readUTF();
    in.readByte();
    const std::int32_t x = in.readInt32(), y = in.readInt32(), width = in.readInt32(), height = in.readInt32();
    const std::uint8_t opacity = in.readByte();
    const bool visible = in.readBool();
    const std::uint8_t code = in.readByte();
    // Records below version 2 have no lock byte; reading one would shift every field after it.
    const bool locked = h.version >= 2 ? in.readBool() : false;
    const std::uint32_t bytes = in.readUInt32();
    if (bytes != 0) {
        // The size is checked first, so the product is of two positive numbers within the limits,
        // and it is taken in 64 bits. A box of 100 by 50 must claim 20000 bytes.
        if (!documentSizeAllowed(width, height) || std::uint64_t(bytes) != std::uint64_t(width) * height * 4)
            throw kyUtil::Error(0, "kyGldFileIO::readDocument, Bad pixel count!");
        const std::size_t n = std::size_t(width) * std::size_t(height);
        auto* image = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
        layer.image = image;
        auto* words = static_cast<std::uint32_t*>(image->getBuffer());
        if (!words)
            throw kyUtil::Error(0, "kyDataStream::readInt32, Out of memory!");
        in.readColors(words, n);
        // Undoes extractLayerImage: bottom row first, the paint core's channel order,
        // premultiplied colour.
        reverseRows(words, width, height);
        Gdiplus::swapRedBlue(words, n);
        for (std::size_t i = 0; i < n; ++i)
            words[i] = premultipliedWord(words[i]);
    }
    skipBlock(in);
    const std::uint8_t count = in.readByte();
    for (unsigned i = 0; i < count; ++i)
        skipBlock(in);
    const std::uint16_t attachments = in.readUShort();
    for (unsigned i = 0; i < attachments; ++i)
        skipBlock(in);
    // Positions from the file are pinned to a range no canvas reaches, so a
    // hostile one cannot overflow when it is turned to a bottom-left origin.
    layer.x = pinnedLayerPosition(x);
    // The inverse of the writer's sum: 100 - 65 - 20 gives 15 back. Starting from a double keeps
    // the whole subtraction out of int, where an extreme y would overflow.
    layer.y = pinnedLayerPosition(double(h.height) - y - height);
    layer.opacity = float(opacity) / 100.0f;
    layer.visible = visible;
    layer.locked = locked;
    layer.blendMode = int(paintcore::LayerBlendModeOfGldCode(code).mode);
    return layer;
}

}  // namespace

bool writeGldDocument(const std::string& path, ilImage* composite, const kyLayeredDocument& document)
{
    if (!composite)
        return false;
    // The composite sets the canvas size in the header and the height the layers are flipped
    // against; the document's own width and height are not used.
    const int width = composite->getXsize(), height = composite->getYsize();
    const int count = int(document.layers.size());
    // The header keeps the count in a signed 16-bit field, so 32767 layers is the most.
    if (count > 0x7FFF)
        return false;
    try {
        kyDataStream out;
        out.writeShort(kVersion).writeShort(0).writeInt32(width).writeInt32(height).writeShort(std::int16_t(count));
        out.writeUInt32(0);
        // One pixel buffer serves every layer and the flat image, so that
        // blocks of the same size are not cleared and mapped again.
        LayerBlock block;
        for (int p = 1; p <= count; ++p) {
            // The document has the top layer first, the file the bottom one: of 3 layers, p = 1
            // takes index 2.
            const kyLayerRecord& layer = document.layers[std::size_t(count - p)];
            if (!extractLayerImage(layer, document, height, block))
                return false;
            // The record goes straight into the file; its length is filled
            // in after it.
            const std::size_t lengthAt = out.getPosition();
            out.writeUInt32(0);
            writeLayerRecord(out, layer, p, block);
            const std::size_t end = out.getPosition();
            out.setPosition(lengthAt);
            // The length leaves out its own 4 bytes: a record from 18 to 118 is stated as 96.
            out.writeUInt32(std::uint32_t(end - lengthAt - 4));
            out.setPosition(end);
        }
        const std::size_t flatAt = out.size();
        out.setPosition(kFlatOffsetAt);
        out.writeUInt32(std::uint32_t(flatAt));
        out.setPosition(flatAt);
        std::vector<std::uint32_t>& flat = block.words;
        flat.resize(std::size_t(width) * std::size_t(height));
        if (!flat.empty() && !readImageBox(composite, PixelBox{0, 0, width, height}, flat.data()))
            return false;
        // The composite's colour goes out as it is, without straightWord, and readGldFlatImage
        // takes it back without premultiplying.
        reverseRows(flat.data(), width, height);
        Gdiplus::swapRedBlue(flat.data(), flat.size());
        out.writeColors(flat.data(), flat.size());
        // Only after the length and offset fields are filled in, as they cannot be reached in the
        // deflated data.
        out.compress();
        return kyOS::saveReplacing(path, [&](const std::string& temporary) { return writeFile(temporary, out); });
    } catch (const std::bad_alloc&) {
        std::printf("kyDataStream::readInt32, Out of memory!");
        return false;
    } catch (const kyUtil::Error& error) {
        std::printf("%s", error.messageAsChar());
        return false;
    }
}

GldReadResult readGldDocument(const std::string& path, bool wantLayers)
{
    GldReadResult result;
    GldInflater in(path);
    if (!in.isOpen())
        return result;
    try {
        const GldHeader h = readHeader(in);
        result.headerRead = true;
        result.version = h.version;
        result.layerCount = h.layerCount;
        result.size = kyDocumentSize{h.width, h.height, 1, 4};
        // The header is checked before anything past it is inflated; a
        // document without layers is refused, as the program has none.
        if (!wantLayers || !documentSizeAllowed(h.width, h.height) || h.layerCount <= 0)
            return result;
        result.document.width = h.width;
        result.document.height = h.height;
        // Set before the first record is read: an error later on still lets the caller put the
        // layers read so far into the stack.
        result.replacesStack = true;
        for (int i = 0; i < h.layerCount; ++i) {
            const std::uint32_t length = in.readUInt32();
            const std::uint64_t start = in.position();
            // The file runs from the bottom up, the document from the top down, so each layer goes
            // to the front. A record that throws adds nothing.
            result.document.layers.insert(result.document.layers.begin(), readLayerRecord(in, h));
            // The stream only goes forward: a record longer than its stated
            // length cannot be stepped back over.
            const std::uint64_t used = in.position() - start;
            if (used > length)
                throw kyUtil::Error(0, "kyGldFileIO::readDocument, Bad record length!");
            // A record shorter than its stated length is allowed: with 100 stated and 96 used, the
            // last 4 bytes are passed over.
            in.skip(length - used, "kyDataStream::readBuffer, Out of range!");
        }
        result.loaded = true;
    } catch (const std::bad_alloc&) {
        std::printf("kyDataStream::readInt32, Out of memory!");
    } catch (const kyUtil::Error& error) {
        std::printf("%s", error.messageAsChar());
    }
    return result;
}

ilImageRef readGldFlatImage(const std::string& path)
{
    GldInflater in(path);
    if (!in.isOpen())
        return ilImageRef();
    try {
        const GldHeader h = readHeader(in);
        // The offset must not lie before the end of the header, as the stream cannot go back; this
        // also refuses an offset of 0 and keeps the subtraction below from wrapping.
        if (h.version < 3 || !documentSizeAllowed(h.width, h.height) || h.flatImageOffset < in.position())
            return ilImageRef();
        // The records before the picture are inflated and let go of.
        in.skip(h.flatImageOffset - in.position(), "kyDataStream::readColors, Out of range!");
        const std::size_t n = std::size_t(h.width) * std::size_t(h.height);
        auto* image = new ilMBMemoryImg(ilSize(h.width, h.height, 1, 4), ilUInt8, ilInterleaved);
        ilImageRef result(image);
        auto* words = static_cast<std::uint32_t*>(image->getBuffer());
        if (!words)
            return ilImageRef();
        in.readColors(words, n);
        reverseRows(words, h.width, h.height);
        Gdiplus::swapRedBlue(words, n);
        return result;
    } catch (const std::bad_alloc&) {
        std::printf("kyDataStream::readInt32, Out of memory!");
        return ilImageRef();
    } catch (const kyUtil::Error& error) {
        std::printf("%s", error.messageAsChar());
        return ilImageRef();
    }
}
