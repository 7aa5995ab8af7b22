// Page set-up margins, the fitting of the image onto the page, and a print
// onto the stand-in's PDF printer read back with pdftoppm, whole and in
// bands.
#include "app/shell/print_manager.h"
#include "app/shell/shell_host.h"
#include "app/testing/private_environment.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/w32/dialogs/print_dialogs.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// Found by argument-dependent lookup, so beside RECT.
namespace w32 {

bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void PrintTo(const RECT& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

}  // namespace w32

namespace {

TEST(FitRect, FillsOneAxisAndCentresTheOther)
{
    // Image size w x h, page size a x b in dots, resolutions x and y. In the first row the width
    // of 2000 is filled, the height is 2000 * 100 / 200 = 1000, and (3000 - 1000) / 2 = 1000 dots
    // stay free above. In the third the page is 5 inches high at 600 dots an inch, so the square
    // is 3000 dots high but only 5 * 300 = 1500 wide.
    struct {
        int w, h, a, b, x, y;
        w32::RECT expected;
    } cases[] = {
        {200, 100, 2000, 3000, 300, 300, {0, 1000, 2000, 2000}},   // wide: full width, centred vertically
        {100, 400, 2000, 3000, 300, 300, {625, 0, 1375, 3000}},    // tall: full height, centred horizontally
        {100, 100, 2000, 3000, 300, 600, {250, 0, 1750, 3000}},    // unequal resolutions
        {4000, 3000, 2180, 3208, 600, 600, {0, 786, 2180, 2421}},  // large: no overflow
        {0, 100, 2000, 3000, 300, 300, {0, 0, 0, 0}},
        {100, 0, 2000, 3000, 300, 300, {0, 0, 0, 0}},
    };
    // The fourth row gives 2180 * 3000 / 4000 = 1635 dots of height and a top of 786, with the
    // half dot dropped; a product such as 3000 * 2180 * 600 no longer fits a signed 32-bit
    // integer. An image without width or height gives an empty rectangle.
    for (const auto& c : cases)
        EXPECT_EQ(fitRect(c.w, c.h, c.a, c.b, c.x, c.y), c.expected) << c.w << "x" << c.h;
}

TEST(DrawBand, EmptyImageIsAFailureNotADivisionByZero)
{
    // Only the header matters here: with a width of 0 the call has to return false before it needs
    // a device context, which is null, or more than the single pixel.
    w32::BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = 0;
    info.bmiHeader.biHeight = 10;
    std::uint32_t pixel = 0;
    EXPECT_FALSE(drawBand(nullptr, w32::RECT{0, 0, 10, 10}, w32::RECT{0, 0, 10, 10}, &info, &pixel));
}

// Records what the dialogs were offered and answers as told.
class RecordingDialogs : public ZnPrintDialogs {
public:
    bool pageSetup(w32::HWND, ZnPrinterSelection& printer, ZnPageMargins& margins) override
    {
        // Recorded before the answer, so a cancelled dialog counts too. On Cancel both references
        // stay as they came.
        offered.push_back(margins);
        offeredPrinter = printer;
        if (!accept)
            return false;
        margins = chosenMargins;
        printer = chosenPrinter;
        return true;
    }
    w32::HDC choosePrinter(w32::HWND, ZnPrinterSelection&) override { return nullptr; }

