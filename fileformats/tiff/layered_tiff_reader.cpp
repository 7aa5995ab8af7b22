/*
 * Decodes a TIFF along one of two paths: a native layered file becomes a document record built
 * from its sub-directories, any other accepted file becomes one image. readFacts examines the
 * first directory and settles the path before pixels are read; the sub-directory list it copies
 * holds the proxies first, then the layers, each followed by its auxiliary image if it has one.
 * The helpers work on libtiff's current directory, so the composite's fields must be fetched
 * before readLayers moves to another one. Images are kept bottom row first, and layer strips are
 * changed from blue-first to red-first words as they come in.
 */
#include "fileformats/tiff/layered_tiff_reader.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/document/layer_stack_binding.h"
#include "fileformats/tiff/c_numbers.h"
#include "fileformats/tiff/document_text_tags.h"
#include "fileformats/tiff/image_rows.h"
#include "fileformats/tiff/layered_tiff_format.h"
#include "fileformats/tiff/metadata_texts.h"
#include "fileformats/tiff/text_object_block.h"
#include "fileformats/tiff/tiff_file.h"
#include "fileformats/tiff/tiff_tags.h"
#include "foundation/threads/task_status.h"
#include "paintcore/memory/image/il_const_img.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/gdiplus/pixel_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Words = std::vector<std::uint32_t>;

bool cancelled(const kyUtil::TaskStatus* task) { return task && task->isCancelled(); }

// The returned text belongs to libtiff and is tied to the current directory. Copy it before
// another directory is selected or the file is closed. Null means the tag is absent.
const char* asciiField(TIFF* t, ttag_t tag)
{
    const char* text = nullptr;
    return TIFFGetField(t, tag, &text) == 1 ? text : nullptr;
}

const char* nonEmpty(const char* text) { return text && *text ? text : nullptr; }

// Reads from the current directory, so it must run while the composite is still selected. Old
// texts are released and defaults set first, which means that a tag missing in the file leaves the
// default and not a value from an earlier file.
void fillDocumentInfo(TIFF* t, kyImageFileInfo& info)
{
    info.freeTexts();
    info.setDefaults();
    float x = 100, y = 100;
    std::uint16_t unit = RESUNIT_INCH;
    // The resolution is taken as a pair: if either tag is missing, both values and the unit keep
    // their defaults.
    if (TIFFGetField(t, TIFFTAG_XRESOLUTION, &x) == 1 && TIFFGetField(t, TIFFTAG_YRESOLUTION, &y) == 1) {
        info.resolutionX = x;
        info.resolutionY = y;
        if (TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &unit) == 1)
            info.resolutionUnit = unit;
    }
    for (const DocumentTextTag& entry : kDocumentTextTags)
        info.setText(entry.text, asciiField(t, entry.tag));
    std::uint16_t page = 0, pages = 0;
    if (TIFFGetField(t, TIFFTAG_PAGENUMBER, &page, &pages) == 1) {
        info.pageNumber[0] = page;
        info.pageNumber[1] = pages;
    }
    float px = 0, py = 0;
    if (TIFFGetField(t, TIFFTAG_XPOSITION, &px) == 1)
        info.positionX = px;
    if (TIFFGetField(t, TIFFTAG_YPOSITION, &py) == 1)
        info.positionY = py;
}

// The first directory's facts that decide how the file is read.
struct CompositeFacts {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t compression = COMPRESSION_NONE;
    // Set to 1 or 2 for the two native layouts, and passed to the metadata parser as the version
    // of the text.
    int version = 0;  // 0: not a native layered file
    bool hasMetadata = false;
    CompositeMetadata metadata;
    std::vector<toff_t> subDirectories;
};

