/*
 * Saves documents with the layered TIFF writer, reads them back and compares properties and pixel
 * words. sampleDocument and compositeOf build the input, and readBack opens the result with its
 * stack. Where the reader's answer is not enough, subDirectories looks at the file through libtiff
 * itself. Other tests cover cancelled tasks, flat files and reading a layered file without its
 * stack.
 */
#include "fileformats/document/image_file_info.h"
#include "fileformats/tiff/layered_tiff_reader.h"
#include "fileformats/tiff/layered_tiff_writer.h"
#include "foundation/threads/task_status.h"
#include "tiff_test_support.h"

#include <gtest/gtest.h>
#include <tiffio.h>

namespace {

// Sets just what every test layer needs; the other fields keep the defaults of kyLayerRecord until
// the caller changes them.
kyLayerRecord layer(const char* name, ilImageRef image, int x, int y)
{
    kyLayerRecord l;
    l.name = name;
    l.image = image;
    l.x = x;
    l.y = y;
    return l;
}

// A document of w x h with a varied stack: a full layer, a transparent one,
// one partly off the canvas, a text layer with a negative offset and an
// auxiliary image.
kyLayeredDocument sampleDocument(int w, int h)
{
    // The round trip test relies on the order and the placement of these layers, so a change here
    // also changes the numbers expected there.
    kyLayeredDocument d;
    d.width = w;
    d.height = h;
    d.currentLayer = 3;
    d.backgroundColor = 0xFF102030u;
    d.hasXml = true;
    d.xml = "<stack a=\"1\"/>";

    kyLayerRecord top = layer("Top", makeImage(w, h, [](int x, int y) { return premultipliedPixel(x, y, 255); }), 0, 0);
    top.opacity = 0.75f;
    top.blendMode = 4;
    top.colorTag = 6;
    top.hasXml = true;
    top.xml = "<layer/>";
    d.layers.push_back(top);

    // All its pixels are 0, so trimming leaves nothing of it. Its offset of 5, 5 is there to show
    // what becomes of the position then.
    kyLayerRecord empty = layer("Empty", makeImage(8, 8, [](int, int) { return 0u; }), 5, 5);
    empty.visible = false;
    empty.locked = true;
    d.layers.push_back(empty);

    // On a canvas 40 wide it covers columns 35 to 54 and rows -3 to 6. Five columns and seven rows
    // of it lie on the canvas.
    kyLayerRecord off =
        layer("Off canvas", makeImage(20, 10, [](int x, int y) { return premultipliedPixel(x, y, 128); }), w - 5, -3);
    off.blendMode = 2;
    off.flags = 0x10;
    d.layers.push_back(off);

    // It also begins left of the canvas, but has a text object. The round trip test expects its
    // whole image and its offset of -2 back, unlike the layer above.
    kyLayerRecord text =
        layer("Text", makeImage(6, 4, [](int x, int y) { return premultipliedPixel(x, y, 200); }), -2, 1);
    text.flags = 4;
    text.hasTextObject = true;
    kyTextRunRecord run;
    run.text = "Hello";
    run.fontName = "Serif";
    text.textObject.runs.push_back(run);
    text.textObject.positionX = -2;
    text.textObject.positionY = 1;
    text.auxiliary = makeImage(3, 2, [](int x, int y) { return premultipliedPixel(x, y, 90); });
    d.layers.push_back(text);
    return d;
}

// The true asks for the layer stack; no file info is wanted and no task can cancel the read.
LayeredTiffResult readBack(const std::string& path) { return readLayeredTiff(path, true, nullptr, nullptr); }

ilImageRef compositeOf(int w, int h)
{
    // The shifted arguments keep the composite from being built like the full layer "Top", so that
    // a mix-up of the two images can show.
    return makeImage(w, h, [](int x, int y) { return premultipliedPixel(x + 1, y + 2, 255); });
}

TEST(LayeredTiff, RoundTripKeepsEveryLayerPropertyAndThePixelsOfEachTrimmedBox)
{
    ScratchFolder folder;
    const std::string path = folder.file("doc.tif");
    const int w = 40, h = 30;
    const kyLayeredDocument d = sampleDocument(w, h);
    ilImageRef composite = compositeOf(w, h);
    // A copy of the words, taken before the save, to compare with the same image afterwards.
    const std::vector<std::uint32_t> compositeBefore = imageWords(composite.get());
    kyImageFileInfo info;
    info.setText(kyImageFileInfo::Artist, "Someone");
    // The two resolutions differ, so an exchange of x and y would be noticed.
    info.resolutionX = 300;
    info.resolutionY = 150;
    info.pageNumber[0] = 2;
    info.pageNumber[1] = 5;
    ASSERT_TRUE(writeLayeredTiff(path, composite.get(), d, &info, nullptr));
    EXPECT_EQ(imageWords(composite.get()), compositeBefore) << "the caller's composite is left alone";

    kyImageFileInfo readInfo;
    LayeredTiffResult r = readLayeredTiff(path, true, &readInfo, nullptr);
    ASSERT_EQ(r.kind, LayeredTiffResult::Layered);
    EXPECT_EQ(r.image->getXsize(), w);
    EXPECT_EQ(r.image->getYsize(), h);
    EXPECT_STREQ(readInfo.artist(), "Someone");
    EXPECT_EQ(readInfo.resolutionX, 300);
    EXPECT_EQ(readInfo.resolutionY, 150);
    EXPECT_EQ(readInfo.pageNumber[1], 5);

    const kyLayeredDocument& b = r.document;
    EXPECT_EQ(b.currentLayer, 3);
    EXPECT_EQ(b.backgroundColor, 0xFF102030u);
    EXPECT_EQ(b.xml, d.xml);
    // The references below index four layers, so the test must stop here when the count is wrong.
    ASSERT_EQ(b.layers.size(), 4u);
    const char* names[] = {"Top", "Empty", "Off canvas", "Text"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(b.layers[i].name, names[i]);

    const kyLayerRecord& top = b.layers[0];
    EXPECT_FLOAT_EQ(top.opacity, 0.75f);
    EXPECT_EQ(top.blendMode, 4);
    EXPECT_EQ(top.colorTag, 6);
    EXPECT_EQ(top.xml, "<layer/>");
    EXPECT_EQ(top.flags, 1) << "a flag word of 0 is read as 1";
    EXPECT_EQ(imageWords(top.image.get()), imageWords(d.layers[0].image.get()));

    const kyLayerRecord& empty = b.layers[1];
    EXPECT_FALSE(empty.visible);
    EXPECT_TRUE(empty.locked);
    // A layer with no visible pixel comes back as a single pixel at 0, 0; its old size of 8 x 8
    // and its offset are not kept.
    EXPECT_EQ(empty.image->getXsize(), 1);
    EXPECT_EQ(empty.image->getYsize(), 1);
    EXPECT_EQ(empty.x, 0);
    EXPECT_EQ(empty.y, 0);

    const kyLayerRecord& off = b.layers[2];
    EXPECT_EQ(off.x, w - 5);
    // The three rows above the canvas are cut off, which moves the layer's top from -3 to 0.
    EXPECT_EQ(off.y, 0);
    // The box is cut to the canvas: 40 - 35 leaves 5 of 20 columns, and 10 - 3 leaves 7 of 10
    // rows.
    EXPECT_EQ(off.image->getXsize(), 5);
    EXPECT_EQ(off.image->getYsize(), 7);
    EXPECT_EQ(off.blendMode, 2);
    EXPECT_EQ(off.flags, 0x10);
    // The same cut in the source layer's own coordinates: from column 0 and row 3, 5 wide and 7
    // high.
    EXPECT_EQ(imageWords(off.image.get()), imageWords(d.layers[2].image.get(), PixelBox{0, 3, 5, 7}));

    const kyLayerRecord& text = b.layers[3];
    EXPECT_EQ(text.x, -2) << "the negative offset comes back from the text block";
    EXPECT_EQ(text.y, 1);
    ASSERT_TRUE(text.hasTextObject);
    ASSERT_EQ(text.textObject.runs.size(), 1u);
    EXPECT_EQ(text.textObject.runs[0].text, "Hello");
    EXPECT_EQ(text.textObject.positionX, -2);
    // The whole image is compared, including the two columns left of the canvas.
    EXPECT_EQ(imageWords(text.image.get()), imageWords(d.layers[3].image.get()));
    ASSERT_TRUE(text.auxiliary);
    EXPECT_EQ(imageWords(text.auxiliary.get()), imageWords(d.layers[3].auxiliary.get()));
}

TEST(LayeredTiff, SavingTheReopenedDocumentAgainGivesTheSameBytes)
{
    ScratchFolder folder;
    const kyLayeredDocument d = sampleDocument(24, 20);
    ilImageRef composite = compositeOf(24, 20);
    ASSERT_TRUE(writeLayeredTiff(folder.file("a.tif"), composite.get(), d, nullptr, nullptr));
    // Reading changes the document: layers come back trimmed, and the empty one as a single pixel.
    // Saving that result must give the same file, so repeated saving does not alter a document
    // further.
    LayeredTiffResult r = readBack(folder.file("a.tif"));
    ASSERT_EQ(r.kind, LayeredTiffResult::Layered);
    ASSERT_TRUE(writeLayeredTiff(folder.file("b.tif"), composite.get(), r.document, nullptr, nullptr));
    // Comparing bytes also demands that the writer puts in nothing that differs from one save to
    // the next.
    EXPECT_EQ(fileBytes(folder.file("a.tif")), fileBytes(folder.file("b.tif")));
}

// One TIFF directory as libtiff reports it. A field stays 0 when its tag cannot be read.
struct Directory {
    std::uint32_t width = 0, height = 0, rowsPerStrip = 0, strips = 0;
};

// Describes the file's first directory in composite and returns its sub-directories in file order.
// When the file cannot be opened, the result is empty and composite stays untouched.
std::vector<Directory> subDirectories(const std::string& path, Directory& composite)
{
    std::vector<Directory> out;
    TIFF* t = TIFFOpen(path.c_str(), "r");
    if (!t)
        return out;
    // Describes whichever directory the handle is on at the moment, so it serves for the composite
    // and, after each move, for a sub-directory.
    auto describe = [&] {
        Directory d;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &d.width);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &d.height);
        TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &d.rowsPerStrip);
        d.strips = TIFFNumberOfStrips(t);
        return d;
    };
    composite = describe();
    std::uint16_t count = 0;
    toff_t* offsets = nullptr;
    std::vector<toff_t> list;
    // The offsets belong to the handle and go away when it moves to another directory. They are
    // copied before the loop below makes the first move.
    if (TIFFGetField(t, TIFFTAG_SUBIFD, &count, &offsets))
        list.assign(offsets, offsets + count);
    for (toff_t offset : list)
        if (TIFFSetSubDirectory(t, offset))
            out.push_back(describe());
    TIFFClose(t);
    return out;
}

