// Why a read through the manager failed: the reader's own reason when it
// gave one, else the manager's general one, kept for the caller and
// written once to the log.
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/document/image_file_info.h"
#include "fileformats/manager/image_file_manager.h"
#include "foundation/log/log_channels.h"
#include "foundation/log/log_writer.h"
#include "foundation/log/testing/log_lines.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A layered reader of WAC files (no reader of them is registered here) that
// refuses every file with its own reason.
class RefusingReader : public kyImageFileIO {
public:
    RefusingReader() { m_readExtensions.push_back(u".wac"); }
    bool canRead() const override { return true; }
    bool supportsLayers() const override { return true; }
    bool readDocumentInfo(const kyOS::Filename&, kyImageFileInfo*) override
    {
        reportRefusal("not supported: 16-bit channels");
        return false;
    }
    ilImageRef readDocument(const kyOS::Filename&, int, bool& loaded, kyDocumentSize&, kyImageFileInfo*,
                            kyUtil::TaskStatus*) override
    {
        loaded = false;
        reportRefusal("not supported: 16-bit channels");
        return ilImageRef();
    }
};

class ReadFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        gdiplusAcquire();
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/failures.XXXXXX";
        ASSERT_TRUE(::mkdtemp(&folder[0]));
    }
    void TearDown() override
    {
        std::system(("rm -rf '" + folder + "'").c_str());
        gdiplusRelease();
    }
    std::string write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        return folder + "/" + name;
    }
    kyWinImageFileManager& manager = kyImageFileManager::get();
    std::string folder;
};

TEST_F(ReadFailures, EachFailedReadNamesItsReasonOnceInTheLog)
{
    manager.registerIO(new RefusingReader, false);
    LogLines log("Paint");
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {write("deep.wac", "ink"), "not supported: 16-bit channels"},
        {folder + "/missing.png", "cannot be opened: No such file or directory"},
        {write("noise.png", "not a picture"), "not a valid PNG file, or a kind of PNG file the program does not read"},
        {write("notes.xyz", "text"), "not supported: the format of this file is not one the program reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const kyOS::Filename path(c.path.c_str());
        log.lines.clear();
        std::string format;
        bool saveAs = false;
        // The open falls back to the flat read: still one failure, one line.
        EXPECT_FALSE(manager.openDocument(path, 0, format, saveAs, nullptr, nullptr));
        EXPECT_EQ(kyImageFileManager::lastError(), c.reason);
        // A file of no known kind is tried as TIFF: libtiff's own complaint
        // is in the log too, beside the one report.
        std::vector<std::string> reports;
        for (const std::string& line : log.lines)
            if (line.rfind("Paint: Tiff Library Message", 0) != 0)
                reports.push_back(line);
        EXPECT_EQ(reports, std::vector<std::string>{"Paint: Couldn't open \"" + c.path + "\": " + c.reason});

        kyImageFileInfo info;
        EXPECT_FALSE(manager.readDocumentInfo(path, &info));
        EXPECT_EQ(kyImageFileManager::lastError(), c.reason);
    }

    // A read that succeeds leaves no reason behind.
    ilImageRef image(new ilMBMemoryImg(ilSize(3, 2, 1, 4), ilUInt8, ilInterleaved));
    const kyOS::Filename png(write("p.png", "").c_str());
    ASSERT_TRUE(manager.writeImage(image.get(), 0, nullptr, png, "PNG", 0, nullptr));
    std::string format;
    EXPECT_TRUE(manager.readFlatImage(png, format, nullptr));
    EXPECT_EQ(kyImageFileManager::lastError(), "");
}

// A big-endian PSD header of the given mode with no colour table, resources
// or layers, and a raw merged image of zeros.
std::string psdOfMode(int mode, int channels)
{
    auto be16 = [](int v) { return std::string{char(v >> 8), char(v & 0xFF)}; };
    auto be32 = [&](int v) { return be16(v >> 16) + be16(v & 0xFFFF); };
    std::string bytes = "8BPS" + be16(1) + std::string(6, '\0') + be16(channels) + be32(2) + be32(2) + be16(8) +
                        be16(mode) + be32(0) + be32(0) + be32(0) + be16(0);
    return bytes + std::string(std::size_t(channels) * 4, '\0');
}

// Files of other programs that a codec or reader refuses reach the caller
// with that reader's own words, and one the layered TIFF reader leaves to
// the platform codecs opens there as one layer.
TEST_F(ReadFailures, ReadersOfOtherProgramsFilesGiveTheirOwnReason)
{
    const std::string made = folder + "/made";
    ASSERT_EQ(
        std::system(("/usr/bin/python3 -c \"import sys, numpy; from PIL import Image; "
                     "Image.fromarray(numpy.zeros((4, 4), numpy.float32)).save(sys.argv[1] + '/float.tif'); "
                     "Image.new('RGB', (16, 8), (200, 40, 10)).save(sys.argv[1] + '/jpeg.tif', compression='jpeg'); "
                     "open(sys.argv[1] + '/made', 'w').close()\" '" +
                     folder + "'")
                        .c_str()),
        0);
    ASSERT_EQ(::access(made.c_str(), F_OK), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {folder + "/float.tif", "TIFF files with 32-bit floating-point samples are not supported."},
        {write("lab.psd", psdOfMode(9, 3)), "Photoshop documents in Lab colour at 8 bits per channel cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string format;
        bool saveAs = false;
        EXPECT_FALSE(manager.openDocument(kyOS::Filename(c.path.c_str()), 0, format, saveAs, nullptr, nullptr));
        EXPECT_EQ(kyImageFileManager::lastError().rfind(c.reason, 0), 0u) << kyImageFileManager::lastError();
    }

    std::string format;
    const ilImageRef jpeg = manager.readFlatImage(kyOS::Filename((folder + "/jpeg.tif").c_str()), format, nullptr);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->getXsize(), 16);
    EXPECT_EQ(jpeg->getYsize(), 8);
}

}  // namespace

namespace {

// A PNG of width x height transparent pixels, deflated.
std::string zeroPng(std::uint32_t width, std::uint32_t height)
{
    const auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
    };
    const auto chunk = [&](const char* type, const std::string& data) {
        const std::string typed = std::string(type, 4) + data;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
        return be32(std::uint32_t(data.size())) + typed + be32(std::uint32_t(crc));
    };
    std::string header = be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5);
    const std::string rows(std::size_t(height) * (1 + std::size_t(width) * 4), '\0');
    std::string packed(compressBound(uLong(rows.size())), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
              uLong(rows.size()), 1);
    packed.resize(packedSize);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
}

// A flat picture becomes a document only within the limits the layered
// readers keep to (an 8000 x 8000 PNG opened as an 875 MB document).
TEST_F(ReadFailures, AFlatPictureBeyondTheDocumentLimitsIsRefusedWithTheLimit)
{
    const std::string path = write("huge.png", zeroPng(8000, 8000));
    std::string format;
    bool saveAs = false;
    EXPECT_FALSE(manager.openDocument(kyOS::Filename(path.c_str()), 0, format, saveAs, nullptr, nullptr));
    EXPECT_EQ(kyImageFileManager::lastError(),
              "too large: 8000 x 8000 pixels (a document has at most 30000 pixels a side and 40960000 in all)");
}

}  // namespace