    bool accept = true;
    std::vector<ZnPageMargins> offered;
    ZnPrinterSelection offeredPrinter;
    // Thousandths of an inch, so 250 is a quarter inch. Four different values would show two sides
    // being swapped.
    ZnPageMargins chosenMargins{250, 300, 350, 400};
    ZnPrinterSelection chosenPrinter;
};

TEST(PageSetup, OffersHalfAnInchUntilMarginsAreChosenAndKeepsTheChoice)
{
    RecordingDialogs dialogs;
    ZnShellHost::installed().printDialogs = &dialogs;
    ZnWinPrintManager& printing = ZnWinPrintManager::instance();

    dialogs.accept = false;
    printing.pageSetup();
    // The half inch offered to the dialog is a proposal and is not stored; after Cancel the
    // margins are still zero.
    EXPECT_EQ(printing.margins().left, 0);

    // Only the addresses count: they serve as two handles that can be told apart below.
    int mode = 0, names = 0;
    dialogs.accept = true;
    dialogs.chosenPrinter = ZnPrinterSelection{&mode, &names};
    printing.pageSetup();
    dialogs.chosenPrinter = ZnPrinterSelection{nullptr, nullptr};
    printing.pageSetup();

    ASSERT_EQ(dialogs.offered.size(), 3u);
    // The first dialog was cancelled, so the second is offered the same default of 500, half an
    // inch. The third gets what the second accepted.
    for (int i : {0, 1}) {
        const ZnPageMargins& m = dialogs.offered[i];
        EXPECT_EQ(std::vector<int>({m.left, m.top, m.right, m.bottom}), std::vector<int>(4, 500));
    }
    const ZnPageMargins& kept = dialogs.offered[2];
    EXPECT_EQ(std::vector<int>({kept.left, kept.top, kept.right, kept.bottom}), std::vector<int>({250, 300, 350, 400}));
    // A dialog that hands back no printer leaves the kept one.
    EXPECT_EQ(dialogs.offeredPrinter.devMode, &mode);
    EXPECT_EQ(dialogs.offeredPrinter.devNames, &names);
    // The host still points to dialogs, a local, and must let go of it before the test ends.
    ZnShellHost::installed() = ZnShellHost();
}

TEST(PageSetup, TheCommonDialogIsOfferedTheMarginsInThousandthsOfAnInch)
{
    std::vector<w32::RECT> offered;
    w32::detail::setPrintDialogAnswerer([&](const w32::detail::PrintDialogQuestion& question) {
        offered.push_back(question.margins);
        return w32::detail::PrintDialogAnswer{question.pageSetup, w32::RECT{250, 300, 350, 1000}, 1, {}, {}};
    });
    ZnWinPrintManager& printing = ZnWinPrintManager::instance();
    printing.pageSetup();
    // Taken out before the checks: it captures offered by reference, and a failing ASSERT returns
    // at once.
    w32::detail::setPrintDialogAnswerer(nullptr);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(std::vector<int>({offered[0].left, offered[0].top, offered[0].right, offered[0].bottom}),
              std::vector<int>(4, 500));
    const ZnPageMargins& kept = printing.margins();
    EXPECT_EQ(std::vector<int>({kept.left, kept.top, kept.right, kept.bottom}),
              std::vector<int>({250, 300, 350, 1000}));
}

class PrintToPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gdiplusAcquire());
        // A spool folder of its own for each test lets printedPage() take the one PDF it finds.
        m_spool = env.root() + "/spool";
        ::mkdir(m_spool.c_str(), 0700);
        ::setenv("QM_W32_SPOOL", m_spool.c_str(), 1);
        w32test::answerMessageBoxes([this](const w32::detail::MessageBoxQuestion& question) {
            messages.push_back(question.text);
            return 1;
        });
        // Both dialogs are answered with OK: the margins as offered, one copy.
        w32::detail::setPrintDialogAnswerer([](const w32::detail::PrintDialogQuestion& question) {
            return w32::detail::PrintDialogAnswer{true, question.margins, 1, {}, {}};
        });
    }
    void TearDown() override
    {
        // Both handlers are global and the message one captures this, so they have to go before
        // the fixture does.
        w32::detail::setPrintDialogAnswerer(nullptr);
        w32test::answerMessageBoxes(nullptr);
        ::unsetenv("QM_W32_PRINTER_BANDS");
        gdiplusRelease();
    }

    // A w x h image, its top half red and its bottom half blue.
    static ilImageRef twoColourImage(int width, int height)
    {
        ilImageRef image(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
        // Four interleaved 8-bit channels make one 32-bit word a pixel. With 100 rows, 0 to 49 are
        // the lower half and get blue in bits 16-23, and rows 50 to 99 get red.
        auto* words = static_cast<std::uint32_t*>(static_cast<ilMBMemoryImg*>(image.get())->getBuffer());
        // Rows run bottom-up; paint-core words keep red in bits 0-7.
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                words[row * width + column] = row < height / 2 ? 0xffff0000u : 0xff0000ffu;
        return image;
    }

    // The only PDF in the spool folder, rendered at 50 dots an inch.
    std::vector<int> printedPage()
    {
        // Without a PDF the result stays empty, and the check for 12 values in
        // expectCentredWideImage() fails before anything is indexed.
        std::string pdf;
        if (DIR* folder = ::opendir(m_spool.c_str())) {
            while (dirent* entry = ::readdir(folder))
                if (std::string(entry->d_name).find(".pdf") != std::string::npos)
                    pdf = m_spool + "/" + entry->d_name;
            ::closedir(folder);
        }
        std::vector<int> values;
        if (pdf.empty())
            return values;
        std::string command = "/usr/bin/python3 " QM_SHELL_TEST_DIR "/pdf_page_box.py '" + pdf + "' 50";
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            int value;
            // Stops at the end or at the first text that is no number, so a failing script gives a
            // short list.
            while (::fscanf(pipe, "%d", &value) == 1)
                values.push_back(value);
            ::pclose(pipe);
        }
        return values;
    }

    void expectCentredWideImage()
    {
        std::vector<int> page = printedPage();
        ASSERT_EQ(page.size(), 12u);
        // The page size, the box of the printed image, then three colour values each from its
        // upper and lower part.
        const int width = page[0], height = page[1], left = page[2], top = page[3], right = page[4], bottom = page[5];
        // A4 at 50 dots an inch; half-inch margins: 25 dots each side.
        EXPECT_NEAR(width, 413, 1);
        EXPECT_NEAR(height, 585, 1);
        EXPECT_NEAR(left, 25, 1);
        EXPECT_NEAR(right, width - 25, 1);
        EXPECT_NEAR(top, height - bottom, 2);
        // The image is twice as wide as high: 413 - 50 = 363 dots of width give about 181 of
        // height, and about 202 dots stay free above and below.
        EXPECT_NEAR(bottom - top, (right - left) / 2, 2);
        // Red on top, blue below: the rows are not turned over.
        EXPECT_TRUE(page[6] > 240 && page[7] < 15 && page[8] < 15) << page[6] << " " << page[7] << " " << page[8];
        EXPECT_TRUE(page[9] < 15 && page[10] < 15 && page[11] > 240) << page[9] << " " << page[10] << " " << page[11];
    }

    PrivateEnvironment env;
    std::string m_spool;
    std::vector<std::u16string> messages;
};