TEST(LayeredTiff, ThumbnailOnlyAbove512By512AndStripsOf256Rows)
{
    ScratchFolder folder;
    struct Case {
        int width, height;
        std::size_t proxies;
        std::uint32_t strips;
    } const cases[] = {{512, 512, 0, 2}, {513, 512, 1, 2}, {10, 256, 0, 1}, {10, 257, 0, 2}};
    for (const Case& c : cases) {
        kyLayeredDocument d;
        d.width = c.width;
        d.height = c.height;
        d.layers.push_back(layer(
            "Only", makeImage(c.width, c.height, [](int x, int y) { return premultipliedPixel(x, y, 255); }), 0, 0));
        const std::string path = folder.file("s.tif");
        ASSERT_TRUE(writeLayeredTiff(path, compositeOf(c.width, c.height).get(), d, nullptr, nullptr));
        Directory composite;
        const std::vector<Directory> subs = subDirectories(path, composite);
        // One directory for the single layer, and one more when there is a thumbnail.
        ASSERT_EQ(subs.size(), 1 + c.proxies) << c.width << "x" << c.height;
        EXPECT_EQ(composite.strips, c.strips);
        // The thumbnail comes before the layers, so the last directory is the layer's in both
        // cases.
        EXPECT_EQ(subs.back().strips, c.strips) << "layer strips";
        if (c.proxies) {
            // The longer side is brought to 192, whichever it is.
            EXPECT_EQ(std::max(subs[0].width, subs[0].height), 192u);
        }
        LayeredTiffResult r = readBack(path);
        ASSERT_EQ(r.kind, LayeredTiffResult::Layered);
        EXPECT_EQ(imageWords(r.document.layers[0].image.get()), imageWords(d.layers[0].image.get()));
        if (c.proxies) {
            ilImageRef thumb = readLayeredTiffProxy(path, 0);
            ASSERT_TRUE(thumb);
            EXPECT_EQ(thumb->getXsize(), 192);
        }
        // The first index past the thumbnails. For a file without one this is index 0, where the
        // layer's directory must not be handed out as a thumbnail.
        EXPECT_FALSE(readLayeredTiffProxy(path, int(c.proxies)));
    }
}

