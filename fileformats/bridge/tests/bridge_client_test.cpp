// The bridge record and the client's distrust of answers, against a
// stand-in bridge: bands, size and channel checks, the pixel-file checks,
// the time limit, and a temporary folder left as it was.
#include "fileformats/bridge/bridge_client.h"
#include "fileformats/bridge/bridge_record.h"
#include "fileformats/bridge/find_gdiplus_encoder.h"
#include "foundation/core/program_clock.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "platform/gdiplus/gdiplus.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// An empty TMPDIR counts as unset, so both cases give /tmp. The variable is read afresh at each
// call, so the answer changes while an OwnTempFolder lives.
std::string tempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// Tests of one label run in parallel in one folder; each takes a folder of
// its own as its temporary folder, so counting files there is safe. The
// folder goes with the test: some exchange files are large.
class OwnTempFolder {
public:
    OwnTempFolder()
    {
        m_previous = tempFolder();
        std::string pattern = m_previous + "/test-XXXXXX";
        // mkdtemp writes the final name over the X characters, so it needs a string it may change.
        // When it fails, m_folder stays empty and TMPDIR is not touched, and the destructor has
        // nothing to undo.
        if (::mkdtemp(&pattern[0])) {
            m_folder = pattern;
            ::setenv("TMPDIR", m_folder.c_str(), 1);
        }
    }
    ~OwnTempFolder()
    {
        if (m_folder.empty())
            return;
        ::setenv("TMPDIR", m_previous.c_str(), 1);
        // The overload with an error code reports a failed removal here instead of throwing out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::string m_previous;
    std::string m_folder;
};

// The set includes the . and .. entries that readdir reports; they cancel out when two results are
// compared. A folder that cannot be opened gives an empty set.
std::set<std::string> folderEntries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            names.insert(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

bool exists(const std::string& path)
{
    struct stat info;
    // lstat looks at the link itself, so a symbolic link counts as existing even when its target
    // is gone.
    return ::lstat(path.c_str(), &info) == 0;
}

// Points the client at the fake bridge inside a fresh temporary folder. A test picks the bridge's
// behaviour with mode(), calls the client and compares the folder with the list taken at the
// start.
class BridgeClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder comes first: the list taken below is found through TMPDIR, which this object
        // redirects.
        m_temp = std::make_unique<OwnTempFolder>();
        PCoreMemStartup();
        // Set anew for each test, so the path that MissingBridgeFailsAtOnce puts here does not
        // carry over.
        bridgeClientSettings().program = QM_FAKE_BRIDGE;
        m_before = folderEntries(tempFolder());
    }
    // The name goes into the process environment and stays there until the next call replaces it.
    void mode(const char* name) { ::setenv("QM_FAKE_BRIDGE_MODE", name, 1); }
    // The temporary folder holds what it held before the call.
    void expectFolderUnchanged() { EXPECT_EQ(m_before, folderEntries(tempFolder())); }

    // Puts TMPDIR back and deletes the folder with whatever is left in it, so a test that expects
    // leftovers need not remove them.
    void TearDown() override { m_temp.reset(); }

    std::unique_ptr<OwnTempFolder> m_temp;
    std::set<std::string> m_before;
};

}  // namespace

