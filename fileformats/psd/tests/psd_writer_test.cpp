// The PSD writer at the level of the document record: the file's fields as
// our parser sees them, the pixels that come back, and the saves that must
// leave the old file alone.
#include "fileformats/psd/psd_writer.h"
#include "fileformats/document/image_file_info.h"
#include "fileformats/psd/psd_stream.h"
#include "foundation/threads/task_status.h"
#include "psd_test_support.h"

namespace {

// Top layer first: half-transparent colour, a hidden locked layer without
// a name, a layer partly off the canvas, an opaque bottom layer.
kyLayeredDocument sampleDocument(int w, int h)
{
    // The four layers use blend modes 1, 3, 2 and 4, so records written in the wrong order show up
    // as wrong blend keys in the tests.
    kyLayeredDocument d;
    d.width = w;
    d.height = h;
    kyLayerRecord top =
        layerOf("Top", makeImage(w, h, [](int x, int y) { return premultipliedPixel(x, y, 128); }), 0, 0);
    top.opacity = 0.5f;
    top.blendMode = 1;
    top.colorTag = 5;
    d.layers.push_back(top);
    // The empty name makes the writer supply one, and alpha 0 everywhere means these pixels must
    // come back as zero words.
    kyLayerRecord hidden = layerOf("", makeImage(4, 3, [](int x, int y) { return premultipliedPixel(x, y, 0); }), 2, 2);
    hidden.visible = false;
    hidden.locked = true;
    hidden.blendMode = 3;
    d.layers.push_back(hidden);
    // On a 16 x 10 canvas this 10 x 6 layer starts at column 12 and row -2, so only 4 x 4 of its
    // pixels lie on the canvas.
    kyLayerRecord off =
        layerOf("Off canvas", makeImage(10, 6, [](int x, int y) { return premultipliedPixel(x, y, 200); }), w - 4, -2);
    off.blendMode = 2;
    d.layers.push_back(off);
    kyLayerRecord bottom =
        layerOf("Bottom", makeImage(w, h, [](int x, int y) { return premultipliedPixel(x + 3, y, 255); }), 0, 0);
    bottom.blendMode = 4;
    d.layers.push_back(bottom);
    return d;
}

// Alpha is 255 throughout, so un-premultiplying loses nothing and the flat image can be compared
// word for word.
ilImageRef compositeOf(int w, int h)
{
    return makeImage(w, h, [](int x, int y) { return premultipliedPixel(x * 2, y + 1, 255); });
}

// The layer's pixels on a w x h canvas, transparent elsewhere.
std::vector<std::uint32_t> onCanvas(const kyLayerRecord& l, int w, int h)
{
    std::vector<std::uint32_t> canvas(std::size_t(w) * std::size_t(h), 0u);
    const std::vector<std::uint32_t> words = imageWords(l.image.get());
    const int lw = l.image->getXsize(), lh = l.image->getYsize();
    for (int y = 0; y < lh; ++y)
        for (int x = 0; x < lw; ++x) {
            // Both coordinates are bottom-left based. For a layer at (12, -2), pixel (0, 2) lands
            // on (12, 0), while pixel (0, 0) falls below the canvas and is dropped.
            const int cx = x + l.x, cy = y + l.y;
            if (cx >= 0 && cy >= 0 && cx < w && cy < h)
                canvas[std::size_t(cy) * std::size_t(w) + std::size_t(cx)] =
                    words[std::size_t(y) * std::size_t(lw) + std::size_t(x)];
        }
    return canvas;
}

// Exact at alpha 0 and 255, within 1 per channel otherwise.
void expectPixelsClose(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& want)
{
    // The sizes must match before the loop indexes want by got's length. A failed ASSERT leaves
    // only this helper, not the calling test.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::uint32_t alpha = want[i] >> 24;
        if (alpha == 0) {
            EXPECT_EQ(got[i], 0u) << i;
        } else if (alpha == 255) {
            EXPECT_EQ(got[i], want[i]) << i;
        } else {
            EXPECT_EQ(got[i] >> 24, alpha) << i;
            // Colour goes to straight values for the file and back to premultiplied on reading,
            // and both steps round. Alpha in the top byte is stored as it is, so it must match
            // exactly.
            for (int shift = 0; shift < 24; shift += 8)
                EXPECT_LE(std::abs(int((got[i] >> shift) & 0xFF) - int((want[i] >> shift) & 0xFF)), 1) << i;
        }
    }
}