TEST(LayeredTiff, TheThumbnailShowsTheCompositeReducedTo192)
{
    ScratchFolder folder;
    // The height is cut to whole pixels: 600 * 192 / 1000 gives 115, and 600 * 192 / 3500 gives
    // 32.
    for (const int width : {1000, 3500}) {
        kyLayeredDocument d;
        d.width = width;
        d.height = 600;
        // One colour throughout, so a correct average is that same word at any scale. Its red,
        // green and blue differ, so exchanged channels would show too. The document has no layers;
        // the thumbnail comes from the composite.
        ilImageRef composite = makeImage(width, 600, [](int, int) { return 0xFF336699u; });
        ASSERT_TRUE(writeLayeredTiff(folder.file("t.tif"), composite.get(), d, nullptr, nullptr));
        ilImageRef thumb = readLayeredTiffProxy(folder.file("t.tif"), 0);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->getXsize(), 192);
        EXPECT_EQ(thumb->getYsize(), 600 * 192 / width);
        for (std::uint32_t word : imageWords(thumb.get()))
            ASSERT_EQ(word, 0xFF336699u) << width;
        EXPECT_EQ(imageWords(composite.get())[0], 0xFF336699u);
    }
}

TEST(LayeredTiff, ReadsLayersAboveTheOld8192Limit)
{
    ScratchFolder folder;
    kyLayeredDocument d;
    // Just the width is over 8192; two rows keep the test small.
    d.width = 9000;
    d.height = 2;
    d.layers.push_back(
        layer("Wide", makeImage(9000, 2, [](int x, int y) { return premultipliedPixel(x, y, 255); }), 0, 0));
    ASSERT_TRUE(writeLayeredTiff(folder.file("w.tif"), compositeOf(9000, 2).get(), d, nullptr, nullptr));
    LayeredTiffResult r = readBack(folder.file("w.tif"));
    ASSERT_EQ(r.kind, LayeredTiffResult::Layered);
    EXPECT_EQ(imageWords(r.document.layers[0].image.get()), imageWords(d.layers[0].image.get()));
}

