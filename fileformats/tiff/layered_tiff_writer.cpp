/*
 * Writes a layered document as one TIFF: the flattened composite first, then an optional
 * thumbnail, then the layers with their auxiliary images as sub-directories. The composite's
 * directory announces the number of sub-directories before they exist, and libtiff links the next
 * directories written to it, so the count and the writing order must match exactly. Composite and
 * thumbnail are stored top row first and red first, layers bottom row first and blue first. The
 * output goes to a temporary path supplied by saveReplacing, and an error or a cancel returns
 * false from there. The flattened variant shares the composite code and writes one directory.
 */
#include "fileformats/tiff/layered_tiff_writer.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/tiff/document_text_tags.h"
#include "fileformats/tiff/image_rows.h"
#include "fileformats/tiff/layered_tiff_format.h"
#include "fileformats/tiff/metadata_texts.h"
#include "fileformats/tiff/text_object_block.h"
#include "fileformats/tiff/tiff_file.h"
#include "fileformats/tiff/tiff_tags.h"
#include "foundation/files/safe_save.h"
#include "foundation/threads/task_status.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_picture_ops.h"
#include "platform/gdiplus/pixel_words.h"

#include <algorithm>
#include <vector>

namespace {

using Words = std::vector<std::uint32_t>;

bool cancelled(const kyUtil::TaskStatus* task) { return task && task->isCancelled(); }

// The tags every image directory of the file shares: 8-bit RGB with
// associated alpha, contiguous.
void setPixelLayout(TIFF* t, std::uint32_t width, std::uint32_t height, std::uint16_t orientation,
                    std::uint16_t compression)
{
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(t, TIFFTAG_ORIENTATION, orientation);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The fourth sample has to be declared as extra, since RGB accounts for three of them; marking
    // it associated tells readers that the colours are premultiplied.
    const std::uint16_t associated[] = {EXTRASAMPLE_ASSOCALPHA};
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, associated);
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
}

// Without document information the resolution is 100 per inch, the same default the reader uses.
void setResolution(TIFF* t, const kyImageFileInfo* info)
{
    TIFFSetField(t, TIFFTAG_XRESOLUTION, info ? info->resolutionX : 100.0);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, info ? info->resolutionY : 100.0);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, std::uint16_t(info ? info->resolutionUnit : RESUNIT_INCH));
}

void setDocumentTexts(TIFF* t, const kyImageFileInfo& info)
{
    // Texts that are null get no tag at all, so they read back as absent.
    for (const DocumentTextTag& entry : kDocumentTextTags)
        if (const char* value = info.text(entry.text))
            TIFFSetField(t, entry.tag, value);
    TIFFSetField(t, TIFFTAG_PAGENUMBER, info.pageNumber[0], info.pageNumber[1]);
    TIFFSetField(t, TIFFTAG_XPOSITION, info.positionX);
    TIFFSetField(t, TIFFTAG_YPOSITION, info.positionY);
}

// Writes the composite's strips top row first, red first.
bool writeCompositeStrips(TIFF* t, ilImage* composite, int width, int height, Words& strip)
{
    const std::uint32_t rows = rowsPerStripFor(std::uint32_t(height));
    strip.resize(std::size_t(width) * rows);
    std::uint32_t index = 0;
    // With a height of 100 and 40 rows per strip, strip 0 takes image rows 60 to 99, strip 1 rows
    // 20 to 59 and strip 2 the remaining rows 0 to 19.
    for (int top = 0; top < height; top += int(rows), ++index) {
        const int n = std::min(int(rows), height - top);
        // File rows top .. top + n - 1 are image rows height - top - n .. height - top - 1.
        if (!readImageBox(composite, PixelBox{0, height - top - n, width, n}, strip.data()))
            return false;
        // readImageBox delivers the lower row first, so the rows within the strip must be turned
        // round as well as the order of the strips.
        reverseRows(strip.data(), width, n);
        if (TIFFWriteEncodedStrip(t, index, strip.data(), tmsize_t(width) * n * 4) < 0)
            return false;
    }
    return true;
}