TEST(BridgeRecord, LayoutSettersAndTexts)
{
    BridgeRecord record;
    // The offsets follow from the field sizes: 40 bytes of header, command and format of 50
    // two-byte units each (40 + 100 = 140, 140 + 100 = 240), then paths of 260 units (240 + 520 =
    // 760, 760 + 520 = 1280). The record ends at 1280 + 520 = 1800 bytes.
    EXPECT_EQ(40u, offsetof(BridgeRecord, command));
    EXPECT_EQ(140u, offsetof(BridgeRecord, format));
    EXPECT_EQ(240u, offsetof(BridgeRecord, responsePath));
    EXPECT_EQ(760u, offsetof(BridgeRecord, pixelPath));
    EXPECT_EQ(1280u, offsetof(BridgeRecord, imagePath));
    EXPECT_EQ(24u, offsetof(BridgeImageHeader, resolutionX));

    // One unit is kept for the terminating zero: 49 characters fit into 50 units, 50 do not. A
    // refused text also empties the field, wiping the 49 characters stored just before.
    EXPECT_TRUE(record.setCommand(std::u16string(49, u'x')));
    EXPECT_FALSE(record.setCommand(std::u16string(50, u'x')));  // never cut
    EXPECT_EQ(0, record.command[0]);
    EXPECT_TRUE(record.setImagePath(std::u16string(259, u'p')));
    EXPECT_FALSE(record.setImagePath(std::u16string(260, u'p')));

    std::u16string text;
    std::fill(std::begin(record.format), std::end(record.format), u'F');
    EXPECT_FALSE(bridgeFieldText(record.format, text));  // unterminated
    record.setFormat(u"TIFF");
    EXPECT_TRUE(bridgeFieldText(record.format, text));
    EXPECT_EQ(u"TIFF", text);
    EXPECT_TRUE(bridgeNameEquals(u"openFROMfile", u"OpenFromFile"));

    const std::string path = tempFolder() + "/record.bin";
    record.header.setSize(3, 4);
    ASSERT_TRUE(WriteBridgeRecord(record, path));
    BridgeRecord back;
    ASSERT_TRUE(ReadBridgeRecord(path, back));
    EXPECT_EQ(0, std::memcmp(&record, &back, sizeof record));
    ::truncate(path.c_str(), 1799);
    // One byte less than the full 1800 is already refused.
    EXPECT_FALSE(ReadBridgeRecord(path, back));
}

TEST(FindGdiPlusEncoder, FindsEachFormatAndNothingElse)
{
    Gdiplus::CLSID clsid;
    EXPECT_TRUE(FindGdiPlusEncoder(Gdiplus::ImageFormatGIF, &clsid));
    // The GIF encoder's class identifier compares equal to the identifier of its format in this
    // library.
    EXPECT_TRUE(clsid == Gdiplus::ImageFormatGIF);
    // The in-memory bitmap format has no encoder, so the scan ends without a match.
    EXPECT_FALSE(FindGdiPlusEncoder(Gdiplus::ImageFormatMemoryBMP, &clsid));
}

TEST_F(BridgeClient, ThousandRowsCrossInBandsBottomRowFirst)
{
    mode("good");
    BridgeImageHeader header;
    header.clear();
    ilImageRef image(BridgeOpenFromFile(u"/any/picture.png", u"", &header));
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(300.0, header.resolutionX);
    EXPECT_EQ(3, header.width);
    EXPECT_EQ(1000, header.height);
    // Rows 0, 255, 256, 767, 768 and 999 straddle the band edges.
    for (int y : {0, 255, 256, 511, 512, 767, 768, 999}) {
        std::uint32_t row[3];
        ASSERT_EQ(0, image->readTile(0, y, 0, 3, 1, 1, row, 0, y, 0, 3, 1, 1));
        for (std::uint32_t x = 0; x < 3; ++x) {
            // The expected codec word holds the row number from bit 16 up and the column in the
            // low bits. The core word has bytes 0 and 2 exchanged: row 999, column 2 is 0x03e70002
            // as a codec word and 0x030200e7 in the image.
            const std::uint32_t codec = std::uint32_t(y) * 65536 + x;
            const std::uint32_t core = (codec & 0xff00ff00u) | ((codec >> 16) & 0xff) | ((codec & 0xff) << 16);
            EXPECT_EQ(core, row[x]) << "row " << y;
        }
    }
    expectFolderUnchanged();
}

