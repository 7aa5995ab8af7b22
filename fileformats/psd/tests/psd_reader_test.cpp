// The PSD reader over files built byte by byte from the published layout:
// names, extra blocks, every compression, strips, planes that stand in for
// missing ones, merged images, and the files it refuses.
#include "fileformats/document/image_file_info.h"
#include "fileformats/document/layer_stack_binding.h"
#include "fileformats/psd/psd_file_io.h"
#include "fileformats/psd/psd_stream.h"
#include "foundation/threads/task_status.h"
#include "psd_test_support.h"

namespace {

std::string casePath(const std::string& name) { return std::string(QM_PSD_CASES) + "/" + name + ".psd"; }

TEST(PsdReader, FilesOfTheLayoutReadAsDescribed)
{
    for (const char* name : {"mixed", "negative_count", "tall", "merged4", "merged3_raw", "merged3_zip", "merged_grey",
                             "deep16", "groups", "masks"})
        expectCase(QM_PSD_CASES, name);
}

TEST(PsdReader, StreamKeepsWhatItParsed)
{
    // open gives back a stream even when it fails: error on a null pointer is NoStream, while a
    // missing file yields CannotOpen from the object itself. The error is therefore asked first,
    // before the header or any record is used.
    PsdStreamHandle s(PsdStream::open(casePath("mixed")));
    ASSERT_EQ(PsdStream::error(s.get()), PsdStream::None);
    const PsdHeader* h = PsdStream::header(s.get());
    EXPECT_EQ(h->layerCount, 5);
    const PsdLayerRecord* ascii = PsdStream::layerRecord(s.get(), 1);
    ASSERT_NE(ascii, nullptr);
    EXPECT_EQ(ascii->name, "Ünïcode ✓") << "the Unicode name replaces the pascal one";
    ASSERT_EQ(ascii->extraBlocks.size(), 1u);
    EXPECT_EQ(std::string(ascii->extraBlocks[0].key, 4), "zzzz");
    EXPECT_EQ(ascii->blendIndex(), 10);
    EXPECT_EQ(PsdStream::layerRecord(s.get(), 2)->blendIndex(), 3);
    // With five records the valid indexes are 0 to 4, so 5 is the first one past the end and must
    // give null instead of a record.
    EXPECT_EQ(PsdStream::layerRecord(s.get(), 5), nullptr);

    // A zero-length channel reads as zeros, whatever the buffer held.
    std::vector<std::uint8_t> plane(12, 0xAA);
    EXPECT_TRUE(PsdStream::readChannel(s.get(), 2, 1, plane.data(), plane.size()));
    EXPECT_EQ(plane, std::vector<std::uint8_t>(12, 0));
    // Both indexes are checked before anything is read: channel 4 is past the channels of layer 2,
    // and layer 9 is past the five records. Either one answers false.
    EXPECT_FALSE(PsdStream::readChannel(s.get(), 2, 4, plane.data(), plane.size()));
    EXPECT_FALSE(PsdStream::readChannel(s.get(), 9, 0, plane.data(), plane.size()));
    // A destination too small for the rows fails instead of overrunning.
    std::vector<std::uint8_t> small(10);
    EXPECT_FALSE(PsdStream::readChannel(s.get(), 0, 1, small.data(), small.size()));
    // The static accessors accept null, so a caller holding an empty handle gets an error code or
    // a null header instead of a crash.
    EXPECT_EQ(PsdStream::error(nullptr), PsdStream::NoStream);
    EXPECT_EQ(PsdStream::header(nullptr), nullptr);
}

TEST(PsdReader, OtherModesAndDepthsAreRefusedWithTheirReason)
{
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"float32", "Photoshop documents in RGB colour at 32 bits per channel cannot be opened"},
        {"lab", "Photoshop documents in Lab colour at 8 bits per channel cannot be opened"},
        {"multichannel", "Photoshop documents in multichannel at 8 bits per channel cannot be opened"},
        {"duotone", "Photoshop documents in duotone at 8 bits per channel cannot be opened"},
        {"bitmap", "Photoshop documents in bitmap at 1 bit per channel cannot be opened"},
        {"indexed16", "Photoshop documents in indexed colour at 16 bits per channel cannot be opened"},
        {"cmyk_short", "This Photoshop document in CMYK colour has 3 channels, fewer than its colours need."},
    };
    const std::string taken = ": only greyscale, RGB and CMYK at 8 or 16 bits and indexed colour at 8 bits are read.";
    kyPsdFileIO io;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // CMYK at 8 bits is itself on the list of readable modes, so the refusal for too few
        // channels is a whole sentence of its own and the list is not appended to it.
        const std::string want = std::string(c.reason) + (std::string(c.name) == "cmyk_short" ? "" : taken);
        const PsdReadResult r = readPsdDocument(casePath(c.name), nullptr, nullptr);
        // Both flags are false for a refused file: nothing was loaded, and the caller's stack is
        // to stay as it is. A load that ends early at the pixel limit differs, with replacesStack
        // true and loaded false.
        EXPECT_FALSE(r.replacesStack);
        EXPECT_FALSE(r.loaded);
        EXPECT_EQ(r.size.width, 0);
        EXPECT_EQ(r.refusal, want);
        std::string refusal;
        EXPECT_FALSE(readPsdFlatImage(casePath(c.name), &refusal));
        EXPECT_EQ(refusal, want);
        // readSize returns true even when it has no size to give, so the result shows only in
        // whether w and h were changed. The -1 is a width no document can have.
        int w = -1, h = -1;
        EXPECT_TRUE(io.readSize(kyOS::Filename(casePath(c.name).c_str()), w, h));
        EXPECT_EQ(w, -1) << "only documents that can be read report a size";
        kyImageFileInfo info;
        EXPECT_TRUE(io.readDocumentInfo(kyOS::Filename(casePath(c.name).c_str()), &info));
        EXPECT_EQ(info.width, 12) << "the header is still described";
    }
    const PsdReadResult readable = readPsdDocument(casePath("mixed"), nullptr, nullptr);
    EXPECT_EQ(readable.refusal, "");
}