// Collects the facts without changing the directory. For a file that is not native it stops after
// size, compression and version, leaving the metadata and the sub-directory list at their initial
// values.
CompositeFacts readFacts(TIFF* t, bool hostComputerOnly)
{
    CompositeFacts f;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &f.width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &f.height);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &f.compression);
    const char* software = asciiField(t, TIFFTAG_SOFTWARE);
    std::uint32_t rows = 0;
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rows);
    // The software text alone does not make a file native; its strip layout must fit too. Version
    // 1 needs the whole image in one strip. Version 2 needs kRowsPerStrip rows per strip, or one
    // strip of the full height when the image is lower than that. A file that was saved again with
    // other strips is therefore read as an ordinary TIFF.
    if (software && std::strcmp(software, kSoftwareV10) == 0)
        f.version = rows == f.height ? 1 : 0;
    else if (software && std::strcmp(software, kSoftwareV11) == 0)
        f.version = (f.height < kRowsPerStrip ? rows == f.height : rows == kRowsPerStrip) ? 2 : 0;
    if (f.version == 0)
        return f;
    // The metadata text is stored under two tags. The private one is preferred, and
    // TIFFTAG_HOSTCOMPUTER serves when it is absent, empty or deliberately passed over by the
    // caller.
    const char* text = hostComputerOnly ? nullptr : nonEmpty(asciiField(t, kTagLayerMetadata));
    if (!text)
        text = asciiField(t, TIFFTAG_HOSTCOMPUTER);
    f.hasMetadata = parseCompositeMetadata(text, f.version, f.metadata);
    std::uint16_t count = 0;
    toff_t* offsets = nullptr;
    // The offset array is libtiff's and does not outlive a change of directory, so the entries are
    // copied before any of them is followed.
    if (TIFFGetField(t, TIFFTAG_SUBIFD, &count, &offsets) == 1 && offsets)
        f.subDirectories.assign(offsets, offsets + count);
    return f;
}

// The compression test concerns the first directory. Sub-directories have their sizes checked
// separately when they are reached.
bool sizeRefused(const CompositeFacts& f)
{
    return !documentSizeAllowed(f.width, f.height) || f.compression == COMPRESSION_JPEG;
}

// The current directory decoded by libtiff's RGBA reader: paint-core words
// (red lowest), bottom row first, alpha premultiplied.
ilImageRef decodeRgba(TIFF* t, std::uint32_t width, std::uint32_t height, bool stopOnError)
{
    // Checked before allocation, because the image and the raster both take four bytes per pixel
    // of the declared size.
    if (!documentSizeAllowed(width, height))
        return ilImageRef();
    ilImageRef image(new ilMBMemoryImg(ilSize(int(width), int(height), 1, 4), ilUInt8, ilInterleaved));
    Words raster(std::size_t(width) * height);
    // With stopOnError a decoding error makes the whole call fail, so a partly filled raster is
    // not passed on as an image.
    if (!TIFFReadRGBAImageOriented(t, width, height, raster.data(), ORIENTATION_BOTLEFT, stopOnError ? 1 : 0))
        return ilImageRef();
    if (!writeImageBox(image.get(), PixelBox{0, 0, int(width), int(height)}, raster.data()))
        return ilImageRef();
    return image;
}

// A directory of 8-bit samples, four per pixel, contiguous: the layout whose
// strips are copied without conversion.
bool isRawLayerLayout(TIFF* t)
{
    std::uint16_t bits = 0, samples = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    return bits == 8 && samples == 4 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(t);
}

// Rows per strip as the strips are read: none or more than the image has
// means one strip of the whole image.
std::uint32_t stripRows(std::uint32_t rowsPerStrip, std::uint32_t height)
{
    // For a height of 100, a value of 0 or 4000 gives 100, and 40 stays 40. As long as the height
    // is not zero the result is not zero either, which the divisions by it in the callers rely on.
    return rowsPerStrip == 0 || rowsPerStrip > height ? height : rowsPerStrip;
}

// Whether every strip a layer needs lies within the file, holding at least
// the bytes an uncompressed strip must have: known before the layer's image
// and strip buffer are allocated, so that a directory without data costs
// nothing.
bool layerStripsPresent(TIFF* t, std::uint32_t width, std::uint32_t height, std::uint32_t rowsPerStrip)
{
    rowsPerStrip = stripRows(rowsPerStrip, height);
    // Rounded up so that a short last strip counts: 100 rows at 40 per strip are (100 + 39) / 40 =
    // 3 strips.
    const std::uint64_t strips = (std::uint64_t(height) + rowsPerStrip - 1) / rowsPerStrip;
    if (strips > TIFFNumberOfStrips(t))
        return false;
    const std::uint64_t fileBytes = TIFFGetSizeProc(t)(TIFFClientdata(t));
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    for (std::uint32_t s = 0, done = 0; done < height; ++s, done += rowsPerStrip) {
        int error = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(t, s, &error);
        const std::uint64_t bytes = TIFFGetStrileByteCountWithErr(t, s, &error);
        // The offset is compared first, so the subtraction cannot wrap below zero. Adding offset
        // and byte count instead could overflow for huge values and let them pass.
        if (error || bytes == 0 || offset > fileBytes || bytes > fileBytes - offset)
            return false;
        // The last strip holds just the remaining rows: with a height of 100 and 40 rows per strip
        // it has 20, and at a width of 10 needs 10 * 20 * 4 = 800 bytes. Compressed strips have no
        // such minimum, so for them a non-zero size within the file is enough.
        const std::uint64_t rows = std::min(rowsPerStrip, height - done);
        if (compression == COMPRESSION_NONE && bytes < std::uint64_t(width) * rows * 4)
            return false;
    }
    return true;
}

