/*
 * Exercises the manager as a whole: naming formats, the table of IOs, saving and opening
 * documents, and listing folders. Most tests write a file into a scratch folder with writeImage,
 * open it with openDocument into a numbered stack and then look at what arrived there. FakeStacks
 * plays the stacks and has to exist while documents are opened or layered files written, because
 * the library reaches the layers through the binding it installs. Opens go into stack numbers
 * chosen by each test, so results can be told apart from what was there before.
 */
#include "fileformats/manager/image_file_manager.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/document/image_file_info.h"
#include "fileformats/document/layer_stack_binding.h"
#include "fileformats/document/layered_document.h"
#include "fileformats/manager/gdiplus_file_io.h"
#include "fileformats/manager/held_flat_read.h"
#include "fileformats/tiff/image_rows.h"
#include "foundation/threads/task_status.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tiffio.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Makes a fresh directory on construction and deletes it with its contents on destruction, so a
// test cleans up even when an assertion returns early.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/manager.XXXXXX";
        path = ::mkdtemp(&pattern[0]) ? pattern : std::string();
    }
    ~ScratchFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Pixel (x, y) is 0xFF000000 with x * 9 shifted up one byte and y * 5 in the lowest byte: (11, 6)
// gives 0xFF00631E. From x = 29 on the product passes 255 and runs into the next byte, so (39, 29)
// of the 40 by 30 picture is 0xFF015F91, still a distinct value.
ilImageRef gradient(int width, int height)
{
    ilImageRef image(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    std::vector<std::uint32_t> words(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            words[std::size_t(y * width + x)] = 0xFF000000u | std::uint32_t(x * 9) << 8 | std::uint32_t(y * 5);
    writeImageBox(image.get(), PixelBox{0, 0, width, height}, words.data());
    return image;
}

// One 32-bit word for each pixel, row by row, so that two pictures can be compared with ==. The
// width is not part of the result.
std::vector<std::uint32_t> words(ilImage* image)
{
    std::vector<std::uint32_t> w(std::size_t(image->getXsize()) * std::size_t(image->getYsize()));
    readImageBox(image, PixelBox{0, 0, image->getXsize(), image->getYsize()}, w.data());
    return w;
}

// Stands in for the paint core's stacks: each stack is a record; flat layers
// are kept as images.
class FakeStacks : public kyLayerStackBinding {
public:
    // Installs itself as the library's binding and sets that back to null at the end. Tests
    // declare it first, so it is destroyed after their other locals.
    FakeStacks() { setLayerStackBinding(this); }
    ~FakeStacks() override { setLayerStackBinding(nullptr); }
    void clearStack(int stack) override { stacks[stack] = kyLayeredDocument(); }
    // A new layer goes to the front of the list. The image object itself is kept rather than a
    // copy of its pixels, which lets a test compare addresses to learn whether a picture was
    // decoded again. A refusal leaves the stack as it was.
    bool addLayer(int stack, ilImage* image) override
    {
        if (refuseLayers)
            return false;
        kyLayerRecord layer;
        layer.image = image;
        stacks[stack].layers.insert(stacks[stack].layers.begin(), layer);
        return true;
    }
    // A stack number not used before yields an empty document, because the map makes the record on
    // access.
    bool exportDocument(int stack, kyLayeredDocument& document) override
    {
        document = stacks[stack];
        return true;
    }
    bool importDocument(int stack, const kyLayeredDocument& document) override
    {
        stacks[stack] = document;
        return true;
    }
    std::map<int, kyLayeredDocument> stacks;
    bool refuseLayers = false;
};

// The manager is shared by the whole program, so its table and quality setting carry over from
// test to test; the codecs' session is acquired and released around each one.
class ImageFileManager : public ::testing::Test {
protected:
    void SetUp() override { gdiplusAcquire(); }
    void TearDown() override { gdiplusRelease(); }
    kyWinImageFileManager& manager = kyImageFileManager::get();
};

TEST_F(ImageFileManager, NamesFormatsByExtensionWithoutRegardToCase)
{
    // The extension counts only within the last part of the path, so "dir.png/x" has no type. A
    // name does not promise a reader: QMP is named here, though the table test finds that it
    // cannot be read.
    const struct {
        const char* path;
        const char* type;
    } cases[] = {{"a.JPG", "JPEG"}, {"a.Jfif", "JPEG"}, {"a.JPE", "JPEG"}, {"/x/a.tif", "TIFF"}, {"a.TIFF", "TIFF"},
                 {"a.qmp", "QMP"},  {"a.Wpi", "WPI"},   {"noext", ""},     {"a.xcf", ""},        {"dir.png/x", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(manager.getFileType(kyOS::Filename(c.path)), c.type) << c.path;
}

TEST_F(ImageFileManager, TableAnswersWhatEachFormatCanDo)
{
    // Requests go to the first IO that handles a format, so positions are checked as well as the
    // count. Registering one more IO in the constructor changes this number, and an index past the
    // end gives null.
    ASSERT_EQ(manager.ioCount(), 5);
    EXPECT_TRUE(manager.ioAt(0)->supportsLayers()) << "layered TIFF first";
    EXPECT_FALSE(manager.ioAt(0)->isForeignFormat(0));
    EXPECT_TRUE(manager.ioAt(1)->isForeignFormat(0));
    EXPECT_FALSE(manager.ioAt(2)->canWrite()) << "IFF third, read only";
    EXPECT_TRUE(manager.ioAt(2)->readsExtension(u".iff"));
    EXPECT_TRUE(manager.ioAt(3)->supportsLayers()) << "PSD fourth";
    EXPECT_TRUE(manager.ioAt(3)->writesExtension(u".psd"));
    EXPECT_TRUE(manager.ioAt(4)->writesExtension(u".gld")) << "GLD fifth";
    EXPECT_EQ(manager.ioAt(5), nullptr);
    EXPECT_TRUE(manager.canRead("JPEG"));
    EXPECT_FALSE(manager.canRead("QMP"));
    EXPECT_FALSE(manager.canRead(""));
    EXPECT_FALSE(manager.canWrite("IFF"));
    EXPECT_FALSE(manager.canWrite("WAC"));
    EXPECT_TRUE(manager.canWrite("PNG"));
    EXPECT_FALSE(manager.canWriteLayers("PNG"));
    EXPECT_TRUE(manager.canWriteLayers("TIFF"));
    EXPECT_TRUE(manager.canWriteLayers("PSD"));
    EXPECT_TRUE(manager.canWriteLayers("GLD"));
    EXPECT_FALSE(manager.notifySaved(kyOS::Filename("/x.tif"), "TIFF"));
}

TEST_F(ImageFileManager, AnEmptyFormatWritesLayeredTiffAndOpensItBack)
{
    FakeStacks stacks;
    ScratchFolder folder;
    kyLayerRecord layer;
    layer.image = gradient(12, 7);
    layer.name = "Paint";
    // The layer is put straight into the fake's record for stack 1; the layered save can get it,
    // with its name, only through exportDocument.
    stacks.stacks[1].layers.push_back(layer);
    stacks.stacks[1].width = 12;
    stacks.stacks[1].height = 7;
    kyUtil::TaskStatus task;
    const kyOS::Filename path(folder.file("doc").c_str());
    ilImageRef composite = gradient(12, 7);
    ASSERT_TRUE(manager.writeImage(composite.get(), 1, nullptr, path, "", 0, &task));
    EXPECT_EQ(task.state(), kyUtil::TaskStatus::finishedNormally);
    int layers = 0;
    ASSERT_TRUE(manager.readFileInfo(kyOS::Filename(folder.file("doc").c_str()), layers));
    EXPECT_EQ(layers, 1) << "a native layered file";

    std::string format;
    bool saveAs = false;
    // Opened into stack 2, so the layer checked below cannot be the one still lying in stack 1.
    ilImageRef opened = manager.openDocument(path, 2, format, saveAs, nullptr, nullptr);
    ASSERT_TRUE(opened);
    // The layered file reports its format in lower case, whereas the foreign TIFF further down
    // comes back as "TIFF". Code that compares these names must allow for both.
    EXPECT_EQ(format, "tiff");
    EXPECT_EQ(opened->getXsize(), 12);
    ASSERT_EQ(stacks.stacks[2].layers.size(), 1u);
    EXPECT_EQ(stacks.stacks[2].layers[0].name, "Paint");
    EXPECT_EQ(words(stacks.stacks[2].layers[0].image.get()), words(layer.image.get()));
}

TEST_F(ImageFileManager, ACancelledOpenLeavesOneEmptyLayer)
{
    FakeStacks stacks;
    ScratchFolder folder;
    kyLayerRecord layer;
    layer.image = gradient(12, 7);
    // Three layers go into the file and also stay in stack 1, the stack that is opened into below.
    // Finding a single layer there afterwards shows that the cancelled open cleared the old ones.
    stacks.stacks[1].layers.assign(3, layer);
    const kyOS::Filename path(folder.file("doc.tif").c_str());
    ilImageRef composite = gradient(12, 7);
    ASSERT_TRUE(manager.writeImage(composite.get(), 1, nullptr, path, "TIFF", 0, nullptr));

    kyUtil::TaskStatus task;
    // The request is in place before the open starts, so the reader meets it at its first check of
    // the task.
    task.setState(kyUtil::TaskStatus::cancelRequested);
    std::string format;
    bool saveAs = false;
    EXPECT_FALSE(manager.openDocument(path, 1, format, saveAs, nullptr, &task));
    ASSERT_EQ(stacks.stacks[1].layers.size(), 1u);
    EXPECT_FALSE(stacks.stacks[1].layers[0].image);
}

TEST_F(ImageFileManager, QualityFromTheDialogAppliesToOneFlatSaveOnly)
{
    ScratchFolder folder;
    ilImageRef image = gradient(40, 30);
    const kyOS::Filename low(folder.file("low.jpg").c_str()), again(folder.file("again.jpg").c_str()),
        plain(folder.file("plain.jpg").c_str());
    // The save at the default quality comes first as the yardstick. The one at quality 5 must be
    // smaller, and the next must match the yardstick byte for byte, which it could not if the flag
    // or the value had stuck.
    ASSERT_TRUE(manager.writeImage(image.get(), 0, nullptr, plain, "JPEG", 0, nullptr));
    manager.useQuality = true;
    manager.quality = 5;
    ASSERT_TRUE(manager.writeImage(image.get(), 0, nullptr, low, "JPEG", 0, nullptr));
    EXPECT_FALSE(manager.useQuality);
    ASSERT_TRUE(manager.writeImage(image.get(), 0, nullptr, again, "JPEG", 0, nullptr));
    EXPECT_LT(fileBytes(low.path().asUTF8()).size(), fileBytes(plain.path().asUTF8()).size());
    EXPECT_EQ(fileBytes(again.path().asUTF8()), fileBytes(plain.path().asUTF8()));
}

// A single-image TIFF as another program writes it.
void writeForeignTiff(const std::string& path, int width, int height)
{
    // The rows per strip equal the height, so the picture is one strip, number 0, holding all the
    // data: 9 x 4 x 3 = 108 bytes for the size used below. The fields are set before the write
    // because libtiff works out the strip's layout from them.
    TIFF* t = TIFFOpen(path.c_str(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
    std::vector<std::uint8_t> rgb(std::size_t(width * height * 3));
    // The cast wraps modulo 256: i = 37 gives 259, stored as 3.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = std::uint8_t(i * 7);
    TIFFWriteEncodedStrip(t, 0, rgb.data(), tmsize_t(rgb.size()));
    TIFFClose(t);
}

TEST_F(ImageFileManager, AForeignTiffOpensAsOneLayerAndNeedsSaveAsOnlyWhenReadOnly)
{
    FakeStacks stacks;
    ScratchFolder folder;
    const std::string file = folder.file("other.tif");
    writeForeignTiff(file, 9, 4);
    for (const bool readOnly : {false, true}) {
        ::chmod(file.c_str(), readOnly ? 0444 : 0644);
        // Two layers are there beforehand, so a count of one after the open proves that they were
        // replaced and not added to.
        stacks.stacks[3].layers.resize(2);
        std::string format;
        // Starts as the opposite of the expected answer, so the check fails unless openDocument
        // sets the flag in both rounds.
        bool saveAs = !readOnly;
        kyUtil::TaskStatus task;
        ilImageRef opened = manager.openDocument(kyOS::Filename(file.c_str()), 3, format, saveAs, nullptr, &task);
        ASSERT_TRUE(opened);
        EXPECT_EQ(format, "TIFF");
        EXPECT_EQ(saveAs, readOnly);
        EXPECT_EQ(task.state(), kyUtil::TaskStatus::finishedNormally);
        ASSERT_EQ(stacks.stacks[3].layers.size(), 1u);
        EXPECT_EQ(stacks.stacks[3].layers[0].image->getXsize(), 9);
    }
}

TEST_F(ImageFileManager, OpeningAFlatImageGoesThroughTheCodecs)
{
    FakeStacks stacks;
    ScratchFolder folder;
    ilImageRef image = gradient(5, 6);
    const kyOS::Filename png(folder.file("p.png").c_str());
    ASSERT_TRUE(manager.writeImage(image.get(), 0, nullptr, png, "PNG", 0, nullptr));
    std::string format;
    bool saveAs = true;
    ilImageRef opened = manager.openDocument(png, 4, format, saveAs, nullptr, nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(format, "PNG");
    EXPECT_FALSE(saveAs);
    ASSERT_EQ(stacks.stacks[4].layers.size(), 1u);
    EXPECT_EQ(words(stacks.stacks[4].layers[0].image.get()), words(image.get()));

    // The picture is 5 by 6. Both sides lie within 1 to 30000, but with a maximum of 5 the height
    // of 6 is already too large. A file that cannot be read counts as out of range.
    EXPECT_TRUE(manager.readImageSize(png, "PNG", 30000, 1));
    EXPECT_FALSE(manager.readImageSize(png, "PNG", 5, 1));
    EXPECT_FALSE(manager.readImageSize(kyOS::Filename(folder.file("none.png").c_str()), "PNG", 30000, 1));
    // No picture has a side of -1, so an output that was left alone can be told from one that was
    // written.
    int w = -1, h = -1;
    manager.readImageSize2(png, w, h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 6);
    w = h = -1;
    manager.readImageSize2(kyOS::Filename(folder.file("none.png").c_str()), w, h);
    EXPECT_EQ(w, -1) << "kept when no reader knows the size";

    std::string unused;
    bool flag = false;
    EXPECT_FALSE(
        manager.openDocument(kyOS::Filename(folder.file("none.png").c_str()), 4, unused, flag, nullptr, nullptr));
}

TEST_F(ImageFileManager, ListsReadableImagesInNaturalOrder)
{
    ScratchFolder folder;
    // The files hold just "x", so the listing must go by name and not by content. Three of the
    // seven drop out: notes.txt and noext have no image format, and x.qmp has one without a
    // reader.
    for (const char* name : {"img10.png", "img2.png", "IMG1.jpg", "notes.txt", "x.qmp", "noext", "b.tif"})
        std::ofstream(folder.file(name)) << "x";
    kyFileList list;
    ASSERT_TRUE(manager.listImageFiles(kyOS::Filename(folder.path.c_str()), list));
    std::vector<std::string> names;
    for (const auto& f : list)
        names.push_back(f.fileName().asUTF8());
    // Case is ignored and runs of digits compare as numbers, which puts img2 before img10; a plain
    // byte order would begin with IMG1.jpg.
    EXPECT_EQ(names, (std::vector<std::string>{"b.tif", "IMG1.jpg", "img2.png", "img10.png"}));

    // The same list serves each call without being cleared, so a call has to replace its contents.
    // Having no later file is a success with an empty list, while a missing folder is a failure.
    ASSERT_TRUE(manager.listFilesAfter(kyOS::Filename(folder.file("img2.png").c_str()), list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::string(list[0].fileName().asUTF8()), "img10.png");
    ASSERT_TRUE(manager.listFilesAfter(kyOS::Filename(folder.file("img10.png").c_str()), list));
    EXPECT_TRUE(list.empty());
    ASSERT_TRUE(manager.listFilesBefore(kyOS::Filename(folder.file("IMG1.jpg").c_str()), list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(manager.listImageFiles(kyOS::Filename(folder.file("missing").c_str()), list));
    // The number in the base name is counted up: img2.png is taken, so the answer is img3.png.
    EXPECT_EQ(std::string(manager.uniqueFileName(folder.path.c_str(), u"img1.png", u"", true).asUTF8()), "img3.png");
}

}  // namespace

namespace {

TEST_F(ImageFileManager, AJpegCompressedTiffIsRefusedByTheLayeredReaderAndOpenedThroughTheCodecs)
{
    FakeStacks stacks;
    ScratchFolder folder;
    const std::string script = std::string("/usr/bin/python3 '") + QM_FOREIGN_SCRIPT + "' '" + folder.path + "'";
    // Any non-zero exit of the script skips the test, so a skip does not tell which package is
    // absent.
    if (std::system(script.c_str()) != 0)
        GTEST_SKIP() << "python3-tifffile, python3-pil or python3-numpy is missing";
    std::string format;
    bool saveAs = true;
    kyImageFileInfo info;
    ilImageRef opened =
        manager.openDocument(kyOS::Filename(folder.file("pil_jpeg.tif").c_str()), 5, format, saveAs, &info, nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(format, "TIFF");
    EXPECT_FALSE(saveAs);
    ASSERT_EQ(stacks.stacks[5].layers.size(), 1u);
    EXPECT_EQ(stacks.stacks[5].layers[0].image->getXsize(), 30);
    // For this file the open falls back to the codecs, but the request for document information
    // does not and fails.
    EXPECT_FALSE(manager.readDocumentInfo(kyOS::Filename(folder.file("pil_jpeg.tif").c_str()), &info));
}

}  // namespace

// The flat picture an open decodes under a hold is the one the next open of
// the same unchanged file gets, with the same format and information; a
// file written since, another file, or an open with no hold decodes afresh.
TEST_F(ImageFileManager, AHeldFlatReadIsHandedToTheNextOpenOfTheSameUnchangedFile)
{
    FakeStacks stacks;
    ScratchFolder folder;
    const kyOS::Filename png(folder.file("p.png").c_str()), other(folder.file("q.png").c_str());
    ilImageRef first = gradient(7, 5), second = gradient(7, 6);
    kyImageFileInfo written;
    written.resolutionX = written.resolutionY = 300;
    ASSERT_TRUE(manager.writeImage(first.get(), 0, &written, png, "PNG", 0, nullptr));
    ASSERT_TRUE(manager.writeImage(second.get(), 0, nullptr, other, "PNG", 0, nullptr));
    // Opens a file, checks the parts common to all cases and returns the layer's image, or null.
    // The pointer does not own the image: it stays valid while some stack still holds it, which is
    // why opens to be compared go into different stacks. With the first picture still alive, a
    // newly decoded one cannot get the same address.
    auto open = [&](const kyOS::Filename& path, int stack, kyImageFileInfo* info) -> ilImage* {
        std::string format;
        bool saveAs = true;
        if (!manager.openDocument(path, stack, format, saveAs, info, nullptr) || format != "PNG" || saveAs ||
            stacks.stacks[stack].layers.size() != 1)
            return nullptr;
        return stacks.stacks[stack].layers[0].image.get();
    };

    {
        // Pictures are kept only while this object lives; the opens after the closing brace run
        // without it.
        kyFlatReadHold hold;
        kyImageFileInfo onTrial, opened;
        ilImage* trial = open(png, 1, &onTrial);
        ASSERT_TRUE(trial);
        ilImage* handed = open(png, 2, &opened);
        EXPECT_EQ(handed, trial) << "decoded again";
        ASSERT_TRUE(handed);
        EXPECT_EQ(words(handed), words(first.get()));
        EXPECT_EQ(opened.resolutionX, onTrial.resolutionX);
        EXPECT_NEAR(opened.resolutionX, 300, 1);
        // Taken once: a third open decodes.
        ilImage* third = open(png, 3, nullptr);
        EXPECT_NE(third, trial);

        // Another file in between: the kept picture is that file's.
        ASSERT_TRUE(open(png, 1, nullptr));
        ASSERT_TRUE(open(other, 2, nullptr));
        ilImage* after = open(png, 3, nullptr);
        ASSERT_TRUE(after);
        EXPECT_NE(after, stacks.stacks[1].layers[0].image.get());

        // The file written again between the two opens: the second shows it.
        ASSERT_TRUE(open(other, 0, nullptr));
        ASSERT_TRUE(open(png, 1, nullptr));
        ASSERT_TRUE(manager.writeImage(second.get(), 0, nullptr, png, "PNG", 0, nullptr));
        // The first entry leaves the access time alone; the second moves the modification time ten
        // seconds ahead, so the file counts as changed even if the rewrite falls within the same
        // clock tick as the first save.
        const struct timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 10, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.file("p.png").c_str(), later, 0), 0);
        ilImage* rewritten = open(png, 2, nullptr);
        ASSERT_TRUE(rewritten);
        EXPECT_EQ(words(rewritten), words(second.get()));
    }
    // No hold: nothing is kept.
    ilImage* plain = open(other, 1, nullptr);
    ASSERT_TRUE(plain);
    // The first picture is still held by stack 1, so a different address means a second decode.
    EXPECT_NE(open(other, 2, nullptr), plain);
}

TEST_F(ImageFileManager, AFlatPictureTheStackRefusesIsNoDocument)
{
    FakeStacks stacks;
    ScratchFolder folder;
    ilImageRef image = gradient(5, 6);
    const kyOS::Filename png(folder.file("p.png").c_str());
    ASSERT_TRUE(manager.writeImage(image.get(), 0, nullptr, png, "PNG", 0, nullptr));
    // Set after the save, so that only the open meets the refusal. The file itself decodes well;
    // what fails is the step that makes the picture a layer.
    stacks.refuseLayers = true;
    std::string format;
    bool saveAs = true;
    EXPECT_FALSE(manager.openDocument(png, 4, format, saveAs, nullptr, nullptr));
    // The text belongs to the last read or save on this thread, so it has to be fetched before the
    // manager is used again.
    EXPECT_EQ(kyImageFileManager::lastError(), "not enough memory to make the picture a layer");
}
