// Saving, read back by outside readers: transparency kept or laid on white
// by format, the resolution and the layers in a TIFF, save a copy, the
// same file in other letter case, and formats that cannot be written.
#include "document_fixture.h"

#include "services/preferences/user_preference.h"

#include <cstdio>
#include <fstream>

namespace {

// Gives back the standard output of the command and drops its exit status. Callers append 2>&1, so
// an error message from the tool lands in the text and shows up in the failed comparison.
std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

// Stores the script beside the picture as path + ".py" and hands the picture over as sys.argv[1].
// A second script for the same picture overwrites the first, which is fine because each one has
// finished by the time this returns.
std::string python(const std::string& script, const std::string& path)
{
    const std::string file = path + ".py";
    // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
    // and closed before Python opens it.
    std::ofstream(file) << script;
    return run("/usr/bin/python3 " + file + " '" + path + "' 2>&1");
}

kyString::IString wide(const std::string& text) { return kyString::IString(text.c_str(), kyString::UTF8Encoding); }

class Saving : public DocumentTest {
protected:
    // 40 x 30: an opaque red left half, nothing on the right.
    void makeHalfRedCanvas(bool transparentBackground)
    {
        *kyUserPreferenceBool::registerOrGet(u"Default background is transparent", false) = transparentBackground;
        // The whole image starts as 0, fully transparent. Only columns 0 to 19 are then written,
        // so x = 5 reads the red half and x = 35 the empty one.
        ilImageRef left = solidImage(40, 30, 0u);
        const std::vector<std::uint32_t> red(20 * 30, kOpaqueRed);
        left->writeTile(ilTile(0, 0, 0, 20, 30, 1), red.data(), ilTile(0, 0, 0, 20, 30, 1));
        makeCanvas(40, 30, left.get());
    }
    std::string file(const char* name) const { return temporaryFolder() + "/" + name; }
};

const char* const kPixelsByPil = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGBA')
print(im.size, im.getpixel((5, 5)), im.getpixel((35, 5)))
)";

TEST_F(Saving, ATransparentBackgroundIsLaidOnWhiteOnlyForFormatsWithoutAlpha)
{
    makeHalfRedCanvas(true);
    struct Case {
        const char* name;
        const char* pixels;
    };
    const Case cases[] = {
        {"flat.jpg", "(40, 30)"},
        {"flat.bmp", "(40, 30) (255, 0, 0, 255) (255, 255, 255, 255)"},
        {"flat.png", "(40, 30) (255, 0, 0, 255) (0, 0, 0, 0)"},
        {"flat.tif", "(40, 30) (255, 0, 0, 255) (0, 0, 0, 0)"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(document->saveAs(wide(file(c.name)))) << c.name << ": " << document->saveError().asUTF8();
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        // The JPEG row lists just the size, so its inexact pixel values may follow without failing
        // it.
        const std::string read = python(kPixelsByPil, file(c.name));
        EXPECT_EQ(read.rfind(c.pixels, 0), 0u) << c.name << ": " << read;
    }
    // JPEG is lossy: near red and near white.
    const std::string jpeg = python(R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
r = im.getpixel((5, 5)); w = im.getpixel((35, 5))
print(r[0] > 240 and r[1] < 16 and r[2] < 16, min(w) > 240)
)",
                                    file("flat.jpg"));
    EXPECT_EQ(jpeg, "True True\n");
}

TEST_F(Saving, ATiffKeepsAssociatedAlphaTheResolutionAndEveryLayer)
{
    makeHalfRedCanvas(true);
    // At alpha 128 the green adds 128 and lets 127 of the red through, hence (127, 128, 0, 255) on
    // the left. On the right nothing lies beneath: the stored green is 128, multiplied by alpha,
    // and dividing it back gives 255 at alpha 128. With the half red layer this makes the 2 layers
    // the script counts.
    addLayer(solidImage(40, 30, kHalfGreen).get());
    const std::string path = file("layers.tif");
    ASSERT_TRUE(document->saveAs(wide(path)));
    // A successful save as makes the document unmodified and gives it the new path, unlike the
    // copy tested below.
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(std::string(document->path().asUTF8()), path);

    const std::string info = run("tiffinfo '" + path + "' 2>&1");
    EXPECT_NE(info.find("Extra Samples: 1<assoc-alpha>"), std::string::npos) << info;
    EXPECT_NE(info.find("Resolution: 100, 100 pixels/inch"), std::string::npos) << info;

    // The layers' pages by their structure (tifffile), the picture by PIL.
    const std::string read = python(R"(
import sys, tifffile
from PIL import Image
with tifffile.TiffFile(sys.argv[1]) as tif:
    first = tif.pages[0]
    layers = [p for p in tif.pages[1:] if p.shape[:2] == (30, 40)] + [p for p in (first.pages or [])]
    print(first.shape, [int(e) for e in first.extrasamples], len(layers))
im = Image.open(sys.argv[1])
print(im.mode, im.getpixel((5, 5)), im.getpixel((35, 5)))
)",
                                    path);
    // Half green over red on the left, half green alone on the right.
    EXPECT_EQ(read, "(30, 40, 4) [1] 2\nRGBA (127, 128, 0, 255) (0, 255, 0, 128)\n") << read;
}

