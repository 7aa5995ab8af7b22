#include "platform/w32/gdi/print_destinations.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

using namespace w32;

namespace {

std::string temporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// Runs a command and gives its standard output.
std::string outputOf(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

}  // namespace

TEST(Printer, PageSizeAndResolution)
{
    const HDC dc = CreateDCW(nullptr, u"Test Printer", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2480);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2480 - 2 * GetDeviceCaps(dc, PHYSICALOFFSETX));
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3508 - 2 * GetDeviceCaps(dc, PHYSICALOFFSETY));
    EXPECT_EQ(CreateDCW(nullptr, u"DISPLAY", nullptr, nullptr), nullptr);
    // Pages only inside a document.
    EXPECT_EQ(StartPage(dc), 0);
    EXPECT_EQ(EndDoc(dc), 0);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);  // a printer context goes with DeleteDC only
    EXPECT_TRUE(DeleteDC(dc));
}

// The file writer's paper is the locale's: Letter where the locale says so,
// and a printer of the print server that is not there cannot take the job.
TEST(Printer, FileWriterTakesTheLocalesPaperAndAMissingPrintServerPrinterFails)
{
    ::setenv("LC_ALL", "en_US.ISO-8859-1", 1);
    const HDC letter = CreateDCW(nullptr, u"Test Printer", nullptr, nullptr);
    ::setenv("LC_ALL", "C", 1);
    ASSERT_NE(letter, nullptr);
    // 8.5 x 11 inches at 300 dots an inch.
    EXPECT_EQ(GetDeviceCaps(letter, PHYSICALWIDTH), 2550);
    EXPECT_EQ(GetDeviceCaps(letter, PHYSICALHEIGHT), 3300);
    EXPECT_TRUE(DeleteDC(letter));

    ::setenv("CUPS_SERVER", (temporaryFolder() + "/no-print-server.sock").c_str(), 1);
    const HDC missing = CreateDCW(kPrintServerDriver, u"nowhere", nullptr, nullptr);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(GetDeviceCaps(missing, PHYSICALWIDTH), 2480);
    DOCINFOW info{static_cast<int>(sizeof(DOCINFOW)), u"Missing", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(missing, &info), 0);
    ASSERT_GT(StartPage(missing), 0);
    ASSERT_GT(EndPage(missing), 0);
    EXPECT_EQ(EndDoc(missing), 0);
    EXPECT_TRUE(DeleteDC(missing));
}

// The print server's client library is loaded on first use. Where it cannot
// be (no such file, or a library without its functions) there are no
// printers, the locale's paper, and a job is refused saying why; the real
// one, with no server to ask, refuses for the missing printer instead.
struct ClientLibraryCase {
    const char* name;
    const char* soname;
    const char* refusal;
};

void PrintTo(const ClientLibraryCase& library, std::ostream* out) { *out << library.soname; }

class PrintServerClientLibrary : public ::testing::TestWithParam<ClientLibraryCase> {};