// The composite scaled so that its longer side is kThumbnailSide, top row
// first; empty when it cannot be made. Large composites are first reduced by
// a power of two (fast box filter), the rest is resampled. The work happens
// on a copy: the caller's composite keeps its pixels and its placement.
Words makeThumbnail(ilImage* composite, int& tw, int& th)
{
    ilImageRef copy(duplicate(composite));
    auto* picture = static_cast<ilMBMemoryImg*>(copy.get());
    if (!picture)
        return Words();
    int w = picture->getXsize(), h = picture->getYsize();
    // The scale follows the longer side, so the shorter one comes out at or below kThumbnailSide
    // and the proportions are kept.
    float s = float(kThumbnailSide) / float(std::max(w, h));
    int filter = ilFilterBilinear;
    if (std::max(w, h) < kThumbnailSide) {
        // The scale is above 1 here. Up to threefold enlargement uses the bilinear filter,
        // anything beyond it the cubic one.
        filter = s >= 0.5f && s <= 3.0f ? ilFilterBilinear : ilFilterCubic;
    } else if (s < 0.5f) {
        float factor = 1.0f / 16;
        // Ends with the smallest step that is not below s, so the reduction does not go past the
        // target. For s = 0.2 that is 0.25, leaving a scale of about 0.8; for s below 1/16 it is
        // 1/16 and the resampling does the larger remainder.
        for (float step : {0.5f, 0.25f, 0.125f, 0.0625f})
            if (step >= s)
                factor = step;
        ilImageRef reduced(reduceByBoxFilter(picture, factor));
        if (!reduced)
            return Words();
        // The assignment drops the full-size duplicate, so picture must be fetched again; the old
        // pointer would refer to a released image. Size and scale are then taken from the reduced
        // image.
        copy = reduced;
        picture = static_cast<ilMBMemoryImg*>(copy.get());
        w = picture->getXsize();
        h = picture->getYsize();
        s = float(kThumbnailSide) / float(std::max(w, h));
    }
    // The conversion cuts off the fraction, so a very narrow composite could end with no rows: 2
    // rows at a scale of 0.1 give 0, which is raised to 1.
    tw = std::max(1, int(float(w) * s));
    th = std::max(1, int(float(h) * s));
    Words thumb(std::size_t(tw) * std::size_t(th));
    // At a scale of exactly 1 the thumbnail has the picture's own size and the pixels are copied
    // without a filter.
    if (s == 1.0f) {
        if (!readImageBox(picture, PixelBox{0, 0, w, h}, thumb.data()))
            return Words();
    } else {
        picture->minifyFilter = picture->magnifyFilter = filter;
        picture->setDrawScale(s, s);
        if (picture->resampleRect(0, 0, float(w), float(h), thumb.data(), 0, 0, tw, th) != 0)
            return Words();
    }
    reverseRows(thumb.data(), tw, th);
    return thumb;
}

// Where a layer's pixels go in the file: the box of the layer image that is
// written and the offset of its first pixel in the canvas.
struct WrittenBox {
    PixelBox source;
    int x = 0;
    int y = 0;
};

// Starts from the box that differs from the layer's fill value, so a uniform border takes no space
// in the file, and moves it by the layer position and the canvas origin. Other than for text
// layers the box is then cut to the canvas.
WrittenBox placeLayer(const kyLayerRecord& layer, const kyLayeredDocument& document, int width, int height)
{
    WrittenBox box;
    PixelBox& b = box.source;
    if (layer.image)
        b = differingBox(layer.image.get(), layer.fillValue);
    box.x = layer.x + b.x + document.canvasOriginX;
    box.y = layer.y + b.y + document.canvasOriginY;
    // Text layers keep their pixels outside the canvas. Their negative offset is passed on to the
    // text object block by writeLayer.
    if (!(layer.flags & kTextLayerFlag)) {
        // The part left of the canvas is dropped from the source too. A box 100 wide at x = -30
        // becomes 70 wide, starts 30 pixels further into the layer and is placed at 0; on a canvas
        // 50 wide it is then cut to 50.
        if (box.x < 0) {
            b.width += box.x;
            b.x -= box.x;
            box.x = 0;
        }
        if (box.y < 0) {
            b.height += box.y;
            b.y -= box.y;
            box.y = 0;
        }
        b.width = std::min(b.width, width - box.x);
        b.height = std::min(b.height, height - box.y);
    }
    // A layer with nothing to write still needs a directory, as the reader refuses an empty size
    // and counts the layers. One pixel at the origin stands for it.
    if (b.width < 1 || b.height < 1) {
        b = PixelBox{0, 0, 1, 1};
        box.x = box.y = 0;
    }
    return box;
}