TEST(LayeredTiff, ACancelledSaveAnswersFalseAndLeavesTheOldFile)
{
    ScratchFolder folder;
    const std::string path = folder.file("keep.tif");
    {
        // The temporary stream is closed at the end of this statement, so the old content is on
        // disk before the save starts.
        std::ofstream(path) << "old";
    }
    kyUtil::TaskStatus task;
    // The request is made before the save begins, so the writer meets it at whatever point it
    // first looks at the task.
    task.setState(kyUtil::TaskStatus::cancelRequested);
    EXPECT_FALSE(writeLayeredTiff(path, compositeOf(8, 8).get(), sampleDocument(8, 8), nullptr, &task));
    // The answer alone is not enough: the target must still hold its old bytes, not be missing or
    // cut short.
    EXPECT_EQ(fileBytes(path), "old");
}

TEST(LayeredTiff, CancellingDuringALayersStripsFailsTheRead)
{
    ScratchFolder folder;
    const std::string path = folder.file("c.tif");
    // Saved without a task, so that the file is complete and the later failure can come from the
    // cancelled read alone.
    ASSERT_TRUE(writeLayeredTiff(path, compositeOf(20, 20).get(), sampleDocument(20, 20), nullptr, nullptr));
    kyUtil::TaskStatus task;
    task.setState(kyUtil::TaskStatus::cancelRequested);
    EXPECT_EQ(readLayeredTiff(path, true, nullptr, &task).kind, LayeredTiffResult::Failed);
}

TEST(LayeredTiff, WithoutAStackTheCompositeIsReadAsOneImage)
{
    ScratchFolder folder;
    const std::string path = folder.file("f.tif");
    ilImageRef composite = compositeOf(16, 9);
    ASSERT_TRUE(writeLayeredTiff(path, composite.get(), sampleDocument(16, 9), nullptr, nullptr));
    // The file does hold layers. The false makes the reader leave them and answer with the
    // composite.
    LayeredTiffResult r = readLayeredTiff(path, false, nullptr, nullptr);
    ASSERT_EQ(r.kind, LayeredTiffResult::Single);
    EXPECT_EQ(imageWords(r.image.get()), imageWords(composite.get()));

    ASSERT_TRUE(writeFlattenedTiff(folder.file("flat.tif"), composite.get()));
    // Here the stack is asked for, but the file has none, so the result is again a single image.
    r = readLayeredTiff(folder.file("flat.tif"), true, nullptr, nullptr);
    ASSERT_EQ(r.kind, LayeredTiffResult::Single);
    EXPECT_EQ(imageWords(r.image.get()), imageWords(composite.get()));
    kyImageFileInfo info;
    ASSERT_TRUE(readLayeredTiffInfo(folder.file("flat.tif"), &info));
    // A flat file counts as one layer, not as none.
    EXPECT_EQ(info.layerCount, 1);
    EXPECT_EQ(info.width, 16);
    int width = 0, height = 0;
    ASSERT_TRUE(readTiffImageSize(folder.file("flat.tif"), width, height));
    EXPECT_EQ(height, 9);
}

}  // namespace