TEST_P(PrintServerClientLibrary, DecidesWhyAJobIsRefused)
{
    ::setenv("CUPS_SERVER", (temporaryFolder() + "/no-print-server.sock").c_str(), 1);
    detail::setCupsLibraryNameForTesting(GetParam().soname);
    EXPECT_TRUE(detail::systemPrinters().empty());
    EXPECT_EQ(detail::printerPageOf("nowhere").width, detail::localePaperPage().width);
    std::string error;
    EXPECT_FALSE(detail::submitPdfJob("nowhere", temporaryFolder() + "/unused.pdf", "Missing", 1, &error));
    EXPECT_NE(error.find(GetParam().refusal), std::string::npos) << error;

    const HDC dc = CreateDCW(kPrintServerDriver, u"nowhere", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFOW info{static_cast<int>(sizeof(DOCINFOW)), u"Missing", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_EQ(EndDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
}

INSTANTIATE_TEST_SUITE_P(Libraries, PrintServerClientLibrary,
                         ::testing::Values(ClientLibraryCase{"Absent", "libqm-absent.so.2", "cannot be loaded"},
                                           ClientLibraryCase{"WithoutItsFunctions", "libm.so.6", "cannot be loaded"},
                                           ClientLibraryCase{"Installed", "libcups.so.2",
                                                             "is not known to the print server"}),
                         [](const ::testing::TestParamInfo<ClientLibraryCase>& info) { return info.param.name; });

// The named file is replaced only by a complete document: an aborted one
// leaves it as it was, and no spool file behind.
TEST(Printer, AnAbortedDocumentLeavesTheNamedFileAsItWas)
{
    const std::string spool = temporaryFolder() + "/abort-spool-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(spool.c_str(), 0700), 0);
    ::setenv("QM_W32_SPOOL", spool.c_str(), 1);
    const std::string file = temporaryFolder() + "/kept-" + std::to_string(::getpid()) + ".pdf";
    std::FILE* old = std::fopen(file.c_str(), "w");
    ASSERT_NE(old, nullptr);
    std::fputs("old", old);
    std::fclose(old);
    const std::u16string output(file.begin(), file.end());
    const HDC dc = CreateDCW(nullptr, u"Test Printer", output.c_str(), nullptr);
    DOCINFOW info{static_cast<int>(sizeof(DOCINFOW)), u"Aborted", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(outputOf("cat '" + file + "'"), "old");
    EXPECT_EQ(outputOf("ls -A '" + spool + "'"), "");
    std::remove(file.c_str());
    ::rmdir(spool.c_str());
}

// The PDF rendered by pdftoppm shows the rectangle where the device
// coordinates put it: device (0, 0) is the printable corner.
TEST(Printer, DrawnRectangleLandsWhereTheResolutionPutsIt)
{
    const std::string file = temporaryFolder() + "/page-" + std::to_string(::getpid()) + ".pdf";
    const std::u16string output(file.begin(), file.end());
    const HDC dc = CreateDCW(nullptr, u"Test Printer", nullptr, nullptr);
    DOCINFOW info{static_cast<int>(sizeof(DOCINFOW)), u"Quillmarch: Printing", output.c_str(), nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    const RECT r{250, 550, 850, 1150};  // with the 50-dot margin: 1 to 3 inches across, 2 to 4 down
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    const std::string prefix = temporaryFolder() + "/page-" + std::to_string(::getpid());
    ASSERT_EQ(std::system(("pdftoppm -r 30 -gray -singlefile " + file + " " + prefix).c_str()), 0);
    const std::string box = outputOf("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + prefix +
                                     ".pgm'); print(im.size, im.point(lambda v: 255 if v < 128 else 0).getbbox())\"");
    // 30 dots an inch: the sheet is 248 x 351, the rectangle 30..90 by 60..120.
    EXPECT_EQ(box, "(248, 351) (30, 60, 90, 120)\n");
    std::remove(file.c_str());
    std::remove((prefix + ".pgm").c_str());
}

TEST(Printer, BandsOnlyWhenAsked)
{
    const int nextBand = NEXTBAND;
    {
        const HDC dc = CreateDCW(nullptr, u"Test Printer", nullptr, nullptr);
        EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof nextBand, &nextBand, nullptr), 0);
        DeleteDC(dc);
    }
    ::setenv("QM_W32_PRINTER_BANDS", "3", 1);
    const std::string spool = temporaryFolder() + "/spool-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(spool.c_str(), 0700), 0);
    ::setenv("QM_W32_SPOOL", spool.c_str(), 1);
    const HDC dc = CreateDCW(nullptr, u"Test Printer", nullptr, nullptr);
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof nextBand, &nextBand, nullptr), 1);
    DOCINFOW info{static_cast<int>(sizeof(DOCINFOW)), u"Bands", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    int covered = 0, bands = 0;
    RECT band{};
    while (Escape(dc, NEXTBAND, 0, nullptr, &band) && band.bottom > band.top) {
        EXPECT_EQ(band.top, covered);
        EXPECT_EQ(band.right, GetDeviceCaps(dc, HORZRES));
        covered = band.bottom;
        ++bands;
    }
    EXPECT_EQ(bands, 3);
    EXPECT_EQ(covered, GetDeviceCaps(dc, VERTRES));
    EndPage(dc);
    EndDoc(dc);
    DeleteDC(dc);
    // The document went to a file of its own in the spool folder.
    EXPECT_NE(outputOf("ls " + spool).find(".pdf"), std::string::npos);
    std::system(("rm -r " + spool).c_str());
}