// Cancelled is kept apart from Failed because readLayers leaves at once on the first, but ends its
// loop and compares the layer count on the second.
enum class StripResult { Done, Failed, Cancelled };

// Copies the layer's strips (codec byte order, bottom row first) into the
// image. Strip sizes are computed in 64 bits and checked against what the
// directory declares.
StripResult readLayerStrips(TIFF* t, ilImage* image, std::uint32_t width, std::uint32_t height,
                            std::uint32_t rowsPerStrip, Words& strip, kyUtil::TaskStatus* task, float base, float step)
{
    rowsPerStrip = stripRows(rowsPerStrip, height);
    const std::uint64_t stripWords = std::uint64_t(width) * rowsPerStrip;
    const std::uint64_t strips = (std::uint64_t(height) + rowsPerStrip - 1) / rowsPerStrip;
    if (strips > TIFFNumberOfStrips(t))
        return StripResult::Failed;
    // The buffer is shared by successive layers and grows when a wider or taller strip needs it;
    // it is not shrunk in between.
    if (strip.size() < stripWords)
        strip.resize(std::size_t(stripWords));
    for (std::uint32_t s = 0, done = 0; done < height; ++s, done += rowsPerStrip) {
        const std::uint32_t n = std::min(rowsPerStrip, height - done);
        const tmsize_t bytes = tmsize_t(std::uint64_t(width) * n * 4);
        // Exactly the expected number of bytes must arrive. A shorter strip would leave words of
        // an earlier strip or layer in the buffer.
        if (TIFFReadEncodedStrip(t, s, strip.data(), bytes) != bytes)
            return StripResult::Failed;
        // Layers are stored blue first while the image wants red in the lowest byte. The swap
        // touches just the n rows read, not the rest of the buffer.
        Gdiplus::swapRedBlue(strip.data(), std::size_t(width) * n);
        // Strip order and image row order both run upwards from the bottom, so the rows already
        // done are also the y position of this strip.
        if (!writeImageBox(image, PixelBox{0, int(done), int(width), int(n)}, strip.data()))
            return StripResult::Failed;
        if (task) {
            task->setFractionDone(base + step * float(done + n) / float(height));
            if (task->isCancelled())
                return StripResult::Cancelled;
        }
    }
    return StripResult::Done;
}

// Adds the editable text to a layer whose pixels have already been read. A missing or unreadable
// block is not an error for the document: the layer stays as it is, without a text object. Fewer
// runs than announced are merely reported.
void readTextObject(TIFF* t, kyLayerRecord& layer)
{
    std::uint32_t count = 0;
    const std::uint8_t* data = nullptr;
    if (TIFFGetField(t, kTagBinaryMetadata, &count, &data) != 1 || !data)
        return;
    std::printf("Loading text object for text layer!\n");
    ParsedTextObject parsed;
    if (!parseTextObjectBlock(data, count, float(layer.x), float(layer.y), parsed)) {
        std::printf("ERROR loading text object from Tiff file!\n");
        return;
    }
    if (int(parsed.text.runs.size()) < parsed.announcedRuns)
        std::printf("oading Text Object -- not as many strings as expected %d, %d\n", int(parsed.text.runs.size()),
                    parsed.announcedRuns);
    // The offsets in the block are added to the position read from the tags, since those tags hold
    // no negative values. A tag value of 0 with an offset of -12 puts the layer at -12; the sum is
    // pinned again because it may leave the allowed range.
    layer.x = pinnedLayerPosition(double(layer.x) + parsed.offsetX);
    layer.y = pinnedLayerPosition(double(layer.y) + parsed.offsetY);
    layer.hasTextObject = true;
    layer.textObject = parsed.text;
}

enum class LayersResult { Done, Failed, Cancelled };

