// GLD files at the level of the document record: what we write, walked by a
// Python reader of the layout; files of every version from a Python writer;
// and the file format's entry with a stand-in binding.
#include "fileformats/document/image_file_info.h"
#include "fileformats/document/layer_stack_binding.h"
#include "fileformats/gld/gld_file_io.h"
#include "fileformats/gld/gld_format.h"
#include "fileformats/psd/tests/psd_test_support.h"

#include <iomanip>

namespace {

std::string script() { return QM_GLD_SCRIPT; }

// Top first: a half-transparent layer in a transparent margin, a screen
// layer at 29 %, an empty one and an opaque unnamed bottom layer.
kyLayeredDocument sampleDocument()
{
    kyLayeredDocument d;
    d.width = 12;
    d.height = 9;
    // A nonzero origin shows that it is added to the x of each layer in the file: the screen layer
    // at -3 is stored at -2.
    d.canvasOriginX = 1;
    kyLayerRecord margin = layerOf(
        "Margin",
        makeImage(8, 6,
                  [](int x, int y) { return x >= 2 && x < 6 && y >= 1 && y < 4 ? premultipliedPixel(x, y, 140) : 0u; }),
        1, 2);
    margin.locked = true;
    d.layers.push_back(margin);
    kyLayerRecord screen =
        layerOf("Screen", makeImage(5, 5, [](int x, int y) { return premultipliedPixel(x, y, 255); }), -3, 6);
    // The file holds whole percents, and this one is expected as 28, not 29, so it reads back as
    // 0.28.
    screen.opacity = 0.29f;
    screen.blendMode = 3;
    screen.visible = false;
    d.layers.push_back(screen);
    d.layers.push_back(layerOf("Empty", makeImage(4, 4, [](int, int) { return 0u; }), 0, 0));
    d.layers.push_back(
        layerOf("", makeImage(12, 9, [](int x, int y) { return premultipliedPixel(x, y + 5, 255); }), -1, 0));
    return d;
}

// An opaque picture whose pattern differs from those of the layers. Being opaque, it passes
// through the conversion to straight colour and back unchanged, so the tests can compare it
// exactly.
ilImageRef compositeOf(int w, int h)
{
    return makeImage(w, h, [](int x, int y) { return premultipliedPixel(x + 9, y * 2, 255); });
}

// Pads to eight digits, so that words written one after another stay aligned: 7 becomes 00000007.
std::string hexWord(std::uint32_t v)
{
    std::ostringstream s;
    s << std::hex << std::setw(8) << std::setfill('0') << v;
    return s.str();
}

TEST(Gld, PythonWalksOurFileRecordByRecord)
{
    ScratchFolder folder;
    const std::string path = folder.file("doc.gld");
    const kyLayeredDocument d = sampleDocument();
    ilImageRef composite = compositeOf(12, 9);
    ASSERT_TRUE(writeGldDocument(path, composite.get(), d));
    const ProgramRun run = runProgram({"/usr/bin/python3", script(), "walk", path});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = splitFields(run.output, '\n');
    // The header, four records and the flat image.
    ASSERT_EQ(lines.size(), 6u) << run.output;
    // Version 3, a zero short, width, height and the layer count.
    EXPECT_EQ(lines[0], "header 3 0 12 9 4");
    // Bottom first; boxes shrink to the pixels that differ from the fill.
    EXPECT_EQ(lines[1], "Layer 001|0|0|12|9|100|1|0|0");
    // The fields are name, x, y, width, height, percent, visible, blend mode and locked. A layer
    // without visible pixels shrinks to a 0 x 0 box. Its y is counted from the top of the canvas
    // to the top of the box, 9 - (0 + 0) = 9, and its x is 0 plus the origin 1.
    EXPECT_EQ(lines[2], "Empty|1|9|0|0|100|1|0|0");
    // y is 9 - (6 + 5) = -2, as the layer reaches two rows above the canvas. Blend mode 3 of the
    // document is stored as 12.
    EXPECT_EQ(lines[3], "Screen|-2|-2|5|5|28|0|12|0");
    // The pixels start at column 2, row 1 of an image placed at 1, 2. So x is 1 + 1 + 2 = 4, and
    // the bottom row is 2 + 1 = 3, which with a height of 3 gives y = 9 - (3 + 3) = 3.
    EXPECT_EQ(lines[4], "Margin|4|3|4|3|100|1|0|1");
    // The flat image: top row first, alpha, red, green, blue.
    std::vector<std::uint32_t> top = imageWords(composite.get(), PixelBox{0, 8, 12, 1});
    std::string expected = "flat ";
    // Image words carry red in the low byte, so red and blue change places: 0xFF030201 becomes
    // 0xFF010203. Row 8 is the top one because images start at the bottom, and only this first row
    // is compared.
    for (std::uint32_t w : top)
        expected += hexWord((w & 0xFF00FF00u) | (w >> 16 & 0xFF) | (w & 0xFF) << 16);
    EXPECT_EQ(lines[5].substr(0, expected.size()), expected);
}

TEST(Gld, LayersExportedToPngHoldTheStraightColour)
{
    ScratchFolder folder;
    const std::string path = folder.file("doc.gld");
    const kyLayeredDocument d = sampleDocument();
    ilImageRef composite = compositeOf(12, 9);
    ASSERT_TRUE(writeGldDocument(path, composite.get(), d));
    const ProgramRun run = runProgram({"/usr/bin/python3", script(), "png", path, folder.path});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = splitFields(run.output, '\n');
    ASSERT_EQ(lines.size(), 4u);
    // Records run from the bottom up, so index 1 is the empty layer and index 3 the margin layer.
    EXPECT_EQ(lines[1], "empty");
    // The margin layer's box, top row first, colour divided by alpha with
    // the quotient cut toward zero.
    std::string expected;
    const float k = 1.0f / 255.0f;
    for (int y = 3; y >= 1; --y)
        for (int x = 2; x < 6; ++x) {
            const std::uint32_t w = premultipliedPixel(x, y, 140);
            // The factor is about 1.82, so a stored 64 gives 116.57 and is cut to 116. The steps
            // are kept in float and in this order, since a quotient close to a whole number could
            // otherwise be cut to the other side.
            const float f = 1.0f / (140.0f * k);
            std::ostringstream s;
            for (int shift : {0, 8, 16})
                s << std::hex << std::setw(2) << std::setfill('0')
                  << std::min(255u, std::uint32_t(float((w >> shift) & 0xFF) * f));
            // 0x8c is the alpha of 140, which is not divided.
            s << "8c";
            expected += s.str();
        }
    EXPECT_EQ(lines[3], expected);
}

TEST(Gld, RoundTripKeepsLayersWithinTheRoundingOfTheTwoConversions)
{
    ScratchFolder folder;
    const std::string path = folder.file("doc.gld");
    const kyLayeredDocument d = sampleDocument();
    ilImageRef composite = compositeOf(12, 9);
    ASSERT_TRUE(writeGldDocument(path, composite.get(), d));
    const GldReadResult r = readGldDocument(path, true);
    ASSERT_TRUE(r.loaded);
    ASSERT_EQ(r.document.layers.size(), 4u);
    const kyLayerRecord& margin = r.document.layers[0];
    // The position now belongs to the cropped box, with the origin already added to x, and y is
    // again counted from the bottom: 9 - 3 - 3 = 3.
    EXPECT_EQ(margin.x, 4);
    EXPECT_EQ(margin.y, 3);
    EXPECT_TRUE(margin.locked);
    const std::vector<std::uint32_t> got = imageWords(margin.image.get());
    const std::vector<std::uint32_t> want = imageWords(d.layers[0].image.get(), PixelBox{2, 1, 4, 3});
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Alpha is stored as it is and must match exactly. Colour is divided by alpha when written
        // and multiplied again when read, and may be off by one: 64 at alpha 140 becomes 116, and
        // 116 * 140 / 255 is 63.7.
        EXPECT_EQ(got[i] >> 24, want[i] >> 24);
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_LE(std::abs(int((got[i] >> shift) & 0xFF) - int((want[i] >> shift) & 0xFF)), 1) << i;
    }
    const kyLayerRecord& screen = r.document.layers[1];
    EXPECT_FLOAT_EQ(screen.opacity, 0.28f);
    EXPECT_EQ(screen.blendMode, 3);
    EXPECT_FALSE(screen.visible);
    EXPECT_EQ(screen.x, -2);
    EXPECT_EQ(screen.y, 6);
    EXPECT_EQ(imageWords(screen.image.get()), imageWords(d.layers[1].image.get())) << "opaque pixels are exact";
    // Such a layer keeps its place in the stack but has a null image, so users of the document
    // must test for it.
    EXPECT_FALSE(r.document.layers[2].image) << "an empty layer";
    EXPECT_EQ(r.document.layers[3].name, "Layer 001");
    ilImageRef flat = readGldFlatImage(path);
    ASSERT_TRUE(flat);
    EXPECT_EQ(imageWords(flat.get()), imageWords(composite.get()));
}