// The facts the gallery shows before an open are the ones the open gives:
// the layers it makes (group records are none; a merged group is one) and
// the resolution resource.
TEST(PsdReader, TheDocumentInformationTellsWhatTheOpenGives)
{
    const std::string outside = std::string(QM_PSD_OUTSIDE) + "/";
    const std::string files[] = {casePath("groups"),          casePath("mixed"),
                                 outside + "gimp_groups.psd", outside + "krita_groups.psd",
                                 outside + "gimp_masked.psd", outside + "psdtools_masked.psb"};
    kyPsdFileIO io;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // The two records are filled by separate paths, one by describing the file and one by
        // opening it, and are then compared field by field. A change to how layers are counted or
        // merged in one path must be made in the other too.
        kyImageFileInfo described, opened;
        ASSERT_TRUE(io.readDocumentInfo(kyOS::Filename(file.c_str()), &described));
        const PsdReadResult r = readPsdDocument(file, &opened, nullptr);
        ASSERT_TRUE(r.loaded);
        EXPECT_EQ(described.layerCount, int(r.document.layers.size()));
        EXPECT_EQ(described.width, r.document.width);
        EXPECT_EQ(described.height, r.document.height);
        EXPECT_EQ(described.resolutionUnit, opened.resolutionUnit);
        EXPECT_EQ(described.resolutionX, opened.resolutionX);
        EXPECT_EQ(described.resolutionY, opened.resolutionY);
    }
    kyImageFileInfo gimp;
    ASSERT_TRUE(io.readDocumentInfo(kyOS::Filename((outside + "gimp_groups.psd").c_str()), &gimp));
    // The two merged groups count as one layer each, which leaves 3 pixel layers counted on their
    // own: 2 + 3 = 5. The headers and dividers add nothing.
    EXPECT_EQ(gimp.layerCount, 5) << "13 records: 7 pixel layers, 3 group headers, 3 dividers; 2 groups merged";
}