TEST_F(Saving, ACopyKeepsTheDocumentsNameAndChanges)
{
    makeHalfRedCanvas(false);
    const kyString::IString own = wide(file("own.tif"));
    ASSERT_TRUE(document->saveAs(own));
    // The modified state is a count, not a flag: three calls give 3, and the copy has to leave
    // exactly that number.
    for (int i = 0; i < 3; ++i)
        document->setModified(true);
    std::vector<bool> notices;
    document->modifiedStateChanged.push_back([&notices](bool modified) { notices.push_back(modified); });

    ASSERT_TRUE(document->saveCopyAs(wide(file("copy.png"))));
    // Path and type must still be those of own.tif, although the last file written was a PNG.
    EXPECT_EQ(std::string(document->path().asUTF8()), std::string(own.asUTF8()));
    EXPECT_STREQ(document->fileType().c_str(), "TIFF");
    EXPECT_EQ(document->modifiedCount(), 3);
    EXPECT_EQ(python(kPixelsByPil, file("copy.png")), "(40, 30) (255, 0, 0, 255) (255, 255, 255, 255)\n");

    // Starting again from a count of zero shows the other direction: a copy neither clears changes
    // nor adds one.
    document->setModified(false);
    ASSERT_TRUE(document->saveCopyAs(wide(file("copy2.png"))));
    EXPECT_FALSE(document->isModified()) << "an unmodified document stays so";
}

TEST_F(Saving, TheSamePathInOtherLettersIsTheSameFile)
{
    makeHalfRedCanvas(false);
    ASSERT_TRUE(document->saveAs(wide(file("Case.tif"))));
    EXPECT_TRUE(document->targetIsNewFile());
    ASSERT_TRUE(document->saveAs(wide(file("CASE.TIF"))));
    // CASE.TIF differs from the previous target Case.tif in letter case only, so it counts as the
    // same file, even on a file system that keeps the two apart. other.tif differs in more than
    // case and is new again.
    EXPECT_FALSE(document->targetIsNewFile());
    ASSERT_TRUE(document->saveAs(wide(file("other.tif"))));
    EXPECT_TRUE(document->targetIsNewFile());
}

TEST_F(Saving, AFormatThatCannotBeWrittenFailsAndKeepsTheDocument)
{
    makeHalfRedCanvas(false);
    const kyString::IString own = wide(file("kept.tif"));
    ASSERT_TRUE(document->saveAs(own));
    // The document needs a pending change here, or the check that it is still modified after the
    // failure would prove nothing.
    document->setModified(true);
    EXPECT_FALSE(document->saveAs(wide(file("tablet.qmp"))));
    EXPECT_FALSE(document->saveError().isEmpty());
    // A failure and a cancel are reported separately: this one carries an error text and is no
    // cancel.
    EXPECT_FALSE(document->saveCancelled());
    EXPECT_EQ(std::string(document->path().asUTF8()), std::string(own.asUTF8()));
    EXPECT_TRUE(document->isModified());
    // Opening for reading fails when there is no file, so this also catches an empty or
    // half-written one left behind.
    std::ifstream written(file("tablet.qmp"));
    EXPECT_FALSE(written.good());

    // PNG itself can be written, as the tests above show, so here it is the missing folder that
    // makes the save fail.
    EXPECT_FALSE(document->saveAs(wide("/nonexistent-folder/picture.png")));
    EXPECT_EQ(std::string(document->path().asUTF8()), std::string(own.asUTF8()));
}

}  // namespace