// Expects a layer count above zero, which the caller has checked and the division below needs.
// Leaving the loop before the last layer has been added makes the record shorter than announced,
// and the final comparison turns that into a failure.
LayersResult readLayers(TIFF* t, const CompositeFacts& facts, kyLayeredDocument& document, kyUtil::TaskStatus* task)
{
    const int count = facts.metadata.layerCount;
    // Layers share 98 percent of the progress and the caller sets the rest at the end. With 4
    // layers the step is 0.245, so layer 1 half read stands at 0.245 + 0.245 * 0.5 = 0.3675.
    const float step = 0.98f / float(count);
    if (task)
        task->setSize(int(facts.width), int(facts.height), count);
    // The first layer comes after the proxies; a negative proxy count is taken as none. With one
    // proxy and an auxiliary image on layer 0, entry 1 is layer 0, entry 2 its auxiliary image and
    // entry 3 layer 1.
    std::size_t e = std::size_t(std::max(facts.metadata.proxyCount, 0));
    Words strip;
    for (int i = 0; i < count; ++i) {
        if (e >= facts.subDirectories.size() || !TIFFSetSubDirectory(t, facts.subDirectories[e]))
            break;
        ++e;
        std::uint32_t w = 0, h = 0, rows = 0;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
        if (w == 0 || h == 0 || !documentSizeAllowed(w, h) || !isRawLayerLayout(t))
            break;
        TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rows);

        kyLayerRecord layer;
        LayerMetadata meta;
        // Cleared before parsing so that 0 afterwards stands for flags that were absent or zero;
        // both become 1 when the record is filled.
        meta.flags = 0;
        const char* metaText = nonEmpty(asciiField(t, kTagLayerMetadata));
        parseLayerMetadata(metaText ? metaText : asciiField(t, TIFFTAG_MODEL), meta);
        layer.colorTag = parseAdditionalData(asciiField(t, kTagLayerAdditionalData));
        // Absent position tags leave the layer at the canvas origin.
        float fx = 0, fy = 0;
        TIFFGetField(t, TIFFTAG_XPOSITION, &fx);
        TIFFGetField(t, TIFFTAG_YPOSITION, &fy);
        layer.x = pinnedLayerPosition(fx);
        layer.y = pinnedLayerPosition(fy);
        const char* name = asciiField(t, TIFFTAG_PAGENAME);
        layer.name = name ? name : "DefLN";
        layer.fillValue = meta.fillValue;
        layer.opacity = meta.opacity;
        layer.visible = meta.visible != 0;
        layer.locked = meta.locked != 0;
        layer.flags = meta.flags == 0 ? 1 : meta.flags;
        layer.blendMode = meta.blendMode;
        if (const char* xml = asciiField(t, kTagXmlMetadata)) {
            layer.hasXml = true;
            layer.xml = xml;
        }
        if (!layerStripsPresent(t, w, h, rows))
            break;
        layer.image = ilImageRef(new ilMBMemoryImg(ilSize(int(w), int(h), 1, 4), ilUInt8, ilInterleaved));
        const StripResult strips =
            readLayerStrips(t, layer.image.get(), w, h, rows, strip, task, float(i) * step, step);
        if (strips == StripResult::Cancelled)
            return LayersResult::Cancelled;
        if (strips == StripResult::Failed)
            break;
        // Tested on the layer's flags, after a zero has been replaced, and after the position is
        // set, because the text block is parsed against that position and then shifts it.
        if (layer.flags & kTextLayerFlag)
            readTextObject(t, layer);
        // Added before the auxiliary image is read, as that image is attached to the last record
        // in the list.
        document.layers.push_back(layer);

        // The auxiliary image takes the next sub-directory, so e must move past it or the
        // following layer would be read from the wrong entry.
        if (meta.hasAuxiliary) {
            if (e >= facts.subDirectories.size() || !TIFFSetSubDirectory(t, facts.subDirectories[e]))
                break;
            ++e;
            std::uint32_t aw = 0, ah = 0;
            TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &aw);
            TIFFGetField(t, TIFFTAG_IMAGELENGTH, &ah);
            // Passing the height as rows per strip treats the auxiliary image as one single strip,
            // the form in which the writer stores it.
            if (aw == 0 || ah == 0 || !documentSizeAllowed(aw, ah) || !isRawLayerLayout(t) ||
                !layerStripsPresent(t, aw, ah, ah))
                break;
            ilImageRef aux(new ilMBMemoryImg(ilSize(int(aw), int(ah), 1, 4), ilUInt8, ilInterleaved));
            if (readLayerStrips(t, aux.get(), aw, ah, ah, strip, nullptr, 0, 0) != StripResult::Done)
                break;
            document.layers.back().auxiliary = aux;
        }
        if (task)
            task->setFractionDone(float(i + 1) * step);
        if (cancelled(task))
            break;
    }
    return int(document.layers.size()) == count ? LayersResult::Done : LayersResult::Failed;
}

ilImageRef sizeOnlyImage(std::uint32_t width, std::uint32_t height)
{
    ilImageRef image(new ilConstImg);
    image->setSize(ilSize(int(width), int(height), 1, 4));
    return image;
}

}  // namespace