// Layer and auxiliary strips: codec byte order (B, G, R, A), bottom row first.
bool writeLayerStrips(TIFF* t, ilImage* image, const PixelBox& box, std::uint32_t rowsPerStrip, Words& strip,
                      kyUtil::TaskStatus* task, float base, float step)
{
    // The shared buffer grows when needed and may be larger than this layer's strip, so the code
    // below works with words and not with the size of the buffer.
    if (strip.size() < std::size_t(box.width) * rowsPerStrip)
        strip.resize(std::size_t(box.width) * rowsPerStrip);
    std::uint32_t index = 0;
    for (int done = 0; done < box.height; done += int(rowsPerStrip), ++index) {
        const int n = std::min(int(rowsPerStrip), box.height - done);
        const std::size_t words = std::size_t(box.width) * std::size_t(n);
        if (image) {
            if (!readImageBox(image, PixelBox{box.x, box.y + done, box.width, n}, strip.data()))
                return false;
        } else {
            // A layer without an image is written as fully transparent pixels. The buffer must be
            // cleared for this since it still holds the previous strip.
            std::fill(strip.begin(), strip.begin() + std::ptrdiff_t(words), 0u);
        }
        // The swap is made in the buffer after the copy, so the layer's own image keeps its byte
        // order.
        Gdiplus::swapRedBlue(strip.data(), words);
        if (TIFFWriteEncodedStrip(t, index, strip.data(), tmsize_t(words) * 4) < 0)
            return false;
        if (task) {
            task->setFractionDone(base + step * float(done + n) / float(box.height));
            // A cancel is reported like a write error; the caller gives up the whole file in both
            // cases.
            if (task->isCancelled())
                return false;
        }
    }
    return true;
}