TEST_F(BridgeClient, AnswersThatBreakTheRulesAreRefused)
{
    struct Case {
        const char* mode;
        const char* leftBehind;  // a file the client must not delete
    };
    const Case cases[] = {{"short", nullptr},
                          {"channels3", nullptr},
                          {"link", "target.bin"},
                          {"prefix", "other.tmp"},
                          {"elsewhere", "elsewhere"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        mode(c.mode);
        // ilImageRef takes the returned pointer, so an image that came back against expectation
        // would still be released. Refused means null.
        EXPECT_FALSE(ilImageRef(BridgeOpenFromFile(u"/any/picture.png", u"", nullptr)));
        if (c.leftBehind) {
            EXPECT_TRUE(exists(tempFolder() + "/" + c.leftBehind));
        }
    }
    // Back to good answers, so that the size alone can cause the refusal: 30001 x 1 has few pixels
    // but is too wide, while 6400 x 6401 = 40,966,400 breaks the pixel limit with two moderate
    // sides.
    mode("good");
    ::setenv("QM_FAKE_WIDTH", "30001", 1);
    ::setenv("QM_FAKE_HEIGHT", "1", 1);
    EXPECT_FALSE(ilImageRef(BridgeOpenFromFile(u"/any/picture.png", u"", nullptr)));
    ::setenv("QM_FAKE_WIDTH", "6400", 1);
    ::setenv("QM_FAKE_HEIGHT", "6401", 1);  // above 40,960,000 pixels
    EXPECT_FALSE(ilImageRef(BridgeOpenFromFile(u"/any/picture.png", u"", nullptr)));
}

TEST_F(BridgeClient, SaveAnswerWithAnotherWidthIsRejected)
{
    const std::uint32_t words[4] = {1, 2, 3, 4};
    // The image is made over the array itself, so the array is declared first and outlives it.
    ilImageRef image(new ilMBMemoryImg(const_cast<std::uint32_t*>(words), ilSize(2, 2, 1, 4), ilUInt8, ilInterleaved));
    mode("good");
    EXPECT_TRUE(BridgeSaveToFile(image.get(), u"/any/out.png", u"PNG", nullptr));
    mode("wide");
    EXPECT_FALSE(BridgeSaveToFile(image.get(), u"/any/out.png", u"PNG", nullptr));
    EXPECT_FALSE(BridgeSaveToFile(image.get(), std::u16string(260, u'a'), u"PNG", nullptr));  // too long
    expectFolderUnchanged();
}

TEST_F(BridgeClient, PixelFileColourIsStraightExceptInPngAnswers)
{
    // Premultiplied paint-core words (red in the low byte), bottom row first.
    const std::uint32_t words[4] = {0x80008000u, 0x40102030u, 0xff0a141eu, 0};
    ilImageRef image(new ilMBMemoryImg(const_cast<std::uint32_t*>(words), ilSize(2, 2, 1, 4), ilUInt8, ilInterleaved));
    mode("keep");
    ASSERT_TRUE(BridgeSaveToFile(image.get(), u"/any/out.tif", u"TIFF", nullptr));
    const std::string sent = tempFolder() + "/sent.bin";
    std::ifstream in(sent, std::ios::binary);
    // Worked for the second word, 0x40102030, with alpha 64: blue 16 * 255 / 64 = 63.75 gives 64,
    // green 32 gives 127.5 and so 128, red 48 gives 191.25 and so 191. The word with alpha 0
    // becomes four zeros.
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // B, G, R, A with the colour divided by alpha.
    EXPECT_EQ((std::vector<unsigned char>{0, 255, 0, 128, 64, 128, 191, 64, 0x0a, 0x14, 0x1e, 255, 0, 0, 0, 0}), bytes);

    // The same straight file as a decoded answer: a TIFF answer is multiplied
    // back to the words sent; a PNG answer is taken as premultiplied already.
    mode("good");
    ::setenv("QM_FAKE_PIXELS", sent.c_str(), 1);
    ::setenv("QM_FAKE_WIDTH", "2", 1);
    ::setenv("QM_FAKE_HEIGHT", "2", 1);
    // The PNG words are the straight bytes with nothing multiplied: 64, 128, 191, 64 in the file
    // reads as 0x404080bf, red in the low byte.
    const struct {
        const char* format;
        std::vector<std::uint32_t> expected;
    } answers[] = {{"TIFF", {words, words + 4}}, {"PNG", {0x8000ff00u, 0x404080bfu, 0xff0a141eu, 0}}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.format);
        ::setenv("QM_FAKE_FORMAT", answer.format, 1);
        ilImageRef back(BridgeOpenFromFile(u"/any/picture", u"", nullptr));
        ASSERT_TRUE(back);
        std::vector<std::uint32_t> got(4);
        ASSERT_EQ(0, back->readTile(0, 0, 0, 2, 2, 1, got.data(), 0, 0, 0, 2, 2, 1));
        EXPECT_EQ(answer.expected, got);
    }
    // The variables belong to the process, so a later test in it would otherwise be given this
    // picture too.
    for (const char* name : {"QM_FAKE_PIXELS", "QM_FAKE_WIDTH", "QM_FAKE_HEIGHT", "QM_FAKE_FORMAT"})
        ::unsetenv(name);
    ::unlink(sent.c_str());
    expectFolderUnchanged();
}

