/*
 * Gives each printer context a pixel image of its page and writes that image into a cairo PDF
 * surface, page by page. CreateDCW attaches a PrintJob to the context; after that the order is
 * StartDocW, pairs of StartPage and EndPage, then EndDoc, or AbortDoc to drop the work. The job's
 * `document` and `inPage` fields keep that order: StartDocW, StartPage, EndPage and EndDoc return
 * 0 when called out of turn. Jobs are looked up and changed under UserLock, while the print server
 * is asked outside it.
 */
#include "platform/w32/gdi/printer.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/gdi/gdi_state.h"
#include "platform/w32/gdi/print_destinations.h"
#include "platform/w32/gdi/printer_page.h"

#include "foundation/files/file.h"
#include "foundation/files/safe_save.h"
#include "foundation/strings/text_conversion.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace w32 {

using namespace detail;

namespace detail {

// Belongs to a printer context and lasts from one document to the next: `copies`, `output` and the
// page image outlive EndDoc, while `document` is non-null only while a document is open.
struct PrintJob {
    PrinterPage sheet;
    std::string printer;  // the print server's printer, or empty for the file writer
    std::string output;   // the file writer's file, or empty
    int copies = 1;
    // Backs page.bits, which the constructor points at its data: resizing this vector later could
    // leave the page image pointing at freed memory.
    std::vector<unsigned char> memory;
    PixelSurface page;
    cairo_surface_t* document = nullptr;
    std::string documentFile;  // the spool file the document is written to
    std::string target;        // the file writer's file, replaced when the document is complete
    std::string title;
    bool inPage = false;
    int bands = 0;     // 0: the page is printed whole
    int nextBand = 0;  // during a page