TEST(Gld, FilesOfEveryVersionRead)
{
    ScratchFolder folder;
    const ProgramRun run = runProgram({"/usr/bin/python3", script(), "make", folder.path});
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"version1", "version2", "version3", "truncated"}) {
        SCOPED_TRACE(name);
        const std::string base = folder.file(name);
        // The capture is closed right after the read, before an assertion can leave the loop body
        // with standard output still redirected.
        testing::internal::CaptureStdout();
        const GldReadResult r = readGldDocument(base + ".gld", true);
        const std::string printed = testing::internal::GetCapturedStdout();
        // This holds for the truncated file as well: the layers read before the error still
        // replace the stack.
        ASSERT_TRUE(r.replacesStack);
        expectDocument(base, r.document, r.loaded, r.size);
        if (std::string(name) == "truncated") {
            // rfind with start 0 can match only at the beginning, so the output has to open with
            // the stream's own error text.
            EXPECT_EQ(printed.rfind("kyDataStream::", 0), 0u) << printed;
        }
    }
    EXPECT_FALSE(readGldFlatImage(folder.file("version2.gld"))) << "no flat image before version 3";
    ilImageRef flat = readGldFlatImage(folder.file("version3.gld"));
    ASSERT_TRUE(flat);
    EXPECT_EQ(imageWords(flat.get()), fileWords(folder.file("version3.flat")));

    const GldReadResult bad = readGldDocument(folder.file("bad_count.gld"), true);
    EXPECT_FALSE(bad.loaded);
    EXPECT_TRUE(bad.document.layers.empty()) << "a pixel count that is not w x h x 4 stops the reading";
}

