#pragma once
// The system's printers as the print server lists them (CUPS), the page
// each prints on, and the hand-over of a finished PDF document to one.
// Without a print server, or when its client library cannot be loaded (it
// is loaded on first use), the list is empty and every job is refused.

#include "platform/w32/gdi/printer_page.h"

#include <string>
#include <vector>

namespace w32::detail {

struct PrintDestination {
    std::string name;  // UTF-8, as the server spells it
    bool isDefault = false;
};

// The default printer first, the others in the server's order.
std::vector<PrintDestination> systemPrinters();

// The named printer's page: its default paper and resolution where it
// says them, else the paper of the user's locale at 300 dots an inch.
PrinterPage printerPageOf(const std::string& name);
// A4 or Letter as the locale's paper settings say, at 300 dots an inch.
PrinterPage localePaperPage();

// Sends the PDF file to the named printer as one job. False, with the
// reason in `error`, when the printer is missing, stopped, refuses jobs or
// the server does not take the file.
bool submitPdfJob(const std::string& printer, const std::string& file, const std::string& title, int copies,
                  std::string* error);

// Tests only, before the first call above: the library file to load instead
// of the print server's client library.
void setCupsLibraryNameForTesting(const char* soname);

}  // namespace w32::detail
