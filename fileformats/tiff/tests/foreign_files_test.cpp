/*
 * Runs the TIFF reader on files that a Python script writes, and checks the kind of result, sizes,
 * pixels and layer properties. Each fixture runs the script in SetUp with its scratch folder as
 * argument, so a test finds its files there by name. When the script fails, the test is skipped,
 * not failed. The last test also compares the process's memory peak before and after a refused
 * read.
 */
#include "fileformats/tiff/layered_tiff_reader.h"
#include "platform/gdiplus/pixel_words.h"
#include "run_program.h"
#include "tiff_test_support.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace {

class ForeignFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ProgramRun run = runProgram({"/usr/bin/python3", QM_FOREIGN_SCRIPT, folder.path});
        if (run.status != 0)
            GTEST_SKIP() << "python3-tifffile, python3-pil or python3-numpy is missing: " << run.output;
    }
    ScratchFolder folder;
};

TEST_F(ForeignFiles, SingleImagesOfOtherProgramsOpenAsOneImage)
{
    // The names must match those the script writes; the loop names the file in its messages
    // because one failing format would otherwise look like another.
    for (const char* name : {"pil_lzw.tif", "pil_deflate.tif", "pil_grey.tif", "pil_palette.tif", "tifffile_16bit.tif",
                             "tifffile_rgba.tif"}) {
        const LayeredTiffResult r = readLayeredTiff(folder.file(name), true, nullptr, nullptr);
        ASSERT_EQ(r.kind, LayeredTiffResult::Single) << name;
        EXPECT_EQ(r.image->getXsize(), 30) << name;
        EXPECT_EQ(r.image->getYsize(), 20) << name;
        // Pixel (0, 0) of the file is its top-left, our bottom row's first is
        // the file's last row.
        const std::uint32_t bottomLeft = imageWords(r.image.get(), PixelBox{0, 0, 1, 1})[0];
        // The top byte of a word is alpha: after reading, the pixel must be opaque whatever the
        // file's own format was.
        EXPECT_EQ(bottomLeft >> 24, 0xFFu) << name;
    }
    const LayeredTiffResult grey = readLayeredTiff(folder.file("pil_lzw.tif"), true, nullptr, nullptr);
    // Rows count from the bottom, so y = 19 is the top row of the 20.
    const std::uint32_t word = imageWords(grey.image.get(), PixelBox{1, 19, 1, 1})[0];
    // Red sits in the lowest byte and blue in the third: 0x08 is 8 and 0xC8 is 200. Exchanged
    // channels would give 0xFF0800C8.
    EXPECT_EQ(word, 0xFFC80008u) << "top row, second column: red 8, green 0, blue 200";
}

TEST_F(ForeignFiles, JpegCompressionIsRefused)
{
    EXPECT_EQ(readLayeredTiff(folder.file("pil_jpeg.tif"), true, nullptr, nullptr).kind, LayeredTiffResult::Failed);
    EXPECT_FALSE(readLayeredTiffInfo(folder.file("pil_jpeg.tif"), nullptr));
}

TEST_F(ForeignFiles, AVersion10FileWithShortStripsIsASingleImage)
{
    const LayeredTiffResult r = readLayeredTiff(folder.file("v10_300.tif"), true, nullptr, nullptr);
    ASSERT_EQ(r.kind, LayeredTiffResult::Single);
    EXPECT_EQ(r.image->getYsize(), 300);
}

TEST_F(ForeignFiles, LayeredFilesOfAnotherWriterGiveTheSameStack)
{
    for (const char* name : {"layered_v10.tif", "layered_v11.tif"}) {
        const LayeredTiffResult r = readLayeredTiff(folder.file(name), true, nullptr, nullptr);
        ASSERT_EQ(r.kind, LayeredTiffResult::Layered) << name;
        const kyLayeredDocument& d = r.document;
        // An assertion, because the references below index both layers.
        ASSERT_EQ(d.layers.size(), 2u);
        EXPECT_EQ(d.currentLayer, 2);
        const kyLayerRecord &ink = d.layers[0], &wash = d.layers[1];
        EXPECT_EQ(ink.name, "Ink");
        EXPECT_EQ(ink.x, 4);
        EXPECT_EQ(ink.y, 2);
        EXPECT_FLOAT_EQ(ink.opacity, 0.5f);
        EXPECT_EQ(ink.blendMode, 2);
        EXPECT_EQ(ink.flags, 1);
        EXPECT_EQ(ink.colorTag, 3);
        EXPECT_FALSE(wash.visible);
        EXPECT_TRUE(wash.locked);
        for (const kyLayerRecord* layer : {&ink, &wash}) {
            std::vector<std::uint32_t> words = imageWords(layer->image.get());
            // The expected bytes hold red and blue the other way round than the words in memory.
            // The swap works on the vector, not on the layer's image.
            Gdiplus::swapRedBlue(words.data(), words.size());
            // For the first layer of the first file this is "layered_v10.tif.Ink.raw".
            const std::string expected = fileBytes(folder.file(std::string(name) + "." + layer->name + ".raw"));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(words.data()), words.size() * 4), expected)
                << name << " " << layer->name;
        }
    }
}

// The process's resident memory now, and at the most since the last reset,
// as the kernel counts them (bytes).
std::size_t residentBytes(const char* field)
{
    // A line reads like "VmRSS:   1234 kB": stoull skips the blanks and stops before the unit, and
    // the factor 1024 turns the kernel's kB into bytes. The colon in the prefix keeps a longer
    // field name from matching. 0 means that no such line was found.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::size_t(std::stoull(line.substr(prefix.size()))) * 1024;
    return 0;
}

bool resetResidentPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    // Writing 5 here makes Linux set the peak (VmHWM) back to the present resident size.
    clear << "5";
    // The text sits in the stream's buffer until now; without the flush a refused write would not
    // show in the state returned below.
    clear.flush();
    return bool(clear);
}

class LayersWithoutData : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ProgramRun run = runProgram({"/usr/bin/python3", QM_FOREIGN_SCRIPT, folder.path, "without-data"});
        if (run.status != 0)
            GTEST_SKIP() << "python3-tifffile or python3-numpy is missing: " << run.output;
    }
    ScratchFolder folder;
};

TEST_F(LayersWithoutData, ALayerWhoseStripIsNotThereIsRefusedBeforeItsStripBufferExists)
{
    constexpr std::size_t kMB = 1024 * 1024;
    // The 6400 x 6400 layer is one strip, whose buffer would be 160 MB.
    ASSERT_TRUE(resetResidentPeak());
    // Taken after the reset and before the read, so the difference below is what the read itself
    // added at its highest point.
    const std::size_t before = residentBytes("VmRSS");
    const std::string path = folder.file("big_layer_strip_past_the_end.tif");
    EXPECT_EQ(readLayeredTiff(path, true, nullptr, nullptr).kind, LayeredTiffResult::Failed);
    // The peak is compared, not the present size, so a buffer that was allocated, filled and freed
    // again would still be noticed. 6400 x 6400 x 4 is 163840000 bytes, far over the 32 MB
    // allowed. This has to come before the next read, which really loads such a layer and raises
    // the peak.
    EXPECT_LT(residentBytes("VmHWM") - before, 32 * kMB);
    // With its strip the same layer is read: nothing else refused the other.
    const LayeredTiffResult r = readLayeredTiff(folder.file("big_layer.tif"), true, nullptr, nullptr);
    ASSERT_EQ(r.kind, LayeredTiffResult::Layered);
    ASSERT_EQ(r.document.layers.size(), 2u);
    EXPECT_EQ(r.document.layers[1].image->getXsize(), 6400);
}

}  // namespace