TEST_F(BridgeClient, ArgumentsArriveUnchanged)
{
    mode("record-args");
    int width = 0, height = 0;
    // Blanks and characters outside ASCII show whether the path arrives as a single argument and
    // in UTF-8.
    const std::u16string path = u"/a folder/bild \u00e4\u00f6 \u6f22.png";
    EXPECT_TRUE(BridgeGetSize(path, width, height));
    // The fake bridge leaves its arguments here one to a line: the switch, the request file, the
    // image path.
    std::ifstream in(tempFolder() + "/args.txt");
    std::string fileSwitch, requestPath, imagePath;
    std::getline(in, fileSwitch);
    std::getline(in, requestPath);
    std::getline(in, imagePath);
    EXPECT_EQ("/file", fileSwitch);
    // rfind from position 0 can match at the start only, so 0 means that the path begins with the
    // folder and QMP, whatever follows.
    EXPECT_EQ(0u, requestPath.rfind(tempFolder() + "/QMP", 0));
    EXPECT_EQ(bridgeUtf8(path), imagePath);
    ::unlink((tempFolder() + "/args.txt").c_str());
    expectFolderUnchanged();
}

TEST_F(BridgeClient, MissingBridgeFailsAtOnce)
{
    bridgeClientSettings().program = tempFolder() + "/no-such-bridge";
    int width = 0, height = 0;
    EXPECT_FALSE(BridgeGetSize(u"/any/picture.png", width, height));
    EXPECT_FALSE(ilImageRef(BridgeOpenFromFile(u"/any/picture.png", u"", nullptr)));
    expectFolderUnchanged();
}

TEST_F(BridgeClient, HangingBridgeIsKilledAfterTheTimeLimit)
{
    mode("hang");
    // Time on this clock moves only when the test advances it, so the two minutes pass without a
    // real wait.
    kyOS::ScopedManualClock clock;
    // Starts as true, so the final check shows that the call itself returned false.
    bool answered = true;
    std::thread caller([&answered] {
        int width = 0, height = 0;
        answered = BridgeGetSize(u"/any/picture.png", width, height);
    });
    // Waits until the caller sleeps on the clock; an advance made earlier could fall before its
    // time limit starts to run.
    while (clock.clock().sleeperCount() == 0)
        std::this_thread::yield();
    clock.advanceMilliseconds(119000);
    while (clock.clock().sleeperCount() == 0)
        std::this_thread::yield();
    // Together with the 119,000 ms above the clock has now moved 120,001 ms, and the call has to
    // return or the join would block.
    clock.advanceMilliseconds(1001);
    caller.join();
    EXPECT_FALSE(answered);
    expectFolderUnchanged();
}