TEST(PsdWriter, EmptyStackWritesNoFile)
{
    ScratchFolder folder;
    const std::string path = folder.file("empty.psd");
    kyLayeredDocument d;
    // The composite is valid, so it is the empty layer list alone that must make the save fail.
    ilImageRef composite = compositeOf(4, 4);
    EXPECT_FALSE(writePsdDocument(path, composite.get(), d, nullptr, nullptr));
    EXPECT_TRUE(fileBytes(path).empty());
}

TEST(PsdWriter, RecordsRunFromTheBottomOfTheStackWithTheirProperties)
{
    ScratchFolder folder;
    const std::string path = folder.file("doc.psd");
    const int w = 16, h = 10;
    const kyLayeredDocument d = sampleDocument(w, h);
    ilImageRef composite = compositeOf(w, h);
    kyImageFileInfo info;
    // Unit 3 means per centimetre: 40 x 2.54 = 101.6, which the header must hold as 102 per inch.
    info.resolutionUnit = 3;
    info.resolutionX = info.resolutionY = 40;
    ASSERT_TRUE(writePsdDocument(path, composite.get(), d, &info, nullptr));

    PsdStreamHandle s(PsdStream::open(path));
    ASSERT_EQ(PsdStream::error(s.get()), PsdStream::None);
    const PsdHeader* hd = PsdStream::header(s.get());
    EXPECT_EQ(hd->channels, 4) << "the merged image carries its alpha";
    EXPECT_EQ(hd->depth, 8);
    EXPECT_EQ(hd->mode, 3);
    EXPECT_EQ(hd->columns, std::uint32_t(w));
    EXPECT_EQ(hd->horizontalResolution(), 102.0f) << "40 per cm is 101.6 per inch, rounded";
    EXPECT_EQ(hd->resolutionUnit(), 1);
    EXPECT_TRUE(hd->hasTargetLayer);
    ASSERT_EQ(hd->layerCount, 4);

    // Rows are listed bottom layer first, the reverse of sampleDocument. Opacity 0.5 x 255 = 127.5
    // is stored as 127, and the blank in "mul " belongs to the four-character key. The unnamed
    // layer is third from the bottom, hence "Layer 003".
    const struct {
        const char* name;
        const char* key;
        int opacity;
        int flags;
        int tag;
    } expected[] = {{"Bottom", "over", 255, 0, 0},
                    {"Off canvas", "lddg", 255, 0, 0},
                    {"Layer 003", "scrn", 255, 0x2B, 0},
                    {"Top", "mul ", 127, 0, 5}};
    for (int i = 0; i < 4; ++i) {
        const PsdLayerRecord* r = PsdStream::layerRecord(s.get(), i);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(r->name, expected[i].name);
        // The key is taken as exactly four characters, so the comparison does not depend on a
        // terminator.
        EXPECT_EQ(std::string(r->blendKey, 4), expected[i].key);
        EXPECT_EQ(r->opacity, expected[i].opacity);
        EXPECT_EQ(r->flags, expected[i].flags);
        EXPECT_EQ(r->colourTag, expected[i].tag);
        // The writer expands or clips each layer to the canvas, so even the 4 x 3 layer and the
        // one partly outside get full-size records.
        EXPECT_EQ(r->top, 0);
        EXPECT_EQ(r->left, 0);
        EXPECT_EQ(r->bottom, h);
        EXPECT_EQ(r->right, w) << "every record covers the canvas";
        ASSERT_EQ(r->channels.size(), 4u);
        EXPECT_EQ(r->channels[0].id, -1);
        EXPECT_EQ(r->blendingRanges.size(), 10u);
        // The length depends on the padded name and the lock. "Bottom" takes 8 bytes, giving 4 +
        // 44 + 8 + 20 = 76; "Layer 003" takes 12 and its lock adds 16, giving 96.
        const std::size_t nameField = psdNameField(r->name, i + 1).size();
        const bool locked = expected[i].flags & 1;
        EXPECT_EQ(r->extraLength, 4 + 44 + nameField + 20 + (locked ? 16 : 0));
        ASSERT_EQ(r->extraBlocks.size(), locked ? 1u : 0u);
        if (locked) {
            EXPECT_EQ(std::string(r->extraBlocks[0].key, 4), "lspf");
        }
    }

    // Un-premultiplied planes: alpha 128 with red 64 is stored as red 128.
    std::vector<std::uint8_t> alpha(std::size_t(w * h)), red(std::size_t(w * h));
    // Record 3 is the top layer, since records run upwards. Channel index 0 is the alpha plane, id
    // -1, and index 1 is red.
    ASSERT_TRUE(PsdStream::readChannel(s.get(), 3, 0, alpha.data(), alpha.size()));
    ASSERT_TRUE(PsdStream::readChannel(s.get(), 3, 1, red.data(), red.size()));
    const std::uint32_t word = premultipliedPixel(9, 0, 128);
    // File rows run from the top while image rows run from the bottom, so image row 0 is the last
    // in the plane: pixel (9, 0) sits at 9 x 16 + 9 = 153.
    const std::size_t bottomRowPixel = std::size_t(h - 1) * std::size_t(w) + 9;
    EXPECT_EQ(alpha[bottomRowPixel], 128);
    EXPECT_EQ(red[bottomRowPixel], psdStraightWord(word) & 0xFF);
    EXPECT_EQ(psdStraightWord(0x80000040u) & 0xFF, 128u);
}