TEST_F(PrintToPdf, WideImageOnPortraitPageFillsTheWidthAndIsCentredVertically)
{
    ilImageRef image = twoColourImage(200, 100);
    // Accepting the dialog as offered stores half-inch margins, which the expected page relies on.
    ZnWinPrintManager::instance().pageSetup();
    ZnWinPrintManager::instance().print(image.get());
    EXPECT_TRUE(messages.empty());
    expectCentredWideImage();
}

TEST_F(PrintToPdf, BandedPrinterGivesTheSamePage)
{
    ::setenv("QM_W32_PRINTER_BANDS", "7", 1);
    ilImageRef image = twoColourImage(200, 100);
    ZnWinPrintManager::instance().pageSetup();
    ZnWinPrintManager::instance().print(image.get());
    EXPECT_TRUE(messages.empty());
    expectCentredWideImage();
}

TEST_F(PrintToPdf, UnwritableSpoolReportsTheFailure)
{
    ::setenv("QM_W32_SPOOL", (env.root() + "/missing/folder").c_str(), 1);
    ilImageRef image = twoColourImage(20, 10);
    ZnWinPrintManager::instance().print(image.get());
    ASSERT_EQ(messages.size(), 1u);
    // The 35 trailing spaces belong to the message, and the comparison is exact.
    EXPECT_EQ(messages[0], u"Unable to print the image\r\n\r\n" + std::u16string(35, u' '));
}

}  // namespace