// Sets all tags, writes the strips and then closes the directory with TIFFWriteDirectory, after
// which libtiff begins an empty one. Tags for this layer must therefore be set before that call,
// and the auxiliary image has to set its whole layout again.
bool writeLayer(TIFF* t, const kyLayerRecord& layer, const kyLayeredDocument& document, int width, int height,
                Words& strip, kyUtil::TaskStatus* task, float base, float step)
{
    const WrittenBox box = placeLayer(layer, document, width, height);
    const std::uint32_t w = std::uint32_t(box.source.width), h = std::uint32_t(box.source.height);
    const std::uint32_t rows = rowsPerStripFor(h);
    setPixelLayout(t, w, h, ORIENTATION_BOTLEFT, COMPRESSION_ADOBE_DEFLATE);
    // The predictor belongs to the codec, so libtiff accepts it once the compression has been set.
    TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // TIFF positions are unsigned, so a negative one is stored as 0. For a text layer at x = -12
    // the tag holds 0 and the block built below receives -12.
    TIFFSetField(t, TIFFTAG_XPOSITION, double(std::max(box.x, 0)));
    TIFFSetField(t, TIFFTAG_YPOSITION, double(std::max(box.y, 0)));
    TIFFSetField(t, TIFFTAG_PAGENAME, layer.name.c_str());
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rows);

    // This must be the same condition as in the sub-directory count of writeDocumentFile;
    // otherwise the number of directories written would differ from the number announced.
    const bool hasAuxiliary = layer.auxiliary && layer.auxiliary->getXsize() > 0 && layer.auxiliary->getYsize() > 0;
    LayerMetadata meta;
    meta.opacity = layer.opacity;
    meta.fillValue = layer.fillValue;
    meta.visible = layer.visible ? 1 : 0;
    meta.locked = layer.locked ? 1 : 0;
    meta.hasAuxiliary = hasAuxiliary ? 1 : 0;
    meta.flags = layer.flags;
    meta.blendMode = layer.blendMode;
    const std::string metaText = formatLayerMetadata(meta);
    // The same text goes under a standard and a private tag. The reader prefers the private one
    // and turns to TIFFTAG_MODEL when it is missing or empty.
    TIFFSetField(t, TIFFTAG_MODEL, metaText.c_str());
    TIFFSetField(t, kTagLayerMetadata, metaText.c_str());
    TIFFSetField(t, kTagLayerAdditionalData, formatAdditionalData(layer.colorTag).c_str());
    if (layer.hasXml)
        TIFFSetField(t, kTagXmlMetadata, layer.xml.c_str());
    if ((layer.flags & kTextLayerFlag) && layer.hasTextObject) {
        const std::vector<std::uint8_t> block =
            buildTextObjectBlock(layer.textObject, std::min(box.x, 0), std::min(box.y, 0),
                                 float(document.canvasOriginX), float(document.canvasOriginY));
        TIFFSetField(t, kTagBinaryMetadata, std::uint32_t(block.size()), block.data());
    }
    if (!writeLayerStrips(t, layer.image.get(), box.source, rows, strip, task, base, step) || !TIFFWriteDirectory(t))
        return false;

    if (hasAuxiliary) {
        ilImage* aux = layer.auxiliary.get();
        const PixelBox all{0, 0, aux->getXsize(), aux->getYsize()};
        // No rows per strip are set, so libtiff keeps the image in one strip, which is how the
        // reader fetches it.
        setPixelLayout(t, std::uint32_t(all.width), std::uint32_t(all.height), ORIENTATION_BOTLEFT,
                       COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
        TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        Words auxStrip;
        if (!writeLayerStrips(t, aux, all, std::uint32_t(all.height), auxStrip, nullptr, 0, 0) ||
            !TIFFWriteDirectory(t))
            return false;
    }
    return true;
}