TEST(PsdWriter, NameFieldsArePaddedOutsideTheirCount)
{
    // The count byte excludes the padding, which fills the field to a multiple of four: "Sky123"
    // needs 1 + 6 = 7 bytes and gets one zero. Explicit lengths keep the zeros in the expected
    // strings, and "\x03" stands apart from "abc" because those letters would otherwise be read as
    // hex digits.
    const struct {
        std::string name;
        int position;
        std::string field;
    } cases[] = {
        {"", 7, std::string("\x09Layer 007\0\0", 12)},
        {"Sky123", 1, std::string("\x06Sky123\0", 8)},
        {"abc", 1,
         std::string("\x03"
                     "abc",
                     4)},
        {std::string(300, 'x'), 1, std::string(1, char(255)) + std::string(255, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(psdNameField(c.name, c.position), c.field) << c.name;
    // Never cut inside a UTF-8 sequence.
    const std::string accented = std::string(254, 'a') + "\xC3\xA9";
    // The name has 256 bytes and the count can reach only 255. Cutting there would split the
    // two-byte last character, so all of it goes and 254 remain.
    EXPECT_EQ(psdNameField(accented, 1).substr(0, 1), std::string(1, char(254)));
}

TEST(PsdWriter, PixelsComeBackAndASecondGenerationEqualsTheFirst)
{
    ScratchFolder folder;
    const int w = 16, h = 10;
    const kyLayeredDocument d = sampleDocument(w, h);
    ilImageRef composite = compositeOf(w, h);
    const std::string first = folder.file("first.psd"), second = folder.file("second.psd");
    ASSERT_TRUE(writePsdDocument(first, composite.get(), d, nullptr, nullptr));

    const PsdReadResult r = readPsdDocument(first, nullptr, nullptr);
    ASSERT_TRUE(r.loaded);
    ASSERT_EQ(r.document.layers.size(), d.layers.size());
    // Equal indices match because reading turns the bottom-first records back into top-first
    // layers. Names are not compared, as the unnamed layer was stored under a made-up one.
    for (std::size_t i = 0; i < d.layers.size(); ++i) {
        const kyLayerRecord& got = r.document.layers[i];
        const kyLayerRecord& want = d.layers[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.x, 0);
        EXPECT_EQ(got.y, 0);
        EXPECT_EQ(got.visible, want.visible);
        EXPECT_EQ(got.locked, want.locked);
        EXPECT_EQ(got.blendMode, want.blendMode);
        EXPECT_EQ(got.colorTag, want.colorTag);
        EXPECT_NEAR(got.opacity, want.opacity, 1.0 / 255);
        expectPixelsClose(imageWords(got.image.get()), onCanvas(want, w, h));
    }
    ilImageRef flat = readPsdFlatImage(first);
    ASSERT_TRUE(flat);
    EXPECT_EQ(imageWords(flat.get()), imageWords(composite.get()));

    // The layers read back are already canvas-sized, named and rounded, so writing them again must
    // change no byte. This fails if rounding drifts, for example if opacity 127 came back as 126.
    ASSERT_TRUE(writePsdDocument(second, composite.get(), r.document, nullptr, nullptr));
    EXPECT_EQ(fileBytes(second), fileBytes(first));
}

TEST(PsdWriter, FailedAndCancelledSavesKeepTheOldFile)
{
    ScratchFolder folder;
    const std::string path = folder.file("keep.psd");
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the save starts.
    std::ofstream(path) << "old";
    const kyLayeredDocument d = sampleDocument(8, 8);
    ilImageRef composite = compositeOf(8, 8);
    kyUtil::TaskStatus task;
    // The request is set before the call, so the writer has to notice it and return false with the
    // target untouched.
    task.setState(kyUtil::TaskStatus::cancelRequested);
    EXPECT_FALSE(writePsdDocument(path, composite.get(), d, nullptr, &task));
    EXPECT_EQ(fileBytes(path), "old");
    EXPECT_FALSE(writePsdDocument(folder.file("missing/x.psd"), composite.get(), d, nullptr, nullptr));

    // A fresh status is needed, since the first one still carries the cancel request.
    kyUtil::TaskStatus done;
    ASSERT_TRUE(writePsdDocument(path, composite.get(), d, nullptr, &done));
    EXPECT_EQ(done.state(), kyUtil::TaskStatus::finishedNormally);
    EXPECT_EQ(done.stepCount(), 5);
    EXPECT_FLOAT_EQ(done.fractionDone(), 1.0f);
}

// A metric resolution is stored as the nearest whole number per inch:
// 118.11 per centimetre is the 300 per inch it came from, not 299.
TEST(PsdWriter, MetricResolutionsAreRoundedToTheNearestDotPerInch)
{
    // Units are 3 for centimetres and 2 for inches. 118.11 x 2.54 = 299.9994 would become 299 if
    // truncated, and 299.6 per inch shows that inch values are rounded too.
    const struct {
        int unit;
        double resolution;
        float perInch;
    } cases[] = {{3, 118.11, 300.0f}, {3, 28.35, 72.0f}, {3, 39.37, 100.0f}, {2, 299.6, 300.0f}, {2, 72.0, 72.0f}};
    ScratchFolder folder;
    const kyLayeredDocument d = sampleDocument(4, 3);
    ilImageRef composite = compositeOf(4, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolution);
        const std::string path = folder.file("resolution.psd");
        kyImageFileInfo info;
        info.resolutionUnit = c.unit;
        info.resolutionX = info.resolutionY = c.resolution;
        ASSERT_TRUE(writePsdDocument(path, composite.get(), d, &info, nullptr));
        // The handle goes out of scope at the end of each pass, before the next case writes to the
        // same path.
        PsdStreamHandle s(PsdStream::open(path));
        ASSERT_EQ(PsdStream::error(s.get()), PsdStream::None);
        EXPECT_EQ(PsdStream::header(s.get())->horizontalResolution(), c.perInch);
        EXPECT_EQ(PsdStream::header(s.get())->verticalResolution(), c.perInch);
    }
}

}  // namespace