LayeredTiffResult readLayeredTiff(const std::string& path, bool wantLayers, kyImageFileInfo* info,
                                  kyUtil::TaskStatus* task)
{
    // The tag extender has to be in place before a file is opened, otherwise libtiff would not
    // know the private tags when it reads the directory.
    installTiffSetup();
    LayeredTiffResult result;
    TiffHandle tiff = openTiff(path, "r");
    if (!tiff)
        return result;
    TIFF* t = tiff.get();
    CompositeFacts facts = readFacts(t, false);
    if (sizeRefused(facts))
        return result;
    // Done before any layer directory is selected, since the texts and resolution come from
    // whichever directory is current.
    if (info)
        fillDocumentInfo(t, *info);

    const bool layered = facts.version > 0 && facts.hasMetadata && facts.metadata.layerCount > 0;
    if (layered && !facts.subDirectories.empty() && wantLayers) {
        kyLayeredDocument& document = result.document;
        document.width = int(facts.width);
        document.height = int(facts.height);
        document.currentLayer = facts.metadata.currentLayer;
        document.backgroundColor = facts.metadata.backgroundColor;
        // Layers use the same tag for their own text, so the document's must be copied while the
        // composite is still current.
        if (const char* xml = asciiField(t, kTagXmlMetadata)) {
            document.hasXml = true;
            document.xml = xml;
        }
        // A new empty result is returned in place of the one being filled, so layers read before a
        // failure or a cancel do not reach the caller.
        if (readLayers(t, facts, document, task) != LayersResult::Done)
            return LayeredTiffResult();
        if (task)
            task->setFractionDone(1.0f);
        result.kind = LayeredTiffResult::Layered;
        // The composite's pixels are not decoded on this path; the layers carry the picture and
        // the caller needs the size.
        result.image = sizeOnlyImage(facts.width, facts.height);
    } else {
        // A file that claims layers it does not hold is refused.
        if (wantLayers && layered)
            return result;
        // Also reached for a native layered file when no layers are wanted: its flattened
        // composite is decoded like any other TIFF.
        result.image = decodeRgba(t, facts.width, facts.height, true);
        if (!result.image)
            return result;
        result.kind = LayeredTiffResult::Single;
    }
    if (task && !task->isCancelled())
        task->setState(kyUtil::TaskStatus::finishedNormally);
    return result;
}

// Refuses JPEG compression but, unlike the full read, does not apply the size limit, so the
// information of a document too large to load can still be shown.
bool readLayeredTiffInfo(const std::string& path, kyImageFileInfo* info)
{
    installTiffSetup();
    TiffHandle tiff = openTiff(path, "r");
    if (!tiff)
        return false;
    const CompositeFacts facts = readFacts(tiff.get(), false);
    if (facts.compression == COMPRESSION_JPEG)
        return false;
    if (info) {
        fillDocumentInfo(tiff.get(), *info);
        // Stored after fillDocumentInfo, which resets the record to its defaults first.
        info->setSize(std::int32_t(facts.width), std::int32_t(facts.height));
        // A file that is not native counts as one layer. A native one gives the announced number,
        // or 0 when its metadata text could not be parsed.
        info->layerCount = facts.version > 0 ? (facts.hasMetadata ? facts.metadata.layerCount : 0) : 1;
    }
    return true;
}

ilImageRef readLayeredTiffProxy(const std::string& path, int index)
{
    installTiffSetup();
    TiffHandle tiff = openTiff(path, "r");
    if (!tiff)
        return ilImageRef();
    TIFF* t = tiff.get();
    const CompositeFacts facts = readFacts(t, true);
    // The index is held against the proxy count as well as the list, because the layers follow in
    // the same list: with one proxy, index 1 would be a layer or lie past the end.
    if (sizeRefused(facts) || facts.version == 0 || index < 0 || index >= facts.metadata.proxyCount ||
        std::size_t(index) >= facts.subDirectories.size() ||
        !TIFFSetSubDirectory(t, facts.subDirectories[std::size_t(index)]))
        return ilImageRef();
    std::uint32_t w = 0, h = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    return decodeRgba(t, w, h, true);
}

bool readTiffImageSize(const std::string& path, int& width, int& height)
{
    installTiffSetup();
    // Lives until the function returns, so it covers opening the file and both queries. On failure
    // width and height are left untouched.
    CNumbersOnThisThread c;
    TiffHandle tiff = openTiff(path, "r");
    if (!tiff)
        return false;
    std::uint32_t w = 0, h = 0;
    if (TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &w) != 1 || TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &h) != 1)
        return false;
    width = int(w);
    height = int(h);
    return true;
}
