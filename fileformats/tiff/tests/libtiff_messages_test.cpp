// What libtiff says of a file it reads for us (a float TIFF it cannot turn
// into pixels, a file that is no TIFF at all) goes to the log, and nothing
// reaches standard output or standard error.
#include "fileformats/document/image_file_info.h"
#include "fileformats/tiff/layered_tiff_reader.h"
#include "foundation/log/testing/log_lines.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <tiffio.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string scratchFile(const char* name)
{
    // A TMPDIR that is set but empty is treated like one that is not set.
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

// A 4 x 2 greyscale TIFF of 32-bit floating-point samples.
void writeFloatTiff(const std::string& path)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 32);
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // One row: four samples of 32 bits, matching the width and sample size set above. Both rows
    // are written from it.
    std::vector<float> row(4, 0.5f);
    for (unsigned y = 0; y < 2; ++y)
        ASSERT_EQ(TIFFWriteScanline(t, row.data(), y, 0), 1);
    TIFFClose(t);
}

// Standard output and error into a file while it lives.
class CapturedOutput {
public:
    // The two descriptors are duplicated in the initialisers, before the body points 1 and 2 at
    // the file; afterwards the originals could no longer be reached. The flush sends text that was
    // buffered earlier to the real output, so that it does not end up in the file.
    explicit CapturedOutput(const std::string& path) : m_path(path), m_savedOut(::dup(1)), m_saved(::dup(2))
    {
        std::fflush(stdout);
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 1);
        ::dup2(file, 2);
        ::close(file);
    }
    ~CapturedOutput() { restore(); }
    // A copy would restore and close the same saved descriptors a second time.
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    std::string text()
    {
        // Restoring comes first because it flushes stdout into the file; the text read below is
        // then complete. Capturing ends with this call.
        restore();
        std::ifstream in(m_path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    void restore()
    {
        // Both text() and the destructor come here. An m_saved of -1 marks the work as done, so
        // the second call does nothing.
        if (m_saved < 0)
            return;
        // Must happen while descriptor 1 is still the file, or the buffered text would escape to
        // the real output.
        std::fflush(stdout);
        ::dup2(m_savedOut, 1);
        ::dup2(m_saved, 2);
        ::close(m_savedOut);
        ::close(m_saved);
        m_saved = -1;
    }
    std::string m_path;
    int m_savedOut;
    int m_saved;
};

TEST(LibtiffMessages, GoToTheLogNotToTheProgramsOutput)
{
    const std::string floating = scratchFile("float.tif"), notTiff = scratchFile("not_a_tiff.tif");
    writeFloatTiff(floating);
    std::ofstream(notTiff) << "this is no TIFF file at all";
    LogLines log("Paint");
    CapturedOutput output(scratchFile("output.txt"));
    for (const std::string& path : {floating, notTiff}) {
        kyImageFileInfo info;
        // The answers of both reads are ignored, since what counts here is where the messages go.
        readLayeredTiffInfo(path, &info);
        readLayeredTiff(path, true, &info, nullptr);
    }
    // The call to text() also gives the real output back, so failure messages from here on are
    // visible.
    EXPECT_EQ(output.text(), "");
    bool named = false;
    // rfind with position 0 tests whether the line begins with this prefix; the rest of the
    // message is left open.
    for (const std::string& line : log.lines)
        named = named || line.rfind("Paint: Tiff Library Message - Module: " + notTiff + ": ", 0) == 0;
    EXPECT_TRUE(named) << "the file that is no TIFF is named in the log";
}

}  // namespace