TEST(Gld, FailedSavesLeaveTheOldFile)
{
    ScratchFolder folder;
    const std::string path = folder.file("keep.gld");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the save is tried.
    std::ofstream(path) << "old";
    kyLayeredDocument tooMany;
    // 32768 layers, one more than a signed 16-bit count can hold.
    tooMany.layers.resize(0x8000);
    ilImageRef composite = compositeOf(4, 4);
    EXPECT_FALSE(writeGldDocument(path, composite.get(), tooMany));
    EXPECT_EQ(fileBytes(path), "old");
    EXPECT_FALSE(writeGldDocument(folder.file("missing/x.gld"), composite.get(), sampleDocument()));
}

// Stands in for the program's layer stacks: it offers the sample document and keeps what is
// imported, so the test can see which stack number and layers passed through.
class Recorder : public kyLayerStackBinding {
public:
    void clearStack(int) override {}
    bool addLayer(int, ilImage*) override { return true; }
    bool exportDocument(int stack, kyLayeredDocument& document) override
    {
        // The document is filled in even for a refused stack, so a writer that ignored the result
        // would have something to save and the test would notice.
        document = sampleDocument();
        return stack == 4;
    }
    bool importDocument(int stack, const kyLayeredDocument& document) override
    {
        imported = document;
        importedStack = stack;
        return true;
    }
    kyLayeredDocument imported;
    int importedStack = -1;
};

TEST(Gld, FileIOGoesThroughTheBinding)
{
    ScratchFolder folder;
    Recorder binding;
    setLayerStackBinding(&binding);
    kyGldFileIO io;
    const kyOS::Filename path(folder.file("io.gld").c_str());
    ilImageRef composite = compositeOf(12, 9);
    // The binding refuses stack 3, and that must reach the caller as a failed write.
    EXPECT_FALSE(io.writeDocument(composite.get(), path, 3, nullptr, 0, nullptr));
    ASSERT_TRUE(io.writeDocument(composite.get(), path, 4, nullptr, 0, nullptr));
    bool loaded = false;
    kyDocumentSize size;
    io.readDocument(path, 2, loaded, size, nullptr, nullptr);
    // The binding is a local object, so the pointer to it is cleared once the calls that need it
    // are done. The size, info and flat image reads below have to work from the file alone.
    setLayerStackBinding(nullptr);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(binding.importedStack, 2);
    EXPECT_EQ(binding.imported.layers.size(), 4u);
    EXPECT_EQ(size.width, 12);
    int w = 0, h = 0;
    EXPECT_TRUE(io.readSize(path, w, h));
    EXPECT_EQ(h, 9);
    kyImageFileInfo info;
    EXPECT_TRUE(io.readDocumentInfo(path, &info));
    EXPECT_EQ(info.layerCount, 4);
    std::string format;
    EXPECT_TRUE(io.readFlatImage(path, format, nullptr));
    EXPECT_EQ(format, "GLD");
    EXPECT_FALSE(io.readSize(kyOS::Filename(folder.file("none.gld").c_str()), w, h));
}

}  // namespace
