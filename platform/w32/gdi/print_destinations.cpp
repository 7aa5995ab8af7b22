#include "platform/w32/gdi/print_destinations.h"

#include "platform/w32/core/library_symbol.h"

#include <cups/cups.h>
#include <cups/pwg.h>
#include <dlfcn.h>
#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace w32::detail {
namespace {

constexpr int kDefaultDotsPerInch = 300;
// The unprintable edge: a sixth of an inch on every side.
constexpr int kEdgesPerInch = 6;

// A page of the given size in hundredths of a millimetre.
PrinterPage pageOfSize(int widthHundredthsMm, int heightHundredthsMm, int dotsPerInch)
{
    auto dots = [&](int hundredths) {
        return static_cast<int>(std::lround(double(hundredths) * dotsPerInch / 2540.0));
    };
    const int edge = dotsPerInch / kEdgesPerInch;
    return PrinterPage{dotsPerInch, dots(widthHundredthsMm), dots(heightHundredthsMm), edge,
                       edge,        widthHundredthsMm,       heightHundredthsMm};
}

// The print server's client library is opened when printers are first
// asked for, not when the program starts: it pulls in the TLS, Kerberos,
// Avahi and D-Bus libraries, whose start-up code and symbol tables would
// otherwise slow every launch.
struct Cups {
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsPrintFile2) printFile = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&pwgMediaForPWG) mediaForPwg = nullptr;
    decltype(&pwgMediaForLegacy) mediaForLegacy = nullptr;
    std::string problem;  // why the library cannot be used, when it cannot
};

const char* cupsLibraryName = "libcups.so.2";

Cups openCups()
{
    Cups cups;
    void* library = dlopen(cupsLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library && w32::resolveLibraryFunction(library, "cupsGetDests2", &cups.getDests) &&
        w32::resolveLibraryFunction(library, "cupsFreeDests", &cups.freeDests) &&
        w32::resolveLibraryFunction(library, "cupsGetNamedDest", &cups.getNamedDest) &&
        w32::resolveLibraryFunction(library, "cupsGetOption", &cups.getOption) && w32::resolveLibraryFunction(library, "cupsAddOption", &cups.addOption) &&
        w32::resolveLibraryFunction(library, "cupsFreeOptions", &cups.freeOptions) &&
        w32::resolveLibraryFunction(library, "cupsPrintFile2", &cups.printFile) &&
        w32::resolveLibraryFunction(library, "cupsLastErrorString", &cups.lastErrorString) &&
        w32::resolveLibraryFunction(library, "pwgMediaForPWG", &cups.mediaForPwg) &&
        w32::resolveLibraryFunction(library, "pwgMediaForLegacy", &cups.mediaForLegacy))
        return cups;  // kept open for the rest of the process
    const char* why = dlerror();
    Cups missing;
    missing.problem = std::string("the print server's client library cannot be loaded: ") + (why ? why : cupsLibraryName);
    // Said once: the printer list stays empty and every job is refused.
    std::fprintf(stderr, "Printing to the print server is unavailable: %s\n", missing.problem.c_str());
    if (library)
        dlclose(library);
    return missing;
}

const Cups& cupsLibrary()
{
    static const Cups cups = openCups();
    return cups;
}

bool usable(const Cups& cups) { return cups.problem.empty(); }

// The server's destinations; the caller frees them with freeDests.
int destinations(const Cups& cups, cups_dest_t** list) { return cups.getDests(CUPS_HTTP_DEFAULT, list); }

// "300dpi", "600x600dpi": the horizontal figure, or 0.
int dotsPerInchOf(const char* resolution)
{
    if (!resolution)
        return 0;
    char* end = nullptr;
    const long value = std::strtol(resolution, &end, 10);
    return value >= 72 && value <= 2400 ? static_cast<int>(value) : 0;
}

}  // namespace

