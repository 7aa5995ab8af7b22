#include "platform/w32/gdi/printer.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/gdi/gdi_state.h"
#include "platform/w32/gdi/printer_page.h"

#include "foundation/strings/text_conversion.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace w32 {

using namespace detail;

namespace detail {

struct PrintJob {
    std::vector<unsigned char> memory;
    PixelSurface page;
    cairo_surface_t* document = nullptr;
    bool inPage = false;
    int bands = 0;     // 0: the page is printed whole
    int nextBand = 0;  // during a page

    PrintJob()
    {
        page.width = kPrinterPage.printableWidth();
        page.height = kPrinterPage.printableHeight();
        page.stride = static_cast<std::ptrdiff_t>(page.width) * 4;
        memory.assign(static_cast<std::size_t>(page.stride) * static_cast<std::size_t>(page.height), 0xFF);
        page.bits = memory.data();
        if (const char* text = std::getenv("QM_W32_PRINTER_BANDS"))
            bands = std::clamp(std::atoi(text), 0, page.height);
    }
    ~PrintJob() { finish(); }
    void finish()
    {
        if (!document)
            return;
        cairo_surface_finish(document);
        cairo_surface_destroy(document);
        document = nullptr;
    }
};

PixelSurface* printerPageLocked(DeviceContext* dc) { return dc->job ? &dc->job->page : nullptr; }

}  // namespace detail

namespace {

PrintJob* jobOf(HDC hdc)
{
    DeviceContext* dc = findDc(hdc);
    if (!dc || dc->kind != DeviceContext::Kind::Printer) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return dc->job.get();
}

std::string utf8(LPCWSTR text)
{
    const unsigned needed = kyString::wideToUTF8(text, -1, nullptr, 0, nullptr);
    std::string out(needed, '\0');
    kyString::wideToUTF8(text, -1, &out[0], needed, nullptr);
    return out;
}

// A new file in the spool folder whose name nobody else has.
std::string newSpoolFile()
{
    const char* spool = std::getenv("QM_W32_SPOOL");
    if (!spool || !*spool)
        spool = std::getenv("TMPDIR");
    std::string name = std::string(spool && *spool ? spool : "/tmp") + "/print-XXXXXX.pdf";
    const int fd = ::mkstemps(&name[0], 4);
    if (fd < 0)
        return std::string();
    ::close(fd);
    return name;
}

constexpr double kPointsPerDot = 72.0 / kPrinterPage.dotsPerInch;

}  // namespace

HDC CreateDCW(LPCWSTR, LPCWSTR device, LPCWSTR, const void*)
{
    if (!device || std::u16string(device) == u"DISPLAY") {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    UserLock lock;
    auto* dc = new DeviceContext;
    dc->kind = DeviceContext::Kind::Printer;
    dc->job = std::make_shared<PrintJob>();
    return addDcLocked(dc);
}

int StartDocW(HDC hdc, const DOCINFOW* info)
{
    UserLock lock;
    PrintJob* job = jobOf(hdc);
    if (!job || job->document)
        return 0;
    const std::string file = info && info->lpszOutput ? utf8(info->lpszOutput) : newSpoolFile();
    if (file.empty())
        return 0;
    job->document =
        cairo_pdf_surface_create(file.c_str(), kPrinterPage.width * kPointsPerDot, kPrinterPage.height * kPointsPerDot);
    if (cairo_surface_status(job->document) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(job->document);
        job->document = nullptr;
        return 0;
    }
    static int jobs = 0;
    return ++jobs;
}

int StartPage(HDC hdc)
{
    UserLock lock;
    PrintJob* job = jobOf(hdc);
    if (!job || !job->document || job->inPage)
        return 0;
    std::fill(job->memory.begin(), job->memory.end(), 0xFF);
    job->inPage = true;
    job->nextBand = 0;
    return 1;
}

int EndPage(HDC hdc)
{
    UserLock lock;
    PrintJob* job = jobOf(hdc);
    if (!job || !job->inPage)
        return 0;
    job->inPage = false;
    // The page image at the printer's resolution, inside the unprintable margin.
    cairo_surface_t* image = cairo_image_surface_create_for_data(job->page.bits, CAIRO_FORMAT_RGB24, job->page.width,
                                                                 job->page.height, static_cast<int>(job->page.stride));
    cairo_t* cr = cairo_create(job->document);
    cairo_scale(cr, kPointsPerDot, kPointsPerDot);
    cairo_set_source_surface(cr, image, kPrinterPage.offsetX, kPrinterPage.offsetY);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    cairo_surface_show_page(job->document);
    return 1;
}

int EndDoc(HDC hdc)
{
    UserLock lock;
    PrintJob* job = jobOf(hdc);
    if (!job || !job->document || job->inPage)
        return 0;
    job->finish();
    return 1;
}

int AbortDoc(HDC hdc)
{
    UserLock lock;
    PrintJob* job = jobOf(hdc);
    if (!job)
        return 0;
    job->inPage = false;
    job->finish();
    return 1;
}

int Escape(HDC hdc, int escape, int inputSize, const void* input, void* output)
{
    UserLock lock;
    PrintJob* job = jobOf(hdc);
    if (!job)
        return 0;
    if (escape == QUERYESCSUPPORT) {
        int asked = 0;
        if (!input || inputSize < static_cast<int>(sizeof asked))
            return 0;
        std::memcpy(&asked, input, sizeof asked);
        return asked == QUERYESCSUPPORT || (asked == NEXTBAND && job->bands > 0) ? 1 : 0;
    }
    if (escape == NEXTBAND && job->bands > 0 && output) {
        RECT band{0, 0, 0, 0};
        if (job->inPage && job->nextBand < job->bands) {
            const int height = job->page.height;
            band = RECT{0, height * job->nextBand / job->bands, job->page.width,
                        height * (job->nextBand + 1) / job->bands};
            ++job->nextBand;
        }
        std::memcpy(output, &band, sizeof band);
        return 1;
    }
    return 0;
}

}  // namespace w32