TEST(PsdReader, DamagedFilesAreRefused)
{
    const struct {
        const char* name;
        int error;
        // 12 is the width from a header that was read before the damage was met; 5 is the value
        // the test puts in beforehand, which stays when no header could be accepted.
        int reportedWidth;  // 5: left alone
    } cases[] = {{"truncated", PsdStream::NotPsd, 12},      {"bad_signature", PsdStream::NotPsd, 5},
                 {"version3", PsdStream::NotPsd, 5},        {"negative_width", PsdStream::NotPsd, 12},
                 {"version2", PsdStream::NotPsd, 12},       {"channel_past_end", PsdStream::NotPsd, 12},
                 {"no_such_file", PsdStream::CannotOpen, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PsdStreamHandle s(PsdStream::open(casePath(c.name)));
        EXPECT_EQ(PsdStream::error(s.get()), c.error);
        const PsdReadResult r = readPsdDocument(casePath(c.name), nullptr, nullptr);
        EXPECT_FALSE(r.replacesStack);
        EXPECT_FALSE(r.loaded);
        EXPECT_FALSE(readPsdFlatImage(casePath(c.name)));
        int w = 5, h = 5;
        // True is returned here even for a missing file. A damaged file with a good header still
        // gives its width, unlike a document in an unsupported colour mode, whose size is
        // withheld.
        EXPECT_TRUE(kyPsdFileIO().readSize(kyOS::Filename(casePath(c.name).c_str()), w, h));
        EXPECT_EQ(w, c.reportedWidth) << "the header's size is answered when the header was read";
    }
}

TEST(PsdReader, AFolderCannotBeOpenedAsADocument)
{
    // On Linux a folder can be opened for reading with fopen and only the first read fails, so a
    // successful open alone does not prove that there is a file.
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    PsdStreamHandle s(PsdStream::open(folder.path));
    EXPECT_EQ(PsdStream::error(s.get()), PsdStream::CannotOpen);
}

TEST(PsdReader, LoadingStopsAtThePixelLimitKeepingTheLayersBuilt)
{
    const std::int64_t before = psdLayerPixelLimit();
    // Room for 12 x 9 + 5 x 4 = 108 + 20 = 128 pixels, after which the load ends with two layers
    // built.
    setPsdLayerPixelLimit(12 * 9 + 5 * 4);
    const PsdReadResult r = readPsdDocument(casePath("mixed"), nullptr, nullptr);
    // The limit outlives this test, so it is put back before the first check: a failing ASSERT
    // returns at once and would leave the small limit in force for the tests that follow.
    setPsdLayerPixelLimit(before);
    EXPECT_TRUE(r.replacesStack);
    EXPECT_FALSE(r.loaded);
    ASSERT_EQ(r.document.layers.size(), 2u);
    // Layers are kept top first but built from the bottom of the stack up, so the bottom layer is
    // the last element even in a partial document.
    EXPECT_EQ(r.document.layers[1].name, "bottom");
}

TEST(PsdReader, CancellingStopsAfterTheCurrentStrip)
{
    kyUtil::TaskStatus task;
    // The request is already there when reading starts, so it is noticed during the first layer.
    // That unfinished layer is dropped, and the document comes back empty.
    task.setState(kyUtil::TaskStatus::cancelRequested);
    const PsdReadResult r = readPsdDocument(casePath("tall"), nullptr, &task);
    EXPECT_FALSE(r.loaded);
    EXPECT_TRUE(r.document.layers.empty());
    EXPECT_TRUE(task.isCancelled()) << "the state is left for the caller";
}

// A binding that keeps the documents it is given, as the facade would
// keep stacks.
class RecordingBinding : public kyLayerStackBinding {
public:
    void clearStack(int) override {}
    bool addLayer(int, ilImage*) override { return true; }
    // Answers for one stack number only and leaves the document alone for any other, which lets a
    // test provoke a write from a stack that does not exist.
    bool exportDocument(int stack, kyLayeredDocument& document) override
    {
        if (stack != exportedStack)
            return false;
        document = exported;
        return true;
    }
    // A later import replaces the earlier document; only the counter tells whether a call was made
    // at all.
    bool importDocument(int stack, const kyLayeredDocument& document) override
    {
        importedStack = stack;
        imported = document;
        ++imports;
        return true;
    }
    int exportedStack = 2;
    kyLayeredDocument exported;
    int importedStack = -1;
    int imports = 0;
    kyLayeredDocument imported;
};

class PsdFileIOWithBinding : public ::testing::Test {
protected:
    void SetUp() override { setLayerStackBinding(&binding); }
    // The registered pointer refers to a member of this fixture, which is destroyed after each
    // test, so it must be cleared before then or later calls would reach a dead object.
    void TearDown() override { setLayerStackBinding(nullptr); }
    RecordingBinding binding;
    kyPsdFileIO io;
};

TEST_F(PsdFileIOWithBinding, ReadingFillsTheStackThroughTheBinding)
{
    bool loaded = false;
    kyDocumentSize size;
    kyImageFileInfo info;
    // readDocument returns false for a good file and for a truncated one alike; success is told by
    // loaded alone.
    EXPECT_FALSE(io.readDocument(kyOS::Filename(casePath("mixed").c_str()), 3, loaded, size, &info, nullptr));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(binding.importedStack, 3);
    EXPECT_EQ(binding.imported.layers.size(), 5u);
    EXPECT_EQ(size.width, 12);
    EXPECT_EQ(size.channels, 4);
    EXPECT_EQ(info.resolutionUnit, 1) << "no resolution resource";

    // loaded is still true and size still 12 wide from the first read, so the checks below also
    // prove that a failed read resets both instead of leaving old values.
    binding.imports = 0;
    EXPECT_FALSE(io.readDocument(kyOS::Filename(casePath("truncated").c_str()), 3, loaded, size, &info, nullptr));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(binding.imports, 0) << "a file that cannot be parsed leaves the stack";
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.channels, 4);
}