std::vector<PrintDestination> systemPrinters()
{
    std::vector<PrintDestination> printers;
    const Cups& cups = cupsLibrary();
    if (!usable(cups))
        return printers;
    cups_dest_t* list = nullptr;
    const int count = destinations(cups, &list);
    for (int i = 0; i < count; ++i) {
        // Instances are settings of a printer, not printers of their own.
        if (list[i].instance)
            continue;
        PrintDestination printer{list[i].name, list[i].is_default != 0};
        if (printer.isDefault)
            printers.insert(printers.begin(), printer);
        else
            printers.push_back(printer);
    }
    cups.freeDests(count, list);
    return printers;
}

PrinterPage localePaperPage()
{
    // LC_PAPER from the environment, read without touching the process's
    // locale; the "C" locale's paper is A4.
    int width = 210, height = 297;
    if (locale_t paper = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr))) {
        const auto w = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, paper)));
        const auto h = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, paper)));
        if (w > 0 && h > 0) {
            width = w;
            height = h;
        }
        freelocale(paper);
    }
    // The locale gives whole millimetres; the inch-based sheets are exact.
    if (width == 216 && (height == 279 || height == 356))
        return pageOfSize(21590, height == 279 ? 27940 : 35560, kDefaultDotsPerInch);
    return pageOfSize(width * 100, height * 100, kDefaultDotsPerInch);
}

PrinterPage printerPageOf(const std::string& name)
{
    const Cups& cups = cupsLibrary();
    cups_dest_t* dest = usable(cups) ? cups.getNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr) : nullptr;
    if (!dest)
        return localePaperPage();
    const char* mediaName = cups.getOption("media", dest->num_options, dest->options);
    pwg_media_t* media = mediaName ? cups.mediaForPwg(mediaName) : nullptr;
    if (!media && mediaName)
        media = cups.mediaForLegacy(mediaName);
    int dotsPerInch = dotsPerInchOf(cups.getOption("printer-resolution", dest->num_options, dest->options));
    if (!dotsPerInch)
        dotsPerInch = kDefaultDotsPerInch;
    PrinterPage page = localePaperPage();
    if (media && media->width > 0 && media->length > 0)
        page = pageOfSize(media->width, media->length, dotsPerInch);
    else if (dotsPerInch != kDefaultDotsPerInch)
        page = pageOfSize(page.paperWidth, page.paperHeight, dotsPerInch);
    cups.freeDests(1, dest);
    return page;
}

bool submitPdfJob(const std::string& printer, const std::string& file, const std::string& title, int copies,
                  std::string* error)
{
    const Cups& cups = cupsLibrary();
    if (!usable(cups)) {
        *error = cups.problem;
        return false;
    }
    cups_dest_t* dest = cups.getNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
    if (!dest) {
        *error = "the printer \"" + printer + "\" is not known to the print server";
        return false;
    }
    // A stopped printer would hold the job and print nothing; say so now.
    const char* state = cups.getOption("printer-state", dest->num_options, dest->options);
    const char* accepting = cups.getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool stopped = state && std::atoi(state) == IPP_PSTATE_STOPPED;
    const bool refusing = accepting && std::string(accepting) == "false";
    cups.freeDests(1, dest);
    if (stopped || refusing) {
        *error = "the printer \"" + printer + (stopped ? "\" is stopped" : "\" does not accept jobs");
        return false;
    }
    int count = 0;
    cups_option_t* options = nullptr;
    count = cups.addOption("copies", std::to_string(copies < 1 ? 1 : copies).c_str(), count, &options);
    count = cups.addOption("document-format", CUPS_FORMAT_PDF, count, &options);
    const int job = cups.printFile(CUPS_HTTP_DEFAULT, printer.c_str(), file.c_str(), title.c_str(), count, options);
    cups.freeOptions(count, options);
    if (job <= 0) {
        const char* reason = cups.lastErrorString();
        *error = reason && *reason ? reason : "the print server refused the job";
        return false;
    }
    return true;
}

void setCupsLibraryNameForTesting(const char* soname) { cupsLibraryName = soname; }

}  // namespace w32::detail