    // Sizes the image to the printable area at 4 bytes a pixel. For kPrinterPage that is 2480 - 2
    // * 50 = 2380 by 3408 dots, a stride of 9520 bytes and about 32 MB.
    explicit PrintJob(const PrinterPage& paper) : sheet(paper)
    {
        page.width = sheet.printableWidth();
        page.height = sheet.printableHeight();
        page.stride = static_cast<std::ptrdiff_t>(page.width) * 4;
        memory.assign(static_cast<std::size_t>(page.stride) * static_cast<std::size_t>(page.height), 0xFF);
        page.bits = memory.data();
        if (const char* text = std::getenv("QM_W32_PRINTER_BANDS"))
            bands = std::clamp(std::atoi(text), 0, page.height);
    }
    ~PrintJob()
    {
        finish();
        // An unfinished job reaches neither the printer nor its file.
        dropSpoolFile();
    }
    // The spool file of a document that goes elsewhere when complete.
    void dropSpoolFile()
    {
        // With neither a printer nor a target, the spool file is itself the delivered document, so
        // it stays on disk and only its name is forgotten.
        if ((!printer.empty() || !target.empty()) && !documentFile.empty())
            ::unlink(documentFile.c_str());
        documentFile.clear();
    }
    // Does nothing without an open document, so the destructor can call it again after EndDoc or
    // AbortDoc. cairo completes the PDF here, which is why it runs before the file is copied or
    // sent.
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

// `dc` must not be null. The reference may point into the job, so it must not be kept longer than
// the job lives.
const PrinterPage& printerSheetLocked(DeviceContext* dc) { return dc->job ? dc->job->sheet : kPrinterPage; }

void setPrinterCopies(HDC hdc, int copies)
{
    UserLock lock;
    DeviceContext* dc = findDc(hdc);
    // The file writer reads this count at each EndPage, the print server's path once in EndDoc. A
    // change in mid-document therefore affects only later pages in a file, but the whole job on a
    // printer.
    if (dc && dc->job)
        dc->job->copies = std::clamp(copies, 1, 9999);
}

}  // namespace detail

namespace {

// Callers take UserLock first and use the returned pointer only while they hold it.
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
    // The first pass has no buffer and only measures; the second fills a string of that size.
    // Callers check for null text beforehand.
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
    // Replaces the six X's in place; the 4 is the length of ".pdf", which stays as the suffix. The
    // file now exists, so the name is taken before cairo opens it again by path.
    const int fd = ::mkstemps(&name[0], 4);
    if (fd < 0)
        return std::string();
    ::close(fd);
    return name;
}

// PDF surfaces are measured in points, 72 to the inch: at 300 dots an inch a dot is 0.24 points,
// so a sheet 2480 dots wide becomes 595.2 points.
double pointsPerDot(const PrinterPage& sheet) { return 72.0 / sheet.dotsPerInch; }

}  // namespace

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void*)
{
    if (!device || std::u16string(device) == u"DISPLAY") {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool server = driver && std::u16string(driver) == kPrintServerDriver;
    // Asked before the lock: the print server may take a while to answer.
    const std::string printer = server ? utf8(device) : std::string();
    const PrinterPage sheet = server ? printerPageOf(printer) : localePaperPage();
    UserLock lock;
    auto* dc = new DeviceContext;
    dc->kind = DeviceContext::Kind::Printer;
    dc->job = std::make_shared<PrintJob>(sheet);
    dc->job->printer = printer;
    if (!server && output && *output)
        dc->job->output = utf8(output);
    return addDcLocked(dc);
}

int StartDocW(HDC hdc, const DOCINFOW* info)
{
    UserLock lock;
    PrintJob* job = jobOf(hdc);
    if (!job || job->document)
        return 0;
    // Every document is spooled first: a job goes to the print server when
    // complete, and a named file is replaced only by a complete document.
    job->target.clear();
    if (job->printer.empty() && !job->output.empty())
        job->target = job->output;
    else if (job->printer.empty() && info && info->lpszOutput)
        job->target = utf8(info->lpszOutput);
    const std::string file = newSpoolFile();
    if (file.empty())
        return 0;
    job->title = info && info->lpszDocName ? utf8(info->lpszDocName) : std::string();
    const double scale = pointsPerDot(job->sheet);
    job->document = cairo_pdf_surface_create(file.c_str(), job->sheet.width * scale, job->sheet.height * scale);
    // cairo reports failure through an error surface, not a null pointer. `document` must go back
    // to null, or the next StartDocW would take a document to be open.
    if (cairo_surface_status(job->document) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(job->document);
        job->document = nullptr;
        ::unlink(file.c_str());
        return 0;
    }
    job->documentFile = file;
    // One counter for all contexts, guarded by the lock. It is raised before it is returned, so
    // the first job is 1 and 0 keeps meaning failure.
    static int jobs = 0;
    return ++jobs;
}

int StartPage(HDC hdc)
{
    UserLock lock;
    PrintJob* job = jobOf(hdc);
    if (!job || !job->document || job->inPage)
        return 0;
    // White paper again: without this the previous page's drawing would show through.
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
    // Cleared before anything can fail, so a page that could not be drawn is closed as well.
    job->inPage = false;
    // The page image at the printer's resolution, inside the unprintable margin.
    cairo_surface_t* image = cairo_image_surface_create_for_data(job->page.bits, CAIRO_FORMAT_RGB24, job->page.width,
                                                                 job->page.height, static_cast<int>(job->page.stride));
    // The print server makes a job's copies; the file holds each one.
    const int pages = job->printer.empty() ? job->copies : 1;
    bool drawn = true;
    // Copies of a page follow each other directly: two copies of a two-page document give the
    // pages 1, 1, 2, 2.
    for (int copy = 0; copy < pages && drawn; ++copy) {
        cairo_t* cr = cairo_create(job->document);
        // From here on units are dots, so the margin offsets can be passed as they are.
        cairo_scale(cr, pointsPerDot(job->sheet), pointsPerDot(job->sheet));
        cairo_set_source_surface(cr, image, job->sheet.offsetX, job->sheet.offsetY);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_show_page(job->document);
    }
    cairo_surface_destroy(image);
    return drawn && cairo_surface_status(job->document) == CAIRO_STATUS_SUCCESS ? 1 : 0;
}

int EndDoc(HDC hdc)
{
    std::string printer, file, title;
    int copies = 1;
    {
        UserLock lock;
        PrintJob* job = jobOf(hdc);
        // An open page refuses the call and leaves the document open, so EndPage and then EndDoc
        // can still complete it.
        if (!job || !job->document || job->inPage)
            return 0;
        const bool written = cairo_surface_status(job->document) == CAIRO_STATUS_SUCCESS;
        job->finish();
        if (job->printer.empty() && job->target.empty())
            return written ? 1 : 0;
        if (written && job->printer.empty()) {
            const std::string spooled = job->documentFile;
            const bool saved = kyOS::saveReplacing(job->target, [&](const std::string& temporary) {
                return kyOS::copyFile(spooled.c_str(), temporary.c_str());
            });
            job->dropSpoolFile();
            return saved ? 1 : 0;
        }
        if (written) {
            printer = job->printer;
            file = job->documentFile;
            title = job->title;
            copies = job->copies;
            // The local `file` now owns the spool file. With the name cleared, neither
            // dropSpoolFile below nor the job's destructor can delete it while it is being sent.
            job->documentFile.clear();
        }
        job->dropSpoolFile();
    }
    if (file.empty())
        return 0;
    // Outside the lock: the print server may take a while to answer.
    std::string error;
    const bool sent = submitPdfJob(printer, file, title, copies, &error);
    ::unlink(file.c_str());
    if (!sent)
        std::fprintf(stderr, "Printing to %s failed: %s\n", printer.c_str(), error.c_str());
    return sent ? 1 : 0;
}

int AbortDoc(HDC hdc)
{
    UserLock lock;
    PrintJob* job = jobOf(hdc);
    if (!job)
        return 0;
    job->inPage = false;
    job->finish();
    job->dropSpoolFile();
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
            // Both edges use the same formula, so bands meet without gap or overlap even when the
            // height does not divide evenly: 3408 rows in 5 bands split at 681, 1363, 2044 and
            // 2726.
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