TEST_F(PsdFileIOWithBinding, WritingTakesTheStackFromTheBindingAndReadsBack)
{
    ScratchFolder folder;
    const std::string path = folder.file("stack.psd");
    binding.exported.width = 6;
    binding.exported.height = 4;
    kyLayerRecord layer;
    layer.name = "Only";
    // Alpha 255 keeps colours unchanged when they are un-premultiplied for the file and
    // premultiplied again on reading, so the words can be compared exactly. Partial alpha may come
    // back off by 1.
    layer.image = makeImage(6, 4, [](int x, int y) { return premultipliedPixel(x, y, 255); });
    binding.exported.layers.push_back(layer);
    // The coordinates are swapped against the layer's, so a reader that returned the layer in
    // place of the merged image would not match.
    ilImageRef composite = makeImage(6, 4, [](int x, int y) { return premultipliedPixel(y, x, 255); });
    EXPECT_FALSE(io.writeDocument(composite.get(), kyOS::Filename(path.c_str()), 5, nullptr, 0, nullptr))
        << "an unknown stack";
    ASSERT_TRUE(io.writeDocument(composite.get(), kyOS::Filename(path.c_str()), 2, nullptr, 0, nullptr));
    bool loaded = false;
    kyDocumentSize size;
    io.readDocument(kyOS::Filename(path.c_str()), 1, loaded, size, nullptr, nullptr);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(binding.imported.layers.size(), 1u);
    EXPECT_EQ(binding.imported.layers[0].name, "Only");
    EXPECT_EQ(imageWords(binding.imported.layers[0].image.get()), imageWords(layer.image.get()));
    std::string format;
    ilImageRef flat = io.readFlatImage(kyOS::Filename(path.c_str()), format, nullptr);
    ASSERT_TRUE(flat);
    EXPECT_EQ(imageWords(flat.get()), imageWords(composite.get()));

    setLayerStackBinding(nullptr);
    // The composite supplies only the merged image; the layers come from the binding, so without
    // one there is nothing to write and the call fails.
    EXPECT_FALSE(io.writeDocument(composite.get(), kyOS::Filename(path.c_str()), 2, nullptr, 0, nullptr));
}

}  // namespace

namespace {

// A 40-byte file whose header claims 6400 x 6400: the merged image it
// promises is not there, which is known before a plane is allocated for it
// (374 MB were taken before the refusal).
TEST(PsdReader, AMergedImageThatIsNotThereIsRefusedBeforeAllocating)
{
    ScratchFolder folder;
    // The length 26 is given because the text holds zero bytes: without it the string would end
    // after the first four characters. The sides are big-endian, 0x1900 = 6400.
    std::string bytes("8BPS\0\1\0\0\0\0\0\0\0\3\0\0\x19\0\0\0\x19\0\0\x08\0\3", 26);
    // Three empty sections, each only a four-byte length of zero. With the two-byte compression
    // code added below, the file is 26 + 12 + 2 = 40 bytes.
    bytes += std::string(12, '\0');  // colour mode data, resources, layers and masks
    const struct {
        std::string code;
        bool fits;
    } cases[] = {{std::string("\0\0", 2), false},
                 {std::string("\0\1", 2), false},
                 {std::string("\0\2", 2), false},
                 {std::string("\0\1", 2) + std::string(6400 * 3 * 2, '\0'), true}};
    for (const auto& c : cases) {
        const std::string path = folder.file("claims.psd");
        // Each case overwrites the same file. The temporary stream closes at the end of this
        // statement, so all bytes are on disk before the file is opened below.
        std::ofstream(path, std::ios::binary) << bytes + c.code;
        PsdStreamHandle s(PsdStream::open(path));
        // A merged image that is not there is no parse error: the stream opens normally, and only
        // mergedImageFits tells that the promised 6400 * 6400 * 3 = 122880000 bytes cannot come
        // from this file.
        ASSERT_EQ(PsdStream::error(s.get()), PsdStream::None);
        EXPECT_EQ(PsdStream::mergedImageFits(s.get(), 6400, 6400, std::size_t(6400) * 6400 * 3), c.fits)
            << int(c.code[1]);
        if (!c.fits) {
            EXPECT_FALSE(readPsdFlatImage(path));
            EXPECT_FALSE(readPsdDocument(path, nullptr, nullptr).loaded);
        }
    }
}

}  // namespace