// Writes the complete file to the given path. The composite must have at least one pixel and four
// channels; this is checked before the file is opened. Each false return leaves an unfinished file
// behind at that path.
bool writeDocumentFile(const std::string& path, ilImage* composite, const kyLayeredDocument& document,
                       const kyImageFileInfo* info, kyUtil::TaskStatus* task)
{
    installTiffSetup();
    const int width = composite->getXsize(), height = composite->getYsize();
    if (width < 1 || height < 1 || composite->getCsize() != 4)
        return false;
    TiffHandle tiff = openTiff(path, "w");
    if (!tiff)
        return false;
    TIFF* t = tiff.get();
    const int layerCount = int(document.layers.size());
    // Multiplied in 64 bits, because the product of two large sides can exceed an int.
    const bool thumbnail = std::int64_t(width) * height > kThumbnailThreshold;
    std::uint16_t subDirectories = thumbnail ? 1 : 0;
    // One entry per layer and one more for an auxiliary image with pixels. A thumbnail and two
    // layers, one with an auxiliary image, make 1 + 2 + 1 = 4.
    for (const kyLayerRecord& layer : document.layers)
        subDirectories += 1 + (layer.auxiliary && layer.auxiliary->getXsize() > 0 && layer.auxiliary->getYsize() > 0);

    setPixelLayout(t, std::uint32_t(width), std::uint32_t(height), ORIENTATION_TOPLEFT, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStripFor(std::uint32_t(height)));
    setResolution(t, info);
    TIFFSetField(t, TIFFTAG_SOFTWARE, kSoftwareV11);
    if (info)
        setDocumentTexts(t, *info);
    CompositeMetadata meta;
    meta.layerCount = layerCount;
    meta.currentLayer = document.currentLayer;
    meta.backgroundColor = document.backgroundColor;
    // The reader skips this many entries to find the first layer, so it must agree with the
    // thumbnail written below.
    meta.proxyCount = thumbnail ? 1 : 0;
    const std::string metaText = formatCompositeMetadata(meta);
    // Stored under both tags because proxy reading looks at TIFFTAG_HOSTCOMPUTER alone, while the
    // full read tries the private tag first.
    TIFFSetField(t, TIFFTAG_HOSTCOMPUTER, metaText.c_str());
    TIFFSetField(t, kTagLayerMetadata, metaText.c_str());
    if (document.hasXml)
        TIFFSetField(t, kTagXmlMetadata, document.xml.c_str());
    // The zeros are placeholders that reserve room in the composite's directory; libtiff replaces
    // them with the real offsets as the following directories are written.
    std::vector<toff_t> offsets(subDirectories, 0);
    if (subDirectories > 0)
        TIFFSetField(t, TIFFTAG_SUBIFD, subDirectories, offsets.data());

    Words strip;
    if (!writeCompositeStrips(t, composite, width, height, strip) || !TIFFWriteDirectory(t))
        return false;

    if (thumbnail) {
        int tw = 0, th = 0;
        // Has to come directly after the composite, as the proxies occupy the first sub-directory
        // entries.
        Words thumb = makeThumbnail(composite, tw, th);
        if (thumb.empty())
            return false;
        setPixelLayout(t, std::uint32_t(tw), std::uint32_t(th), ORIENTATION_TOPLEFT, COMPRESSION_LZW);
        TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, std::uint32_t(th));
        TIFFSetField(t, TIFFTAG_PAGENAME, "Thumbnail");
        TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        if (TIFFWriteEncodedStrip(t, 0, thumb.data(), tmsize_t(thumb.size()) * 4) < 0 || !TIFFWriteDirectory(t))
            return false;
    }

    if (task)
        task->setSize(width, height, layerCount);
    // The whole range is shared among the layers: with 4 of them, layer 2 runs from 0.5 to 0.75.
    // Without layers the loop does not run, and the test merely avoids a division by zero.
    const float step = layerCount > 0 ? 1.0f / float(layerCount) : 1.0f;
    for (int i = 0; i < layerCount; ++i) {
        if (!writeLayer(t, document.layers[std::size_t(i)], document, width, height, strip, task, float(i) * step,
                        step))
            return false;
        if (task)
            task->setFractionDone(float(i + 1) * step);
        if (cancelled(task))
            return false;
    }
    // The handle gives up the file before it is closed, so it is not closed a second time when the
    // handle goes out of scope.
    TIFF* closing = tiff.release();
    TIFFClose(closing);
    return true;
}

}  // namespace

bool writeLayeredTiff(const std::string& path, ilImage* composite, const kyLayeredDocument& document,
                      const kyImageFileInfo* info, kyUtil::TaskStatus* task)
{
    if (!composite)
        return false;
    // The writer receives the temporary path and not the final one, and its result tells
    // saveReplacing whether the new file is complete.
    const bool written = kyOS::saveReplacing(path, [&](const std::string& temporary) {
        return writeDocumentFile(temporary, composite, document, info, task);
    });
    if (written && task && !task->isCancelled())
        task->setState(kyUtil::TaskStatus::finishedNormally);
    return written;
}

// Size and channels are checked before saveReplacing is called, so an unsuitable image does not
// start a save at all.
bool writeFlattenedTiff(const std::string& path, ilImage* image)
{
    if (!image)
        return false;
    installTiffSetup();
    const int width = image->getXsize(), height = image->getYsize();
    if (width < 1 || height < 1 || image->getCsize() != 4)
        return false;
    return kyOS::saveReplacing(path, [&](const std::string& temporary) {
        TiffHandle tiff = openTiff(temporary, "w");
        if (!tiff)
            return false;
        TIFF* t = tiff.get();
        TIFFSetField(t, TIFFTAG_SOFTWARE, kSoftwareFlattened);
        setPixelLayout(t, std::uint32_t(width), std::uint32_t(height), ORIENTATION_TOPLEFT, COMPRESSION_LZW);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStripFor(std::uint32_t(height)));
        // No document information is available here, so the default resolution is written.
        setResolution(t, nullptr);
        Words strip;
        if (!writeCompositeStrips(t, image, width, height, strip) || !TIFFWriteDirectory(t))
            return false;
        // Closed inside the callback, so that the data is on its way to the file before
        // saveReplacing goes on with it.
        TIFFClose(tiff.release());
        return true;
    });
}
