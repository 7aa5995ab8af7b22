/*
 * Writes one layered TIFF before each test and hands it to programs outside this code base:
 * tiffinfo, tiffdump and a Python script. The fixture keeps the document and composite it wrote,
 * so a test can compare what a reader reports with the source pixels. Each test first probes for
 * its tool and skips itself when that is missing, so a failure means the file was read differently
 * from what was expected.
 */
#include "fileformats/tiff/layered_tiff_reader.h"
#include "fileformats/tiff/layered_tiff_writer.h"
#include "platform/gdiplus/pixel_words.h"
#include "run_program.h"
#include "tiff_test_support.h"

#include <gtest/gtest.h>

namespace {

// Works in place, so callers pass a copy of an image's words and not the image's own memory.
void toCodecOrder(std::vector<std::uint32_t>& words) { Gdiplus::swapRedBlue(words.data(), words.size()); }

void writeRaw(const std::string& path, const std::vector<std::uint32_t>& words)
{
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // another program opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(words.data()), std::streamsize(words.size() * 4));
}

// Two layers, one with an auxiliary image and one text layer, on a canvas
// large enough for a thumbnail.
kyLayeredDocument outsideDocument(int w, int h)
{
    kyLayeredDocument d;
    d.width = w;
    d.height = h;
    d.hasXml = true;
    d.xml = "<stack/>";
    kyLayerRecord paint;
    paint.name = "Paint";
    // Alpha runs along the diagonals through all 256 values, for example (200 + 100) % 256 = 44 at
    // pixel (200, 100).
    paint.image = makeImage(w, h, [](int x, int y) { return premultipliedPixel(x, y, (x + y) % 256); });
    paint.auxiliary = makeImage(4, 3, [](int x, int y) { return premultipliedPixel(x, y, 77); });
    paint.colorTag = 2;
    d.layers.push_back(paint);
    kyLayerRecord text;
    text.name = "Words";
    text.flags = 4;
    text.x = 3;
    text.y = 2;
    text.image = makeImage(10, 5, [](int x, int y) { return premultipliedPixel(x, y, 255); });
    text.hasTextObject = true;
    text.textObject.runs.resize(1);
    text.textObject.runs[0].text = "Hi";
    d.layers.push_back(text);
    return d;
}

class OutsideReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file("doc.tif");
        document = outsideDocument(600, 450);
        // The coordinates are swapped against the Paint layer and alpha is full, so a reader that
        // returned a layer in place of the composite would show different pixels.
        composite = makeImage(600, 450, [](int x, int y) { return premultipliedPixel(y, x, 255); });
        // A fatal failure in SetUp keeps the test body from running, so no reader is started on a
        // file that was not written.
        ASSERT_TRUE(writeLayeredTiff(path, composite.get(), document, nullptr, nullptr));
    }
    ScratchFolder folder;
    std::string path;
    kyLayeredDocument document;
    ilImageRef composite;
};

TEST_F(OutsideReaders, TiffinfoDecodesTheCompositeWithoutComplaint)
{
    if (!programExists("tiffinfo"))
        GTEST_SKIP() << "tiffinfo is not installed";
    const ProgramRun run = runProgram({"tiffinfo", "-D", path});
    EXPECT_EQ(run.status, 0) << run.output;
    // The missing first letter lets one search match both "Error" and "error"; runProgram also
    // collects standard error, where such messages go.
    EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Orbel MultiLayer TIFF V1.1"), std::string::npos);
}

TEST_F(OutsideReaders, TiffdumpShowsTheCompositesTagSet)
{
    if (!programExists("tiffdump"))
        GTEST_SKIP() << "tiffdump is not installed";
    const ProgramRun run = runProgram({"tiffdump", path});
    ASSERT_EQ(run.status, 0) << run.output;
    // Entries with a type, count and value pin the contents too: "(278) SHORT (3) 1<256>" is one
    // SHORT holding 256 rows per strip. The bare numbers only need to be present.
    for (const char* tag : {"(256)", "(257)", "(259) SHORT (3) 1<5>", "(274) SHORT (3) 1<1>", "(278) SHORT (3) 1<256>",
                            "(305)", "(316)", "(330)", "(338)", "(339)", "50784", "50785"})
        EXPECT_NE(run.output.find(tag), std::string::npos) << tag << "\n" << run.output;
    // The text-object block and the additional data belong to layers, so their tags must not
    // appear among the composite's.
    for (const char* tag : {"(254)", "(317)", "50786", "50787"})
        EXPECT_EQ(run.output.find(tag), std::string::npos) << tag << "\n" << run.output;
}

TEST_F(OutsideReaders, PythonReadersSeeTheLayoutTagsAndBytes)
{
    // Importing the modules alone tells a missing package from a real mismatch; a missing
    // interpreter gives a nonzero status here as well.
    const ProgramRun probe = runProgram({"/usr/bin/python3", "-c", "import tifffile, PIL, numpy"});
    if (probe.status != 0)
        GTEST_SKIP() << "python3-tifffile, python3-pil or python3-numpy is missing";
    // The script checks every directory's tag set, the layer bytes (B, G, R,
    // A, bottom row first) and PIL's composite against the raw files below.
    const std::string layer = folder.file("layer0.raw"), aux = folder.file("aux0.raw"), comp = folder.file("comp.raw");
    std::vector<std::uint32_t> words = imageWords(document.layers[0].image.get());
    toCodecOrder(words);
    writeRaw(layer, words);
    words = imageWords(document.layers[0].auxiliary.get());
    toCodecOrder(words);
    writeRaw(aux, words);
    words = imageWords(composite.get());
    // The layers above are dumped in their stored row order with red and blue swapped. The
    // composite is compared as PIL returns it, top row first, so it gets the opposite treatment:
    // rows reversed, channels left alone.
    reverseRows(words.data(), 600, 450);
    writeRaw(comp, words);
    const ProgramRun run = runProgram({"/usr/bin/python3", QM_CHECK_SCRIPT, path, layer, aux, comp});
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
